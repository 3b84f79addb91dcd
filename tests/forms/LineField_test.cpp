#include "forms/qt/LineField.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <tuple>
#include <variant>

// Readable names for QString parameters.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace forms {
namespace {

// A field's text with "|" where the cursor is and "^" where the selection's anchor is.
QString Marked(const QString& text, qsizetype cursor, qsizetype anchor) {
    QString marked = text;
    if (anchor == cursor) return marked.insert(cursor, QLatin1Char('|'));
    marked.insert(std::max(anchor, cursor), anchor > cursor ? QLatin1Char('^') : QLatin1Char('|'));
    return marked.insert(std::min(anchor, cursor),
                         anchor > cursor ? QLatin1Char('|') : QLatin1Char('^'));
}

QString Marked(const LineField& field) {
    const qsizetype anchor = field.selectionStart() == field.cursorPosition()
                                 ? field.selectionEnd()
                                 : field.selectionStart();
    return Marked(field.text(), field.cursorPosition(), anchor);
}

void SetMarked(LineField& field, const QString& marked) {
    field.setText(QString(marked).remove(QLatin1Char('|')).remove(QLatin1Char('^')));
    const qsizetype bar = marked.indexOf(QLatin1Char('|'));
    const qsizetype caret = marked.indexOf(QLatin1Char('^'));
    if (caret < 0) return field.setCursorPosition(bar);
    field.setSelection(caret < bar ? caret : caret - 1, bar < caret ? bar : bar - 1);
}

// A shown window holding a field as small as the main window's.
class Field : public testing::Test {
protected:
    void SetUp() override {
        window_.resize(200, 60);
        field_->setGeometry(80, 8, 89, 21);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        field_->setFocus();
    }

    QWidget window_;
    LineField* field_ = new LineField(&window_);
};

// A key, or one of the platform's standard keys, which exist only with an application.
using Press = std::variant<QKeyCombination, QKeySequence::StandardKey>;

QKeySequence SequenceOf(const Press& press) {
    return std::visit([](auto key) { return QKeySequence(key); }, press);
}

struct KeysCase {
    QString before;
    std::vector<Press> keys;
    QString after;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << '"' << c.before.toStdString() << '"'; }

class Keys : public Field, public testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, EditAsInALineEdit) {
    SetMarked(*field_, GetParam().before);
    ASSERT_EQ(Marked(*field_), GetParam().before);
    for (const Press& key : GetParam().keys) QTest::keySequence(field_, SequenceOf(key));
    EXPECT_EQ(Marked(*field_), GetParam().after);
}

constexpr auto kUndo = QKeySequence::Undo;
constexpr auto kRedo = QKeySequence::Redo;
constexpr auto kSelectAll = QKeySequence::SelectAll;

