#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <map>

#include "ErrorBoxWatcher.h"
#include "forms/TApplication.h"
#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"
#include "tests/text/PastedLineCases.h"

namespace forms {
namespace {

class SmallForm : public TForm {
public:
    SmallForm() {
        label = CreateControl<TLabel>();
        edit = CreateControl<TEdit>();
        button = CreateControl<TButton>();
        SetBounds(10, 10, 200, 80);
        label->SetBounds(8, 50, 40, 17);
        edit->SetBounds(8, 8, 100, 21);
        edit->SetTabOrder(0);
        button->SetBounds(110, 8, 80, 25);
        button->SetTabOrder(1);
        button->OnClick = [this](TObject*) { ++clicks; };
    }
    TLabel* label;
    TEdit* edit;
    TButton* button;
    int clicks = 0;
};

// A shown, active form whose field has the focus, and the field's view of what arrived.
class Controls : public testing::Test {
protected:
    void SetUp() override {
        form_.Show();
        WindowOf(form_)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(form_)));
        Field()->setFocus();
        form_.edit->OnKeyPress = [this](TObject* sender, char32_t& key) {
            EXPECT_EQ(sender, form_.edit);
            keys_.push_back(key);
            textBeforeKey_.push_back(form_.edit->Text());
            if (onKey_) onKey_(key);
        };
    }

    EditField* Field() { return WidgetOf<EditField>(*form_.edit); }
    QPushButton* Button() { return WidgetOf<QPushButton>(*form_.button); }

    SmallForm form_;
    std::u32string keys_;
    std::vector<std::string> textBeforeKey_;
    std::function<void(char32_t&)> onKey_;
};

TEST_F(Controls, EveryTypedCharacterReachesOnKeyPressBeforeTheField) {
    QTest::keyClicks(Field(), "a1");
    QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_Uacute, QStringLiteral("\u00FA"),
                        Qt::NoModifier);
    EXPECT_EQ(keys_, U"a1\u00FA");
    EXPECT_EQ(textBeforeKey_, (std::vector<std::string>{"", "a", "a1"}));
    EXPECT_EQ(form_.edit->Text(), "a1\xC3\xBA");
}

TEST_F(Controls, KeysWithoutACharacterDoNotRaiseOnKeyPress) {
    QTest::keyClick(Field(), Qt::Key_Left);
    QTest::keyClick(Field(), Qt::Key_Shift);
    EXPECT_TRUE(keys_.empty());
}

TEST_F(Controls, HandlerCanChangeOrSwallowTheKey) {
    onKey_ = [](char32_t& key) {
        if (key == U'a') key = U'b';
        if (key == U'x') key = 0;
    };
    QTest::keyClicks(Field(), "axc");
    EXPECT_EQ(form_.edit->Text(), "bc");
    // An input method may hand over several characters at once; the field takes those left.
    for (const char* typed : {"xa", "ax"})
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, typed, Qt::NoModifier);
    EXPECT_EQ(form_.edit->Text(), "bcbb");
}

// A key the handler changed keeps its modifiers: a Ctrl chord types nothing, as in the
// toolkit's line edit, even where the platform gives it a letter (Ctrl+C as "c").
TEST_F(Controls, AKeyChangedByTheHandlerKeepsItsModifiers) {
    onKey_ = [](char32_t& key) {
        if (key >= U'a' && key <= U'z') key -= U'a' - U'A';
    };
    const struct {
        Qt::KeyboardModifiers modifiers;
        std::string typed;
    } cases[] = {
        {Qt::NoModifier, "C"},
        {Qt::ShiftModifier, "C"},
        {Qt::ControlModifier, ""},
        {Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::ControlModifier | Qt::AltModifier, "C"},  // AltGr on Windows
    };
    for (const auto& [modifiers, typed] : cases) {
        Field()->clear();
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_C, QStringLiteral("c"), modifiers);
        EXPECT_EQ(form_.edit->Text(), typed) << "modifiers " << modifiers.toInt();
    }
}

