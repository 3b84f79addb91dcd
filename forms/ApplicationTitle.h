#pragma once

#include <string>
#include <string_view>

namespace forms {

// The title an application gets from its executable's path: the file name, cut at its
// first ".", with every character after the first in lower case ("/opt/x/LETRA.DNI"
// gives "Letra"). Works on characters, not bytes; the path is UTF-8.
std::string TitleFromExecutablePath(std::string_view path);

}  // namespace forms
