#include "forms/ApplicationTitle.h"

#include <charconv>

#include "text/Utf8.h"

namespace forms {
namespace {

// What stands for a title that the rule leaves empty: a box without one would be titled by
// the toolkit, or the system, with the file name as it is.
constexpr const char* kUntitled = "letra-dni";

std::string TitleFromFileName(std::string_view name, LowerCaseFunction lowerCase) {
    name = name.substr(0, name.find('.'));
    if (name.empty()) return kUntitled;
    // The first character is kept whole and unchanged.
    const std::size_t first = text::DecodeUtf8(name).length;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

// A "%" not followed by two hexadecimal digits stays as it is, as browsers read it.
std::string PercentDecoded(std::string_view segment) {
    std::string bytes;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char* digits = segment.data() + i + 1;
        unsigned byte = 0;
        if (segment[i] == '%' && i + 2 < segment.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            bytes += static_cast<char>(byte);
            i += 2;
        } else {
            bytes += segment[i];
        }
    }
    return bytes;
}

std::string WithReplacementCharacters(std::string_view bytes) {
    std::string characters;
    while (!bytes.empty()) {
        const text::Utf8Character character = text::DecodeUtf8(bytes);
        characters += character.wellFormed ? bytes.substr(0, character.length) : "\xEF\xBF\xBD";
        bytes.remove_prefix(character.length);
    }
    return characters;
}

}  // namespace

std::string TitleFromExecutablePath(std::string_view path, char separator,
                                    LowerCaseFunction lowerCase) {
    return TitleFromFileName(path.substr(path.find_last_of(separator) + 1), lowerCase);
}

std::string TitleFromPagePath(std::string_view path, LowerCaseFunction lowerCase) {
    const std::string_view segment = path.substr(path.find_last_of('/') + 1);
    if (segment.empty()) return kUntitled;
    return TitleFromFileName(WithReplacementCharacters(PercentDecoded(segment)), lowerCase);
}

}  // namespace forms
