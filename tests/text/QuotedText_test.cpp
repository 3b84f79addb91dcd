#include "text/QuotedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/CharacterClasses.h"
#include "text/Utf8.h"

namespace text {
namespace {

using namespace std::string_literals;

struct Quoting {
    std::string text;
    std::string shown;
};

void PrintTo(const Quoting& c, std::ostream* os) { *os << '"' << c.shown << '"'; }

class QuotedForATerminal : public testing::TestWithParam<Quoting> {};

TEST_P(QuotedForATerminal, ShowsNothingThatCouldDriveOrDisguise) {
    EXPECT_EQ(Quoted(GetParam().text, Display::Utf8Terminal), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Ascii, QuotedForATerminal,
                         testing::ValuesIn(std::vector<Quoting>{
                             {"12a", "12a"},
                             {"  %s'", "  %s'"},
                             {"a\tb\rc", "a\\tb\\rc"},
                             {"\x1B[2J", "\\x1B[2J"},
                             {"\0"s + "7", "\\x007"},
                             {"\x7F", "\\x7F"},
                             {"back\\slash", "back\\\\slash"},
                         }));

// A character that is not well-formed UTF-8 shows each of its bytes escaped, and the
// bytes after a bad one are read afresh.
INSTANTIATE_TEST_SUITE_P(Malformed, QuotedForATerminal,
                         testing::ValuesIn(std::vector<Quoting>{
                             {"\xC3", "\\xC3"},
                             {"\xE2\x82", "\\xE2\\x82"},
                             {"\xF0\x9F\x98", "\\xF0\\x9F\\x98"},
                             {"\xC0\xAF", "\\xC0\\xAF"},
                             {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
                             {"\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},
                             {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
                             {"\xED\xBF\xBF", "\\xED\\xBF\\xBF"},
                             {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                             {"\xFF\xFE", "\\xFF\\xFE"},
                             {"\x80\xC3\xBA", "\\x80\xC3\xBA"},
                             {"\xC3\xC3\xBA", "\\xC3\xC3\xBA"},
                             {"\xE2\x82"
                              "A",
                              "\\xE2\\x82"
                              "A"},
                             {"\xF0\x9F\x98\xC3\xBA", "\\xF0\\x9F\\x98\xC3\xBA"},
                         }));

INSTANTIATE_TEST_SUITE_P(Unicode, QuotedForATerminal,
                         testing::ValuesIn(std::vector<Quoting>{
                             // Visible characters stay readable.
                             {"N\xC3\xBAmero", "N\xC3\xBAmero"},
                             {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                             {"\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},  // U+10FFFD
                             {"\xD7\xA9\xD7\x9C", "\xD7\xA9\xD7\x9C"},  // Hebrew
                             // C1 controls, such as the control sequence introducer.
                             {"\xC2\x9B"
                              "31m",
                              "\\xC2\\x9B31m"},
                             {"\xC2\x9F", "\\xC2\\x9F"},
                             // Format characters and separators.
                             {"1\xE2\x80\xAE"
                              "2",
                              "1\\xE2\\x80\\xAE2"},                // U+202E
                             {"\xE2\x80\x8F", "\\xE2\\x80\\x8F"},  // U+200F
                             {"\xD8\x80", "\\xD8\\x80"},           // U+0600
                             {"\xD8\x85", "\\xD8\\x85"},           // U+0605
                             {"\xE2\x80\xA8", "\\xE2\\x80\\xA8"},  // U+2028
                             {"\xE2\x80\xA9", "\\xE2\\x80\\xA9"},  // U+2029
                             {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},  // U+FEFF
                             // Invisible characters outside the format class.
                             {"1234\xE3\x85\xA4"
                              "5678Z",
                              "1234\\xE3\\x85\\xA45678Z"},                    // U+3164
                             {"\xE1\x85\x9F", "\\xE1\\x85\\x9F"},             // U+115F
                             {"1\xCD\x8F", "1\\xCD\\x8F"},                    // U+034F
                             {"1\xEF\xB8\x8F", "1\\xEF\\xB8\\x8F"},           // U+FE0F
                             {"1\xF3\xA0\x84\x80", "1\\xF3\\xA0\\x84\\x80"},  // U+E0100
                             {"\xF3\xA0\x81\xBF", "\\xF3\\xA0\\x81\\xBF"},    // U+E007F
                             {"\xEF\xBF\xBF", "\\xEF\\xBF\\xBF"},             // U+FFFF
                             {"\xEF\xB7\x90", "\\xEF\\xB7\\x90"},             // U+FDD0
                             // Spaces that would pass for a plain one.
                             {"\xC2\xA0"
                              "12",
                              "\\xC2\\xA012"},  // U+00A0
                             {"1\xE3\x80\x80"
                              "2",
                              "1\\xE3\\x80\\x802"},  // U+3000
                             {"1\xE2\x80\xAF"
                              "2",
                              "1\\xE2\\x80\\xAF2"},  // U+202F
                         }));

// Plain ASCII is copied eight bytes at a time; any byte that needs an escape, at any
// place in or after such a word, must still get one.
TEST(Quoted, EscapesEachByteAtEveryPlaceOfTheFastPath) {
    const std::string plain = "0123456789 ~AZ[]";
    const std::vector<std::pair<char, std::string>> bytes = {
        {'\x00', "\\x00"}, {'\x1F', "\\x1F"}, {'\t', "\\t"},  {'\x7F', "\\x7F"},
        {'\x80', "\\x80"}, {'\xFF', "\\xFF"}, {'\\', "\\\\"},
    };
    for (const auto& [byte, escape] : bytes) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            const std::string text = plain.substr(0, at) + byte + plain.substr(at);
            EXPECT_EQ(Quoted(text, Display::Utf8Terminal),
                      plain.substr(0, at) + escape + plain.substr(at))
                << "byte " << escape << " at " << at;
        }
    }
}

// The plain ASCII fast path reads eight bytes at a time: on a view of the first bytes of a
// longer text it must stop at the view's end, where the text goes on; on a buffer of the
// text's own size, AddressSanitizer sees any byte read past it.
TEST(Quoted, ReadsNothingPastTheTextsEnd) {
    const std::string longer = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_LE(longer.size(), kMaxWholeBytes);
    for (std::size_t size = 0; size <= longer.size(); ++size) {
        const std::string_view view(longer.data(), size);
        EXPECT_EQ(Quoted(view, Display::Utf8Terminal), view) << size << " bytes";
        const auto own = std::make_unique<char[]>(size);
        std::copy(view.begin(), view.end(), own.get());
        EXPECT_EQ(Quoted({own.get(), size}, Display::AsciiTerminal), view) << size << " bytes";
    }
}

// Outside a UTF-8 locale a terminal may read any byte above 0x7F as a control, such as
// 0x9B, the 8-bit control sequence introducer.
TEST(Quoted, EscapesEveryNonAsciiByteForAnAsciiTerminal) {
    EXPECT_EQ(Quoted("N\xC3\xBAmero \xC2\x9B \\", Display::AsciiTerminal),
              "N\\xC3\\xBAmero \\xC2\\x9B \\\\");
    EXPECT_EQ(Quoted("plain 12a", Display::AsciiTerminal), "plain 12a");
}

class QuotedForAWindow : public testing::TestWithParam<Quoting> {};

TEST_P(QuotedForAWindow, IsIsolatedOnlyWhereItCouldReorderTheSentence) {
    EXPECT_EQ(Quoted(GetParam().text, Display::Window), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedForAWindow,
    testing::ValuesIn(std::vector<Quoting>{
        {"12a", "12a"},
        {" -5", " -5"},
        {"back\\slash", "back\\slash"},  // as typed: a person reads it, not a program
        {"a\tb\x1B", "a\\tb\\x1B"},
        {"N\xC3\xBAmero", "N\xC3\xBAmero"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // Japanese
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xE3\x85\xA4", "\\xE3\\x85\\xA4"},
        {"\xC2\xA0"
         "12",
         "\\xC2\\xA012"},
        // Right-to-left letters, Arabic digits and explicit marks, even escaped.
        {"\xD7\xA9\xD7\x9C 12", "\u2068\xD7\xA9\xD7\x9C 12\u2069"},
        {"\xD8\xA7", "\u2068\xD8\xA7\u2069"},
        {"1\xD9\xA0", "\u20681\xD9\xA0\u2069"},
        {"12\xE2\x80\x8F", "\u206812\\xE2\\x80\\x8F\u2069"},
        {"\xE2\x80\x8E"
         "12",
         "\u2068\\xE2\\x80\\x8E12\u2069"},
        {"\xE2\x80\xAE"
         "12",
         "\u2068\\xE2\\x80\\xAE12\u2069"},
        {"\xE2\x81\xA9"
         "12",
         "\u2068\\xE2\\x81\\xA912\u2069"},
        {"\xD8\x80", "\u2068\\xD8\\x80\u2069"},
        // Only what is shown counts.
        {std::string(90, '1') + "\xD7\xA9", std::string(64, '1') + "...(+28 bytes)"},
        {"\xD7\xA9" + std::string(90, '1'),
         "\u2068\xD7\xA9" + std::string(62, '1') + "...(+28 bytes)\u2069"},
    }));

class QuotedWhenLong : public testing::TestWithParam<Quoting> {};

TEST_P(QuotedWhenLong, KeepsItsStartWithoutSplittingACharacter) {
    EXPECT_EQ(Quoted(GetParam().text, Display::Utf8Terminal), GetParam().shown);
}

const std::string kSmiley = "\xF0\x9F\x98\x80";

INSTANTIATE_TEST_SUITE_P(
    Cuts, QuotedWhenLong,
    testing::ValuesIn(std::vector<Quoting>{
        {std::string(80, '7'), std::string(80, '7')},
        {std::string(81, '7'), std::string(64, '7') + "...(+17 bytes)"},
        {std::string(1000, '7'), std::string(64, '7') + "...(+936 bytes)"},
        // A four-byte character at every place around the cut.
        {std::string(60, 'a') + kSmiley + std::string(40, 'b'),
         std::string(60, 'a') + kSmiley + "...(+40 bytes)"},
        {std::string(61, 'a') + kSmiley + std::string(40, 'b'),
         std::string(61, 'a') + "...(+44 bytes)"},
        {std::string(62, 'a') + kSmiley + std::string(40, 'b'),
         std::string(62, 'a') + "...(+44 bytes)"},
        {std::string(63, 'a') + kSmiley + std::string(40, 'b'),
         std::string(63, 'a') + "...(+44 bytes)"},
        {std::string(64, 'a') + kSmiley + std::string(40, 'b'),
         std::string(64, 'a') + "...(+44 bytes)"},
        {std::string(63, 'a') + "\xC3\xB1" + std::string(40, 'b'),
         std::string(63, 'a') + "...(+42 bytes)"},
        // An escaped character is kept or left out whole too.
        {std::string(62, 'a') + "\xE2\x80\x8F" + std::string(40, 'b'),
         std::string(62, 'a') + "...(+43 bytes)"},
        // Bad bytes are characters of one byte each: the cut keeps all that fit.
        {std::string(62, 'a') + "\x80\x80\x80" + std::string(40, 'b'),
         std::string(62, 'a') + "\\x80\\x80...(+41 bytes)"},
        {std::string(63, 'a') + "\xF0\x9F\x98" + std::string(40, 'b'),
         std::string(63, 'a') + "\\xF0...(+42 bytes)"},
    }));

// A long line is shown from its first bytes and its length alone.
TEST(Quoted, ShowsALongTextFromItsHead) {
    const std::string head = std::string(63, '7') + kSmiley + std::string(kHeadBytes - 67, '7');
    char shown[kMaxQuotedSize];
    const char* const end = WriteQuoted(shown, head, 1'000'000'000, Display::Utf8Terminal);
    EXPECT_EQ(std::string(static_cast<const char*>(shown), end),
              std::string(63, '7') + "...(+999999937 bytes)");
}

// Whatever the bytes, what is shown holds only visible characters: printable ASCII for an
// ASCII terminal, else well-formed UTF-8 with nothing that IsEscaped names but the
// window's isolates around the whole.
TEST(Quoted, ShowsOnlyVisibleCharactersWhateverTheBytes) {
    const std::vector<std::string> pieces = {"1",
                                             "a",
                                             " ",
                                             "\\",
                                             "\t",
                                             "\x1B",
                                             std::string(1, '\0'),
                                             "\x7F",
                                             "\x80",
                                             "\xBF",
                                             "\xC0",
                                             "\xC3",
                                             "\xE2",
                                             "\xED",
                                             "\xF0",
                                             "\xF4",
                                             "\xFF",
                                             "\xC3\xBA",
                                             "\xD7\xA9",
                                             "\xE2\x80\x8F",
                                             "\xE2\x81\xA9",
                                             "\xE3\x85\xA4",
                                             "\xEF\xBF\xBF",
                                             "\xF0\x9F\x98\x80",
                                             "\xF3\xA0\x84\x80"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), count(0, 60);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t n = count(random); n > 0; --n) text += pieces[piece(random)];
        for (const Display display :
             {Display::Utf8Terminal, Display::AsciiTerminal, Display::Window}) {
            const std::string quoted = Quoted(text, display);
            std::string_view shown = quoted;
            ASSERT_LE(shown.size(), kMaxQuotedSize);
            if (display == Display::AsciiTerminal) {
                for (const char c : shown) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << shown;
                continue;
            }
            if (display == Display::Window && shown.starts_with("\u2068")) {
                ASSERT_TRUE(shown.ends_with("\u2069")) << shown;
                shown = shown.substr(3, shown.size() - 6);
            }
            for (std::size_t at = 0; at < shown.size();) {
                const Utf8Character character = DecodeUtf8(shown.substr(at));
                ASSERT_TRUE(character.wellFormed && !IsEscaped(character.code))
                    << "U+" << std::hex << static_cast<unsigned>(character.code) << " in " << shown;
                at += character.length;
            }
        }
    }
}

// Messages are composed in fixed buffers sized by this bound.
TEST(Quoted, WorstCaseStaysWithinItsBound) {
    for (const Display display : {Display::Utf8Terminal, Display::AsciiTerminal, Display::Window}) {
        for (const std::size_t length : {kMaxWholeBytes, kMaxWholeBytes + 1, std::size_t{100000}}) {
            // Each byte escaped, after a right-to-left mark that isolates it in a window.
            const std::string text = "\xE2\x80\x8F" + std::string(length - 3, '\x01');
            const std::string shown = Quoted(text, display);
            EXPECT_LE(shown.size(), kMaxQuotedSize) << length << " bytes";
            EXPECT_NE(shown.find("\\x01\\x01"), std::string::npos) << shown;
        }
    }
}

}  // namespace
}  // namespace text