INSTANTIATE_TEST_SUITE_P(
    Sequences, Keys,
    testing::ValuesIn(std::vector<KeysCase>{
        {"12|34", {Qt::Key_Backspace}, "1|34"},
        {"12|34", {Qt::Key_Delete}, "12|4"},
        {"12|34", {Qt::Key_Home}, "|1234"},
        {"12|34", {Qt::Key_End}, "1234|"},
        {"12|34", {Qt::Key_Left}, "1|234"},
        {"12|34", {Qt::SHIFT | Qt::Key_Right}, "12^3|4"},
        {"12|34", {Qt::SHIFT | Qt::Key_Home}, "|12^34"},
        {"12|34", {Qt::SHIFT | Qt::Key_Right, Qt::Key_9}, "129|4"},
        {"^12|34", {Qt::Key_Right}, "12|34"},
        {"^12|34", {Qt::Key_Left}, "|1234"},
        {"^12|34", {Qt::Key_Backspace}, "|34"},
        {"12|34", {kSelectAll, Qt::Key_9}, "9|"},
        // A letter and its mark are one character to the cursor, but Backspace takes back
        // the code point typed last, as QLineEdit does.
        {QStringLiteral("a\u0301|b"), {Qt::Key_Left}, QStringLiteral("|a\u0301b")},
        {QStringLiteral("|a\u0301b"), {Qt::Key_Delete}, "|b"},
        {QStringLiteral("a\u0301|"), {Qt::Key_Backspace}, "a|"},
        {QStringLiteral("x\U0001F600|"), {Qt::Key_Backspace}, "x|"},
        {"12 34 56|", {Qt::CTRL | Qt::Key_Left}, "12 34 |56"},
        {"|12 34", {Qt::CTRL | Qt::Key_Right}, "12 |34"},
        {"12 34 56|", {Qt::CTRL | Qt::Key_Backspace}, "12 34 |"},
        {"|", {Qt::Key_1, Qt::Key_2, Qt::Key_3, kUndo}, "|"},
        {"|", {Qt::Key_1, Qt::Key_2, kUndo, kRedo}, "12|"},
        {"|", {Qt::Key_1, Qt::Key_2, Qt::Key_Left, Qt::Key_Right, Qt::Key_3, kUndo}, "12|"},
        {"^12|34", {Qt::Key_9, kUndo}, "^12|34"},
        {"12|34", {Qt::Key_Backspace, Qt::Key_Delete, kUndo}, "1|34"},
        {"1234|", {Qt::Key_Backspace, Qt::Key_Backspace, kUndo}, "1234|"},
        {"|1234", {Qt::Key_Delete, Qt::Key_Delete, kUndo}, "|1234"},
        {"1234|", {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Backspace, kUndo}, "12|3"},
        {"12|34", {Qt::Key_Backspace, Qt::Key_Delete, kUndo, kUndo}, "12|34"},
        {"1|", {Qt::Key_Escape, Qt::Key_Return}, "1|"},
    }));

TEST_F(Field, CutCopyAndPasteGoThroughTheClipboard) {
    SetMarked(*field_, "1^23|4");
    QTest::keySequence(field_, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "23");
    QTest::keySequence(field_, QKeySequence::Cut);
    EXPECT_EQ(Marked(*field_), "1|4");
    QTest::keyClick(field_, Qt::Key_End);
    QTest::keySequence(field_, QKeySequence::Paste);
    EXPECT_EQ(Marked(*field_), "1423|");
    QTest::keySequence(field_, kUndo);
    EXPECT_EQ(Marked(*field_), "14|");
}

// Clipboard contents that count the times their text is fetched.
class CountedClipboard : public QMimeData {
public:
    mutable int fetched = 0;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        ++fetched;
        return QMimeData::retrieveData(mimeType, type);
    }
};

// Fetching a text another program holds takes as long as pasting it: a second for 20 MB.
// The menu only needs to know that there is one.
TEST_F(Field, ItsMenuOffersPasteWithoutFetchingTheClipboardsText) {
    const auto offered = [this] {
        QStringList enabled;
        QTimer::singleShot(0, [&enabled] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            for (const QAction* action : menu->actions())
                if (action->isEnabled()) enabled << action->text();
            menu->close();
        });
        const QPoint middle = field_->rect().center();
        QContextMenuEvent opened(QContextMenuEvent::Mouse, middle, field_->mapToGlobal(middle));
        QApplication::sendEvent(field_, &opened);
        return enabled;
    };
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    auto* clipboard = new CountedClipboard;
    clipboard->setText("12345678");
    QApplication::clipboard()->setMimeData(clipboard);
    EXPECT_TRUE(offered().contains(paste));
    EXPECT_EQ(clipboard->fetched, 0);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(offered().contains(paste));
}

TEST_F(Field, TabbingInSelectsTheTextSoThatTypingReplacesIt) {
    field_->setText("12345678");
    field_->clearFocus();
    field_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Marked(*field_), "^12345678|");
    QTest::keyClick(field_, Qt::Key_5);
    EXPECT_EQ(Marked(*field_), "5|");
}

