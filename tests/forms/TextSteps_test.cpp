/*
 * Checks the functions that move a position through a text by character or by word, and those that
 * find the ends around a position. Parse splits a marked string into plain text and expected
 * stops, and ExpectSteps walks between neighbouring stops both ways, so one table row covers both
 * directions. The remaining tests take positions inside a character, the ends of the text, very
 * long words and a very long cluster.
 */
#include "forms/qt/TextSteps.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

// A text with the positions a step goes through marked by "|": each step from one mark
// reaches the next, and stepping back retraces them.
struct StepCase {
    // A bar cannot be part of the text itself, since Parse takes each one as a mark.
    const char16_t* marked;
};

// GoogleTest finds this overload by its argument type and uses it to show the parameter as
// readable text in its messages.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.marked).toStdString() << '"';
}

struct Marks {
    QString text;
    std::vector<qsizetype> positions;
};

// Positions count UTF-16 units with the bars left out: "|x|\U0001F600|y|" gives 0, 1, 3 and 4, as
// the surrogate pair takes two units.
Marks Parse(const char16_t* marked) {
    Marks marks;
    for (const QChar c : QString::fromUtf16(marked)) {
        if (c == QLatin1Char('|'))
            marks.positions.push_back(marks.text.size());
        else
            marks.text += c;
    }
    return marks;
}

void ExpectSteps(const Marks& marks, qsizetype (*forward)(const QString&, qsizetype),
                 qsizetype (*backward)(const QString&, qsizetype)) {
    // Adding to i, rather than subtracting from the unsigned size, keeps the bound right for an
    // empty list. A single mark makes no pair, so no step is taken.
    for (std::size_t i = 0; i + 1 < marks.positions.size(); ++i) {
        EXPECT_EQ(forward(marks.text, marks.positions[i]), marks.positions[i + 1])
            << "forward from " << marks.positions[i];
        EXPECT_EQ(backward(marks.text, marks.positions[i + 1]), marks.positions[i])
            << "back from " << marks.positions[i + 1];
    }
}

class CharacterSteps : public testing::TestWithParam<StepCase> {};

TEST_P(CharacterSteps, GoOverWholeClusters) {
    ExpectSteps(Parse(GetParam().marked), NextCharacter, PreviousCharacter);
}

INSTANTIATE_TEST_SUITE_P(Texts, CharacterSteps,
                         testing::Values(StepCase{u"|1|2|3|"},
                                         StepCase{u"|a\u0301|b|"},               // combining mark
                                         StepCase{u"|x|\U0001F600|y|"},          // surrogate pair
                                         StepCase{u"|\U0001F1EA\U0001F1F8|!|"},  // a flag
                                         StepCase{u"|"}));

class WordSteps : public testing::TestWithParam<StepCase> {};

TEST_P(WordSteps, GoToTheStartOfEachWordThenToTheEnd) {
    ExpectSteps(Parse(GetParam().marked), NextWord, PreviousWord);
}

// A step takes the spaces and punctuation after a word with it: the second text stops at 0, 3, 8
// and 10, the third at 0, 5 and 8.
INSTANTIATE_TEST_SUITE_P(Texts, WordSteps,
                         testing::Values(StepCase{u"|12345678|"}, StepCase{u"|12 |34   |56|"},
                                         StepCase{u"|uno, |dos|"}, StepCase{u"|"}));

TEST(TextSteps, APositionInsideACharacterFindsItsEnds) {
    const QString text = QStringLiteral("x\U0001F600a\u0301\u0301y");
    // Indexed by position. On a boundary both ends equal the position; inside a character they
    // enclose it, so 2 gives 1 to 3, and 4 and 5 give 3 to 6.
    const std::vector<std::pair<qsizetype, qsizetype>> around = {{0, 0}, {1, 1}, {1, 3}, {3, 3},
                                                                 {3, 6}, {3, 6}, {6, 6}, {7, 7}};
    for (qsizetype position = 0; position <= text.size(); ++position)
        EXPECT_EQ(CharacterAround(text, position), around[position]) << position;
}

TEST(TextSteps, AtTheEndsOfTheTextGoNowhere) {
    const QString text = QStringLiteral("ab cd");
    EXPECT_EQ(NextCharacter(text, text.size()), text.size());
    EXPECT_EQ(PreviousCharacter(text, 0), 0);
    EXPECT_EQ(NextWord(text, text.size()), text.size());
    EXPECT_EQ(PreviousWord(text, 0), 0);
}

// The search looks near the position first and further only when it must: a word far
// longer than the first look still ends where it ends.
TEST(TextSteps, WordStepsCrossWordsOfAnyLength) {
    for (const qsizetype length : {255, 256, 257, 10'000, 1'000'000}) {
        // For length 255 the second word starts at 256 and the text ends at 511.
        const QString text = QString(length, QLatin1Char('9')) + QLatin1Char(' ') +
                             QString(length, QLatin1Char('7'));
        EXPECT_EQ(NextWord(text, 0), length + 1) << length;
        EXPECT_EQ(NextWord(text, length + 1), text.size()) << length;
        EXPECT_EQ(PreviousWord(text, text.size()), length + 1) << length;
        EXPECT_EQ(PreviousWord(text, length + 1), 0) << length;
        // Unlike a step, the word around a position leaves out the space after it.
        EXPECT_EQ(WordAround(text, 3), std::make_pair(qsizetype{0}, length)) << length;
        EXPECT_EQ(WordAround(text, text.size() - 1), std::make_pair(length + 1, text.size()))
            << length;
    }
}

// No language writes a cluster this long; stepping through it in pieces still ends.
TEST(TextSteps, AnEndlessClusterIsSteppedThroughInPieces) {
    const QString text = QLatin1Char('a') + QString(1000, QChar(0x0301));
    qsizetype position = 0;
    int steps = 0;
    while (position < text.size()) {
        const qsizetype next = NextCharacter(text, position);
        // An assertion that ends the test, because a step that stayed in place would loop forever.
        ASSERT_GT(next, position);
        position = next;
        ++steps;
    }
    EXPECT_GT(steps, 1);
    // Single-unit steps would number 1001, so the pieces must be larger than that on the whole.
    EXPECT_LT(steps, 1000);
    while (position > 0) {
        // Going back need not retrace the forward stops; it only has to move each time until it
        // reaches 0.
        const qsizetype previous = PreviousCharacter(text, position);
        ASSERT_LT(previous, position);
        position = previous;
    }
}

}  // namespace
}  // namespace forms
