#pragma once

#include <cstdint>
#include <string_view>

namespace checkletter {

// The control letters, indexed by the number's remainder modulo 23.
inline constexpr std::string_view CheckLetterTable = "TRWAGMYFPDXBNJZSQVHLCKE";

// The letter for a number. Every negative number gives the table's first letter.
[[nodiscard]] char LetterForNumber(std::int32_t number) noexcept;

// The letter for a typed number text; throws EConvertError when the text is not an integer.
[[nodiscard]] char ComputeLetter(std::string_view text);

// As ComputeLetter, but returns false instead of throwing, leaving `letter` alone.
[[nodiscard]] bool TryComputeLetter(std::string_view text, char& letter) noexcept;

}  // namespace checkletter
