/*
 * Drives our EditField and a plain QLineEdit through the same input in one window and compares
 * what they hold, so no expected text is written down: the plain field supplies it. Each KeysCase
 * types a text into both fields, then Press sends one key at a time to ours and to the plain one
 * and returns a Seen for each. The middle click has a test of its own that compares only the text.
 * The fields share the application's clipboard and primary selection, so the tests set these to a
 * known content before relying on them.
 */
#include "forms/qt/EditField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

struct Chord {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

struct KeysCase {
    std::string name;
    QString typed;
    std::vector<Chord> keys;  // pressed after typing
    QString clipboard = {};
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// What a user sees of a field after each key: its text, caret and selection, and what a
// middle click elsewhere would paste.
struct Seen {
    QString text;
    int cursor;
    // QLineEdit gives -1 here when nothing is selected. Beside the cursor it also tells the
    // selection's direction: equal to the cursor, the selection was made leftwards.
    int selectionStart;
    QString selected;
    QString primarySelection;
    // A member added to Seen joins the comparison by itself, but shows in failure messages only
    // once PrintTo writes it too.
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << '"' << s.text.toStdString() << "\" cursor " << s.cursor << " selected \""
        << s.selected.toStdString() << "\" at " << s.selectionStart << ", primary \""
        << s.primarySelection.toStdString() << '"';
}

class WindowWithTwoFields : public TForm {
public:
    WindowWithTwoFields() {
        edit = CreateControl<TEdit>();
        SetBounds(10, 10, 300, 80);
        edit->SetBounds(8, 8, 89, 21);
        edit->OnKeyPress = [](TObject*, char32_t&) {};  // as the window's: every key goes on
    }
    TEdit* edit;
};

class Differential : public testing::TestWithParam<KeysCase> {
protected:
    void SetUp() override {
        // Created before the form is shown, because a child added to a visible window stays hidden
        // until it is shown itself.
        plain_ = new QLineEdit(WindowOf(form_));
        plain_->setGeometry(8, 40, 89, 21);
        form_.Show();
    }

    Seen Press(QLineEdit* field, const Chord& chord) {
        // Emptied first, so that what is read back was put there by this key and not by the other
        // field's turn. A key that pastes the primary selection therefore finds it empty, while
        // one that pastes the clipboard brings in the case's text.
        QApplication::clipboard()->setText(QString(), QClipboard::Selection);
        QTest::keyClick(field, chord.key, chord.modifiers);
        // The order must follow Seen's declaration: swapping the two numbers or the last two texts
        // would still compile.
        return {field->text(), field->cursorPosition(), field->selectionStart(),
                field->selectedText(), QApplication::clipboard()->text(QClipboard::Selection)};
    }

