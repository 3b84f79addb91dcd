/*
 * Checks that a text fed piece by piece into IntegerTextInPieces leaves a short text that parses
 * to the same answer as the whole. Squeeze does the feeding, Judge parses either text, and the
 * tests compare the two answers, first on chosen shapes and then on random runs of bytes. The
 * squeezed text may differ from the input; validity and value may not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "checkletter/TextToInteger.h"

namespace checkletter {
namespace {

struct Answer {
    bool valid;
    std::int32_t value;
    bool operator==(const Answer&) const = default;
};

// The value of an invalid text is set to 0, so that two refusals compare equal whatever the parser
// left in `value`.
Answer Judge(std::string_view text) {
    std::int32_t value = 0;
    const bool valid = TryTextToInteger(text, value);
    return {valid, valid ? value : 0};
}

// Feeds `text` in pieces of the given sizes, cycling through them.
std::string Squeeze(const std::string& text, const std::vector<std::size_t>& pieceSizes) {
    IntegerTextInPieces squeezed;
    std::size_t at = 0;
    for (std::size_t i = 0; at < text.size(); ++i) {
        // `pieceSizes` must not be empty, because of the modulo, and needs a size above zero, or
        // the loop would not end.
        const std::size_t size = pieceSizes[i % pieceSizes.size()];
        // substr stops at the end of the text, so the last piece may be shorter: sizes 3, 1, 7 cut
        // five bytes into 3, 1 and 1.
        squeezed.Append(std::string_view(text).substr(at, size));
        at += size;
    }
    return std::string(squeezed.Text());
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// Shapes where a careless shortening changes the answer.
const std::vector<std::string> kTrickyTexts = {
    Repeat(' ', 100) + "5",
    Repeat('0', 20) + "5",
    Repeat(' ', 30) + "-" + Repeat('0', 40) + "2147483648",
    "-" + Repeat('0', 40) + "2147483649",
    "+" + Repeat('0', 40) + "2147483647",
    "+" + Repeat('0', 40) + "2147483648",
    Repeat('0', 40) + "x1F",  // "00x1F" is not hexadecimal, "0x1F" would be
    "00x1F",
    "0x" + Repeat('0', 40) + "1F",
    "0X" + Repeat('0', 40) + "FFFFFFFF",
    "0x" + Repeat('0', 40) + "100000000",
    "$" + Repeat('0', 40) + "ffffffff",
    "x" + Repeat('0', 40),
    "0",
    "00",
    "0x",
    Repeat(' ', 40),
    Repeat('0', 40),
    "1" + Repeat('0', 40),
    "123456789012345678901234567890",
    "ffffffffffffffffffffffff",
    "$" + Repeat('1', 30),
    Repeat('0', 30) + Repeat('9', 30) + "x",
    "12345678" + Repeat(' ', 30),
    "- 5",
    "--5",
    "0-5",
    " 0 x1",
};

TEST(IntegerTextInPieces, AnswersTrickyLongTextsAsTheWholeText) {
    for (const std::string& text : kTrickyTexts) {
        // Byte by byte, in uneven pieces, and in a single call, since 1000 is longer than any text
        // in the table.
        for (const auto& pieces : std::vector<std::vector<std::size_t>>{{1}, {3, 1, 7}, {1000}}) {
            const std::string squeezed = Squeeze(text, pieces);
            EXPECT_EQ(Judge(squeezed), Judge(text))
                << '"' << text << "\" became \"" << squeezed << '"';
            EXPECT_LE(squeezed.size(), IntegerTextInPieces::kMaxSize) << text;
        }
    }
}

TEST(IntegerTextInPieces, AnswersRandomTextsAsTheWholeText) {
    std::mt19937 random(7);
    // Runs of the bytes the grammar cares about, so that long runs of each are common.
    const std::string alphabet = " 0x0X$-+19aF0 ";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int runs = static_cast<int>(random() % 6);
        for (int run = 0; run < runs; ++run) {
            text.append(random() % 25 + 1, alphabet[random() % alphabet.size()]);
        }
        // The + 1 keeps both sizes above zero, as Squeeze needs. With no runs the text is empty
        // and nothing is appended.
        const std::string squeezed = Squeeze(text, {random() % 9 + 1, random() % 3 + 1});
        ASSERT_EQ(Judge(squeezed), Judge(text)) << '"' << text << "\" became \"" << squeezed << '"';
    }
}

TEST(IntegerTextInPieces, StartsAfreshWhenCleared) {
    IntegerTextInPieces squeezed;
    squeezed.Append("   12");
    // Digits kept from before this call would show in front of the second text.
    squeezed.Clear();
    squeezed.Append("0x1F");
    EXPECT_EQ(squeezed.Text(), "0x1F");
}

}  // namespace
}  // namespace checkletter
