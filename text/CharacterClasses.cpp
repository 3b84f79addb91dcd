/*
 * Both tests are a binary search over a table of inclusive code point ranges, which must be sorted
 * and must not overlap.
 */
#include "text/CharacterClasses.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace text {
namespace {

struct CodePointRange {
    std::uint32_t first, last;
};

#include "text/CharacterTables.inc"

template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], char32_t code) {
    // Finds the first range starting beyond `code`; only the range before it, if any, can contain
    // `code`.
    const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                        [](char32_t c, CodePointRange r) { return c < r.first; });
    return after != std::begin(ranges) && code <= std::prev(after)->last;
}

}  // namespace

bool IsEscaped(char32_t code) { return InRanges(kEscapedCharacters, code); }

bool IsDirectional(char32_t code) { return InRanges(kDirectionalCharacters, code); }

}  // namespace text