// An input method composes in the field, then commits: only the commit is text.
TEST_F(Field, TakesWhatAnInputMethodCommits) {
    SetMarked(*field_, "1|2");
    QInputMethodEvent composing(QStringLiteral("n"), {});
    QApplication::sendEvent(field_, &composing);
    EXPECT_EQ(Marked(*field_), "1|2");
    EXPECT_EQ(field_->inputMethodQuery(Qt::ImSurroundingText).toString(), "12");
    EXPECT_EQ(field_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00F1"));
    QApplication::sendEvent(field_, &committed);
    EXPECT_EQ(Marked(*field_), QStringLiteral("1\u00F1|2"));
    QInputMethodEvent corrected;
    corrected.setCommitString(QStringLiteral("N"), -1, 1);
    QApplication::sendEvent(field_, &corrected);
    EXPECT_EQ(Marked(*field_), "1N|2");
}

// What a drop leaves follows the paste's rule: its first line, where it was dropped.
TEST_F(Field, TakesTheFirstLineOfADropWhereItFalls) {
    field_->setText("1234");
    QMimeData dropped;
    dropped.setText("ab\ncd");
    const QPoint between12 = field_->characterRect(1).topLeft() + QPoint(0, 3);
    QDropEvent drop(between12, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    static_cast<QObject*>(field_)->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Marked(*field_), "1ab|234");
}

// Whatever the length, the cursor stays in view and the field shows the text around it.
TEST_F(Field, KeepsTheCursorInViewInAnyLengthOfText) {
    const QString text = QString(1'000'000, QLatin1Char('9')) + QStringLiteral("12345");
    QApplication::clipboard()->setText(text);
    QTest::keySequence(field_, QKeySequence::Paste);
    ASSERT_EQ(field_->text(), text);
    const auto shown = [this](qsizetype position) {
        return field_->rect().contains(field_->characterRect(position));
    };
    EXPECT_TRUE(field_->rect().contains(field_->cursorRect()));
    EXPECT_TRUE(shown(text.size() - 1));
    EXPECT_TRUE(field_->characterRect(0).isNull()) << "the start is scrolled out";

    QTest::keyClick(field_, Qt::Key_Home);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(field_->characterRect(text.size() - 1).isNull());
    EXPECT_LE(field_->cursorRect().left(), field_->characterRect(0).left());

    // Clicking the last shown character puts the cursor there.
    for (int i = 0; i < 3; ++i) QTest::keyClick(field_, Qt::Key_Right);
    const QRect fourth = field_->characterRect(3);
    QTest::mouseClick(field_, Qt::LeftButton, {}, fourth.center() + QPoint(fourth.width() / 3, 0));
    EXPECT_EQ(field_->cursorPosition(), 4);
}

// A double click selects a word and a third click the whole text, as in QLineEdit.
TEST_F(Field, ADoubleClickSelectsAWordAndATripleClickAll) {
    field_->setText("12 345 678");
    const QPoint in345 = field_->characterRect(4).center();
    QTest::mouseDClick(field_, Qt::LeftButton, {}, in345);
    EXPECT_EQ(Marked(*field_), "12 ^345| 678");
    QTest::mouseClick(field_, Qt::LeftButton, {}, in345);
    EXPECT_EQ(Marked(*field_), "^12 345 678|");
}

// Dragging out of the field selects on into the text hidden on that side, as in QLineEdit:
// each move of the mouse beyond the edge scrolls further.
TEST_F(Field, DraggingPastAnEdgeSelectsIntoTheHiddenText) {
    using Span = std::pair<qsizetype, qsizetype>;
    QString text;
    for (int i = 0; i < 20; ++i) text += QStringLiteral("0123456789");
    field_->setText(text);
    QTest::keyClick(field_, Qt::Key_Home);
    const int y = field_->height() / 2;
    const auto dragTo = [this, y](int x) {
        for (int i = 0; i < 100; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), field_->mapToGlobal(QPointF(x, y)),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(field_, &move);
        }
    };
    QTest::mousePress(field_, Qt::LeftButton, {}, field_->characterRect(2).center());
    dragTo(field_->width() + 30);
    EXPECT_EQ(std::pair(field_->selectionStart(), field_->selectionEnd()), Span(2, 200));
    EXPECT_TRUE(field_->rect().contains(field_->cursorRect()));
    dragTo(-30);
    EXPECT_EQ(std::pair(field_->selectionStart(), field_->selectionEnd()), Span(0, 2));
    EXPECT_TRUE(field_->rect().contains(field_->cursorRect()));
    QTest::mouseRelease(field_, Qt::LeftButton, {}, {-30, y});
}

