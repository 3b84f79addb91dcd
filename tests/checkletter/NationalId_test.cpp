/*
 * Tests normalizing, checking and completing IDs against tables of fixed answers. Each row runs
 * twice, through the library and through the reference model, because an Implementation holds the
 * three functions of either side behind the same signatures. Combine pairs both implementations
 * with the rows, and the parameterized tests compare each answer with its row. Two plain tests at
 * the end look at the library alone: that an IdCheck keeps its own data, and how verdicts and
 * kinds are named.
 */
#include "checkletter/NationalId.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ReferenceIdModel.h"

namespace checkletter {
namespace {

using namespace std::string_literals;

// The library and the reference model answer every table below, so that each is checked
// by the fixtures and neither is trusted on the other's word.
struct Implementation {
    const char* name;
    // Plain function pointers, which take either side's functions directly. Only CheckId returns a
    // type of its own and so goes in through LibraryCheck.
    std::string (*normalize)(std::string_view);
    model::IdAnswer (*check)(std::string_view);
    std::string (*complete)(std::string_view);
};

// GoogleTest finds this overload by the argument's namespace and shows the name in place of the
// struct's raw bytes.
void PrintTo(const Implementation& implementation, std::ostream* os) { *os << implementation.name; }

// Turns an IdCheck into the model's answer type, so that one test body serves both sides. The
// compact form comes from NormalizeId, since check.Compact() is empty unless the form has nine
// bytes: for 54362315 the tables expect all eight digits.
model::IdAnswer LibraryCheck(std::string_view text) {
    const IdCheck check = CheckId(text);
    return {std::string(VerdictName(check.Verdict())), std::string(KindName(check.Kind())),
            NormalizeId(text), std::string(check.Accepted())};
}

const Implementation kLibrary{"library", NormalizeId, LibraryCheck, CompleteId};
const Implementation kModel{"model", model::ReferenceNormalizeId, model::ReferenceCheckId,
                            model::ReferenceCompleteId};

// A text and what it becomes: its compact form, or the completed ID.
struct Rewrite {
    // A string, not a char pointer, so that a row can hold a zero byte; such rows are written with
    // the s suffix, which keeps the full length.
    std::string text;
    std::string result;
};

void PrintTo(const Rewrite& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class Normalizing : public testing::TestWithParam<std::tuple<Implementation, Rewrite>> {};

// The prefix is looked for in what is left after the separators: e.s-1 becomes ES1 and then 1.
// Looking for it in the text as typed would miss it.
TEST_P(Normalizing, RemovesSeparatorsUpperCasesAndDropsOneCountryPrefix) {
    const auto& [implementation, c] = GetParam();
    EXPECT_EQ(implementation.normalize(c.text), c.result);
}

// Only one prefix goes, and only from the start: ESES1 keeps its second ES, and 1ES stays whole.
INSTANTIATE_TEST_SUITE_P(
    BothImplementations, Normalizing,
    testing::Combine(testing::Values(kLibrary, kModel),
                     testing::ValuesIn(std::vector<Rewrite>{
                         {"X-5253868-R", "X5253868R"},
                         {"ES B-58378431", "B58378431"},
                         {"es b.58/378 431", "B58378431"},
                         {"e.s-1", "1"},
                         {"ESES1", "ES1"},
                         {"1ES", "1ES"},
                         {"--", ""},
                         {"", ""},
                         {"ES", ""},
                         {"abcxyz", "ABCXYZ"},
                         // Nothing else is touched: tabs, underscores, zero bytes, non-ASCII.
                         {"1\t2_3", "1\t2_3"},
                         {"a\0b"s, "A\0B"s},
                         {"\xC3\xB1-x", "\xC3\xB1X"},
                     })));

// A text and everything a check says of it.
struct CheckCase {
    std::string text;
    std::string verdict;
    // A dash in every bad-length and bad-format row, since no kind is settled then.
    std::string kind;
    // The normalized text at any length, also where IdCheck::Compact() is empty.
    std::string compact;
    // The check characters that would be right for the body, whatever was typed, with the one used
    // for completing first: 4D means 4 or D. Empty when the text has a bad length or format.
    std::string accepted;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class Checking : public testing::TestWithParam<std::tuple<Implementation, CheckCase>> {};

// Expectations, not assertions, so that one run shows every part of the answer that differs.
TEST_P(Checking, GivesVerdictKindCompactFormAndAcceptedCharacters) {
    const auto& [implementation, c] = GetParam();
    const model::IdAnswer answer = implementation.check(c.text);
    EXPECT_EQ(answer.verdict, c.verdict);
    EXPECT_EQ(answer.kind, c.kind);
    EXPECT_EQ(answer.compact, c.compact);
    EXPECT_EQ(answer.accepted, c.accepted);
}

// For B5837843 the second, fourth and sixth digits add up to 8 + 7 + 4 = 19. The others are
// doubled and their digits added, 1 + 6 + 7 + 6 = 20. The sum 39 is 1 short of a multiple of ten,
// hence the check digit 1.
const std::vector<CheckCase> kPublishedIds = {
    {"54362315K", "valid", "DNI", "54362315K", "K"},
    {"X-5253868-R", "valid", "NIE", "X5253868R", "R"},
    {"M-1234567-L", "valid", "NIF-M", "M1234567L", "L"},
    {"B58378431", "valid", "CIF", "B58378431", "1"},
    {"ES B-58378431", "valid", "CIF", "B58378431", "1"},
    {"B64717838", "valid", "CIF", "B64717838", "8"},
    {"B64717839", "wrong-check", "CIF", "B64717839", "8"},
    {"54362315", "bad-length", "-", "54362315", ""},
    {"12345678A", "wrong-check", "DNI", "12345678A", "Z"},
    {"J12345674", "valid", "CIF", "J12345674", "4D"},
};

// Any byte but a digit or an upper-case letter decides first, whatever the length.
const std::vector<CheckCase> kBadBytes = {
    {"12345678\tZ", "bad-format", "-", "12345678\tZ", ""},
    {"1234567\t8", "bad-format", "-", "1234567\t8", ""},
    {"\xC3\x91"
     "1234567Z",
     "bad-format", "-",
     "\xC3\x91"
     "1234567Z",
     ""},
    {"12345678Z\0"s, "bad-format", "-", "12345678Z\0"s, ""},
    {"\x7F", "bad-format", "-", "\x7F", ""},
    {"12345678_", "bad-format", "-", "12345678_", ""},
    {"1234567890123456789\x01", "bad-format", "-", "1234567890123456789\x01", ""},
};

// The length is judged on the compact form, so "--" and "ES" count as empty, and ESES12345678Z has
// eleven bytes because one ES stays. A body without its check character, such as X1234567, is too
// short here even though it can be completed.
const std::vector<CheckCase> kBadLengths = {
    {"", "bad-length", "-", "", ""},
    {"--", "bad-length", "-", "", ""},
    {"ES", "bad-length", "-", "", ""},
    {"1234567890", "bad-length", "-", "1234567890", ""},
    {"X1234567", "bad-length", "-", "X1234567", ""},
    {"ESES12345678Z", "bad-length", "-", "ES12345678Z", ""},
    {"ES12345678", "bad-length", "-", "12345678", ""},
};

// The letter follows from the remainder by 23: 12345678 leaves 14, which is Z, and so does
// Y0000000, read as 10000000. K1234567 is read as 1234567 alone and leaves 19, which is L.
const std::vector<CheckCase> kPersonalIds = {
    {"12345678Z", "valid", "DNI", "12345678Z", "Z"},
    {"12.345.678-z", "valid", "DNI", "12345678Z", "Z"},
    {"es12345678z", "valid", "DNI", "12345678Z", "Z"},
    {"00000000T", "valid", "DNI", "00000000T", "T"},
    {"99999999R", "valid", "DNI", "99999999R", "R"},
    // Letters the table never gives are wrong, not malformed.
    {"12345678I", "wrong-check", "DNI", "12345678I", "Z"},
    {"12345678O", "wrong-check", "DNI", "12345678O", "Z"},
    {"12345678U", "wrong-check", "DNI", "12345678U", "Z"},
    // X, Y and Z stand for a leading 0, 1 and 2.
    {"X0000000T", "valid", "NIE", "X0000000T", "T"},
    {"Y0000000Z", "valid", "NIE", "Y0000000Z", "Z"},
    {"Z0000000M", "valid", "NIE", "Z0000000M", "M"},
    {"x1234567l", "valid", "NIE", "X1234567L", "L"},
    {"Y1234567T", "wrong-check", "NIE", "Y1234567T", "X"},
    // K, L and M stand for nothing.
    {"K1234567L", "valid", "NIF-K", "K1234567L", "L"},
    {"L1234567L", "valid", "NIF-L", "L1234567L", "L"},
    {"M0000000T", "valid", "NIF-M", "M0000000T", "T"},
    {"K1234567Z", "wrong-check", "NIF-K", "K1234567Z", "L"},
};

const std::vector<CheckCase> kEntityIds = {
    // A, B, E and H take only the digit, even after 00.
    {"A58378431", "valid", "CIF", "A58378431", "1"},
    {"H58378431", "valid", "CIF", "H58378431", "1"},
    {"E5837843A", "wrong-check", "CIF", "E5837843A", "1"},
    {"A00123455", "valid", "CIF", "A00123455", "5"},
    // N, P, Q, R, S and W take only the letter.
    {"P1234567D", "valid", "CIF", "P1234567D", "D"},
    {"W1234567D", "valid", "CIF", "W1234567D", "D"},
    {"Q12345674", "wrong-check", "CIF", "Q12345674", "D"},
    // The others take only the letter after 00, and either otherwise.
    {"J0012345E", "valid", "CIF", "J0012345E", "E"},
    {"J00123455", "wrong-check", "CIF", "J00123455", "E"},
    {"J1234567D", "valid", "CIF", "J1234567D", "4D"},
    {"u1234567-4", "valid", "CIF", "U12345674", "4D"},
    {"C01234565", "wrong-check", "CIF", "C01234565", "6F"},
    // A control digit of 0 is the letter J.
    {"G00000000", "wrong-check", "CIF", "G00000000", "J"},
    {"G1000004J", "valid", "CIF", "G1000004J", "0J"},
    // A letter that no entity's control ever is: wrong, not malformed, as for a DNI.
    {"J1234567Z", "wrong-check", "CIF", "J1234567Z", "4D"},
    {"J1234567K", "wrong-check", "CIF", "J1234567K", "4D"},
    {"R9088886V", "wrong-check", "CIF", "R9088886V", "H"},
    {"A5837843K", "wrong-check", "CIF", "A5837843K", "1"},
    {"J0012345Z", "wrong-check", "CIF", "J0012345Z", "E"},
};

// Nine good bytes in no ID's shape.
const std::vector<CheckCase> kOtherShapes = {
    {"123456789", "bad-format", "-", "123456789", ""},
    {"1234567AB", "bad-format", "-", "1234567AB", ""},
    {"XX1234567", "bad-format", "-", "XX1234567", ""},
    {"X12345678", "bad-format", "-", "X12345678", ""},
    {"I1234567D", "bad-format", "-", "I1234567D", ""},
    {"T1234567D", "bad-format", "-", "T1234567D", ""},
    {"ABCDEFGHI", "bad-format", "-", "ABCDEFGHI", ""},
};

// Runs one table through both implementations. `name` becomes part of the test names and has to
// differ for each table, as they all share the Checking suite.
#define ID_TABLE(name, table) \
    INSTANTIATE_TEST_SUITE_P( \
        name, Checking,       \
        testing::Combine(testing::Values(kLibrary, kModel), testing::ValuesIn(table)))
ID_TABLE(PublishedIds, kPublishedIds);
ID_TABLE(BadBytes, kBadBytes);
ID_TABLE(BadLengths, kBadLengths);
ID_TABLE(PersonalIds, kPersonalIds);
ID_TABLE(EntityIds, kEntityIds);
ID_TABLE(OtherShapes, kOtherShapes);
#undef ID_TABLE

class Completing : public testing::TestWithParam<std::tuple<Implementation, Rewrite>> {};

// J1234567 accepts 4 or D and gets the 4. An empty result says that there is nothing to complete,
// be the text empty, already whole or in no body's shape.
TEST_P(Completing, AddsTheFirstAcceptedCharacter) {
    const auto& [implementation, c] = GetParam();
    EXPECT_EQ(implementation.complete(c.text), c.result);
}

// Short runs of digits are filled up with zeros to eight: 1 becomes 00000001, whose remainder 1 is
// R. Bodies with a letter are not filled up, so X123456 gives nothing, and neither does a run of
// nine digits.
INSTANTIATE_TEST_SUITE_P(BothImplementations, Completing,
                         testing::Combine(testing::Values(kLibrary, kModel),
                                          testing::ValuesIn(std::vector<Rewrite>{
                                              {"B5837843", "B58378431"},
                                              {"X1234567", "X1234567L"},
                                              {"12345678", "12345678Z"},
                                              {"1234-5678", "12345678Z"},
                                              {"1", "00000001R"},
                                              {"0", "00000000T"},
                                              {"-1", "00000001R"},
                                              {"ES 1234567", "01234567L"},
                                              {"es z-0000000", "Z0000000M"},
                                              {"K1234567", "K1234567L"},
                                              {"J1234567", "J12345674"},
                                              {"P1234567", "P1234567D"},
                                              {"J0012345", "J0012345E"},
                                              // Nothing to complete.
                                              {"", ""},
                                              {"--", ""},
                                              {"ES", ""},
                                              {"12345678Z", ""},
                                              {"123456789", ""},
                                              {"X123456", ""},
                                              {"X12345678", ""},
                                              {"I1234567", ""},
                                              {"1234567\t", ""},
                                          })));

// The compact form is kept only when it has an ID's length, and in the object itself: a
// copy outlives both the text and the original.
TEST(IdCheck, KeepsTheNineByteCompactFormInItself) {
    // Nine bytes are kept even in a malformed ID, such as the one with a tab before its last
    // digit, while the eight of 54362315 give an empty form.
    for (const auto* table : {&kPublishedIds, &kBadBytes, &kBadLengths, &kOtherShapes}) {
        for (const CheckCase& c : *table) {
            const IdCheck check = CheckId(c.text);
            EXPECT_EQ(check.Compact(), c.compact.size() == 9 ? c.compact : "")
                << testing::PrintToString(c.text);
        }
    }
    // Declared outside the block, so that it is read after both the text and the original are
    // gone.
    IdCheck copy;
    {
        std::string text = "x-5253868-r";
        IdCheck original = CheckId(text);
        copy = original;
        // Overwrites the characters at the same length, so that a view into `text` would now show
        // question marks.
        text.assign(text.size(), '?');
        // Gives the original another ID, which would show in the copy if the two shared storage.
        original = CheckId("J12345674");
    }
    EXPECT_EQ(copy.Compact(), "X5253868R");
    EXPECT_EQ(copy.Accepted(), "R");
}

// The verdict and kind columns of the tables above hold these same names, so changing one means
// changing those rows and the model's answers too.
TEST(IdNames, NameEveryVerdictAndKind) {
    EXPECT_EQ(VerdictName(IdVerdict::Valid), "valid");
    EXPECT_EQ(VerdictName(IdVerdict::WrongCheck), "wrong-check");
    EXPECT_EQ(VerdictName(IdVerdict::BadLength), "bad-length");
    EXPECT_EQ(VerdictName(IdVerdict::BadFormat), "bad-format");
    EXPECT_EQ(KindName(IdKind::None), "-");
    EXPECT_EQ(KindName(IdKind::Dni), "DNI");
    EXPECT_EQ(KindName(IdKind::Nie), "NIE");
    EXPECT_EQ(KindName(IdKind::NifK), "NIF-K");
    EXPECT_EQ(KindName(IdKind::NifL), "NIF-L");
    EXPECT_EQ(KindName(IdKind::NifM), "NIF-M");
    EXPECT_EQ(KindName(IdKind::Cif), "CIF");
}

}  // namespace
}  // namespace checkletter
