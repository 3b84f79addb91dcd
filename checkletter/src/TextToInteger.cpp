#include "checkletter/TextToInteger.h"

#include <array>
#include <bit>
#include <cstring>

#include "checkletter/Exception.h"

namespace checkletter {
namespace {

constexpr std::uint32_t kMaxPositiveMagnitude = 2147483647u;
constexpr std::uint32_t kMaxNegativeMagnitude = 2147483648u;
// A further hex digit on a value above this would push it past 32 bits.
constexpr std::uint32_t kMaxBeforeHexDigit = 0x0FFFFFFFu;
constexpr std::uint8_t kNotHex = 0xFF;

constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotHex);
    for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<std::uint8_t>(10 + i);
        values['A' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}();

// True when all eight bytes of `chunk` are ASCII digits.
constexpr bool AllEightAreDigits(std::uint64_t chunk) {
    // A byte below '0' borrows into its top bit when '0' is subtracted; one above '9'
    // carries into it when 0x46 (0x80 - ':') is added.
    return (((chunk - 0x3030303030303030) | (chunk + 0x4646464646464646)) & 0x8080808080808080) ==
           0;
}

// The value of eight ASCII digits loaded little-endian: pairs, then quads, then all eight.
constexpr std::uint32_t EightDigitsValue(std::uint64_t chunk) {
    chunk = ((chunk & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    chunk = ((chunk & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return static_cast<std::uint32_t>(((chunk & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

// One or more decimal digits up to `end` or a zero byte, with a magnitude of at most `limit`.
bool ParseDecimalMagnitude(const char* p, const char* end, std::uint32_t limit,
                           std::uint32_t& result) noexcept {
    const char* const digits = p;
    // Cannot wrap: the magnitude is at most `limit` (< 2^32) before each step.
    std::uint64_t magnitude = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t chunk;
        while (end - p >= 8 && (std::memcpy(&chunk, p, 8), AllEightAreDigits(chunk))) {
            magnitude = magnitude * 100000000 + EightDigitsValue(chunk);
            if (magnitude > limit) return false;
            p += 8;
        }
    }
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p - '0');
        if (digit > 9) {
            if (*p != '\0') return false;
            break;
        }
        magnitude = magnitude * 10 + digit;
        if (magnitude > limit) return false;
    }
    if (p == digits) return false;
    result = static_cast<std::uint32_t>(magnitude);
    return true;
}

// One or more hex digits up to `end` or a zero byte, fitting in 32 unsigned bits.
bool ParseHexBits(const char* p, const char* end, std::uint32_t& result) noexcept {
    if (p == end || kHexDigitValues[static_cast<unsigned char>(*p)] == kNotHex) return false;
    std::uint32_t bits = 0;
    for (; p != end && *p != '\0'; ++p) {
        const std::uint8_t digit = kHexDigitValues[static_cast<unsigned char>(*p)];
        if (digit == kNotHex || bits > kMaxBeforeHexDigit) return false;
        bits = (bits << 4) | digit;
    }
    result = bits;
    return true;
}

}  // namespace

bool TryTextToInteger(std::string_view text, std::int32_t& value) noexcept {
    // A DNI number is eight digits: that shape is taken in one step, without the phases.
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t chunk;
        if (text.size() == 8 && (std::memcpy(&chunk, text.data(), 8), AllEightAreDigits(chunk))) {
            value = static_cast<std::int32_t>(EightDigitsValue(chunk));  // at most 99999999
            return true;
        }
    }

    const char* p = text.data();
    const char* const end = p + text.size();

    // Phase 1: leading spaces, then the sign or base prefix. A zero byte found where a
    // digit is required fails like any other non-digit.
    while (p != end && *p == ' ') ++p;
    if (p == end) return false;

    // Phase 2: the digits of the chosen form, up to the end or a zero byte. Hex bits and
    // negated magnitudes convert to int32_t modulo 2^32, which is two's complement.
    std::uint32_t bits = 0;
    bool parsed;
    switch (*p) {
        case '-':
            parsed = ParseDecimalMagnitude(p + 1, end, kMaxNegativeMagnitude, bits);
            bits = 0u - bits;
            break;
        case '+':
            parsed = ParseDecimalMagnitude(p + 1, end, kMaxPositiveMagnitude, bits);
            break;
        case '$':
        case 'x':
        case 'X':
            parsed = ParseHexBits(p + 1, end, bits);
            break;
        case '0':
            if (end - p > 1 && (p[1] == 'x' || p[1] == 'X')) {
                parsed = ParseHexBits(p + 2, end, bits);
                break;
            }
            [[fallthrough]];
        default:
            parsed = ParseDecimalMagnitude(p, end, kMaxPositiveMagnitude, bits);
    }
    if (parsed) value = static_cast<std::int32_t>(bits);
    return parsed;
}

std::int32_t TextToInteger(std::string_view text) {
    std::int32_t value;
    if (!TryTextToInteger(text, value)) throw EConvertError(InvalidIntegerMessage(text));
    return value;
}

std::string InvalidIntegerMessage(std::string_view text) {
    std::string message;
    message.reserve(kInvalidIntegerBefore.size() + text.size() + kInvalidIntegerAfter.size());
    message += kInvalidIntegerBefore;
    message += text;
    message += kInvalidIntegerAfter;
    return message;
}

}  // namespace checkletter