class AnyScript : public Field, public testing::WithParamInterface<QString> {};

// Right-to-left runs draw their first characters last; zero-width and combining characters
// take no room of their own. Wherever the cursor goes, it shows.
TEST_P(AnyScript, KeepsTheCursorInView) {
    QString text;
    for (int i = 0; i < 2000; ++i) text += GetParam();
    QApplication::clipboard()->setText(text);
    QTest::keySequence(field_, QKeySequence::Paste);
    const auto cursorShows = [this] { return field_->rect().contains(field_->cursorRect()); };
    EXPECT_TRUE(cursorShows()) << "at the end";
    for (int i = 0; i < 30; ++i) QTest::keyClick(field_, Qt::Key_Left);
    EXPECT_TRUE(cursorShows()) << "30 back from the end";
    QTest::keyClick(field_, Qt::Key_Home);
    EXPECT_TRUE(cursorShows()) << "at the start";
    for (int i = 0; i < 30; ++i) QTest::keyClick(field_, Qt::Key_Right);
    EXPECT_TRUE(cursorShows()) << "30 on from the start";
    for (int i = 0; i < 30; ++i) QTest::keyClick(field_, Qt::Key_Backspace);
    EXPECT_TRUE(cursorShows()) << "after taking back 30";
}

INSTANTIATE_TEST_SUITE_P(Pieces, AnyScript,
                         testing::Values(QStringLiteral("12345678 "),
                                         QStringLiteral("\u05D0\u05D1\u05D2 "),     // Hebrew
                                         QStringLiteral("\u0627\u0644\u0639 12 "),  // Arabic
                                         QStringLiteral("\u202E12\u202C"),          // overridden
                                         QStringLiteral("\u200B"),                  // no width
                                         QStringLiteral("a\u0301\u0301"),           // marks
                                         QStringLiteral("\U0001F600")));            // emoji

// Taking characters off the end scrolls the text back in, so that the field never shows
// empty room while characters are hidden at its start.
TEST_F(Field, ShowsNoEmptyRoomWhileTextIsHidden) {
    field_->setText(QString(200, QLatin1Char('8')));
    for (int i = 0; i < 150; ++i) {
        QTest::keyClick(field_, Qt::Key_Backspace);
        const qsizetype last = field_->text().size() - 1;
        ASSERT_GE(field_->characterRect(last).right(), field_->width() - 16) << i;
    }
    for (int i = 0; i < 50; ++i) QTest::keyClick(field_, Qt::Key_Backspace);
    EXPECT_EQ(field_->text(), "");
}

// The field replaces QLineEdit: unfocused, with the same text, it is drawn the same.
TEST_F(Field, IsDrawnAsALineEdit) {
    QLineEdit lineEdit(&window_);
    lineEdit.setGeometry(80, 32, 89, 21);
    lineEdit.show();
    field_->clearFocus();
    for (const QString text : {"", "12345678", "a-$%.x Z", "\u00D1and\u00FA"}) {
        field_->setText(text);
        lineEdit.setText(text);
        for (const int cursor : {0, 2, int(text.size())}) {
            lineEdit.setCursorPosition(cursor);
            field_->setCursorPosition(cursor);
            EXPECT_EQ(field_->grab().toImage(), lineEdit.grab().toImage())
                << text.toStdString() << " with the cursor at " << cursor;
        }
    }
}

