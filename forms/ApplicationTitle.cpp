/*
 * Derives a title from the executable's file name.
 */
#include "forms/ApplicationTitle.h"

#include "text/Utf8.h"

namespace forms {

std::string TitleFromExecutablePath(std::string_view path, char separator,
                                    LowerCaseFunction lowerCase) {
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
    std::string_view name = path.substr(path.find_last_of(separator) + 1);
    name = name.substr(0, name.find('.'));
    // A name such as ".x" leaves nothing before its dot.
    if (name.empty()) return {};
    // The first character is kept whole and unchanged.
    const std::size_t first = text::DecodeUtf8(name).length;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

}  // namespace forms
