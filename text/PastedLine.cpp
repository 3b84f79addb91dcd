/*
 * Cuts a pasted text at its first line break, with one table of breaks behind both the UTF-8 scan
 * here and the header's UTF-16 template.
 */
#include "text/PastedLine.h"

#include <algorithm>
#include <array>

#include "text/Utf8.h"

namespace text {
namespace {

constexpr std::array<char32_t, 8> kLineBreaks = {U'\0', U'\n',     U'\v',     U'\f',
                                                 U'\r', U'\u0085', U'\u2028', U'\u2029'};
// std::ranges is missing from the browser build's C++ library (clang 14's libc++).
static_assert(std::all_of(kLineBreaks.begin(), kLineBreaks.end(),
                          [](char32_t c) { return c < 0xD800; }),
              "FirstPastedLineLength reads UTF-16 one unit at a time");

}  // namespace

bool EndsPastedLine(char32_t code) {
    return std::find(kLineBreaks.begin(), kLineBreaks.end(), code) != kLineBreaks.end();
}

std::string_view FirstPastedLine(std::string_view pasted) {
    std::size_t length = 0;
    while (length < pasted.size()) {
        const Utf8Character character = DecodeUtf8(pasted.substr(length));
        if (character.wellFormed && EndsPastedLine(character.code)) break;
        // Malformed bytes are stepped over and kept; the loop ends only because each step is at
        // least one byte.
        length += character.length;
    }
    // A view into the caller's bytes, without the break: "12\r\n34" stops at \r with length 2,
    // "\n12" gives an empty view.
    return pasted.substr(0, length);
}

}  // namespace text
