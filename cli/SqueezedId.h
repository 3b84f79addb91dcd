#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// A line too long to keep, reduced as it is read to a short text that CheckId and
// CompleteId answer as they answer the whole line.
//
// Each piece loses its separators and is upper-cased as it arrives; that half of the
// normalization gives the same compact form when it is done again later. The country
// prefix is left for the library, which drops it once, from the start.
// The first kKept bytes left are kept. When more arrive, the compact form is far longer
// than an ID, so neither operation can use it beyond its length and which bytes occur in
// it (a byte that no ID holds makes it bad-format, else it is bad-length, and it cannot be
// completed): the bytes after the kept ones are kept once per byte value.
class SqueezedId {
public:
    void Append(std::string_view piece);
    // What the library is given in place of the line.
    std::string_view Text();
    // The start of the line's compact form, at least text::kHeadBytes long when the form is
    // longer, and the form's length.
    std::string CompactHead() const;
    std::size_t CompactSize() const;
    void Clear();

private:
    static constexpr std::size_t kKept = 96;

    char text_[kKept + 256];
    std::size_t kept_ = 0;
    std::size_t size_ = 0;  // of the text without separators
    std::bitset<256> laterBytes_;
    std::string scratch_;
};

}  // namespace cli
