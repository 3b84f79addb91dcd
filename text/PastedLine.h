#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// Whether a character ends the first line of a text pasted or dropped into a one-line field:
// a carriage return, a line feed, a zero, a vertical tab, a form feed, U+0085 (NEL) or the
// Unicode line and paragraph separators. A field would otherwise take what follows it and
// draw the break as a space. Every one of them is below U+10000.
bool EndsPastedLine(char32_t code);

// The first line of a pasted UTF-8 text. A byte that is not well-formed UTF-8 ends nothing.
std::string_view FirstPastedLine(std::string_view pasted);

// The length of the first line of a pasted UTF-16 text (Qt's QString, Win32's wchar_t), in
// units. No break is a surrogate, so each unit is read alone.
template <typename Unit>
requires(sizeof(Unit) == 2) std::size_t FirstPastedLineLength(const Unit* units, std::size_t size) {
    std::size_t length = 0;
    while (length < size && !EndsPastedLine(static_cast<char16_t>(units[length]))) ++length;
    return length;
}

}  // namespace text