// Ctrl+V types character 22 before it pastes, as on the platform the window comes from.
TEST_F(Controls, APasteShortcutReachesOnKeyPressWhichMaySwallowIt) {
    QApplication::clipboard()->setText("12");
    onKey_ = [this](char32_t& key) {
        if (key == 22 && keys_.size() == 2) key = 0;
    };
    for (int i = 0; i < 2; ++i)  // with the character an X keyboard gives it
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_V, QString(QChar(22)),
                            Qt::ControlModifier);
    EXPECT_EQ(keys_, U"\x16\x16");
    EXPECT_EQ(form_.edit->Text(), "12") << "the second paste was swallowed";
}

// Counts the Enter keys that reach a widget.
class EnterCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) ++count;
        }
        return false;
    }
};

// The field leaves Enter to its window, as a line edit does, so that a dialog's default
// button still answers it.
// The keypad's Enter carries "\r" or, on some keyboards, "\n".
TEST_F(Controls, EnterReachesTheHandlerAsCarriageReturnThenGoesOnToTheWindow) {
    EnterCounter reachedWindow;
    WindowOf(form_)->installEventFilter(&reachedWindow);
    QSignalSpy returnPressed(Field(), &QLineEdit::returnPressed);
    QTest::keyClick(Field(), Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_Enter, QStringLiteral("\r"),
                        Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_Enter, QStringLiteral("\n"),
                        Qt::KeypadModifier);
    EXPECT_EQ(keys_, U"\r\r\r");
    EXPECT_EQ(returnPressed.count(), 3);
    EXPECT_EQ(reachedWindow.count, 3);
    EXPECT_EQ(form_.edit->Text(), "");
    EXPECT_EQ(form_.clicks, 0) << "a button that is not Default must not take Enter";
}

TEST_F(Controls, AnErrorInTheHandlerEndsThatKeystrokeOnly) {
    onKey_ = [](char32_t& key) {
        if (key == U'!') throw std::runtime_error("no");
    };
    const auto boxes = ErrorBoxWatcher().Run([&] { QTest::keyClicks(Field(), "1!2"); });
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(form_.edit->Text(), "12");
}

// Controls whose handlers were never set: a click or a key does only what the toolkit does.
TEST_F(Controls, ControlsWithoutHandlersRaiseNoError) {
    form_.button->OnClick = nullptr;
    form_.edit->OnKeyPress = nullptr;
    const auto boxes = ErrorBoxWatcher().Run([&] {
        QTest::keyClicks(Field(), "12");
        QTest::mouseClick(Button(), Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form_.edit->Text(), "12");
}

// Enter and Escape in the field belong to the field: the button is neither the form's
// default button nor its cancel button.
TEST_F(Controls, EnterAndEscapeInTheFieldDoNotClickTheButton) {
    QTest::keyClick(Field(), Qt::Key_Escape);
    QTest::keyClick(Field(), Qt::Key_Return);
    EXPECT_EQ(form_.clicks, 0);
    EXPECT_EQ(keys_, U"\x1b\r");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(Button())->state().defaultButton)
        << "nor is a screen reader told it is";
}

TEST_F(Controls, FocusedButtonIsClickedBySpaceEnterAndMouse) {
    Button()->setFocus();
    QTest::keyClick(Button(), Qt::Key_Space);
    QTest::keyClick(Button(), Qt::Key_Return);
    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_EQ(form_.clicks, 3);
}

TEST_F(Controls, TabFollowsTabOrder) {
    QTest::keyClick(Field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button());
    form_.button->SetTabOrder(0);
    form_.edit->SetTabOrder(1);
    QTest::keyClick(Button(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Field());
    QTest::keyClick(Field(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Button());
}

struct TabCase {
    int label, edit, button;        // tab orders
    std::vector<std::string> walk;  // the controls Tab goes through, from the focused one
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << "tab orders " << c.label << ", " << c.edit << ", " << c.button;
}

// With or without a widget of the toolkit's own in the window.
class TabChain : public testing::TestWithParam<std::tuple<TabCase, bool>> {};

// Any control with a tab order takes the focus by Tab, a label too; among equal tab orders
// the one made first comes first. The focus starts on the first. A widget of the toolkit's
// own in the window, which has no tab order, comes after the last, and Tab from it goes back
// to the first. (In a window of the chain's controls alone, Tab would close the circle
// whatever link between two of them was left out.)
TEST_P(TabChain, TabWalksTheControlsByTabOrderThenByTheOrderTheyWereMadeIn) {
    const auto& [orders, withOther] = GetParam();
    SmallForm form;  // its label, field and button, made in that order
    QLineEdit* other = withOther ? new QLineEdit(WindowOf(form)) : nullptr;
    if (other) other->setGeometry(8, 30, 40, 17);
    form.label->SetTabOrder(orders.label);
    form.edit->SetTabOrder(orders.edit);
    form.button->SetTabOrder(orders.button);
    form.Show();
    WindowOf(form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(form)));
    const std::map<QWidget*, std::string> names = {{WidgetOf(*form.label), "label"},
                                                   {WidgetOf(*form.edit), "edit"},
                                                   {WidgetOf(*form.button), "button"},
                                                   {other, "other"}};
    const auto focused = [&names] {
        const auto found = names.find(QApplication::focusWidget());
        return found == names.end() ? std::string("none") : found->second;
    };
    // The window, first activated, gives the focus to the first control of the chain.
    std::vector<std::string> expected = orders.walk;
    if (other) expected.emplace_back("other");
    std::vector<std::string> walked = {focused()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(focused());
    }
    expected.push_back(expected.front());
    EXPECT_EQ(walked, expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, TabChain,
                         testing::Combine(testing::ValuesIn(std::vector<TabCase>{
                                              {0, 0, 0, {"label", "edit", "button"}},
                                              {2, 1, 0, {"button", "edit", "label"}},
                                              {1, 0, 1, {"edit", "label", "button"}},
                                              {1, 1, 0, {"button", "label", "edit"}},
                                          }),
                                          testing::Bool()));

TEST_F(Controls, ALongerPasteIsCutAtTheLimit) {
    QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('7')));
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form_.edit->Text(), std::string(TEdit::MaxLength, '7'));
}

