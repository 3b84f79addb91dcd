#include "checkletter/TextToInteger.h"

#include <gtest/gtest.h>

#include <string>

#include "checkletter/Exception.h"

namespace checkletter {
namespace {

using namespace std::string_literals;

struct Accepted {
    std::string text;
    std::int32_t value;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AcceptedText : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue) {
    const Accepted& c = GetParam();
    EXPECT_EQ(TextToInteger(c.text), c.value) << "text: \"" << c.text << '"';
    std::int32_t value = 0;
    EXPECT_TRUE(TryTextToInteger(c.text, value)) << "text: \"" << c.text << '"';
    EXPECT_EQ(value, c.value) << "text: \"" << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Decimal, AcceptedText,
                         testing::ValuesIn(std::vector<Accepted>{
                             {"0", 0},
                             {"-0", 0},
                             {"+7", 7},
                             {"  42", 42},
                             {" -5", -5},
                             {"0123", 123},
                             {"00000000000000000012", 12},
                             {"12345678", 12345678},
                             {"2147483647", 2147483647},
                             {"-2147483648", INT32_MIN},
                             {"+2147483647", 2147483647},
                             {"-000000000002147483648", INT32_MIN},
                         }));

INSTANTIATE_TEST_SUITE_P(Hexadecimal, AcceptedText,
                         testing::ValuesIn(std::vector<Accepted>{
                             {"$1F", 31},
                             {"x1f", 31},
                             {"X1F", 31},
                             {"0x1F", 31},
                             {"0X1f", 31},
                             {"  $1F", 31},
                             {"$fFfF", 65535},
                             {"$7FFFFFFF", 2147483647},
                             {"$80000000", INT32_MIN},
                             {"$FFFFFFFF", -1},
                             {"$000000000001", 1},
                             {"0x000000000FFFFFFFF", -1},
                             {"x0", 0},
                         }));

// Eight bytes take a shortcut when all are digits; every other eight-byte shape must
// still go through the full grammar.
INSTANTIATE_TEST_SUITE_P(EightBytes, AcceptedText,
                         testing::ValuesIn(std::vector<Accepted>{
                             {"00000000", 0},
                             {"99999999", 99999999},
                             {"-1234567", -1234567},
                             {"+1234567", 1234567},
                             {" 1234567", 1234567},
                             {"$1234567", 0x1234567},
                             {"0x123456", 0x123456},
                             {"1234567\0"s, 1234567},
                         }));

// A zero byte ends the text, as it would in a C string.
INSTANTIATE_TEST_SUITE_P(ZeroByteEndsText, AcceptedText,
                         testing::ValuesIn(std::vector<Accepted>{
                             {"12\0abc"s, 12},
                             {"$1F\0 "s, 31},
                         }));

class RejectedText : public testing::TestWithParam<std::string> {};

TEST_P(RejectedText, RaisesConvertErrorQuotingTheWholeText) {
    const std::string& text = GetParam();
    std::int32_t untouched = 99;
    EXPECT_FALSE(TryTextToInteger(text, untouched)) << "text: \"" << text << '"';
    EXPECT_EQ(untouched, 99) << "a rejected text must not leave a partial value";
    try {
        TextToInteger(text);
        ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, RejectedText,
                         testing::Values("2147483648", "-2147483649", "4294967296", "$100000000",
                                         "99999999999999999999", "+2147483648", "0x1FFFFFFFF",
                                         "-18446744073709551616"));

INSTANTIATE_TEST_SUITE_P(EightBytes, RejectedText,
                         testing::Values("1234567a", "1234567 ", "/2345678", ":2345678",
                                         "12345\x80"
                                         "78",
                                         "\0"
                                         "1234567"s));

INSTANTIATE_TEST_SUITE_P(Malformed, RejectedText,
                         testing::Values("", " ", "   ", "42 ", "\t42", "- 5", "$", "x", "X", "0x",
                                         "0X", "-$10", "+0x10", "+$1F", "-x1", "00x10", "0$1", "$G",
                                         "$1G", "1e3", "1.0", "12a", "0 ", "-", "+", "--5", "+-5",
                                         "-+5", "\n42", "42\n", "\xEF\xBC\x91", "\xD9\xA1",
                                         "\0"s + "5", " \0"s + "7"));

TEST(ConvertErrorMessage, KeepsPercentSignsAndLeadingSpacesLiterally) {
    for (const std::string text : {"%s%d%n", "  12a", "100%"}) {
        try {
            TextToInteger(text);
            ADD_FAILURE() << "no error for \"" << text << '"';
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace checkletter
