#include "text/QuotedText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "text/CharacterClasses.h"
#include "text/Utf8.h"

namespace text {
namespace {

constexpr std::size_t kKeptWhenCut = 64;
constexpr std::string_view kFirstStrongIsolate = "\u2068";
constexpr std::string_view kPopDirectionalIsolate = "\u2069";

// Printable ASCII but the backslash, which starts our escapes.
constexpr std::array<bool, 256> kPlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '\\';
    return plain;
}();

char* Write(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteEscape(char* out, unsigned char byte, Display display) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (byte) {
        case '\\':
            return Write(out, display == Display::Window ? "\\" : "\\\\");
        case '\t':
            return Write(out, "\\t");
        case '\r':
            return Write(out, "\\r");
        default:
            out[0] = '\\';
            out[1] = 'x';
            out[2] = kHex[byte >> 4];
            out[3] = kHex[byte & 0xF];
            return out + 4;
    }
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

struct Written {
    char* out;
    std::size_t read;
};

// Writes the character at the start of `text`, which is not plain ASCII. The ASCII that
// reaches here (controls, the backslash) and, outside UTF-8, every byte above 0x7F are
// escaped one byte at a time. Kept out of line, so that the plain loop around it stays
// small: BM_CompanionInvalid_vs_Valid_10M.
[[gnu::noinline]] Written WriteCharacter(char* out, std::string_view text, Display display) {
    const auto lead = static_cast<unsigned char>(text.front());
    const Utf8Character character = lead < 0x80 || display == Display::AsciiTerminal
                                        ? Utf8Character{lead, 1, false}
                                        : DecodeUtf8(text);
    if (character.wellFormed && !IsEscaped(character.code)) {
        return {Write(out, text.substr(0, character.length)), character.length};
    }
    for (std::size_t i = 0; i < character.length; ++i) {
        out = WriteEscape(out, static_cast<unsigned char>(text[i]), display);
    }
    return {out, character.length};
}

// Writes at most four bytes for each byte of `text`.
char* WriteEscaped(char* out, std::string_view text, Display display) {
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
        } else {
            const Written written = WriteCharacter(out, text.substr(i), display);
            out = written.out;
            i += written.read;
        }
    }
    return out;
}

// Where a long text is cut: at the last character boundary within its first kKeptWhenCut
// bytes. `head` is longer than that.
std::size_t CutPoint(std::string_view head) {
    std::size_t at = 0;
    for (std::size_t next; (next = at + DecodeUtf8(head.substr(at)).length) <= kKeptWhenCut;) {
        at = next;
    }
    return at;
}

bool AnyDirectional(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8(text.substr(at));
        if (character.wellFormed && IsDirectional(character.code)) return true;
        at += character.length;
    }
    return false;
}

}  // namespace

char* WriteQuoted(char* out, std::string_view head, std::size_t size, Display display) {
    const std::string_view kept = head.substr(0, size <= kMaxWholeBytes ? size : CutPoint(head));
    const bool isolated = display == Display::Window && AnyDirectional(kept);
    if (isolated) out = Write(out, kFirstStrongIsolate);
    out = WriteEscaped(out, kept, display);
    if (kept.size() < size) {
        out = Write(out, "...(+");
        out = std::to_chars(out, out + 20, size - kept.size()).ptr;
        out = Write(out, " bytes)");
    }
    if (isolated) out = Write(out, kPopDirectionalIsolate);
    return out;
}

std::string Quoted(std::string_view text, Display display) {
    char shown[kMaxQuotedSize];
    return std::string(shown, WriteQuoted(shown, text, text.size(), display));
}

}  // namespace text
