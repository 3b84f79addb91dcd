/*
 * Checks the text that an edit field offers to screen readers against what a QLineEdit with the
 * same text and cursor offers. Each query goes through the accessible text interface of both
 * widgets and yields a text with its start and end. The field is asked directly, while queries
 * that may hang the line edit run in a forked child with a time limit. An answer from the line
 * edit must be matched exactly; without one, the field's answer is only held to the bounds a
 * sensible item has.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QLineEdit>
#include <optional>

#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

struct Answer {
    QString text;
    int start = 0;
    int end = 0;
    bool operator==(const Answer&) const = default;
};

// GoogleTest finds this by argument type and uses it in failure messages. The brackets show that
// the end is exclusive: the whole of "-5" prints as "-5" [0, 2).
void PrintTo(const Answer& a, std::ostream* os) {
    *os << '"' << a.text.toStdString() << "\" [" << a.start << ", " << a.end << ")";
}

enum class Query { Before, At, After };

// The widget must have an accessible text interface, as the result of each lookup is used at once.
Answer Ask(QWidget* widget, Query query, int offset, QAccessible::TextBoundaryType boundary) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    Answer answer;
    // The three queries share one signature, so a single member pointer serves for them all.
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
    // The child gets a copy of the widget as it stands, text and cursor included, so nothing has
    // to be passed to it and a search that hangs there leaves the parent running.
    const pid_t child = fork();
    if (child == 0) {
        const Answer answer = Ask(widget, query, offset, boundary);
        // The numbers go first because the text may hold spaces itself: "12" found at 1 to 3 is
        // sent as "1 3 12".
        const QByteArray reply = QByteArray::number(answer.start) + ' ' +
                                 QByteArray::number(answer.end) + ' ' + answer.text.toUtf8();
        (void)!write(pipeEnds[1], reply.constData(), reply.size());
        // Leaves without running exit handlers or flushing the output buffers copied from the
        // parent, which would print pending test output twice.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies without writing ends the poll at once
    // instead of using up the whole wait; the read then gives 0 bytes and there is no answer.
    close(pipeEnds[1]);
    pollfd readable{pipeEnds[0], POLLIN, 0};
    std::optional<Answer> answer;
    if (poll(&readable, 1, patienceMs) == 1) {
        char buffer[4096];
        const ssize_t size = read(pipeEnds[0], buffer, sizeof buffer);
        const QString reply = QString::fromUtf8(buffer, std::max<ssize_t>(size, 0));
        // Two spaces are the separators and any more belong to the text: a blank at 0 to 1 arrives
        // as "0 1" and two spaces, and everything after the second separator is the text.
        if (reply.count(QLatin1Char(' ')) >= 2)
            answer = Answer{reply.section(QLatin1Char(' '), 2),
                            reply.section(QLatin1Char(' '), 0, 0).toInt(),
                            reply.section(QLatin1Char(' '), 1, 1).toInt()};
    }
    kill(child, SIGKILL);
    // Must come after the kill, since waiting for a child still in its search would block for
    // good.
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
    QLineEdit plain;
    plain.setText(QStringLiteral("12"));
    // Shows that fork, pipe and parsing work, so that silence for the next text means a hang. The
    // long limit costs nothing here, as the poll ends when the reply arrives, whereas the 500 ms
    // below are spent in full.
    ASSERT_TRUE(AskInChild(&plain, Query::At, 0, QAccessible::WordBoundary, 5000))
        << "a child that answers nothing proves nothing";
    plain.setText(QStringLiteral("-5"));
    EXPECT_FALSE(AskInChild(&plain, Query::At, 0, QAccessible::WordBoundary, 500));
}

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
    for (const int cursor : {0, size}) {
        WidgetOf<EditField>(*form_.edit)->setCursorPosition(cursor);
        plain_.setCursorPosition(cursor);
        // Goes from the special offsets, -2 for the cursor and -1 for the end, to one past the
        // end: for "-5", from -2 to 3.
        for (int offset = -2; offset <= size + 1; ++offset) {
            // Cursor 0 is thus tried with offset -2 alone, and the cursor at the end with every
            // offset, which spares repeated waits for hung children.
            if (cursor != size && offset != -2) continue;  // the cursor matters to -2 only
            for (const auto boundary : kBoundaries) {
                for (const Query query : {Query::Before, Query::At, Query::After}) {
                    SCOPED_TRACE(testing::Message()
                                 << "offset " << offset << ", boundary " << boundary << ", query "
                                 << int(query) << ", cursor " << cursor);
                    const Answer ours = Ask(Field(), query, offset, boundary);
                    // Only the word or sentence at an offset can hang; the rest is asked here.
                    const bool mayHang =
                        query == Query::At && (boundary == QAccessible::WordBoundary ||
                                               boundary == QAccessible::SentenceBoundary);
                    // A child that is merely slow also counts as unanswered, which loosens the
                    // check for that query instead of failing it.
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
                    EXPECT_EQ(ours.text, text.mid(ours.start, ours.end - ours.start));
                    EXPECT_LE(0, ours.start);
                    // The end has no character of its own, so it is moved onto the last one: in
                    // "-5", offset 2 becomes 1. For the empty text the limit is -1, which no start
                    // can meet along with the check above, so that text relies on the line edit
                    // answering.
                    EXPECT_LE(ours.start, std::min(at, size - 1));
                    EXPECT_LT(std::min(at, size - 1), ours.end);
                    EXPECT_LE(ours.end, size);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldAccessibility,
                         testing::Values(QStringLiteral("-5"), QStringLiteral(" 12"),
                                         QStringLiteral("$1F"), QStringLiteral("(12)"),
                                         QStringLiteral("."), QStringLiteral(" "),
                                         QString::fromUtf8("日本語"),
                                         QStringLiteral("12.345.678-Z"),
                                         QString::fromUtf8("שלום 12"), QString()));

}  // namespace
}  // namespace forms
