/*
 * Pairs incoming bytes into 16-bit units in the chosen byte order and passes them to units_, which
 * writes the UTF-8; a byte without its partner waits in oddByte_ for the next call.
 */
#include "cli/Utf16Decoder.h"

#include "text/Utf8.h"

namespace cli {

char* Utf16Decoder::Decode(const char* bytes, std::size_t size, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const auto* const end = in + size;
    const auto unit = [this](unsigned first, unsigned second) {
        return static_cast<char16_t>(bigEndian_ ? first << 8 | second : second << 8 | first);
    };
    if (oddByte_ >= 0 && in != end) {
        out = units_.Take(unit(static_cast<unsigned>(oddByte_), *in++), out);
        oddByte_ = -1;
    }
    for (; end - in >= 2; in += 2) out = units_.Take(unit(in[0], in[1]), out);
    // Little-endian pieces 41 and 00 42 give U+0041 and leave 42 held.
    if (in != end) oddByte_ = *in;
    return out;
}

char* Utf16Decoder::Finish(char* out) {
    out = units_.Finish(out);
    if (oddByte_ >= 0) out = text::EncodeUtf8(U'\uFFFD', out);
    oddByte_ = -1;
    return out;
}

}  // namespace cli
