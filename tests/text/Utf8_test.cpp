#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {
namespace {

struct Decoding {
    std::string bytes;
    char32_t code;  // for a well-formed character
    bool wellFormed;
};

void PrintTo(const Decoding& c, std::ostream* os) {
    for (const char byte : c.bytes) *os << std::hex << (static_cast<unsigned>(byte) & 0xFF) << ' ';
}

class DecodeUtf8Reads : public testing::TestWithParam<Decoding> {};

// A character's bytes are all taken, or else a single byte, so that the next character
// starts right after a bad byte.
TEST_P(DecodeUtf8Reads, OneCharacterOrOneBadByte) {
    const Utf8Character character = DecodeUtf8(GetParam().bytes);
    EXPECT_EQ(character.wellFormed, GetParam().wellFormed);
    if (GetParam().wellFormed) {
        EXPECT_EQ(character.code, GetParam().code);
        EXPECT_EQ(character.length, GetParam().bytes.size());
    } else {
        EXPECT_EQ(character.code, U'\uFFFD');
        EXPECT_EQ(character.length, 1u);
    }
}

// Every form's boundaries, both ways.
const std::vector<Decoding> kWellFormed = {
    {std::string(1, '\0'), 0, true},
    {"\x7F", 0x7F, true},
    {"\xC2\x80", 0x80, true},  // the shortest two-byte form
    {"\xC3\xBA", 0xFA, true},
    {"\xDF\xBF", 0x7FF, true},
    {"\xE0\xA0\x80", 0x800, true},  // the shortest three-byte form
    {"\xE2\x82\xAC", 0x20AC, true},
    {"\xED\x9F\xBF", 0xD7FF, true},  // just below the surrogates
    {"\xEE\x80\x80", 0xE000, true},  // just above them
    {"\xEF\xBF\xBF", 0xFFFF, true},
    {"\xF0\x90\x80\x80", 0x10000, true},  // the shortest four-byte form
    {"\xF0\x9F\x98\x80", 0x1F600, true},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, true},
    // Only E0, ED, F0 and F4 narrow their second byte's range.
    {"\xE1\x80\x80", 0x1000, true},
    {"\xEC\xBF\xBF", 0xCFFF, true},
    {"\xF1\x80\x80\x80", 0x40000, true},
    {"\xF3\xBF\xBF\xBD", 0xFFFFD, true},
};

INSTANTIATE_TEST_SUITE_P(WellFormed, DecodeUtf8Reads, testing::ValuesIn(kWellFormed));

class EncodeUtf8Writes : public testing::TestWithParam<Decoding> {};

TEST_P(EncodeUtf8Writes, TheBytesThatDecodeToTheCharacter) {
    char bytes[4];
    const char* const end = EncodeUtf8(GetParam().code, bytes);
    EXPECT_EQ(std::string_view(bytes, static_cast<std::size_t>(end - bytes)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(WellFormed, EncodeUtf8Writes, testing::ValuesIn(kWellFormed));

INSTANTIATE_TEST_SUITE_P(Malformed, DecodeUtf8Reads,
                         testing::ValuesIn(std::vector<Decoding>{
                             // Overlong encodings.
                             {"\xC0\xAF", 0, false},
                             {"\xC1\xBF", 0, false},
                             {"\xE0\x80\xAF", 0, false},
                             {"\xE0\x9F\xBF", 0, false},
                             {"\xF0\x80\x80\xAF", 0, false},
                             {"\xF0\x8F\xBF\xBF", 0, false},
                             // Stray continuation bytes.
                             {"\x80", 0, false},
                             {"\xBF\x41", 0, false},
                             // A byte of 0xC0 to 0xFF, or ASCII, where a continuation belongs.
                             {"\xC3\xC3", 0, false},
                             {"\xC3\x41", 0, false},
                             {"\xE2\x82\xC0", 0, false},
                             {"\xE2\xFF\xAC", 0, false},
                             {"\xF0\x9F\x98\xF0", 0, false},
                             {"\xF0\x9F\x98\x41", 0, false},
                             // Encoded surrogates.
                             {"\xED\xA0\x80", 0, false},
                             {"\xED\xBF\xBF", 0, false},
                             // Beyond U+10FFFF, and leads no sequence may have.
                             {"\xF4\x90\x80\x80", 0, false},
                             {"\xF5\x80\x80\x80", 0, false},
                             {"\xF8\x88\x80\x80\x80", 0, false},
                             {"\xFE", 0, false},
                             {"\xFF", 0, false},
                             // Truncated sequences.
                             {"\xC3", 0, false},
                             {"\xE2\x82", 0, false},
                             {"\xF0\x9F\x98", 0, false},
                         }));

// A character cut short by the end of a view of a longer text: the bytes past the view's
// end, which would complete it, are never read.
TEST(DecodeUtf8, StopsAtTheEndOfAView) {
    for (const std::string whole : {"\xC3\xB1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (std::size_t size = 1; size < whole.size(); ++size) {
            const Utf8Character character = DecodeUtf8(std::string_view(whole).substr(0, size));
            EXPECT_FALSE(character.wellFormed)
                << testing::PrintToString(whole) << " cut at " << size;
            EXPECT_EQ(character.length, 1) << testing::PrintToString(whole) << " cut at " << size;
        }
    }
}

// A lead byte at the very end of a buffer of its own: AddressSanitizer sees any read of the
// byte its second would be, which the range checks after some leads must not make first.
TEST(DecodeUtf8, ReadsNothingPastALeadAtTheBuffersEnd) {
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        const auto own = std::make_unique<char[]>(1);
        own[0] = static_cast<char>(lead);
        const Utf8Character character = DecodeUtf8({own.get(), 1});
        EXPECT_FALSE(character.wellFormed) << std::hex << lead;
        EXPECT_EQ(character.length, 1) << std::hex << lead;
    }
}

}  // namespace
}  // namespace text
