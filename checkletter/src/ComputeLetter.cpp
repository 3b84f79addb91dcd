#include "checkletter/ComputeLetter.h"

#include "checkletter/TextToInteger.h"

namespace checkletter {

char LetterForNumber(std::int32_t number) noexcept {
    // Truncating division gives negative numbers a remainder in -22..0; all of them
    // are held at the first letter.
    const std::int32_t remainder = number % 23;
    return CheckLetterTable[remainder < 0 ? 0 : static_cast<std::size_t>(remainder)];
}

char ComputeLetter(std::string_view text) { return LetterForNumber(TextToInteger(text)); }

std::optional<char> TryComputeLetter(std::string_view text) noexcept {
    const auto number = TryTextToInteger(text);
    if (!number) return std::nullopt;
    return LetterForNumber(*number);
}

}  // namespace checkletter
