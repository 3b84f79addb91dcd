#pragma once

#include <string>
#include <string_view>

namespace forms {

// Lowers a UTF-8 text by the platform's case rules.
using LowerCaseFunction = std::string (*)(std::string_view text);

// The title an application gets from its executable's path: the file name (what follows
// the last `separator`), cut at its first ".", with every character after the first
// lowered ("/opt/x/LETRA.DNI" gives "Letra"). Works on characters, not bytes; the path
// is UTF-8. A name with nothing before its first "." (".hidden") gives "letra-dni".
std::string TitleFromExecutablePath(std::string_view path, char separator,
                                    LowerCaseFunction lowerCase);

// The title a page gets from the path of its address, by the same rule: the last segment,
// percent-decoded as UTF-8 ("%C3%91AND%C3%9A.html" gives "Ñandú"; a byte that is no
// character becomes U+FFFD). A path that ends in "/" names no file, and gives "letra-dni"
// too.
std::string TitleFromPagePath(std::string_view path, LowerCaseFunction lowerCase);

}  // namespace forms
