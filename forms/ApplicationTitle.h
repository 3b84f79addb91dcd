#pragma once

#include <string>
#include <string_view>

namespace forms {

// Lowers a UTF-8 text by the platform's case rules.
using LowerCaseFunction = std::string (*)(std::string_view text);

// The title an application gets from its executable's path: the file name (what follows
// the last `separator`), cut at its first ".", with every character after the first
// lowered ("/opt/x/LETRA.DNI" gives "Letra"). Works on characters, not bytes; the path
// is UTF-8.
std::string TitleFromExecutablePath(std::string_view path, char separator,
                                    LowerCaseFunction lowerCase);

}  // namespace forms
