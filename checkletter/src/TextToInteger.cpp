#include "checkletter/TextToInteger.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "EightDigits.h"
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
    for (std::uint8_t i = 0; i < 10; ++i) values[std::size_t{'0'} + i] = i;
    for (std::uint8_t i = 0; i < 6; ++i) {
        values[std::size_t{'a'} + i] = static_cast<std::uint8_t>(10 + i);
        values[std::size_t{'A'} + i] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}();

// The forms a number takes, chosen by what follows the leading spaces.
enum class Form { Positive, Negative, Hexadecimal };

// Phase 1: only the space is skipped, and only in front.
const char* SkipSpaces(const char* p, const char* end) noexcept {
    while (p != end && *p == ' ') ++p;
    return p;
}

// Phase 2: a sign or a base prefix, or nothing (a positive decimal number). Moves `p` past it.
Form TakeSignOrBase(const char*& p, const char* end) noexcept {
    if (p == end) return Form::Positive;
    switch (*p) {
        case '-':
            ++p;
            return Form::Negative;
        case '+':
            ++p;
            return Form::Positive;
        case '$':
        case 'x':
        case 'X':
            ++p;
            return Form::Hexadecimal;
        case '0':
            if (end - p > 1 && (p[1] == 'x' || p[1] == 'X')) {
                p += 2;
                return Form::Hexadecimal;
            }
    }
    return Form::Positive;
}

// Phase 3, decimal: one or more digits up to `end` or a zero byte, with a magnitude of at
// most `limit`.
[[nodiscard]] bool ParseDecimalMagnitude(const char* p, const char* end, std::uint32_t limit,
                                         std::uint32_t& result) noexcept {
    const char* const digits = p;
    // Cannot wrap: the magnitude is at most `limit` (< 2^32) before each step.
    std::uint64_t magnitude = 0;
    for (std::uint32_t eight; end - p >= 8 && TakeEightDigits(p, eight); p += 8) {
        magnitude = magnitude * 100000000 + eight;
        if (magnitude > limit) return false;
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

// Phase 3, hexadecimal: one or more hex digits up to `end` or a zero byte, fitting in 32
// unsigned bits.
[[nodiscard]] bool ParseHexBits(const char* p, const char* end, std::uint32_t& result) noexcept {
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

// Every text but eight digits typed in full. Out of line, so that the eight-digit path saves
// no registers for the phases and is inlined into the companion's loop:
// BM_Companion_vs_Cut_10M in `make bench`.
[[gnu::noinline]] bool TryTextToIntegerByPhases(std::string_view text,
                                                std::int32_t& value) noexcept {
    const char* const end = text.data() + text.size();
    const char* p = SkipSpaces(text.data(), end);
    const Form form = TakeSignOrBase(p, end);

    // Hex bits and negated magnitudes convert to int32_t modulo 2^32, which is two's
    // complement.
    std::uint32_t bits = 0;
    if (form == Form::Hexadecimal) {
        if (!ParseHexBits(p, end, bits)) return false;
    } else {
        // One call for both signs, so that the compiler inlines the digits loop: the
        // companion spends half its time here (BM_Companion_vs_Cut_10M in `make bench`).
        const bool negative = form == Form::Negative;
        if (!ParseDecimalMagnitude(p, end, negative ? kMaxNegativeMagnitude : kMaxPositiveMagnitude,
                                   bits))
            return false;
        if (negative) bits = 0u - bits;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

}  // namespace

bool TryTextToInteger(std::string_view text, std::int32_t& value) noexcept {
    // A DNI number typed in full is eight digits, read in one step before the phases:
    // BM_Companion_vs_Cut_10M in `make bench`.
    std::uint32_t eight;
    if (text.size() == 8 && TakeEightDigits(text.data(), eight)) {
        value = static_cast<std::int32_t>(eight);  // at most 99999999
        return true;
    }
    return TryTextToIntegerByPhases(text, value);
}

std::int32_t TextToInteger(std::string_view text) {
    std::int32_t value;
    if (!TryTextToInteger(text, value))
        throw EConvertError(kInvalidIntegerBefore, text, kInvalidIntegerAfter);
    return value;
}

void IntegerTextInPieces::Append(std::string_view piece) {
    while (!piece.empty()) {
        switch (phase_) {
            case Phase::Spaces: {
                const char* const after = SkipSpaces(piece.data(), piece.data() + piece.size());
                if (after != piece.data() && size_ == 0) Keep(' ');
                piece.remove_prefix(static_cast<std::size_t>(after - piece.data()));
                if (!piece.empty()) {
                    phase_ = Phase::SignOrBase;
                    signOrBaseAt_ = size_;
                }
                break;
            }
            case Phase::SignOrBase:
                // Its two first bytes, which may arrive in two pieces, tell it.
                Keep(piece.front());
                piece.remove_prefix(1);
                if (size_ - signOrBaseAt_ == 2) EndSignOrBase();
                break;
            case Phase::Zeros: {
                const std::size_t zeros = std::min(piece.find_first_not_of('0'), piece.size());
                const std::size_t more = std::min(zeros, 2 - zerosKept_);
                for (std::size_t i = 0; i < more; ++i) Keep('0');
                zerosKept_ += more;
                piece.remove_prefix(zeros);
                if (!piece.empty()) phase_ = Phase::Rest;
                break;
            }
            case Phase::Rest: {
                const std::size_t kept = std::min(piece.size(), 16 - restKept_);
                for (std::size_t i = 0; i < kept; ++i) Keep(piece[i]);
                restKept_ += kept;
                return;
            }
        }
    }
}

// The grammar's own rule reads the two kept bytes; what it leaves of them is the start of
// the digits.
void IntegerTextInPieces::EndSignOrBase() {
    const char* after = text_ + signOrBaseAt_;
    TakeSignOrBase(after, text_ + size_);
    char digits[2];
    const auto digitCount = static_cast<std::size_t>(text_ + size_ - after);
    std::copy(after, static_cast<const char*>(text_ + size_), digits);
    size_ -= digitCount;
    phase_ = Phase::Zeros;
    Append({digits, digitCount});
}

void IntegerTextInPieces::Clear() {
    phase_ = Phase::Spaces;
    signOrBaseAt_ = zerosKept_ = restKept_ = size_ = 0;
}

std::string InvalidIntegerMessage(std::string_view text) {
    return EConvertError(kInvalidIntegerBefore, text, kInvalidIntegerAfter).Message();
}

}  // namespace checkletter
