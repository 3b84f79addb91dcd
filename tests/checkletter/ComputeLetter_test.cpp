/*
 * Checks the letter computed from a text and from a number against fixed expectations. The
 * parameterized cases go through both ComputeLetter and TryComputeLetter, which must agree;
 * LetterForNumber is walked over the 23 remainders; and a malformed text must make one throw and
 * the other return false.
 */
#include "checkletter/ComputeLetter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "checkletter/Exception.h"

namespace checkletter {
namespace {

struct LetterCase {
    std::string text;
    char letter;
};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LetterOfText : public testing::TestWithParam<LetterCase> {};

TEST_P(LetterOfText, IsTheTableEntryForTheRemainder) {
    const LetterCase& c = GetParam();
    EXPECT_EQ(ComputeLetter(c.text), c.letter) << "text: \"" << c.text << '"';
    // 0 is not a letter of the table, so a call that returns true without writing shows up.
    char letter = 0;
    EXPECT_TRUE(TryComputeLetter(c.text, letter)) << "text: \"" << c.text << '"';
    EXPECT_EQ(letter, c.letter) << "text: \"" << c.text << '"';
}

// The letter is the table's entry at the number modulo 23: 12345678 leaves 14, which is Z, and $1F
// is 31 and leaves 8, which is P.
INSTANTIATE_TEST_SUITE_P(NonNegative, LetterOfText,
                         testing::ValuesIn(std::vector<LetterCase>{
                             {"12345678", 'Z'},
                             {"0", 'T'},
                             {"1", 'R'},
                             {"22", 'E'},
                             {"23", 'T'},
                             {"2147483647", 'M'},
                             {"$1F", 'P'},
                             {"  00000046", 'T'},
                         }));

// A $ text is read as 32 bits, so $FFFFFFFF is -1 and $80000000 is -2147483648.
INSTANTIATE_TEST_SUITE_P(EveryNegativeGivesFirstLetter, LetterOfText,
                         testing::ValuesIn(std::vector<LetterCase>{
                             {"-1", 'T'},
                             {"-22", 'T'},
                             {"-23", 'T'},
                             {"-12345678", 'T'},
                             {"-2147483648", 'T'},
                             {"$FFFFFFFF", 'T'},
                             {"$80000000", 'T'},
                         }));

// The table itself, remainder by remainder, at both ends of the number range.
TEST(LetterForNumber, FollowsTheTableForEveryRemainder) {
    const std::string table = "TRWAGMYFPDXBNJZSQVHLCKE";
    ASSERT_EQ(CheckLetterTable, table);
    for (std::int32_t remainder = 0; remainder < 23; ++remainder) {
        const char expected = table[static_cast<std::size_t>(remainder)];
        EXPECT_EQ(LetterForNumber(remainder), expected) << "number " << remainder;
        // Subtracting five times 23 keeps the remainder and leaves room above: the largest value
        // is 2147483549, below the int32_t limit.
        const std::int32_t large = 2147483642 - 23 * 5 + remainder;  // 2147483642 is 23 * 93368854
        EXPECT_EQ(LetterForNumber(large), expected) << "number " << large;
        EXPECT_EQ(LetterForNumber(-remainder - 1), 'T') << "number " << -remainder - 1;
    }
}

TEST(ComputeLetter, LetsTheConversionErrorThrough) {
    char letter = '?';
    EXPECT_FALSE(TryComputeLetter("12a", letter));
    // A failed call must leave the caller's letter as it was.
    EXPECT_EQ(letter, '?');
    EXPECT_THAT([] { (void)ComputeLetter("12a"); },
                testing::ThrowsMessage<EConvertError>(
                    testing::StrEq("'12a' is not a valid integer value")));
}

}  // namespace
}  // namespace checkletter
