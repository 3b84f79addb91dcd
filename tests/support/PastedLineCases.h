#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace text {

// What a one-line field keeps of a pasted text, in UTF-8: the same table for every backend.
struct PastedLineCase {
    std::string pasted;
    std::string kept;
};

// Every byte outside printable ASCII as \xHH, so that a test's name holds no line break.
inline void PrintTo(const PastedLineCase& c, std::ostream* os) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char byte : c.pasted) {
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            *os << static_cast<char>(byte);
        } else {
            *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
        }
    }
}

inline const std::vector<PastedLineCase>& PastedLineCases() {
    using namespace std::string_literals;
    static const std::vector<PastedLineCase> cases = {
        {"12345678", "12345678"},
        {"12\n34", "12"},
        {"12\r\n34", "12"},
        {"7\rzz", "7"},
        {"12\0"s + "34", "12"},
        {"12\v34", "12"},
        {"12\f34", "12"},
        {"12\u008534", "12"},
        {"12\u202834", "12"},
        {"12\u202934", "12"},
        {"\u202912", ""},
        {"\n12", ""},
        // Neighbours of the breaks, and characters of four bytes or two UTF-16 units, stay.
        {"1\tz", "1\tz"},
        {"1\x1Cz", "1\x1Cz"},
        {"1\u0084z", "1\u0084z"},
        {"1\u0086z", "1\u0086z"},
        {"1\u2027z", "1\u2027z"},
        {"1\u202Az", "1\u202Az"},
        {"\U0001F600\U00012028\n", "\U0001F600\U00012028"},
        {"\u00F1and\u00FA \u2028x", "\u00F1and\u00FA "},
    };
    return cases;
}

}  // namespace text
