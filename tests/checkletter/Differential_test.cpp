/*
 * Compares the library's integer parsing and letter computation with a separate reference model on
 * generated input. One test draws texts from a generator that follows the grammar loosely and
 * compares validity, value and letter. The other draws numbers from the whole 32-bit range and
 * compares letters only. Both engines start from a constant seed, so a failure comes back on the
 * next run of the same build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ReferenceModel.h"
#include "checkletter/ComputeLetter.h"
#include "checkletter/Exception.h"
#include "checkletter/TextToInteger.h"

namespace checkletter {
namespace {

// Builds texts from the pieces the grammar is made of, plus near misses, so that most
// generated texts sit close to the boundary between valid and invalid.
class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : random_(seed) {}

    // Spaces, a sign or prefix, digits, then now and then a stray piece anywhere.
    std::string Next() {
        static const std::vector<std::string> starts = {"",  "",  "-",  "+", "$",
                                                        "x", "X", "0x", "0X"};
        // The product is zero in five draws out of eight, so most texts start without a space and
        // the rest with one to three.
        std::string text(static_cast<std::size_t>(Pick(0, 1) * Pick(0, 3)), ' ');
        // One text in five takes this way out: a start from the first four entries (nothing, twice
        // as likely, or a sign), then a padded decimal number, with no stray piece added.
        if (Pick(0, 4) == 0)
            return text + starts[static_cast<std::size_t>(Pick(0, 3))] + ZeroPadded();
        text += starts[static_cast<std::size_t>(Pick(0, int(starts.size()) - 1))];
        // Decimal digits may follow a hexadecimal prefix as well, where they still count as
        // digits. Otherwise any piece comes next, which can be a second sign or prefix.
        text += Pick(0, 1) ? Digits("0123456789") : Piece();
        // The upper bound is size() itself, so the stray piece can also land after the last
        // character.
        if (Pick(0, 2) == 0)
            text.insert(static_cast<std::size_t>(Pick(0, int(text.size()))), Piece());
        return text;
    }

private:
    // Both ends are included, so an index into a container needs size() - 1 as its upper bound.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // One to twelve characters, so that a decimal run can fall short of or pass the ten digits of
    // 2147483647, and a hexadecimal one the eight of FFFFFFFF.
    std::string Digits(std::string_view alphabet) {
        std::string digits;
        const int length = Pick(1, 12);
        for (int i = 0; i < length; ++i) digits += alphabet[Pick(0, int(alphabet.size()) - 1)];
        return digits;
    }

    // A number near a limit or a chunk boundary, padded with zeros to 13 to 24 digits, so
    // that it is read in eight-digit chunks and then byte by byte.
    std::string ZeroPadded() {
        static const std::vector<std::int64_t> near = {0,          99999999,   100000000,
                                                       2147483647, 2147483648, 4294967295};
        // Up to two off the limit: 2147483647 gives 2147483645 to 2147483649. It is signed because
        // 0 - 2 is negative, which the max below turns into 0 before the cast.
        const std::int64_t nearby =
            near[static_cast<std::size_t>(Pick(0, int(near.size()) - 1))] + Pick(-2, 2);
        const std::uint64_t number =
            Pick(0, 1) ? static_cast<std::uint64_t>(std::max<std::int64_t>(nearby, 0))
                       : std::uniform_int_distribution<std::uint64_t>(0, 4294967296)(random_);
        const std::string digits = std::to_string(number);
        const std::size_t length = static_cast<std::size_t>(Pick(13, 24));
        // The number has at most ten digits and the length is at least 13, so three or more zeros
        // go in front. The comparison keeps the unsigned subtraction from wrapping.
        return std::string(length > digits.size() ? length - digits.size() : 0, '0') + digits;
    }

    std::string Piece() {
        // The zero byte is built with a count, since the literal "\0" would become an empty
        // string.
        static const std::vector<std::string> fixed = {" ",
                                                       "  ",
                                                       "-",
                                                       "+",
                                                       "$",
                                                       "x",
                                                       "X",
                                                       "0",
                                                       "0x",
                                                       "0X",
                                                       "2147483647",
                                                       "2147483648",
                                                       "4294967295",
                                                       "FFFFFFFF",
                                                       "80000000",
                                                       "7FFFFFFF",
                                                       "100000000",
                                                       "\t",
                                                       std::string(1, '\0'),
                                                       ".",
                                                       "e",
                                                       "G",
                                                       "\xC3\xB1",
                                                       "000000000",
                                                       "0FFFFFFF",
                                                       "2147483649"};
        switch (Pick(0, 3)) {
            case 0:
                return Digits("0123456789");
            case 1:
                return Digits("0123456789abcdefABCDEF");
            case 2:
                return std::string(1, static_cast<char>(Pick(0, 255)));
            default:
                return fixed[static_cast<std::size_t>(Pick(0, int(fixed.size()) - 1))];
        }
    }

    std::mt19937 random_;
};

TEST(AgreesWithReferenceModel, OnGeneratedTexts) {
    TextGenerator generator(20261215);
    int valid = 0;
    constexpr int kTexts = 60000;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = generator.Next();
        const auto expected = model::ReferenceTextToInteger(text);
        std::int32_t value = 0;
        // An assertion, so the first disagreement ends the test and `expected` is known to match
        // before the value is compared.
        ASSERT_EQ(TryTextToInteger(text, value), expected.has_value()) << "text: \"" << text << '"';
        if (expected) {
            ASSERT_EQ(value, *expected) << "text: \"" << text << '"';
            ++valid;
            ASSERT_EQ(ComputeLetter(text), model::ReferenceLetter(*expected))
                << "text: \"" << text << '"';
        } else {
            // The throwing form has to refuse the same texts for which the other one returns
            // false.
            EXPECT_THROW((void)TextToInteger(text), EConvertError) << "text: \"" << text << '"';
        }
    }
    // The generator is only useful if it lands on both sides of the grammar often.
    EXPECT_GT(valid, kTexts / 10);
    // Of 60000 texts, more than 6000 and fewer than 54000 must be valid.
    EXPECT_LT(valid, kTexts * 9 / 10);
}

TEST(AgreesWithReferenceModel, OnEveryRemainderOverAWideRange) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t number = any(random);
        // The number goes in directly first, then as decimal text. A failure of the second alone
        // points at the parsing, the minus sign included, and not at the arithmetic.
        ASSERT_EQ(LetterForNumber(number), model::ReferenceLetter(number)) << "number " << number;
        ASSERT_EQ(ComputeLetter(std::to_string(number)), model::ReferenceLetter(number));
    }
}

}  // namespace
}  // namespace checkletter
