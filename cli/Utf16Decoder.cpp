/*
 * Joins bytes into 16-bit units, pairs surrogates and writes each character as UTF-8. Decode
 * carries an odd byte from one piece to the next and Take carries a high surrogate; Finish turns
 * whatever is left into U+FFFD and resets both. The output pointer is handed along and returned
 * advanced without a bounds check, so the caller must provide MaxOutput bytes.
 */
#include "cli/Utf16Decoder.h"

namespace cli {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char* PutUtf8(char32_t c, char* out) {
    const auto put = [&](unsigned byte) { *out++ = static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

char* Utf16Decoder::Decode(const char* bytes, std::size_t size, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const auto* const end = in + size;
    const auto unit = [this](unsigned first, unsigned second) {
        return bigEndian_ ? first << 8 | second : second << 8 | first;
    };
    // Zero is a valid stored byte, so -1 marks none. An empty piece leaves the stored byte
    // waiting.
    if (oddByte_ >= 0 && in != end) {
        out = Take(unit(static_cast<unsigned>(oddByte_), *in++), out);
        oddByte_ = -1;
    }
    for (; end - in >= 2; in += 2) out = Take(unit(in[0], in[1]), out);
    if (in != end) oddByte_ = *in;
    return out;
}

char* Utf16Decoder::Finish(char* out) {
    if (highSurrogate_ != 0) out = PutUtf8(kReplacement, out);
    if (oddByte_ >= 0) out = PutUtf8(kReplacement, out);
    highSurrogate_ = 0;
    oddByte_ = -1;
    return out;
}

char* Utf16Decoder::Take(unsigned unit, char* out) {
    if (highSurrogate_ != 0) {
        const unsigned high = highSurrogate_;
        highSurrogate_ = 0;
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
        if (IsLowSurrogate(unit))
            return PutUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
        // The unpaired half is replaced, then this unit is judged afresh: it may start a pair
        // itself.
        out = PutUtf8(kReplacement, out);
    }
    if (IsHighSurrogate(unit)) {
        highSurrogate_ = unit;
        return out;
    }
    return PutUtf8(IsLowSurrogate(unit) ? kReplacement : unit, out);
}

}  // namespace cli
