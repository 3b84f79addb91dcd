/*
 * Checks the decoding of UTF-16 bytes, in either byte order, into UTF-8 against a table of texts.
 * Decode feeds a text to one decoder piece by piece, so a code unit or surrogate pair cut in two
 * has to be carried from one call to the next, and then adds what Finish gives for a text that
 * stops halfway. Each text must come out the same at every piece size.
 */
#include "cli/Utf16Decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct DecodeCase {
    std::string name;
    bool bigEndian;
    std::string utf16;
    std::string utf8;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Decodes `utf16` handed over in pieces of `pieceSize` bytes (0: in one piece).
std::string Decode(const DecodeCase& c, std::size_t pieceSize) {
    cli::Utf16Decoder decoder(c.bigEndian);
    std::string out;
    char buffer[64];  // more than MaxOutput of any text below
    // An empty text makes the step 0, which does no harm because the loop below then never runs.
    const std::size_t step = pieceSize == 0 ? c.utf16.size() : pieceSize;
    for (std::size_t at = 0; at < c.utf16.size(); at += step) {
        const std::size_t size = std::min(step, c.utf16.size() - at);
        char* end = decoder.Decode(c.utf16.data() + at, size, buffer);
        // The bound is asked for this piece's size alone, so it must also cover output completed
        // from bytes held back earlier.
        EXPECT_LE(static_cast<std::size_t>(end - buffer), cli::Utf16Decoder::MaxOutput(size));
        out.append(buffer, end);
    }
    // Only here can the decoder know that a waiting high surrogate or odd byte will get no
    // partner. The buffer can be reused, as its earlier bytes are already in `out`.
    out.append(buffer, decoder.Finish(buffer));
    return out;
}

class Utf16Decodes : public testing::TestWithParam<DecodeCase> {};

// The same text whole and cut at every size: a cut never changes what is decoded.
TEST_P(Utf16Decodes, TheSameWhateverThePieces) {
    const DecodeCase& c = GetParam();
    // Size 1 splits every code unit, 2 splits surrogate pairs between their units, and 3 and 5
    // make the cuts fall now inside a unit, now between two.
    for (const std::size_t pieceSize : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(Decode(c, pieceSize), c.utf8) << "pieces of " << pieceSize;
    }
}

const std::string kReplacement = "\xEF\xBF\xBD";

// The `s` suffix keeps the zero bytes, at the first of which a plain literal would end. Some
// literals are split because an escape would swallow the digit after it: "\0" followed by "2"
// would read as the single byte "\02". For the surrogate pairs, D83D DE00 gives 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Decodes,
    testing::ValuesIn(std::vector<DecodeCase>{
        {"AsciiLittleEndian", false,
         "1\0"
         "2\0\r\0\n\0"s,
         "12\r\n"},
        {"AsciiBigEndian", true,
         "\0"
         "1\0"
         "2\0\r\0\n"s,
         "12\r\n"},
        {"ZeroCodeUnit", false,
         "1\0\0\0"
         "2\0"s,
         "1\0"
         "2"s},
        // Each boundary of the UTF-8 forms, on either side.
        {"LastOneByteForm", false, "\x7F\0"s, "\x7F"},
        {"FirstTwoByteForm", false, "\x80\0"s, "\xC2\x80"},
        {"LastTwoByteForm", true, "\x07\xFF"s, "\xDF\xBF"},
        {"FirstThreeByteForm", true, "\x08\x00"s, "\xE0\xA0\x80"},
        {"LastThreeByteForm", false, "\xFF\xFF"s, "\xEF\xBF\xBF"},
        {"FirstFourByteForm", true, "\xD8\x00\xDC\x00"s, "\xF0\x90\x80\x80"},
        // Each end of the surrogates: the units just outside are characters of their own.
        {"BeforeTheSurrogates", true, "\xD7\xFF\xDC\x00"s, "\xED\x9F\xBF" + kReplacement},
        {"AfterTheSurrogates", true, "\xDB\xFF\xE0\x00"s, kReplacement + "\xEE\x80\x80"},
        {"LastLowSurrogateAlone", false, "\xFF\xDF"s, kReplacement},
        {"TwoAndThreeByteForms", false, "\xF1\0\x2C\x01\xAC\x20"s, "\xC3\xB1\xC4\xAC\xE2\x82\xAC"},
        {"LastBmpCharacter", true, "\xFF\xFD"s, "\xEF\xBF\xBD"},
        {"SurrogatePairLittleEndian", false, "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"SurrogatePairBigEndian", true, "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
        {"HighestCodePoint", true, "\xDB\xFF\xDF\xFF"s, "\xF4\x8F\xBF\xBF"},
        {"LoneHighSurrogateThenText", false,
         "\x3D\xD8"
         "5\0"s,
         kReplacement + "5"},
        {"TwoHighSurrogates", false, "\x3D\xD8\x3D\xD8\x00\xDE"s,
         kReplacement + "\xF0\x9F\x98\x80"},
        {"LoneLowSurrogate", false,
         "\x00\xDE"
         "5\0"s,
         kReplacement + "5"},
        {"HighSurrogateAtTheEnd", false, "5\0\x3D\xD8"s, "5" + kReplacement},
        {"OddLastByte", false,
         "5\0"
         "6"s,
         "5" + kReplacement},
        {"OddLastZeroByte", true,
         "\0"
         "5\0"s,
         "5" + kReplacement},
        {"HighSurrogateThenOddByte", true, "\xD8\x3D\xDE"s, kReplacement + kReplacement},
        {"Empty", false, "", ""},
    }),
    [](const auto& info) { return info.param.name; });

}  // namespace
