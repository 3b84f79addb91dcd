#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ErrorBoxWatcher.h"
#include "forms/TApplication.h"
#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"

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
TEST_F(Controls, EnterReachesTheHandlerAsCarriageReturnThenGoesOnToTheWindow) {
    EnterCounter reachedWindow;
    WindowOf(form_)->installEventFilter(&reachedWindow);
    QTest::keyClick(Field(), Qt::Key_Return);
    QTest::keyClick(Field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(keys_, U"\r\r");
    EXPECT_EQ(reachedWindow.count, 2);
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

// Enter and Escape in the field belong to the field: the button is neither the form's
// default button nor its cancel button.
TEST_F(Controls, EnterAndEscapeInTheFieldDoNotClickTheButton) {
    QTest::keyClick(Field(), Qt::Key_Escape);
    QTest::keyClick(Field(), Qt::Key_Return);
    EXPECT_EQ(form_.clicks, 0);
    EXPECT_EQ(keys_, U"\x1b\r");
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

TEST_F(Controls, FieldTakesAMegabytePasteWhole) {
    const QString megabyte(1 << 20, QLatin1Char('7'));
    QApplication::clipboard()->setText(megabyte);
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form_.edit->Text().size(), std::size_t{1} << 20);
}

struct PasteCase {
    QString before;  // the field's text, with "|" where the cursor is
    QString pasted;
    std::string after;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << '"' << QString(c.pasted).replace(QLatin1Char('\n'), QLatin1String("\\n")).toStdString()
        << '"';
}

class Paste : public Controls, public testing::WithParamInterface<PasteCase> {};

// As in the platform's single-line field: a paste keeps its first line, and a zero
// character ends it.
TEST_P(Paste, KeepsTheFirstLineOnly) {
    const QString before = GetParam().before;
    Field()->setText(QString(before).remove(QLatin1Char('|')));
    Field()->setCursorPosition(static_cast<int>(before.indexOf(QLatin1Char('|'))));
    QApplication::clipboard()->setText(GetParam().pasted);
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form_.edit->Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Texts, Paste,
                         testing::ValuesIn(std::vector<PasteCase>{
                             {"|", "12345678\n", "12345678"},
                             {"|", "12345678\r\n", "12345678"},
                             {"|", "12345678\nmore\nlines", "12345678"},
                             {"|", "12345678\rmore", "12345678"},
                             {"|", QString::fromUtf16(u"12345678\0abc", 12), "12345678"},
                             {"|", "\n12345678", ""},
                             {"a|b", "12\n34", "a12b"},
                             {"ab|", "12", "ab12"},
                         }));

TEST_F(Controls, LabelSizeFollowsItsTextOnlyWithAutoSize) {
    form_.label->SetAutoSize(false);
    form_.label->SetCaption("a caption far wider than forty pixels");
    EXPECT_EQ(WidgetOf(*form_.label)->size(), QSize(40, 17));
    form_.label->SetAutoSize(true);
    EXPECT_GT(WidgetOf(*form_.label)->width(), 40);
}

TEST_F(Controls, CaptionsAreShownAsPlainText) {
    form_.label->SetCaption("<b>x</b>");
    EXPECT_EQ(WidgetOf<QLabel>(*form_.label)->textFormat(), Qt::PlainText);
    EXPECT_EQ(form_.label->Caption(), "<b>x</b>");
}

}  // namespace
}  // namespace forms