// What a screen reader learns of the field, and what it may do with it.
TEST_F(Field, IsAnEditableTextNamedByItsLabel) {
    QLabel label(QStringLiteral("N\u00FAmero DNI:"), &window_);
    label.setBuddy(field_);
    SetMarked(*field_, "12|345");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field_);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_TRUE(node->state().editable);
    EXPECT_TRUE(node->state().focused);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("N\u00FAmero DNI:"));
    EXPECT_EQ(node->text(QAccessible::Value), "12345");

    QAccessibleTextInterface* text = node->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(1, 3), "23");
    EXPECT_EQ(text->cursorPosition(), 2);
    text->setSelection(0, 1, 4);
    EXPECT_EQ(Marked(*field_), "1^234|5");
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 4));
    const QRect first = field_->characterRect(0);
    EXPECT_EQ(
        text->offsetAtPoint(field_->mapToGlobal(first.center() - QPoint(first.width() / 4, 0))), 0);

    QAccessibleEditableTextInterface* editable = node->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, 2, "9");
    EXPECT_EQ(field_->text(), "9345");
    QTest::keySequence(field_, kUndo);
    EXPECT_EQ(field_->text(), "12345") << "a change a screen reader makes can be undone";
}

class ScreenReaderText : public Field, public testing::WithParamInterface<QString> {};

using TextRead = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                       int*) const;

// What a screen reader reads around an offset: the text, its start and its end.
std::tuple<QString, int, int> ReadAround(QAccessibleTextInterface* text, TextRead read, int offset,
                                         QAccessible::TextBoundaryType boundary) {
    int start = -9, end = -9;
    QString found = (text->*read)(offset, boundary, &start, &end);
    return {found, start, end};
}

// A screen reader asks for the text around the caret on each move (-2 standing for the
// caret's offset, -1 for the end). The field answers as a QLineEdit holding the same text
// does, but where the line edit never answers at all.
TEST_P(ScreenReaderText, IsReadAroundAnOffsetAsFromALineEdit) {
    QLineEdit lineEdit(&window_);
    const int count = static_cast<int>(GetParam().size());
    lineEdit.setText(GetParam());
    lineEdit.setCursorPosition(count / 2);
    field_->setText(GetParam());
    field_->setCursorPosition(count / 2);
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(field_)->textInterface();
    QAccessibleTextInterface* theirs =
        QAccessible::queryAccessibleInterface(&lineEdit)->textInterface();
    const std::pair<TextRead, const char*> reads[] = {
        {&QAccessibleTextInterface::textBeforeOffset, "before"},
        {&QAccessibleTextInterface::textAtOffset, "at"},
        {&QAccessibleTextInterface::textAfterOffset, "after"}};
    for (const auto& [read, name] : reads) {
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (int offset = -2; offset <= count + 1; ++offset) {
                // Qt's own answer loops forever for a word or a sentence at the end; the
                // field's is the last one.
                const bool lineEditHangs = read == &QAccessibleTextInterface::textAtOffset &&
                                           count > 0 && (offset == -1 || offset == count) &&
                                           (boundary == QAccessible::WordBoundary ||
                                            boundary == QAccessible::SentenceBoundary);
                EXPECT_EQ(ReadAround(ours, read, offset, boundary),
                          ReadAround(theirs, read, lineEditHangs ? count - 1 : offset, boundary))
                    << name << " offset " << offset << " boundary " << boundary;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ScreenReaderText,
                         testing::Values(QString(), QStringLiteral("1"),
                                         QStringLiteral("12 345678 Z"),
                                         QStringLiteral("x\U0001F600a\u0301\u0301y"),
                                         QStringLiteral("\u05D0\u05D1 12. Otra frase.")));

}  // namespace
}  // namespace forms
