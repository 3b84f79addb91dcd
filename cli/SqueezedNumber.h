#pragma once

#include <cstddef>
#include <string_view>

namespace cli {

// A line too long to keep, reduced as it is read to a short text that the library's
// integer grammar answers in the same way. That grammar reads spaces, then an optional
// prefix (- + $ x X 0x 0X), then digits; three runs of bytes can lose bytes without
// changing its answer:
// - the leading spaces, but one: they are skipped, however many there are;
// - the zeros right after the prefix, but two: leading zeros add nothing to the value in
//   either base, and never count towards its limit. Two are kept so that "00x1", which is
//   invalid, does not become the hexadecimal "0x1";
// - whatever follows the next kMaxRest bytes. Those bytes start with a byte other than a
//   zero, so they hold a byte that is not a digit or more significant digits than 32 bits
//   take: the text is invalid however it goes on, and so is its shortened form.
// Lines holding a zero byte are invalid whole before the grammar is asked, so zero bytes,
// which end a text within the library, need no thought here.
class SqueezedNumber {
public:
    void Append(std::string_view piece);
    std::string_view Text() const { return {text_, size_}; }
    void Clear();

private:
    static constexpr std::size_t kMaxRest = 16;
    enum class Phase { Spaces, Prefix, AfterFirstZero, Zeros, Rest };

    void Keep(char c) { text_[size_++] = c; }

    Phase phase_ = Phase::Spaces;
    std::size_t zerosKept_ = 0;
    std::size_t restKept_ = 0;
    char text_[1 + 2 + 2 + kMaxRest];  // a space, a prefix, two zeros, the rest
    std::size_t size_ = 0;
};

}  // namespace cli
