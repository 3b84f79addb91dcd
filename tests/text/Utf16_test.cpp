/*
 * Runs Utf8FromUtf16 and Utf16FromUtf8 over tables of paired texts and compares the results
 * exactly. A well-formed row goes through both functions and so checks both directions. An
 * ill-formed row goes one way, because U+FFFD takes the place of the bad unit or byte and the
 * input cannot be recovered from it. The suites share one row type, and the suite decides which
 * side is the input.
 */
#include "text/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

struct Conversion {
    // Becomes the test's name suffix through the lambda in each instantiation, so it must be
    // unique within its table and use letters, digits or underscores.
    std::string name;
    std::u16string utf16;
    std::string utf8;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the row's name
// instead of a dump of its members.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

const std::string kReplacement = "\xEF\xBF\xBD";

class Utf16Converts : public testing::TestWithParam<Conversion> {};

// Well-formed text is the same text both ways.
TEST_P(Utf16Converts, BothWays) {
    EXPECT_EQ(Utf8FromUtf16(GetParam().utf16), GetParam().utf8);
    EXPECT_EQ(Utf16FromUtf8(GetParam().utf8), GetParam().utf16);
}

// Literals are split where a hex escape would swallow the next character, as \x91 would the a that
// follows it. ZeroUnit gives explicit lengths, since a string built from a bare literal ends at
// the first zero.
INSTANTIATE_TEST_SUITE_P(WellFormed, Utf16Converts,
                         testing::ValuesIn(std::vector<Conversion>{
                             {"Empty", u"", ""},
                             {"Ascii", u"12345678Z", "12345678Z"},
                             {"TwoBytes", u"\u00D1and\u00FA",
                              "\xC3\x91"
                              "and"
                              "\xC3\xBA"},
                             {"ThreeBytes", u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
                             {"BesideTheSurrogates", u"\uD7FF\uE000", "\xED\x9F\xBF\xEE\x80\x80"},
                             {"FirstPair", u"\U00010000", "\xF0\x90\x80\x80"},
                             {"EmojiBetweenDigits",
                              u"1\U0001F600"
                              u"2",
                              "1\xF0\x9F\x98\x80"
                              "2"},
                             {"LastPair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
                             {"ZeroUnit", std::u16string(1, u'\0'), std::string(1, '\0')},
                         }),
                         [](const auto& info) { return info.param.name; });

class Utf8FromUtf16Replaces : public testing::TestWithParam<Conversion> {};

// An unpaired surrogate becomes U+FFFD; the units around it are kept.
TEST_P(Utf8FromUtf16Replaces, EachUnpairedSurrogate) {
    EXPECT_EQ(Utf8FromUtf16(GetParam().utf16), GetParam().utf8);
}

// In TwoHighsThenALow, D800 is replaced alone and D83D is tried again as the start of a pair:
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so the emoji survives.
INSTANTIATE_TEST_SUITE_P(UnpairedSurrogates, Utf8FromUtf16Replaces,
                         testing::ValuesIn(std::vector<Conversion>{
                             {"HighAtTheEnd", u"1\xD800", "1" + kReplacement},
                             {"HighBeforeAscii",
                              u"\xDBFF"
                              u"2",
                              kReplacement + "2"},
                             {"TwoHighsThenALow", u"\xD800\xD83D\xDE00",
                              kReplacement + "\xF0\x9F\x98\x80"},
                             {"LowAlone",
                              u"\xDC00"
                              u"3",
                              kReplacement + "3"},
                             {"LowThenHigh", u"\xDFFF\xD800", kReplacement + kReplacement},
                         }),
                         [](const auto& info) { return info.param.name; });

class Utf16FromUtf8Replaces : public testing::TestWithParam<Conversion> {};

// Each byte that starts no well-formed sequence becomes U+FFFD, and the bytes after it are
// read afresh.
TEST_P(Utf16FromUtf8Replaces, EachBadByte) {
    EXPECT_EQ(Utf16FromUtf8(GetParam().utf8), GetParam().utf16);
}

// In CutShort, E2 lacks its third byte and yields one U+FFFD, 82 is then a stray continuation and
// yields another, and the 2 is kept. ED A0 80 would spell D800, C0 AF would spell 2F in two bytes,
// and F4 90 80 80 would spell 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(IllFormed, Utf16FromUtf8Replaces,
                         testing::ValuesIn(std::vector<Conversion>{
                             {"StrayContinuation",
                              u"\uFFFD"
                              u"1",
                              "\x80"
                              "1"},
                             {"CutShort",
                              u"\uFFFD\uFFFD"
                              u"2",
                              "\xE2\x82"
                              "2"},
                             {"EncodedSurrogate", u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\x80"},
                             {"Overlong", u"\uFFFD\uFFFD", "\xC0\xAF"},
                             {"AboveTheLastCodePoint", u"\uFFFD\uFFFD\uFFFD\uFFFD",
                              "\xF4\x90\x80\x80"},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace text
