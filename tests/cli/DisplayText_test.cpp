#include "cli/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

using namespace std::string_literals;

struct Rendering {
    std::string text;
    std::string shown;
};

void PrintTo(const Rendering& c, std::ostream* os) { *os << '"' << c.shown << '"'; }

class DisplayTextRenders : public testing::TestWithParam<Rendering> {};

TEST_P(DisplayTextRenders, SafelyForATerminal) {
    EXPECT_EQ(DisplayText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayTextRenders,
                         testing::ValuesIn(std::vector<Rendering>{
                             {"12a", "12a"},
                             {"  %s'", "  %s'"},
                             {"a\tb\rc", "a\\tb\\rc"},
                             {"\x1B[2J", "\\x1B[2J"},
                             {"\0"s + "7", "\\x007"},
                             {"\x7F", "\\x7F"},
                             {"back\\slash", "back\\\\slash"},
                             {"N\xC3\xBAmero",
                              "N\xC3\xBAmero"},  // well-formed UTF-8 stays readable
                             {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four-byte sequence
                             {"\xC2\x9B"
                              "31m",
                              "\\xC2\\x9B31m"},                    // C1 control introducer
                             {"\xC3", "\\xC3"},                    // truncated sequence
                             {"\xC0\xAF", "\\xC0\\xAF"},           // overlong
                             {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},  // overlong, three bytes
                             {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // surrogate
                             {"\xFF\xFE", "\\xFF\\xFE"},
                             // Around the eight-byte steps of the plain-text fast path.
                             {"12345678\x1B"
                              "9",
                              "12345678\\x1B9"},
                             {"1234567\x7F"
                              "89",
                              "1234567\\x7F89"},
                             {"1234567\\"
                              "89",
                              "1234567\\\\89"},
                             {"~ 345678\x1F", "~ 345678\\x1F"},
                         }));

TEST(DisplayText, ShortensLongTextsVisibly) {
    const std::string text(1000, '7');
    EXPECT_EQ(DisplayText(text), std::string(64, '7') + "...(+936 bytes)");
    EXPECT_EQ(DisplayText(std::string(80, '7')), std::string(80, '7'))
        << "at the limit, kept whole";
}

TEST(DisplayText, DoesNotSplitACharacterWhenShortening) {
    const std::string text = std::string(63, 'a') + "\xC3\xB1" + std::string(100, 'b');
    EXPECT_EQ(DisplayText(text), std::string(63, 'a') + "...(+102 bytes)");
}

// Messages are composed in fixed buffers sized by this bound.
TEST(DisplayText, WorstCaseStaysWithinItsBound) {
    for (const std::size_t length : {kMaxShownBytes, kMaxShownBytes + 1, std::size_t{100000}}) {
        const std::string controls(length, '\x01');
        const std::string shown = DisplayText(controls);
        EXPECT_LE(shown.size(), kMaxDisplayTextSize) << length << " control bytes";
        EXPECT_EQ(shown.rfind("\\x01", 0), 0u);
    }
}

}  // namespace
}  // namespace cli
