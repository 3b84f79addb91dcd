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

struct CodePointRange {
    std::uint32_t first, last;
};

// Unicode's format characters (general category Cf), which are invisible and can reorder
// or hide the text around them, and the line and paragraph separators.
constexpr CodePointRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsInvisible(std::uint32_t code) {
    return std::any_of(std::begin(kInvisible), std::end(kInvisible),
                       [code](CodePointRange r) { return code >= r.first && code <= r.last; });
}

char* Write(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteEscape(char* out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (byte) {
        case '\\':
            return Write(out, "\\\\");
        case '\t':
            return Write(out, "\\t");
        case '\r':
            return Write(out, "\\r");
        default: {
            const char escape[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            return Write(out, {escape, sizeof escape});
        }
    }
}

// Length of the well-formed UTF-8 sequence at the start of `s` when it shows a visible
// character, or 0.
std::size_t VisibleUtf8Length(std::string_view s) {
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
    if (overlong || surrogate || c1Control || code > 0x10FFFF || IsInvisible(code)) return 0;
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

// Writes at most four bytes for each byte of `text`.
char* WriteEscaped(char* out, std::string_view text, Charset charset) {
    // Invalid texts are mostly plain ASCII, copied eight bytes at a time while they are:
    // BM_CompanionInvalid_vs_Valid_10M.
    std::size_t i = 0;
    for (std::uint64_t word;
         text.size() - i >= 8 && (std::memcpy(&word, text.data() + i, 8), AllPlainAscii(word));
         i += 8) {
        std::memcpy(out, &word, 8);
        out += 8;
    }
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (kPlainAscii[c]) {
            *out++ = static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 && charset == Charset::Utf8
                                                  ? VisibleUtf8Length(text.substr(i))
                                                  : 0) {
            out = Write(out, text.substr(i, length));
            i += length;
        } else {
            out = WriteEscape(out, c);
            ++i;
        }
    }
    return out;
}

}  // namespace

char* WriteDisplayText(char* out, std::string_view head, std::size_t size, Charset charset) {
    if (size <= kMaxShownBytes) return WriteEscaped(out, head.substr(0, size), charset);
    std::size_t shown = kShownWhenCut;
    // Back off to a character boundary so the cut does not split a UTF-8 sequence.
    for (int i = 0; i < 3 && (static_cast<unsigned char>(head[shown]) & 0xC0) == 0x80; ++i) {
        --shown;
    }
    out = WriteEscaped(out, head.substr(0, shown), charset);
    out = Write(out, "...(+");
    out = std::to_chars(out, out + 24, size - shown).ptr;
    return Write(out, " bytes)");
}

std::string DisplayText(std::string_view text, Charset charset) {
    char shown[kMaxDisplayTextSize];
    return std::string(shown, WriteDisplayText(shown, text, text.size(), charset));
}

}  // namespace cli
