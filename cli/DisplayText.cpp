#include "cli/DisplayText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace cli {
namespace {

constexpr std::size_t kShownWhenCut = 64;

// Printable ASCII but the backslash, which starts our escapes.
constexpr std::array<bool, 256> kPlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '\\';
    return plain;
}();

char* WriteHexEscape(char* out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    *out++ = '\\';
    *out++ = 'x';
    *out++ = kHex[byte >> 4];
    *out++ = kHex[byte & 0xF];
    return out;
}

char* Write(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Length of the well-formed, printable UTF-8 sequence at the start of `s`, or 0.
std::size_t PrintableUtf8Length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // C1 controls (U+0080..U+009F) are read as escape sequences by some terminals.
    const bool c1Control = code <= 0x9F;
    if (overlong || surrogate || c1Control || code > 0x10FFFF) return 0;
    return length;
}

// True when none of the eight bytes of `word` needs an escape.
constexpr bool AllPlainAscii(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    const std::uint64_t belowSpace = (word - kOnes * 0x20) & ~word;
    const std::uint64_t delOrHigh = word | (word + kOnes);
    const std::uint64_t backslashes = word ^ (kOnes * '\\');
    const std::uint64_t isBackslash = (backslashes - kOnes) & ~backslashes;
    return ((belowSpace | delOrHigh | isBackslash) & kHighs) == 0;
}

// Byte by byte: writes at most four bytes for each byte of `text`.
[[gnu::noinline]] char* WriteEscapedBytes(char* out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (kPlainAscii[c]) {
            *out++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t length = PrintableUtf8Length(text.substr(i))) {
                out = Write(out, text.substr(i, length));
                i += length;
                continue;
            }
            out = WriteHexEscape(out, c);
        } else if (c == '\\') {
            out = Write(out, "\\\\");
        } else if (c == '\t') {
            out = Write(out, "\\t");
        } else if (c == '\r') {
            out = Write(out, "\\r");
        } else {
            out = WriteHexEscape(out, c);  // other C0 controls and DEL
        }
        ++i;
    }
    return out;
}

// Writes at most four bytes for each byte of `text`. Invalid texts are mostly plain
// ASCII: they are copied a word at a time, a last partial word as the text's final eight
// bytes, which overlap what is copied already.
char* WriteEscaped(char* out, std::string_view text) {
    std::size_t i = 0;
    std::uint64_t word;
    while (text.size() - i >= 8) {
        std::memcpy(&word, text.data() + i, 8);
        if (!AllPlainAscii(word)) return WriteEscapedBytes(out, text.substr(i));
        std::memcpy(out, &word, 8);
        i += 8, out += 8;
    }
    const std::size_t rest = text.size() - i;
    if (rest > 0 && text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        if (AllPlainAscii(word)) {
            std::memcpy(out + rest - 8, &word, 8);
            return out + rest;
        }
    }
    return WriteEscapedBytes(out, text.substr(i));
}

}  // namespace

char* WriteDisplayText(char* out, std::string_view text) {
    if (text.size() <= kMaxShownBytes) return WriteEscaped(out, text);
    std::size_t shown = kShownWhenCut;
    // Back off to a character boundary so the cut does not split a UTF-8 sequence.
    for (int i = 0; i < 3 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80; ++i) {
        --shown;
    }
    out = WriteEscaped(out, text.substr(0, shown));
    out = Write(out, "...(+");
    out = std::to_chars(out, out + 24, text.size() - shown).ptr;
    return Write(out, " bytes)");
}

std::string DisplayText(std::string_view text) {
    char shown[kMaxDisplayTextSize];
    return std::string(shown, WriteDisplayText(shown, text));
}

}  // namespace cli