// Every way text comes in from outside the field.
enum class Way { ControlV, ShiftInsert, ContextMenu, Drop, MiddleClick };

struct PasteCase {
    QString before;  // the field's text, with "|" where the cursor is, or "[...]" selected
    QString pasted;
    std::string after;
    // A drop or a middle click goes where it falls, and leaves the selection's text.
    std::string afterAtPoint = after;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << '"' << QString(c.pasted).replace(QLatin1Char('\n'), QLatin1String("\\n")).toStdString()
        << "\" into \"" << c.before.toStdString() << '"';
}

class PasteInto : public Controls {
protected:
    // Sets the field's text, cursor and selection as `before` shows them.
    void Prepare(const QString& before) {
        QString text = before;
        text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        Field()->setText(text);
        const auto at = [&](char mark) {
            return static_cast<int>(before.indexOf(QLatin1Char(mark)));
        };
        if (before.contains(QLatin1Char('[')))
            Field()->setSelection(at('['), at(']') - at('[') - 1);
        else
            Field()->setCursorPosition(at('|'));
    }

    void PasteBy(Way way, const QString& pasted) {
        const auto mode = way == Way::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
        QApplication::clipboard()->setText(pasted, mode);
        switch (way) {
            case Way::ControlV:
                return QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
            case Way::ShiftInsert:
                return QTest::keyClick(Field(), Qt::Key_Insert, Qt::ShiftModifier);
            case Way::ContextMenu:
                return PasteFromContextMenu();
            case Way::Drop:
                return Drop(pasted);
            case Way::MiddleClick:
                return QTest::mouseClick(Field(), Qt::MiddleButton, {}, CursorPoint());
        }
    }

    // Where a click or a drop puts the cursor where it is now.
    QPoint CursorPoint() {
        const int cursor =
            Field()->hasSelectedText() ? Field()->selectionStart() : Field()->cursorPosition();
        const int size = static_cast<int>(Field()->text().size());
        if (size == 0) return {2, Field()->height() / 2};
        if (cursor < size) return Field()->CharacterRect(cursor).topLeft() + QPoint(0, 2);
        return Field()->CharacterRect(size - 1).topRight() + QPoint(1, 2);
    }

    void PasteFromContextMenu() {
        QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(1, 1),
                               Field()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(Field(), &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions())
            if (action->text().startsWith(paste)) action->trigger();
        menu->close();
    }

