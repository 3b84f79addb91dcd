#include "checkletter/ComputeLetter.h"

#include "checkletter/TextToInteger.h"

namespace checkletter {

char LetterForNumber(std::int32_t number) noexcept {
    // Truncating division gives negative numbers a remainder in -22..0, and every one of
    // them is raised to the first letter; so only non-negative numbers need dividing.
    if (number < 0) return CheckLetterTable[0];
    return CheckLetterTable[static_cast<std::uint32_t>(number) % CheckLetterTable.size()];
}

char ComputeLetter(std::string_view text) { return LetterForNumber(TextToInteger(text)); }

bool TryComputeLetter(std::string_view text, char& letter) noexcept {
    std::int32_t number;
    if (!TryTextToInteger(text, number)) return false;
    letter = LetterForNumber(number);
    return true;
}

}  // namespace checkletter
