#include "checkletter/TextToInteger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "ReferenceModel.h"
#include "checkletter/Exception.h"

namespace checkletter {
namespace {

using namespace std::string_literals;

// The library and the reference model answer the same tables, so that the model the
// differential test and the fuzzer trust is itself held to the fixtures.
struct Implementation {
    const char* name;
    std::optional<std::int32_t> (*convert)(std::string_view);
};

void PrintTo(const Implementation& implementation, std::ostream* os) { *os << implementation.name; }

std::optional<std::int32_t> LibraryConvert(std::string_view text) {
    // A mark that shows whether a failed conversion wrote to its output argument.
    std::int32_t value = 99;
    if (TryTextToInteger(text, value)) return value;
    EXPECT_EQ(value, 99) << "a rejected text must not leave a partial value";
    return std::nullopt;
}

const auto kBothImplementations =
    testing::Values(Implementation{"library", LibraryConvert},
                    Implementation{"model", model::ReferenceTextToInteger});

struct Accepted {
    std::string text;
    std::int32_t value;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class AcceptedText : public testing::TestWithParam<std::tuple<Implementation, Accepted>> {};

TEST_P(AcceptedText, GivesItsValue) {
    const auto& [implementation, c] = GetParam();
    EXPECT_EQ(implementation.convert(c.text), c.value);
}

// The throwing form the window calls.
class AcceptedTextThrowing : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedTextThrowing, GivesItsValue) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
}

// A leading zero does not mean octal, and leading zeros do not count against the limits. INT32_MIN
// has a magnitude of 2147483648, one more than a positive 32-bit value can hold, so the sign has
// to matter before the range is judged.
const std::vector<Accepted> kDecimal{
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
};

// Hexadecimal digits give the 32 bits themselves, so eight of them can make a negative number:
// $80000000 is INT32_MIN and $FFFFFFFF is -1.
const std::vector<Accepted> kHexadecimal{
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
};

// Eight digits are read in one step; every other eight-byte shape goes byte by byte.
const std::vector<Accepted> kEightBytes{
    {"00000000", 0},       {"99999999", 99999999},  {"-1234567", -1234567}, {"+1234567", 1234567},
    {" 1234567", 1234567}, {"$1234567", 0x1234567}, {"0x123456", 0x123456}, {"1234567\0"s, 1234567},
};

// Longer texts are read eight digits at a time, then byte by byte; the limits must hold
// across the chunks.
const std::vector<Accepted> kEightDigitChunks{
    {"0000002147483647", 2147483647},
    {"-0000002147483648", INT32_MIN},
    {"0000000100000000", 100000000},
    {"+000000000000000012345678", 12345678},
};

// A zero byte ends the text, as it would in a C string.
const std::vector<Accepted> kZeroByteEndsText{
    {"12\0abc"s, 12},
    {"$1F\0 "s, 31},
};

#define ACCEPTED_TABLE(name, table)                                                             \
    INSTANTIATE_TEST_SUITE_P(name, AcceptedText,                                                \
                             testing::Combine(kBothImplementations, testing::ValuesIn(table))); \
    INSTANTIATE_TEST_SUITE_P(name, AcceptedTextThrowing, testing::ValuesIn(table))
ACCEPTED_TABLE(Decimal, kDecimal);
ACCEPTED_TABLE(Hexadecimal, kHexadecimal);
ACCEPTED_TABLE(EightBytes, kEightBytes);
ACCEPTED_TABLE(EightDigitChunks, kEightDigitChunks);
ACCEPTED_TABLE(ZeroByteEndsText, kZeroByteEndsText);
#undef ACCEPTED_TABLE

class RejectedText : public testing::TestWithParam<std::tuple<Implementation, std::string>> {};

TEST_P(RejectedText, GivesNoValue) {
    const auto& [implementation, text] = GetParam();
    EXPECT_EQ(implementation.convert(text), std::nullopt);
}

// The message is compared whole: what() would stop at a zero byte in the text. The text is
// given apart too, so that nobody has to find it in the message.
class RejectedTextThrowing : public testing::TestWithParam<std::string> {};

TEST_P(RejectedTextThrowing, RaisesConvertErrorQuotingTheWholeText) {
    const std::string& text = GetParam();
    EXPECT_THAT([&] { (void)TextToInteger(text); },
                testing::Throws<EConvertError>(testing::AllOf(
                    testing::Property(&EConvertError::Message,
                                      "'" + text + "' is not a valid integer value"),
                    testing::Property(&EConvertError::Text, text),
                    testing::Property(&EConvertError::Message, InvalidIntegerMessage(text)))));
}

// Whoever shows the message finds the text by its place, apostrophes in it or not.
TEST(EConvertError, TextIsThePartOfTheMessageThatQuotesIt) {
    for (const std::string text : {"it's", "'", "''x''", ""}) {
        try {
            (void)TextToInteger(text);
            ADD_FAILURE() << "'" << text << "' converted";
        } catch (const EConvertError& error) {
            const std::string_view message = error.Message();
            EXPECT_EQ(error.Text().data(), message.data() + 1) << text;
            EXPECT_EQ(error.Text(), text);
            // A copy's text is its own, not the original's, which goes first.
            auto copy = std::make_unique<EConvertError>(error);
            const EConvertError second = *copy;
            copy.reset();
            EXPECT_EQ(second.Text(), text);
        }
    }
    EXPECT_EQ(EConvertError("no quote").Text().data(), nullptr);
}

// Several values would look valid if arithmetic wrapped: 4294967296 is 2 to the 32nd and
// 18446744073709551616 is 2 to the 64th, both zero in the low 32 bits. "0000002147483648" splits
// into 21 and 47483648, each small alone, and passes the limit only when joined.
const auto kLimits =
    testing::Values("2147483648", "-2147483649", "4294967296", "$100000000", "99999999999999999999",
                    "+2147483648", "0x1FFFFFFFF", "-18446744073709551616", "0000002147483648",
                    "-0000002147483649", "0000004294967296");

// "/" and ":" are the bytes just before "0" and just after "9", where a loose digit test fails
// first. The literal is split after \x80 because a hexadecimal escape would take in the digits
// that follow.
const auto kEightByteShapes = testing::Values("1234567a", "1234567 ", "/2345678", ":2345678",
                                              "12345\x80"
                                              "78",
                                              "\0"
                                              "1234567"s);

// A sign is not allowed before a hexadecimal prefix, and a zero byte that comes before any digit
// leaves nothing to convert. The two non-ASCII rows are the digit one in full-width and
// Arabic-Indic form, which do not count as digits here.
const auto kMalformed = testing::Values(
    "", " ", "   ", "42 ", "\t42", "- 5", "$", "x", "X", "0x", "0X", "-$10", "+0x10", "+$1F", "-x1",
    "00x10", "0$1", "$G", "$1G", "1e3", "1.0", "12a", "0 ", "-", "+", "--5", "+-5", "-+5", "\n42",
    "42\n", "\xEF\xBC\x91", "\xD9\xA1", "\0"s + "5", " \0"s + "7");

#define REJECTED_TABLE(name, table)                                                              \
    INSTANTIATE_TEST_SUITE_P(name, RejectedText, testing::Combine(kBothImplementations, table)); \
    INSTANTIATE_TEST_SUITE_P(name, RejectedTextThrowing, table)
REJECTED_TABLE(Limits, kLimits);
REJECTED_TABLE(EightBytes, kEightByteShapes);
REJECTED_TABLE(Malformed, kMalformed);
#undef REJECTED_TABLE

// A field's text is often a view of the first bytes of a longer buffer. Every phase must
// stop at the view's end: the bytes after it, which would change the answer if read, are
// not the text's. A string's own terminating zero would hide such a read.
struct ViewOfLongerText {
    std::string buffer;
    std::size_t size;  // of the view, at the buffer's start
    std::optional<std::int32_t> value;
};

void PrintTo(const ViewOfLongerText& c, std::ostream* os) {
    *os << testing::PrintToString(c.buffer.substr(0, c.size)) << " of "
        << testing::PrintToString(c.buffer);
}

class ViewOfALongerText
    : public testing::TestWithParam<std::tuple<Implementation, ViewOfLongerText>> {};

TEST_P(ViewOfALongerText, IsReadUpToItsEndOnly) {
    const auto& [implementation, c] = GetParam();
    EXPECT_EQ(implementation.convert(std::string_view(c.buffer).substr(0, c.size)), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ViewOfALongerText,
    testing::Combine(kBothImplementations,
                     testing::ValuesIn(std::vector<ViewOfLongerText>{
                         // Nothing but spaces, or nothing at all, before a sign.
                         {"   5", 2, std::nullopt},
                         {"-5", 0, std::nullopt},
                         {"  +7", 2, std::nullopt},
                         // A zero that a prefix's x would follow.
                         {"0x1F", 1, 0},
                         {" 0X1F", 2, 0},
                         // A prefix with no digits, and hex digits that go on.
                         {"$1F", 1, std::nullopt},
                         {"x1F", 1, std::nullopt},
                         {"$1F", 2, 1},
                         // Decimal digits that go on, byte by byte or as a chunk of eight.
                         {"123", 2, 12},
                         {"-123", 3, -12},
                         {"12345678", 7, 1234567},
                         {"-12345678", 8, -1234567},
                         {"000000001234567890", 15, 1234567},
                     })));

TEST(ConvertErrorMessage, KeepsPercentSignsAndLeadingSpacesLiterally) {
    for (const std::string text : {"%s%d%n", "  12a", "100%"}) {
        // Here what() is enough, since none of these texts holds a zero byte.
        EXPECT_THAT([&] { (void)TextToInteger(text); },
                    testing::ThrowsMessage<Exception>(
                        testing::StrEq("'" + text + "' is not a valid integer value")));
    }
}

}  // namespace
}  // namespace checkletter
