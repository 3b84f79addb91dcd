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
                             {"\xC2\x9F", "\\xC2\\x9F"},                    // C1 control, U+009F
                             {"\xED\xBF\xBF", "\\xED\\xBF\\xBF"},           // surrogate U+DFFF
                             {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
                             {"\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},      // U+10FFFD stays
                             // Invisible characters that reorder or hide text.
                             {"1\xE2\x80\xAE"
                              "2",
                              "1\\xE2\\x80\\xAE2"},                         // U+202E override
                             {"\xE2\x80\x8E", "\\xE2\\x80\\x8E"},           // U+200E mark
                             {"\xE2\x81\xA6", "\\xE2\\x81\\xA6"},           // U+2066 isolate
                             {"\xE2\x81\xA9", "\\xE2\\x81\\xA9"},           // U+2069 pop isolate
                             {"\xE2\x80\xA8", "\\xE2\\x80\\xA8"},           // U+2028 line separator
                             {"\xE2\x80\xA9", "\\xE2\\x80\\xA9"},           // U+2029
                             {"\xD8\x9C", "\\xD8\\x9C"},                    // U+061C Arabic mark
                             {"\xE2\x80\x8B", "\\xE2\\x80\\x8B"},           // U+200B zero width
                             {"\xE2\x81\xA4", "\\xE2\\x81\\xA4"},           // U+2064
                             {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},           // U+FEFF
                             {"\xEF\xBF\xBB", "\\xEF\\xBF\\xBB"},           // U+FFFB
                             {"\xE1\xA0\x8E", "\\xE1\\xA0\\x8E"},           // U+180E
                             {"\xC2\xAD", "\\xC2\\xAD"},                    // U+00AD soft hyphen
                             {"\xF3\xA0\x80\x81", "\\xF3\\xA0\\x80\\x81"},  // U+E0001 language tag
                             {"\xF3\xA0\x81\xBF", "\\xF3\\xA0\\x81\\xBF"},  // U+E007F cancel tag
                             // Their neighbours are visible and stay.
                             {"\xE2\x80\x90", "\xE2\x80\x90"},  // U+2010 hyphen
                             {"\xE2\x80\xB0", "\xE2\x80\xB0"},  // U+2030 per mille
                             {"\xC2\xAE", "\xC2\xAE"},          // U+00AE
                         }));

// Outside a UTF-8 locale a terminal may read any byte above 0x7F as a control, such as
// 0x9B, the 8-bit control sequence introducer.
TEST(DisplayText, EscapesEveryNonAsciiByteOutsideUtf8) {
    EXPECT_EQ(DisplayText("N\xC3\xBAmero \xC4\x9B", Charset::Ascii), "N\\xC3\\xBAmero \\xC4\\x9B");
    EXPECT_EQ(DisplayText("plain 12a", Charset::Ascii), "plain 12a");
}

TEST(DisplayText, ShortensLongTextsVisibly) {
    const std::string text(1000, '7');
    EXPECT_EQ(DisplayText(text), std::string(64, '7') + "...(+936 bytes)");
    EXPECT_EQ(DisplayText(std::string(80, '7')), std::string(80, '7'))
        << "at the limit, kept whole";
}

TEST(DisplayText, DoesNotSplitACharacterWhenShortening) {
    const std::string text = std::string(63, 'a') + "\xC3\xB1" + std::string(100, 'b');
    EXPECT_EQ(DisplayText(text), std::string(63, 'a') + "...(+102 bytes)");
    const std::string euro = std::string(62, 'a') + "\xE2\x82\xAC" + std::string(100, 'b');
    EXPECT_EQ(DisplayText(euro), std::string(62, 'a') + "...(+103 bytes)");
}

// A long line is shown from its first bytes and its length alone.
TEST(DisplayText, ShowsALongTextFromItsHead) {
    const std::string head(kHeadBytes, '7');
    char shown[kMaxDisplayTextSize];
    const char* const end = WriteDisplayText(shown, head, 1'000'000'000, Charset::Utf8);
    EXPECT_EQ(std::string(static_cast<const char*>(shown), end),
              std::string(64, '7') + "...(+999999936 bytes)");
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
