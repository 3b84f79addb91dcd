#include "text/Utf16.h"

#include "text/Utf8.h"

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

char* Utf16ToUtf8::Take(char16_t unit, char* out) {
    if (highSurrogate_ != 0) {
        const char16_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (IsLowSurrogate(unit)) {
            const char32_t code = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00);
            return EncodeUtf8(code, out);
        }
        out = EncodeUtf8(kReplacement, out);
    }
    if (IsHighSurrogate(unit)) {
        highSurrogate_ = unit;
        return out;
    }
    return EncodeUtf8(IsLowSurrogate(unit) ? kReplacement : unit, out);
}

char* Utf16ToUtf8::Finish(char* out) {
    if (highSurrogate_ == 0) return out;
    highSurrogate_ = 0;
    return EncodeUtf8(kReplacement, out);
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string utf8(text.size() * 3 + 3, '\0');
    Utf16ToUtf8 joiner;
    char* out = utf8.data();
    for (const char16_t unit : text) out = joiner.Take(unit, out);
    utf8.resize(static_cast<std::size_t>(joiner.Finish(out) - utf8.data()));
    return utf8;
}

char16_t* WriteUtf16(std::string_view utf8, char16_t* out) {
    while (!utf8.empty()) {
        const Utf8Character character = DecodeUtf8(utf8);
        utf8.remove_prefix(character.length);
        if (character.code < 0x10000) {
            *out++ = static_cast<char16_t>(character.code);
        } else {
            *out++ = static_cast<char16_t>(0xD800 + ((character.code - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((character.code - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string utf16(text.size(), u'\0');
    utf16.resize(static_cast<std::size_t>(WriteUtf16(text, utf16.data()) - utf16.data()));
    return utf16;
}

}  // namespace text