    void Drop(const QString& pasted) {
        QMimeData data;
        data.setText(pasted);
        // As a drag arrives: entering the field, moving over it, dropped.
        QDragEnterEvent enter(CursorPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Field(), &enter);
        QDragMoveEvent move(CursorPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Field(), &move);
        QDropEvent drop(CursorPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Field(), &drop);
    }
};

class Paste : public PasteInto, public testing::WithParamInterface<std::tuple<Way, PasteCase>> {};

// As in the platform's single-line field: a paste keeps its first line, and a zero
// character ends it. A first line that is empty changes nothing.
TEST_P(Paste, KeepsTheFirstLineOnly) {
    const auto& [way, paste] = GetParam();
    if (way == Way::MiddleClick && !QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform (the X run covers it)";
    Prepare(paste.before);
    PasteBy(way, paste.pasted);
    const bool atPoint = way == Way::Drop || way == Way::MiddleClick;
    EXPECT_EQ(form_.edit->Text(), atPoint ? paste.afterAtPoint : paste.after);
}

const PasteCase kPasteCases[] = {
    {"|", "12345678\n", "12345678"},
    {"|", "12345678\r\n", "12345678"},
    {"|", "12345678\nmore\nlines", "12345678"},
    {"|", "12345678\rmore", "12345678"},
    {"|", QString::fromUtf16(u"12345678\0abc", 12), "12345678"},
    {"|", "\n12345678", ""},
    {"[ab]", "\n12345678", "ab"},
    {"a[b]c", QString::fromUtf16(u"\0x", 2), "abc"},
    {"a|b", "12\n34", "a12b"},
    {"a[b]c", "12\n34", "a12c", "a12bc"},
    {"ab|", "12", "ab12"},
};

const char* const kWayNames[] = {"ControlV", "ShiftInsert", "ContextMenu", "Drop", "MiddleClick"};

std::string PasteTestName(const testing::TestParamInfo<Paste::ParamType>& info) {
    return kWayNames[static_cast<int>(std::get<0>(info.param))] + std::string("_") +
           std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Texts, Paste,
                         testing::Combine(testing::Values(Way::ControlV, Way::ShiftInsert,
                                                          Way::ContextMenu, Way::Drop,
                                                          Way::MiddleClick),
                                          testing::ValuesIn(kPasteCases)),
                         PasteTestName);

class PasteLineBreak : public PasteInto,
                       public testing::WithParamInterface<std::tuple<Way, text::PastedLineCase>> {};

// Every way in ends the first line at the same characters, the ones the other backends use.
TEST_P(PasteLineBreak, EndsTheFirstLine) {
    const auto& [way, paste] = GetParam();
    if (way == Way::MiddleClick && !QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform (the X run covers it)";
    PasteBy(way, ToQString(paste.pasted));
    EXPECT_EQ(form_.edit->Text(), paste.kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteLineBreak,
                         testing::Combine(testing::Values(Way::ControlV, Way::ShiftInsert,
                                                          Way::ContextMenu, Way::Drop,
                                                          Way::MiddleClick),
                                          testing::ValuesIn(text::PastedLineCases())),
                         [](const testing::TestParamInfo<PasteLineBreak::ParamType>& info) {
                             return kWayNames[static_cast<int>(std::get<0>(info.param))] +
                                    std::string("_") + std::to_string(info.index);
                         });

class PasteIntoReadOnly : public PasteInto, public testing::WithParamInterface<Way> {};

// A read-only field takes no text from outside, whichever way it comes.
TEST_P(PasteIntoReadOnly, ChangesNothing) {
    if (GetParam() == Way::MiddleClick && !QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform (the X run covers it)";
    Prepare("a|b");
    Field()->setReadOnly(true);
    PasteBy(GetParam(), "12");
    EXPECT_EQ(form_.edit->Text(), "ab");
}

INSTANTIATE_TEST_SUITE_P(Ways, PasteIntoReadOnly,
                         testing::Values(Way::ControlV, Way::ShiftInsert, Way::ContextMenu,
                                         Way::Drop, Way::MiddleClick),
                         [](const testing::TestParamInfo<Way>& info) {
                             return kWayNames[static_cast<int>(info.param)];
                         });

struct DropCase {
    QString before;  // the field's text
    QString dragged;
    Qt::DropActions offered;
    Qt::KeyboardModifiers modifiers;  // Shift proposes a move, Control a copy
    std::string after;
    Qt::DropAction reported;  // IgnoreAction: refused
};

void PrintTo(const DropCase& c, std::ostream* os) {
    const std::string dragged = c.dragged.toStdString();
    *os << testing::PrintToString(dragged.size() > 20 ? dragged.substr(0, 20) + "..." : dragged)
        << " (" << dragged.size() << " bytes) into " << c.before.size() << " characters, offered "
        << c.offered.toInt() << " with modifiers " << c.modifiers.toInt();
}

class DropFromASource : public Controls, public testing::WithParamInterface<DropCase> {};

// The action a target tells its source of: the one accepted, or none.
Qt::DropAction Told(const QDropEvent& event) {
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// A source deletes what it dragged when told the drop was a move: a drop that takes part of
// the text must not say so, neither when it lands nor while the drag enters and moves over
// the field, which is what a source in another process acts on.
TEST_P(DropFromASource, ReportsAMoveOnlyWhenItTookTheWholeText) {
    Field()->setText(GetParam().before);
    QMimeData data;
    data.setText(GetParam().dragged);
    const QPoint at(4, Field()->height() / 2);
    const auto offered = GetParam().offered;
    const auto modifiers = GetParam().modifiers;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(Field(), &enter);
    EXPECT_EQ(Told(enter), GetParam().reported) << "on entering";
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(Field(), &move);
    EXPECT_EQ(Told(move), GetParam().reported) << "while moving";
    QDropEvent drop(at, offered, &data, Qt::LeftButton, modifiers);
    ASSERT_EQ(drop.proposedAction(), modifiers & Qt::ShiftModifier || !(offered & Qt::CopyAction)
                                         ? Qt::MoveAction
                                         : Qt::CopyAction);
    QApplication::sendEvent(Field(), &drop);
    EXPECT_EQ(form_.edit->Text(), GetParam().after);
    EXPECT_EQ(drop.isAccepted(), GetParam().reported != Qt::IgnoreAction);
    if (drop.isAccepted()) {
        EXPECT_EQ(drop.dropAction(), GetParam().reported);
    }
}

constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;
const QString kToTheLimit(TEdit::MaxLength, QLatin1Char('7'));
const QString kBeyondTheLimit(40'000, QLatin1Char('7'));

INSTANTIATE_TEST_SUITE_P(
    Drags, DropFromASource,
    testing::ValuesIn(std::vector<DropCase>{
        {"", "12\n34", kCopyOrMove, Qt::ShiftModifier, "12", Qt::CopyAction},
        {"", "12\u202834", kCopyOrMove, Qt::ShiftModifier, "12", Qt::CopyAction},
        {"", "12\n34", kCopyOrMove, Qt::NoModifier, "12", Qt::CopyAction},
        {"", "12\n34", Qt::MoveAction, Qt::NoModifier, "", Qt::IgnoreAction},
        {"", "\n34", kCopyOrMove, Qt::ShiftModifier, "", Qt::IgnoreAction},
        // One line, cut at the length limit: part of it taken, a copy.
        {"", kBeyondTheLimit, kCopyOrMove, Qt::ShiftModifier, std::string(TEdit::MaxLength, '7'),
         Qt::CopyAction},
        {"", kBeyondTheLimit, Qt::MoveAction, Qt::NoModifier, "", Qt::IgnoreAction},
        {"9", kToTheLimit, kCopyOrMove, Qt::ShiftModifier,
         std::string(TEdit::MaxLength - 1, '7') + "9", Qt::CopyAction},
        {"9", "12", kCopyOrMove, Qt::ShiftModifier, "129", Qt::MoveAction},
        {kToTheLimit, "1", kCopyOrMove, Qt::ShiftModifier, std::string(TEdit::MaxLength, '7'),
         Qt::IgnoreAction},
        // All of it taken: a move, as in the toolkit's line edit.
        {"", "1234", kCopyOrMove, Qt::ShiftModifier, "1234", Qt::MoveAction},
        {"", "1234", Qt::MoveAction, Qt::NoModifier, "1234", Qt::MoveAction},
        {"", "1234", kCopyOrMove, Qt::ControlModifier, "1234", Qt::CopyAction},
        {"", kToTheLimit, Qt::MoveAction, Qt::NoModifier, std::string(TEdit::MaxLength, '7'),
         Qt::MoveAction},
    }));

// A paste is an undo step of its own, between the typing before and after it, as in the
// toolkit's line edit.
TEST_F(Controls, APasteIsUndoneOnItsOwn) {
    QTest::keyClicks(Field(), "12");
    QApplication::clipboard()->setText("34\n5");
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(Field(), "6");
    for (const char* expected : {"1234", "12", ""}) {
        QTest::keyClick(Field(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form_.edit->Text(), expected);
    }
}

TEST_F(Controls, LabelSizeFollowsItsTextOnlyWithAutoSize) {
    form_.label->SetAutoSize(false);
    form_.label->SetCaption("a caption far wider than forty pixels");
    EXPECT_EQ(WidgetOf(*form_.label)->size(), QSize(40, 17));
    form_.label->SetAutoSize(true);
    EXPECT_GT(WidgetOf(*form_.label)->width(), 40);
}

// What a screen reader hears from the notification objects of the application's windows:
// the name each one has when it is shown.
class Announcements : public QObject {
public:
    Announcements() { QApplication::instance()->installEventFilter(this); }
    ~Announcements() override { QApplication::instance()->removeEventFilter(this); }
    QStringList heard;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() != QEvent::Show || !widget) return false;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (node && node->role() == QAccessible::Notification)
            heard << node->text(QAccessible::Name);
        return false;
    }
};

// Each caption a shown label takes is said once, the same one again too: it answers a new
// question.
TEST_F(Controls, EachCaptionOfAShownLabelIsAnnouncedOnceWithItsText) {
    Announcements announcements;
    for (const char* caption : {"Letra:  Z", "Letra:  R", "Letra:  R"})
        form_.label->SetCaption(caption);
    EXPECT_EQ(announcements.heard, QStringList({"Letra:  Z", "Letra:  R", "Letra:  R"}));
}

// A caption set before its form is shown is no answer: showing the form says nothing.
TEST(FormNotShownYet, AnnouncesNoCaptionWhenShown) {
    SmallForm form;
    form.label->SetCaption("Letra:");
    Announcements announcements;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(form)));
    EXPECT_TRUE(announcements.heard.isEmpty()) << announcements.heard.join(", ").toStdString();
    form.label->SetCaption("Letra:  Z");
    EXPECT_EQ(announcements.heard, QStringList({"Letra:  Z"}));
}

// Screen readers name the field by the label given it as its focus control, and the form
// as the application's window by its caption.
TEST_F(Controls, FieldIsNamedByItsLabelAndTheFormIsAWindow) {
    form_.label->SetCaption("N\u00FAmero DNI:");
    form_.label->SetFocusControl(*form_.edit);
    form_.SetCaption("Letra");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Field())->text(QAccessible::Name),
              QString::fromUtf8("N\u00FAmero DNI:"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WindowOf(form_));
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Letra"));
}

// The toolkit's own words in the field's menu are in the user's language, as its catalog
// gives them; the Spanish run of these tests checks that they are translated at all.
TEST_F(Controls, ToolkitWordsAreInTheUsersLanguage) {
    QTranslator catalog;
    const bool hasCatalog = catalog.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString translated = hasCatalog ? catalog.translate("QLineEdit", "&Undo") : QString();
    const QString undo = translated.isEmpty() ? QStringLiteral("&Undo") : translated;
    if (QLocale().language() == QLocale::Spanish) {
        EXPECT_NE(undo, QStringLiteral("&Undo"));
    }
    std::unique_ptr<QMenu> menu(Field()->createStandardContextMenu());
    EXPECT_TRUE(menu->actions().front()->text().startsWith(undo + QLatin1Char('\t')))
        << menu->actions().front()->text().toStdString() << " is not " << undo.toStdString();
    EXPECT_EQ(form_.label->Caption(), "") << "the window's own texts stay as they are";
}

// What is read out and what is drawn are the text as given, not markup.
TEST_F(Controls, CaptionsAreShownAsPlainText) {
    form_.label->SetAutoSize(true);
    form_.label->SetCaption("<b>x</b>");
    auto* label = WidgetOf<QLabel>(*form_.label);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), "<b>x</b>");
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance("<b>x</b>"));
}

}  // namespace
}  // namespace forms
