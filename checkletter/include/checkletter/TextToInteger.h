#pragma once

#include <cstddef>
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

// A text that arrives in pieces, too long to keep whole (a line of any length read in
// constant memory), reduced as it arrives to a short text that TryTextToInteger answers as
// it would answer the whole text. Three runs of bytes can lose bytes without changing the
// answer:
// - the leading spaces, but one;
// - the zeros right after the sign or base, but two: leading zeros add nothing to the value
//   and never count towards its limit. Two are kept so that "00x1", which is invalid, does
//   not become the hexadecimal "0x1";
// - whatever follows the next 16 bytes. Those start with a byte other than a zero, so they
//   hold a byte that is not a digit or more significant digits than 32 bits take: the text
//   is invalid however it goes on, and so is its shortened form.
// The text must hold no zero byte: callers judge such a text invalid whole.
class IntegerTextInPieces {
public:
    void Append(std::string_view piece);
    // At most kMaxSize bytes.
    std::string_view Text() const { return {text_, size_}; }
    void Clear();

    static constexpr std::size_t kMaxSize = 1 + 2 + 2 + 16;  // a space, sign or base, zeros, rest

private:
    enum class Phase { Spaces, SignOrBase, Zeros, Rest };

    void EndSignOrBase();
    void Keep(char c) { text_[size_++] = c; }

    Phase phase_ = Phase::Spaces;
    std::size_t signOrBaseAt_ = 0;  // where its first two bytes are kept, until they tell it
    std::size_t zerosKept_ = 0;
    std::size_t restKept_ = 0;
    char text_[kMaxSize];
    std::size_t size_ = 0;
};

// What stands before and after the text in that message, for callers that write the
// message piece by piece.
inline constexpr std::string_view kInvalidIntegerBefore = "'";
inline constexpr std::string_view kInvalidIntegerAfter = "' is not a valid integer value";

}  // namespace checkletter
