/*
 * Turns text into a 32-bit number and a number into its check letter. The text is cut at its first
 * NUL, one regular expression decides the shape, and the range is judged from the digits left
 * after leading zeros.
 */
#include "ReferenceModel.h"

#include <regex>
#include <string>

namespace model {
namespace {

// Gives "0" for a string of zeros, so the conversions below never get an empty string.
std::string WithoutLeadingZeros(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

std::optional<std::int32_t> ReferenceTextToInteger(std::string_view text) {
    static const std::regex shape(R"(^ *(?:([-+]?)([0-9]+)|(?:\$|[xX]|0[xX])([0-9A-Fa-f]+))$)");
    const std::string cut(text.substr(0, text.find('\0')));
    std::smatch match;
    if (!std::regex_match(cut, match, shape)) return std::nullopt;

    if (match[2].matched) {
        const std::string digits = WithoutLeadingZeros(match[2].str());
        // Ten digits fit a long long, so the exact range test can wait for the sign: -2147483648
        // passes, 2147483648 does not.
        if (digits.size() > 10) return std::nullopt;
        const long long magnitude = std::stoll(digits);
        const bool negative = match[1].str() == "-";
        const long long value = negative ? -magnitude : magnitude;
        if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    const std::string digits = WithoutLeadingZeros(match[3].str());
    if (digits.size() > 8) return std::nullopt;
    const unsigned long bits = std::stoul(digits, nullptr, 16);
    // Hexadecimal is read as a bit pattern: FFFFFFFF becomes -1.
    return static_cast<std::int32_t>(bits >= 0x80000000UL
                                         ? static_cast<long long>(bits) - 0x100000000LL
                                         : static_cast<long long>(bits));
}

char ReferenceLetter(std::int32_t number) {
    static constexpr char kLetters[23] = {'T', 'R', 'W', 'A', 'G', 'M', 'Y', 'F',
                                          'P', 'D', 'X', 'B', 'N', 'J', 'Z', 'S',
                                          'Q', 'V', 'H', 'L', 'C', 'K', 'E'};
    if (number < 0) return 'T';
    long long rest = number;
    // Remainder by hand: 12345678 - 536768 * 23 leaves 14, the letter Z.
    rest -= (rest / 23) * 23;
    return kLetters[rest];
}

}  // namespace model
