/*
 * Checks two independent properties of single code points: whether IsEscaped names them and
 * whether IsDirectional does. One parameterised test compares both answers with a row of expected
 * values, and the tables below supply the rows by theme. Many rows sit at the first or last code
 * of a range, next to a neighbour outside it, so that a bound off by one fails. The quoting tests
 * rely on the same functions: what is escaped is shown as bytes, and directional text is isolated
 * in a window.
 */
#include "text/CharacterClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace text {
namespace {

// One row: a code point and the answer expected from each function. The code is a char32_t, so it
// can also hold lone surrogates and values beyond U+FFFF, which the tables include.
struct Classes {
    char32_t code;
    bool escaped;
    bool directional;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Classes.
// A failing row is then named by its code, such as U+1B for 0x1B, without padding zeros.
void PrintTo(const Classes& c, std::ostream* os) {
    *os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c.code);
}

class CharacterClassesOf : public testing::TestWithParam<Classes> {};

// Runs once for each row of each table. Both checks are EXPECT, so a row wrong in both properties
// reports both.
TEST_P(CharacterClassesOf, Character) {
    EXPECT_EQ(IsEscaped(GetParam().code), GetParam().escaped);
    EXPECT_EQ(IsDirectional(GetParam().code), GetParam().directional);
}

// Two ranges are pinned by their ends: 0x00 to 0x1F and 0x7F to 0x9F. The plain characters 0x20
// and 0x7E lie just outside them and must not be escaped. No control counts as directional.
INSTANTIATE_TEST_SUITE_P(Controls, CharacterClassesOf,
                         testing::ValuesIn(std::vector<Classes>{
                             {0x00, true, false},
                             {0x1B, true, false},
                             {0x1F, true, false},
                             {0x20, false, false},
                             {0x7E, false, false},
                             {0x7F, true, false},
                             {0x80, true, false},
                             {0x9B, true, false},
                             {0x9F, true, false},
                         }));

// Any space but the plain one would pass for it: a no-break space before digits reads as
// the leading space that a number may have.
INSTANTIATE_TEST_SUITE_P(Spaces, CharacterClassesOf,
                         testing::ValuesIn(std::vector<Classes>{
                             {0x0020, false, false},
                             {0x00A0, true, false},  // no-break space
                             {0x00A1, false, false},
                             {0x1680, true, false},  // ogham space mark
                             {0x1FFF, false, false},
                             {0x2000, true, false},  // en quad
                             {0x2007, true, false},  // figure space
                             {0x200A, true, false},  // hair space
                             {0x202F, true, false},  // narrow no-break space
                             {0x2030, false, false},
                             {0x205E, false, false},
                             {0x205F, true, false},  // medium mathematical space
                             {0x3000, true, false},  // ideographic space
                             {0x3001, false, false},
                         }));

// Here the two properties part: U+200B is escaped without being directional, while U+200E is both.
// A change that derives one answer from the other would fail on such pairs. Ranges are again
// probed at their ends, as with U+2066 and U+2069, and U+0605 is followed by its plain neighbour
// U+0606. The last two rows lie beyond U+FFFF, so a lookup limited to 16 bits would miss them.
INSTANTIATE_TEST_SUITE_P(
    FormatAndSeparators, CharacterClassesOf,
    testing::ValuesIn(std::vector<Classes>{
        {0x00AD, true, false},                         // soft hyphen
        {0x00AE, false, false}, {0x0600, true, true},  // Arabic number sign: format and AN
        {0x0605, true, true},   {0x0606, false, false}, {0x061C, true, true},  // Arabic letter mark
        {0x180E, true, false},  {0x200B, true, false},  {0x200E, true, true},  // left-to-right mark
        {0x200F, true, true},                                                  // right-to-left mark
        {0x2010, false, false}, {0x2028, true, false},  {0x2029, true, false},
        {0x202A, true, true},   {0x202E, true, true},   {0x2030, false, false},
        {0x2060, true, false},  {0x2066, true, true},   {0x2069, true, true},
        {0xFEFF, true, false},  {0xFFF9, true, false},  {0xFFFB, true, false},
        {0xFFFC, false, false}, {0x110BD, true, false}, {0xE0001, true, false},
    }));

// These characters may draw nothing, yet they are not all format characters, so a test of the
// format class alone would let some through, such as U+3164. The plain neighbours U+3163, U+FE10
// and U+E1000 keep the ranges from growing. U+E0FFF shows that the last range runs on past the
// variation selectors ending at U+E01EF.
INSTANTIATE_TEST_SUITE_P(DefaultIgnorable, CharacterClassesOf,
                         testing::ValuesIn(std::vector<Classes>{
                             {0x034F, true, false},  // combining grapheme joiner
                             {0x115F, true, false},  // Hangul fillers
                             {0x1160, true, false},
                             {0x3164, true, false},
                             {0xFFA0, true, false},
                             {0x3163, false, false},
                             {0x180B, true, false},  // Mongolian variation selectors
                             {0xFE00, true, false},  // variation selectors
                             {0xFE0F, true, false},
                             {0xFE10, false, false},
                             {0xE0020, true, false},  // tags
                             {0xE007F, true, false},
                             {0xE0100, true, false},
                             {0xE01EF, true, false},
                             {0xE0FFF, true, false},
                             {0xE1000, false, false},
                         }));

// Noncharacters are the block U+FDD0 to U+FDEF and the last two codes of every plane, here U+FFFE,
// U+FFFF, U+1FFFE and U+10FFFF. U+10FFFD, just below the final pair, stays visible. U+D800 and
// U+DFFF are the ends of the surrogate range. U+FDF0 is the one directional row, an Arabic letter
// form right after the noncharacter block.
INSTANTIATE_TEST_SUITE_P(NoncharactersAndSurrogates, CharacterClassesOf,
                         testing::ValuesIn(std::vector<Classes>{
                             {0xFDCF, false, false},  // an Arabic ligature of neutral direction
                             {0xFDD0, true, false},
                             {0xFDEF, true, false},
                             {0xFDF0, false, true},
                             {0xFFFD, false, false},
                             {0xFFFE, true, false},
                             {0xFFFF, true, false},
                             {0x1FFFE, true, false},
                             {0x10FFFD, false, false},
                             {0x10FFFF, true, false},
                             {0xD800, true, false},
                             {0xDFFF, true, false},
                         }));

// Nothing here is escaped, so only the direction varies. Digits do not follow their script: U+0660
// is directional, but U+06F0 is not, as it has the direction class of the digit 1. Being non-ASCII
// is not enough either, as U+00E9 and U+65E5 show, and the last two rows need codes beyond U+FFFF.
INSTANTIATE_TEST_SUITE_P(Directions, CharacterClassesOf,
                         testing::ValuesIn(std::vector<Classes>{
                             {U'a', false, false},
                             {U'1', false, false},
                             {0x00E9, false, false},
                             {0x05D0, false, true},   // Hebrew alef
                             {0x0590, false, true},   // unassigned, right-to-left by default
                             {0x0627, false, true},   // Arabic alef
                             {0x0660, false, true},   // Arabic-Indic digit zero
                             {0x06F0, false, false},  // extended Arabic-Indic zero: European
                             {0x07C0, false, true},   // NKo digit zero
                             {0x65E5, false, false},
                             {0x10900, false, true},  // Phoenician
                             {0x1EE00, false, true},  // Arabic mathematical
                         }));

}  // namespace
}  // namespace text