    WindowWithTwoFields form_;
    QLineEdit* plain_;  // owned by the window
};

// The same keys in our field and in the toolkit's plain line edit leave the same state.
TEST_P(Differential, SameKeysLeaveTheSameStateAsInAPlainLineEdit) {
    auto* ours = WidgetOf<EditField>(*form_.edit);
    QApplication::clipboard()->setText(GetParam().clipboard);
    QTest::keyClicks(ours, GetParam().typed);
    QTest::keyClicks(plain_, GetParam().typed);
    // Comparing after each key names the step where the fields part, even if a later key would
    // bring them together again.
    for (std::size_t i = 0; i < GetParam().keys.size(); ++i) {
        const Seen oursSeen = Press(ours, GetParam().keys[i]);
        const Seen plainSeen = Press(plain_, GetParam().keys[i]);
        EXPECT_EQ(oursSeen, plainSeen) << "after key " << i;
    }
}

// Names become test names, so they must be unique and hold only letters and digits. In
// CharacterDeletionAndItsUndo, two Backspaces leave "123456", and Home with two Deletes leaves
// "3456" before the undo starts.
INSTANTIATE_TEST_SUITE_P(
    Keys, Differential,
    testing::ValuesIn(std::vector<KeysCase>{
        {"WordStepsRightOverDotsAndDash",
         "12.345.678-Z",
         {{Qt::Key_Home},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl}}},
        {"WordStepsLeftOverSpaces",
         " 12  345 -6 ",
         {{Qt::Key_Left, kCtrl},
          {Qt::Key_Left, kCtrl},
          {Qt::Key_Left, kCtrl},
          {Qt::Key_Left, kCtrl},
          {Qt::Key_Left, kCtrl}}},
        {"WordDeletionBackward",
         "12.34",
         {{Qt::Key_Backspace, kCtrl}, {Qt::Key_Backspace, kCtrl}, {Qt::Key_Backspace, kCtrl}}},
        {"WordDeletionForward",
         "12.345 678-Z",
         {{Qt::Key_Home},
          {Qt::Key_Delete, kCtrl},
          {Qt::Key_Delete, kCtrl},
          {Qt::Key_Delete, kCtrl}}},
        {"DeletionToTheLineStart",
         "12 34",
         {{Qt::Key_Left}, {Qt::Key_Backspace, kCtrl | kShift}, {Qt::Key_Z, kCtrl}}},
        {"CharacterDeletionAndItsUndo",
         "12345678",
         {{Qt::Key_Backspace},
          {Qt::Key_Backspace},
          {Qt::Key_Home},
          {Qt::Key_Delete},
          {Qt::Key_Delete},
          {Qt::Key_Z, kCtrl},
          {Qt::Key_Z, kCtrl},
          {Qt::Key_Z, kCtrl | kShift}}},
        {"SelectionByWordsAndCharacters",
         "12.345.678-Z",
         {{Qt::Key_Left, kCtrl | kShift},
          {Qt::Key_Left, kCtrl | kShift},
          {Qt::Key_Left, kShift},
          {Qt::Key_Right, kShift},
          {Qt::Key_Backspace}}},
        {"SelectionToTheEnds",
         "-5 12",
         {{Qt::Key_Left},
          {Qt::Key_Home, kShift},
          {Qt::Key_End, kShift},
          {Qt::Key_End, kCtrl},
          {Qt::Key_Home, kCtrl | kShift},
          {Qt::Key_Delete}}},
        {"SelectAllThenType",
         "12a",
         {{Qt::Key_A, kCtrl}, {Qt::Key_4}, {Qt::Key_A, kCtrl}, {Qt::Key_Delete}}},
        {"PasteIntoAFieldEmptiedByDeletingASelectionIsUndoneAlone",
         "ab",
         {{Qt::Key_A, kCtrl},
          {Qt::Key_Delete},
          {Qt::Key_V, kCtrl},
          {Qt::Key_Z, kCtrl},
          {Qt::Key_Z, kCtrl},
          {Qt::Key_Z, kCtrl | kShift}},
         "12"},
        {"PasteIntoAnEmptyFieldIsUndoneAlone",
         "a",
         {{Qt::Key_Backspace}, {Qt::Key_V, kCtrl}, {Qt::Key_Z, kCtrl}, {Qt::Key_Z, kCtrl}},
         "12"},
        // In the X11 key scheme, the primary selection; elsewhere, no paste at all.
        {"ControlShiftInsertPastesWhatALineEditPastes",
         "ab",
         {{Qt::Key_Insert, kCtrl | kShift}, {Qt::Key_Home}, {Qt::Key_Insert, kCtrl | kShift}},
         "12"},
    }),
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// A middle click pastes the primary selection where it falls, as the plain line edit does,
// with Shift too: the selection that a Shift press stretches is left, not replaced.
TEST(DifferentialMiddleClick, PastesWhereItFallsAsInAPlainLineEdit) {
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform (the X run covers it)";
    WindowWithTwoFields form;
    auto* plain = new QLineEdit(WindowOf(form));
    // The same size as the form's edit, so that one point means the same character in both fields.
    plain->setGeometry(8, 40, 89, 21);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form)));
    auto* ours = WidgetOf<EditField>(*form.edit);
    ours->setText(QStringLiteral("abcd"));
    // Index 3 is "d", whose left edge is cursor position 3: a paste there gives "abc12d".
    const QPoint third = ours->CharacterRect(3).topLeft() + QPoint(0, 2);  // the same in both
    for (const auto modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(kShift)}) {
        for (QLineEdit* field : {static_cast<QLineEdit*>(ours), plain}) {
            field->setText(QStringLiteral("abcd"));
            // Away from the click, so that a paste at the old cursor would show as "a12bcd". With
            // Shift, the press stretches a selection over "bc", and replacing it would give
            // "a12d".
            field->setCursorPosition(1);
            // Set anew for each field, so that neither pastes what the other's click left there.
            QApplication::clipboard()->setText(QStringLiteral("12"), QClipboard::Selection);
            QTest::mouseClick(field, Qt::MiddleButton, modifiers, third);
        }
        EXPECT_EQ(ours->text(), plain->text()) << "modifiers " << modifiers.toInt();
    }
}

}  // namespace
}  // namespace forms
