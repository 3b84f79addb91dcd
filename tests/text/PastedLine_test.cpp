#include "text/PastedLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "support/PastedLineCases.h"

namespace text {
namespace {

class FirstLineOf : public testing::TestWithParam<PastedLineCase> {};

TEST_P(FirstLineOf, Utf8) { EXPECT_EQ(FirstPastedLine(GetParam().pasted), GetParam().kept); }

INSTANTIATE_TEST_SUITE_P(Pastes, FirstLineOf, testing::ValuesIn(PastedLineCases()));

// A byte that starts no well-formed character is no break, even where a break's bytes follow.
TEST(FirstPastedLine, MalformedBytesEndNothing) {
    for (const std::string pasted : {"1\xC2"
                                     "2",
                                     "1\x85"
                                     "2",
                                     "1\xE2\x80"
                                     "2",
                                     "1\xE2\xA8"
                                     "2",
                                     "1\xC0\x8A"
                                     "2"}) {
        EXPECT_EQ(FirstPastedLine(pasted), pasted) << testing::PrintToString(pasted);
    }
    EXPECT_EQ(FirstPastedLine("1\xE2\x80\xE2\x80\xA8"
                              "2"),
              "1\xE2\x80");
}

// The units of a character beyond U+FFFF are no break, whatever their low bytes.
TEST(FirstPastedLineLength, Utf16) {
    const std::u16string pasted =
        u"1\U00012028\u2028"
        u"2";
    EXPECT_EQ(FirstPastedLineLength(pasted.data(), pasted.size()), 3U);
    const std::u16string separators = u"\u2029\u2028";
    EXPECT_EQ(FirstPastedLineLength(separators.data(), separators.size()), 0U);
    EXPECT_EQ(FirstPastedLineLength(u"12", 2), 2U);
}

// A paste without a break ends at its size: the unit after it, here no break either, is
// not the paste's.
TEST(FirstPastedLineLength, ReadsNothingPastTheUnitsEnd) {
    constexpr std::u16string_view longer = u"1234";
    for (std::size_t size = 0; size < longer.size(); ++size) {
        EXPECT_EQ(FirstPastedLineLength(longer.data(), size), size) << size << " units";
    }
}

// A UTF-8 paste without a break ends at its size too: decoding stops there. On a buffer of
// the paste's own size AddressSanitizer sees any byte read past it; an empty view may have
// no bytes at all.
TEST(FirstPastedLine, ReadsNothingPastTheTextsEnd) {
    EXPECT_EQ(FirstPastedLine(std::string_view()), "");
    for (const PastedLineCase& c : PastedLineCases()) {
        const auto own = std::make_unique<char[]>(c.kept.size());
        std::copy(c.kept.begin(), c.kept.end(), own.get());
        EXPECT_EQ(FirstPastedLine({own.get(), c.kept.size()}), c.kept)
            << testing::PrintToString(c.kept);
    }
}

}  // namespace
}  // namespace text
