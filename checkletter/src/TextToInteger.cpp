#include "checkletter/TextToInteger.h"

#include "checkletter/Exception.h"

namespace checkletter {
namespace {

constexpr std::uint32_t kMaxPositiveMagnitude = 2147483647u;
constexpr std::uint32_t kMaxNegativeMagnitude = 2147483648u;
// A fifth hex nibble above this would push the value past 32 bits.
constexpr std::uint32_t kMaxBeforeHexDigit = 0x0FFFFFFFu;

int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One or more decimal digits up to `end`, with a magnitude of at most `limit`.
std::optional<std::uint32_t> ParseDecimalMagnitude(const char* p, const char* end,
                                                   std::uint32_t limit) noexcept {
    if (p == end) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) return std::nullopt;
        // Cannot wrap: the magnitude is at most `limit` (< 2^32) before this step.
        magnitude = magnitude * 10 + digit;
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<std::uint32_t>(magnitude);
}

// One or more hex digits up to `end`, fitting in 32 unsigned bits.
std::optional<std::uint32_t> ParseHexBits(const char* p, const char* end) noexcept {
    if (p == end) return std::nullopt;
    std::uint32_t bits = 0;
    for (; p != end; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0 || bits > kMaxBeforeHexDigit) return std::nullopt;
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    return bits;
}

std::optional<std::int32_t> Positive(std::optional<std::uint32_t> magnitude) noexcept {
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
}

}  // namespace

std::optional<std::int32_t> TryTextToInteger(std::string_view text) noexcept {
    text = text.substr(0, text.find('\0'));
    const char* p = text.data();
    const char* const end = p + text.size();

    // Phase 1: leading spaces, then the sign or base prefix.
    while (p != end && *p == ' ') ++p;
    if (p == end) return std::nullopt;

    // Phase 2: the digits of the chosen form.
    switch (*p) {
        case '-': {
            const auto magnitude = ParseDecimalMagnitude(p + 1, end, kMaxNegativeMagnitude);
            if (!magnitude) return std::nullopt;
            return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
        }
        case '+':
            return Positive(ParseDecimalMagnitude(p + 1, end, kMaxPositiveMagnitude));
        case '$':
        case 'x':
        case 'X':
            return Positive(ParseHexBits(p + 1, end));
        case '0':
            if (end - p > 1 && (p[1] == 'x' || p[1] == 'X')) return Positive(ParseHexBits(p + 2, end));
            break;
    }
    return Positive(ParseDecimalMagnitude(p, end, kMaxPositiveMagnitude));
}

std::int32_t TextToInteger(std::string_view text) {
    const auto value = TryTextToInteger(text);
    if (!value) throw EConvertError(InvalidIntegerMessage(text));
    return *value;
}

std::string InvalidIntegerMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    return message;
}

}  // namespace checkletter
