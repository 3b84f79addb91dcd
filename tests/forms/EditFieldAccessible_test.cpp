/*
 * Checks what an edit field tells assistive technology about its text, and what it lets such a
 * client change. The first half puts the same boundary queries to the field and to a plain
 * QLineEdit; queries that may hang in the line edit run in a forked child with a deadline, and
 * without an answer to compare, the field's own is held to general rules. The second half shows a
 * form with one field, acts through the accessible interface and looks at the widget, or the other
 * way round. Offsets count UTF-16 units and ranges exclude their end throughout.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>

#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

// A piece of text with its range, end excluded. The defaulted comparison covers all three members,
// so the right text at the wrong offsets still counts as a different answer.
struct Answer {
    QString text;
    int start = 0;
    int end = 0;
    bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
    *os << '"' << a.text.toStdString() << "\" [" << a.start << ", " << a.end << ")";
}

enum class Query { Before, At, After };

// The widget must have an accessible interface with text support, since both lookups are used
// unchecked.
Answer Ask(QWidget* widget, Query query, int offset, QAccessible::TextBoundaryType boundary) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    Answer answer;
    // The three queries share one signature, so a member pointer picks the one to call and the
    // call itself is written once.
    const auto ask = query == Query::Before ? &QAccessibleTextInterface::textBeforeOffset
                     : query == Query::At   ? &QAccessibleTextInterface::textAtOffset
                                            : &QAccessibleTextInterface::textAfterOffset;
    answer.text = (text->*ask)(offset, boundary, &answer.start, &answer.end);
    return answer;
}

// The answer asked in a child process, or nothing when the child has not answered within
// `patience`: the toolkit's own search may never return.
std::optional<Answer> AskInChild(QWidget* widget, Query query, int offset,
                                 QAccessible::TextBoundaryType boundary, int patienceMs) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    // The child gets a copy of the whole process, widget included, so the pointer stays valid
    // there and nothing it does to the widget reaches the parent.
    const pid_t child = fork();
    if (child == 0) {
        const Answer answer = Ask(widget, query, offset, boundary);
        // The text goes last because it may hold spaces itself: the word "12" in " 12" travels as
        // "1 3 12".
        const QByteArray reply = QByteArray::number(answer.start) + ' ' +
                                 QByteArray::number(answer.end) + ' ' + answer.text.toUtf8();
        (void)!write(pipeEnds[1], reply.constData(), reply.size());
        // Leaves without running exit handlers or flushing buffers copied from the parent, and
        // without returning into the test runner, which would carry on with the tests a second
        // time.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies silently hangs up the
    // pipe. The poll then wakes at once and the read gives no bytes, instead of the whole patience
    // being spent.
    close(pipeEnds[1]);
    pollfd readable{pipeEnds[0], POLLIN, 0};
    std::optional<Answer> answer;
    // Zero means the time ran out and -1 an error; both leave the answer empty.
    if (poll(&readable, 1, patienceMs) == 1) {
        char buffer[4096];
        const ssize_t size = read(pipeEnds[0], buffer, sizeof buffer);
        // A failed read gives -1, which is clamped here to an empty reply.
        const QString reply = QString::fromUtf8(buffer, std::max<ssize_t>(size, 0));
        // Two separators mark a complete header. Everything after the second is the text, further
        // spaces included, so "0 1  " yields a single space with the range 0 to 1.
        if (reply.count(QLatin1Char(' ')) >= 2)
            answer = Answer{reply.section(QLatin1Char(' '), 2),
                            reply.section(QLatin1Char(' '), 0, 0).toInt(),
                            reply.section(QLatin1Char(' '), 1, 1).toInt()};
    }
    // A child still searching would make the wait below block for good. One that has already
    // exited is kept as a zombie until that wait, so its process id cannot have passed to another
    // process.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    return answer;
}

class OneFieldForm : public TForm {
public:
    OneFieldForm() { edit = CreateControl<TEdit>(); }
    TEdit* edit;
};

// Why the field has an interface of its own: the toolkit's line edit, asked for the word at
// the start of `-5`, never answers.
TEST(PlainLineEdit, NeverAnswersForTheWordAtTheStartOfATextThatStartsOutsideAWord) {
    // The first query is the control: it shows that the fork and the pipe do deliver an answer.
    // Its limit can be generous because the poll ends as soon as the reply arrives, while the
    // second query has to sit out its limit in full, hence the shorter one.
    QLineEdit plain;
    plain.setText(QStringLiteral("12"));
    ASSERT_TRUE(AskInChild(&plain, Query::At, 0, QAccessible::WordBoundary, 5000))
        << "a child that answers nothing proves nothing";
    plain.setText(QStringLiteral("-5"));
    EXPECT_FALSE(AskInChild(&plain, Query::At, 0, QAccessible::WordBoundary, 500));
}

// Holds the field under test and a plain line edit side by side; the parameter is the text given
// to both.
class FieldAccessibility : public testing::TestWithParam<QString> {
protected:
    OneFieldForm form_;
    QLineEdit plain_;
    QWidget* Field() { return WidgetOf(*form_.edit); }
};

const QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

// Every query returns, and answers as the line edit does wherever that answers at all.
TEST_P(FieldAccessibility, AnswersEveryBoundaryAtEveryOffsetAsTheLineEditDoesWhereItAnswers) {
    const QString text = GetParam();
    WidgetOf<EditField>(*form_.edit)->setText(text);
    plain_.setText(text);
    const int size = static_cast<int>(text.size());
    // For an empty text both cursor values are 0, so the full set of offsets simply runs twice.
    for (const int cursor : {0, size}) {
        WidgetOf<EditField>(*form_.edit)->setCursorPosition(cursor);
        plain_.setCursorPosition(cursor);
        // By the toolkit's convention -2 stands for the cursor and -1 for the end of the text. The
        // loop also goes one past the end: "-5" is asked at -2 to 3, and once more at -2 with the
        // cursor at 0.
        for (int offset = -2; offset <= size + 1; ++offset) {
            if (cursor != size && offset != -2) continue;  // the cursor matters to -2 only
            for (const auto boundary : kBoundaries) {
                for (const Query query : {Query::Before, Query::At, Query::After}) {
                    SCOPED_TRACE(testing::Message()
                                 << "offset " << offset << ", boundary " << boundary << ", query "
                                 << int(query) << ", cursor " << cursor);
                    // Asked in this process with no deadline, so a query that did not return would
                    // stall the run here.
                    const Answer ours = Ask(Field(), query, offset, boundary);
                    // Only the word or sentence at an offset can hang; the rest is asked here.
                    const bool mayHang =
                        query == Query::At && (boundary == QAccessible::WordBoundary ||
                                               boundary == QAccessible::SentenceBoundary);
                    // A child that is merely slow counts as having no answer, which leads to the
                    // looser checks below and not to a failure.
                    const std::optional<Answer> theirs =
                        mayHang ? AskInChild(&plain_, query, offset, boundary, 150)
                                : std::optional(Ask(&plain_, query, offset, boundary));
                    if (theirs) {
                        EXPECT_EQ(ours, *theirs);
                        continue;
                    }
                    // Where the line edit has no answer, ours is the item holding the offset,
                    // or the last one at the end.
                    const int at = offset < 0 ? (offset == -2 ? cursor : size) : offset;
                    // The text returned must agree with the range returned beside it.
                    EXPECT_EQ(ours.text, text.mid(ours.start, ours.end - ours.start));
                    EXPECT_LE(0, ours.start);
                    // Offsets at or past the end are pulled back to the last character: for "-5"
                    // at offset 3 the range must hold offset 1, so it has to end at 2. With an
                    // empty text these bounds contradict each other, so that case passes only if
                    // the line edit answers.
                    EXPECT_LE(ours.start, std::min(at, size - 1));
                    EXPECT_LT(std::min(at, size - 1), ours.end);
                    EXPECT_LE(ours.end, size);
                }
            }
        }
    }
}

// Several texts begin outside a word, as the one that stalls the line edit does. Others are a lone
// space or full stop, scripts other than Latin, one of them written right to left, and no text at
// all.
INSTANTIATE_TEST_SUITE_P(Texts, FieldAccessibility,
                         testing::Values(QStringLiteral("-5"), QStringLiteral(" 12"),
                                         QStringLiteral("$1F"), QStringLiteral("(12)"),
                                         QStringLiteral("."), QStringLiteral(" "),
                                         QString::fromUtf8("日本語"),
                                         QStringLiteral("12.345.678-Z"),
                                         QString::fromUtf8("שלום 12"), QString()));

// A shown window away from the screen's origin, so that a place given in the field's own
// coordinates cannot pass for one on the screen.
class FieldInterface : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use both
    // interfaces without checking them.
    void SetUp() override {
        form_.SetBounds(230, 170, 300, 60);
        form_.edit->SetBounds(40, 20, 200, 24);
        form_.Show();
        Edit()->setText(kText);
        ASSERT_NE(Text(), nullptr);
        ASSERT_NE(Editable(), nullptr);
    }

    EditField* Edit() { return WidgetOf<EditField>(*form_.edit); }
    QAccessibleInterface* Interface() { return QAccessible::queryAccessibleInterface(Edit()); }
    QAccessibleTextInterface* Text() { return Interface()->textInterface(); }
    QAccessibleEditableTextInterface* Editable() { return Interface()->editableTextInterface(); }
    std::pair<int, int> Selection() {
        // Starts from -1 so that a call which leaves its outputs alone is not mistaken for one
        // that reports 0, 0.
        std::pair<int, int> range{-1, -1};
        Text()->selection(0, &range.first, &range.second);
        return range;
    }

    // Twelve characters: the dots are at 2 and 6, the hyphen at 10 and the Z at 11. The offsets in
    // the cases below rely on this.
    const QString kText = QStringLiteral("12.345.678-Z");
    OneFieldForm form_;
};

TEST_F(FieldInterface, GivesAndTakesTheTextAsItsValue) {
    EXPECT_EQ(Interface()->text(QAccessible::Value), kText);
    Edit()->setCursorPosition(3);
    EXPECT_EQ(Interface()->text(QAccessible::Value), kText)
        << "the whole text, wherever the cursor";
    EXPECT_EQ(Text()->characterCount(), kText.size());
    Interface()->setText(QAccessible::Value, QStringLiteral("99"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("99"));
    EXPECT_EQ(Interface()->text(QAccessible::Value), QStringLiteral("99"));
    // Counted in the text's own units, not in bytes.
    Edit()->setText(QString::fromUtf8("\u00D1and\u00FA 12"));
    // Eight units, though ten bytes in UTF-8, where each of the two accented letters takes two.
    EXPECT_EQ(Text()->characterCount(), 8);
    EXPECT_EQ(Text()->text(0, 5), QString::fromUtf8("\u00D1and\u00FA"));
}

TEST_F(FieldInterface, TellsWhetherItCanBeEdited) {
    EXPECT_TRUE(Interface()->state().editable);
    EXPECT_FALSE(Interface()->state().readOnly);
    EXPECT_TRUE(Interface()->state().selectableText);
    // The state is asked for again after the switch, so it has to follow the widget's present
    // setting.
    Edit()->setReadOnly(true);
    EXPECT_FALSE(Interface()->state().editable);
    EXPECT_TRUE(Interface()->state().readOnly);
}

TEST_F(FieldInterface, HasNoSelectionUntilOneIsMade) {
    // A cursor away from 0 tells the expected 0, 0 apart from an empty range at the cursor, which
    // would be 4, 4.
    Edit()->setCursorPosition(4);
    EXPECT_EQ(Text()->selectionCount(), 0);
    EXPECT_EQ(Selection(), std::pair(0, 0));
    EXPECT_EQ(Text()->cursorPosition(), 4);
    Text()->setCursorPosition(7);
    EXPECT_EQ(Edit()->cursorPosition(), 7);
}

struct RangeCase {
    int start, end;
    QString selected;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "[" << c.start << ", " << c.end << ")";
}

// The base is already a test fixture, so the parameter comes in through the separate interface and
// the set-up is reused.
class FieldInterfaceRange : public FieldInterface, public testing::WithParamInterface<RangeCase> {};

// Ranges are given by their two ends, in either order: never a start and a length.
TEST_P(FieldInterfaceRange, SelectsTheRangeBetweenItsEnds) {
    const auto [start, end, selected] = GetParam();
    // There is only one selection, so adding one and setting one must come to the same result.
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "addSelection" : "setSelection");
        // A failed expectation does not stop the loop, so a selection left by the first pass is
        // dropped before the second.
        Edit()->deselect();
        if (added)
            Text()->addSelection(start, end);
        else
            Text()->setSelection(0, start, end);
        EXPECT_EQ(Edit()->selectedText(), selected);
        EXPECT_EQ(Text()->selectionCount(), 1);
        // The ends are reported in rising order however they were given: 6, 3 comes back as 3, 6.
        EXPECT_EQ(Selection(), std::pair(std::min(start, end), std::max(start, end)));
        int second[2] = {-1, -1};
        Text()->selection(1, &second[0], &second[1]);
        EXPECT_EQ(std::pair(second[0], second[1]), std::pair(0, 0)) << "there is one selection";
        Text()->removeSelection(1);
        EXPECT_EQ(Edit()->selectedText(), selected) << "there is no second selection to remove";
        Text()->removeSelection(0);
        EXPECT_EQ(Text()->selectionCount(), 0);
        EXPECT_FALSE(Edit()->hasSelectedText());
    }
}

TEST_P(FieldInterfaceRange, GivesTheTextBetweenTheEndsOnlyInOrder) {
    const auto [start, end, selected] = GetParam();
    // Unlike a selection, a reversed range gives nothing: 6, 3 selects "345" but reads as an empty
    // string.
    EXPECT_EQ(Text()->text(start, end), start < end ? selected : QString());
}

INSTANTIATE_TEST_SUITE_P(Ranges, FieldInterfaceRange,
                         testing::ValuesIn(std::vector<RangeCase>{
                             {0, 2, "12"},
                             {3, 6, "345"},
                             {7, 12, "678-Z"},
                             {11, 12, "Z"},
                             {6, 3, "345"},
                             {12, 7, "678-Z"},
                         }));

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct EditCase {
    std::string name;
    std::function<void(QAccessibleEditableTextInterface*)> edit;
    QString after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class FieldInterfaceEdit : public FieldInterface, public testing::WithParamInterface<EditCase> {};

TEST_P(FieldInterfaceEdit, ChangesTheRangeBetweenItsEnds) {
    // Each case has a fixture of its own, so every edit starts from the full kText and none builds
    // on another.
    GetParam().edit(Editable());
    EXPECT_EQ(Edit()->text(), GetParam().after);
}

// Deleting 2 to 7 takes out ".345." and leaves "12678-Z"; read as a start and a length it would
// leave "128-Z". An empty range replaces nothing and so inserts, and an insertion offset equal to
// the length appends.
INSTANTIATE_TEST_SUITE_P(
    Edits, FieldInterfaceEdit,
    testing::ValuesIn(std::vector<EditCase>{
        {"ReplaceInside", [](auto* e) { e->replaceText(3, 6, "ab"); }, "12.ab.678-Z"},
        {"ReplaceAtTheEnd", [](auto* e) { e->replaceText(10, 12, "X"); }, "12.345.678X"},
        {"ReplaceNothing", [](auto* e) { e->replaceText(2, 2, "+"); }, "12+.345.678-Z"},
        {"Delete", [](auto* e) { e->deleteText(2, 7); }, "12678-Z"},
        {"InsertAtTheStart", [](auto* e) { e->insertText(0, "-"); }, "-12.345.678-Z"},
        {"InsertAtTheEnd", [](auto* e) { e->insertText(12, "!"); }, "12.345.678-Z!"},
    }),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// Each character's rectangle lies on the screen where the field draws it: inside the field,
// left of the next one, and the point at its middle is its own offset. Past the last
// character there is none.
TEST_F(FieldInterface, PlacesEachCharacterOnTheScreen) {
    // Screen coordinates mean little until the window is really up, so the test stops here if it
    // never is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form_)));
    const QRect field(Edit()->mapToGlobal(QPoint(0, 0)), Edit()->size());
    ASSERT_GT(field.left(), 200) << "the window is away from the screen's origin";
    int previousRight = field.left();
    for (int offset = 0; offset < kText.size(); ++offset) {
        SCOPED_TRACE(offset);
        const QRect character = Text()->characterRect(offset);
        EXPECT_GT(character.width(), 0);
        EXPECT_TRUE(field.contains(character)) << character.x() << "," << character.y();
        // QRect::right() is the last column inside the rectangle, so this lets neighbours share
        // one pixel column but no more.
        EXPECT_GE(character.left(), previousRight);
        previousRight = character.right();
        // The way back from a point to an offset must undo the way from an offset to its
        // rectangle.
        EXPECT_EQ(Text()->offsetAtPoint(character.center()), offset);
    }
    // No rectangle at all, not an empty one somewhere: a reader would show it.
    EXPECT_EQ(Text()->characterRect(static_cast<int>(kText.size())), QRect());
    EXPECT_EQ(Text()->characterRect(-1), QRect());
}

// A reader asks for a part of a text wider than the field to be shown: its start stays in
// view, with as much after it as fits.
TEST_F(FieldInterface, ScrollsASubstringIntoViewFromItsStart) {
    // The 300 leading digits are far wider than the field, so with the cursor at 0 the last five
    // characters begin out of view.
    Edit()->setText(QString(300, QLatin1Char('7')) + QStringLiteral("12345"));
    Edit()->setCursorPosition(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form_)));
    // The second number is the end of the range, so this asks for the five characters "12345". The
    // cursor must land on the first of them, not after the last.
    Text()->scrollToSubstring(300, 305);
    EXPECT_EQ(Edit()->cursorPosition(), 300);
    Edit()->repaint();  // where the line edit takes up its new scroll
    const QRect field(Edit()->mapToGlobal(QPoint(0, 0)), Edit()->size());
    for (int offset = 300; offset < 305; ++offset)
        EXPECT_TRUE(field.contains(Text()->characterRect(offset))) << offset;
}

TEST_F(FieldInterface, GivesTheWholeTextAsOneRunOfAttributes) {
    // Both begin at -1, so the expected 0 and 12 can only have been written by the call; the 5 is
    // just an offset somewhere inside the run.
    int start = -1, end = -1;
    EXPECT_EQ(Text()->attributes(5, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(0, static_cast<int>(kText.size())));
}

}  // namespace
}  // namespace forms
