#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace checkletter {

// Converts typed text into a signed 32-bit integer. The accepted grammar, byte by byte:
//
//   text     := ' '* number
//   number   := '-' decimal | '+' decimal | hexstart hexdigits | decimal
//   hexstart := '$' | 'x' | 'X' | '0x' | '0X'
//   decimal  := [0-9]+            magnitude at most 2147483647, or 2147483648 after '-'
//   hexdigits:= [0-9A-Fa-f]+      value at most 0xFFFFFFFF, read as two's complement
//
// Only the space is skipped, and only in front; any other byte anywhere makes the text
// invalid. A zero byte ends the text, as it would in a C string. Leading zeros are allowed
// in both forms.

// Stores the value and returns true, or returns false and leaves `value` alone when the
// text is not in the grammar. Never throws.
[[nodiscard]] bool TryTextToInteger(std::string_view text, std::int32_t& value) noexcept;

// Returns the value, or throws EConvertError with InvalidIntegerMessage(text), quoting the
// text.
[[nodiscard]] std::int32_t TextToInteger(std::string_view text);

// "'<text>' is not a valid integer value", the text inserted verbatim, never interpreted.
[[nodiscard]] std::string InvalidIntegerMessage(std::string_view text);

// What stands before and after the text in that message, for callers that write the
// message piece by piece.
inline constexpr std::string_view kInvalidIntegerBefore = "'";
inline constexpr std::string_view kInvalidIntegerAfter = "' is not a valid integer value";

}  // namespace checkletter
