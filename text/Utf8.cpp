#include "text/Utf8.h"

namespace text {

Utf8Character DecodeUtf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    constexpr Utf8Character kNotWellFormed = {U'\uFFFD', 1, false};
    // The second byte's range is narrower after some leads: that is what rules out the
    // overlong forms (E0, F0), the surrogates (ED) and what lies above U+10FFFF (F4).
    std::uint8_t length;
    char32_t code;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kNotWellFormed;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return kNotWellFormed;
    for (std::uint8_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return kNotWellFormed;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length, true};
}

char* EncodeUtf8(char32_t code, char* out) {
    const auto put = [&](char32_t byte) { *out++ = static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6);
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3F));
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace text
