#include "forms/ApplicationTitle.h"

#include <algorithm>

namespace forms {
namespace {

// Bytes in the UTF-8 sequence that `lead` starts.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string TitleFromExecutablePath(std::string_view path, char separator,
                                    LowerCaseFunction lowerCase) {
    std::string_view name = path.substr(path.find_last_of(separator) + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return {};
    // The first character is kept whole and unchanged.
    const std::size_t first = std::min(SequenceLength(name.front()), name.size());
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

}  // namespace forms
