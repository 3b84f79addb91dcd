/*
 * Drives the real main form with synthetic keys, clicks and a paste, then checks the answer label,
 * the error boxes, the focus and the layout. The fixture builds a new form for each test and
 * publishes it through the global Form1, which the helpers read. A typical test types into the
 * field, triggers the lookup inside an ErrorBoxWatcher, and compares the boxes it returns and the
 * caption of Label2.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>

#include "forms/TApplication.h"
#include "forms/TEdit.h"
#include "forms/qt/EditField.h"
#include "forms/qt/Peers.h"
#include "support/gui/ErrorBoxWatcher.h"
#include "support/gui/ProgramTitle.h"
#include "ui/Unit1.h"

// Readable test names and failure messages for QString parameters.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

std::string MainWindowTitle() { return forms::WindowOf(*Form1)->windowTitle().toStdString(); }

// The real main window, shown and active, with the field focused as at start-up.
class MainWindow : public testing::Test {
protected:
    // Form1 is the global that the helpers below and MainWindowTitle read, so it is set before
    // anything asks for the window. Waiting for activation matters because the tests use and check
    // keyboard focus; if it never comes, the ASSERT keeps the test body from running.
    void SetUp() override {
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        Form1->Show();
        Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    }
    // The form is destroyed while Form1 still points at it; the global is cleared afterwards so
    // that it does not dangle between tests.
    void TearDown() override {
        form_.reset();
        Form1 = nullptr;
    }

    // These helpers are static so that the captureless lambdas given to ErrorBoxWatcher can call
    // them.
    static QWidget* Window() { return forms::WindowOf(*Form1); }
    static forms::EditField* Field() { return forms::WidgetOf<forms::EditField>(*Form1->Edit1); }
    static QPushButton* Button() { return forms::WidgetOf<QPushButton>(*Form1->Button1); }
    static std::string Result() { return Form1->Label2->Caption(); }

    // Clears first because key clicks insert at the cursor and would extend the earlier text.
    static void Type(const QString& text) {
        Field()->clear();
        QTest::keyClicks(Field(), text);
    }
    // Returns the error boxes that the Return press raised, empty when there was none. The typing
    // is done before the watcher runs.
    static auto Enter(const QString& text) {
        Type(text);
        return ErrorBoxWatcher().Run([] { QTest::keyClick(Field(), Qt::Key_Return); });
    }
    static auto Click(const QString& text) {
        Type(text);
        return ErrorBoxWatcher().Run([] { QTest::mouseClick(Button(), Qt::LeftButton); });
    }

private:
    std::unique_ptr<TForm1> form_;
};

// The window as it was drawn: each element's text and its place, the window's in screen
// coordinates with its client size, the controls' in the client area.
struct Drawn {
    std::string name;
    // Text and widget are functions, so they read Form1 when called, not when the table is built.
    std::function<std::string()> text;
    std::function<QWidget*()> widget;
    QRect rect;
    bool fixedSize = true;  // Label1's size follows its text
};

// Each rectangle is x, y, width, height. Edit1 and Button1 share x 80 and width 89, so both span
// 80 to 168.
std::vector<Drawn> DrawnLayout() {
    return {
        {"Form1",
         [] { return MainWindowTitle(); },
         [] { return forms::WindowOf(*Form1); },
         {192, 107, 180, 76}},
        {"Label1",
         [] { return Form1->Label1->Caption(); },
         [] { return forms::WidgetOf(*Form1->Label1); },
         {8, 11, 62, 13},
         false},
        {"Edit1",
         [] { return Form1->Edit1->Text(); },
         [] { return forms::WidgetOf(*Form1->Edit1); },
         {80, 8, 89, 21}},
        {"Label2",
         [] { return Form1->Label2->Caption(); },
         [] { return forms::WidgetOf(*Form1->Label2); },
         {8, 48, 65, 17}},
        {"Button1",
         [] { return Form1->Button1->Caption(); },
         [] { return forms::WidgetOf(*Form1->Button1); },
         {80, 40, 89, 25}},
    };
}

TEST_F(MainWindow, IsLaidOutAsDrawn) {
    const std::map<std::string, std::string> texts = {{"Form1", "Form1"},
                                                      {"Label1", "N\xC3\xBAmero DNI:"},
                                                      {"Edit1", ""},
                                                      {"Label2", "Letra:"},
                                                      {"Button1", "Buscar"}};
    for (const Drawn& element : DrawnLayout()) {
        EXPECT_EQ(element.text(), texts.at(element.name)) << element.name;
        const QWidget* widget = element.widget();
        EXPECT_EQ(widget->pos(), element.rect.topLeft()) << element.name;
        if (element.fixedSize) {
            EXPECT_EQ(widget->size(), element.rect.size()) << element.name;
        }
        EXPECT_EQ(widget->font().pixelSize(), 11) << element.name;
    }
}

TEST_F(MainWindow, FieldLabelShowsWholeAndEndsBeforeTheField) {
    auto* label = forms::WidgetOf<QLabel>(*Form1->Label1);
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    EXPECT_EQ(label->pos(), QPoint(8, 11));
    EXPECT_GE(label->width(), textWidth);
    // right() is x + width - 1: with the label at 8 and the field at 80, the label may be up to 72
    // wide, ending at 79.
    EXPECT_LE(label->geometry().right(), Field()->x() - 1) << "runs under the field";
}

TEST_F(MainWindow, StartsWithFocusInTheFieldAndTabsToTheButton) {
    EXPECT_EQ(QApplication::focusWidget(), Field());
    QTest::keyClick(Field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button());
    QTest::keyClick(Button(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Field());
}

struct Lookup {
    QString typed;
    std::string shown;
};

void PrintTo(const Lookup& c, std::ostream* os) { *os << '"' << c.typed.toStdString() << '"'; }

// Takes its parameter through WithParamInterface because MainWindow already derives from
// testing::Test, which TestWithParam would bring in a second time.
class ValidNumber : public MainWindow, public testing::WithParamInterface<Lookup> {};

TEST_P(ValidNumber, ShowsItsLetterOnEnterAndOnClick) {
    EXPECT_TRUE(Enter(GetParam().typed).empty());
    EXPECT_EQ(Result(), GetParam().shown);
    // Puts the caption back so that the click has to produce the answer itself and cannot pass on
    // what Enter left.
    Form1->Label2->SetCaption("Letra:");
    EXPECT_TRUE(Click(GetParam().typed).empty());
    EXPECT_EQ(Result(), GetParam().shown);
}

// The letters follow the remainder of division by 23: 12345678 leaves 14 (Z), 42 leaves 19 (L),
// and $1F is hexadecimal 31, which leaves 8 (P). Leading spaces are accepted, and -5 gives the
// same letter as 0.
INSTANTIATE_TEST_SUITE_P(Numbers, ValidNumber,
                         testing::ValuesIn(std::vector<Lookup>{
                             {"12345678", "Letra:  Z"},
                             {"  42", "Letra:  L"},
                             {"-5", "Letra:  T"},
                             {"$1F", "Letra:  P"},
                             {"0", "Letra:  T"},
                         }));

TEST_F(MainWindow, EnterOnTheFocusedButtonLooksUpToo) {
    Type("12345678");
    Button()->setFocus();
    QTest::keyClick(Button(), Qt::Key_Return);
    EXPECT_EQ(Result(), "Letra:  Z");
}

TEST_F(MainWindow, EnterGoesOnToTheFieldAndLeavesItsText) {
    // The spy records from its construction on, so it must exist before the key press. A count of
    // 1 shows that the lookup neither swallowed the key nor passed it on twice.
    QSignalSpy fieldTookEnter(Field(), &QLineEdit::returnPressed);
    Enter("12345678");
    EXPECT_EQ(fieldTookEnter.count(), 1);
    EXPECT_EQ(Form1->Edit1->Text(), "12345678");
}

TEST_F(MainWindow, EmptyFieldIsIgnored) {
    EXPECT_TRUE(Enter("").empty());
    EXPECT_TRUE(Click("").empty());
    EXPECT_EQ(Result(), "Letra:");
    Enter("1");
    EXPECT_TRUE(Enter("").empty());
    EXPECT_EQ(Result(), "Letra:  R");
}

class InvalidText : public MainWindow, public testing::WithParamInterface<QString> {};

TEST_P(InvalidText, IsReportedInTheErrorBoxAndLeavesTheResult) {
    const QString typed = GetParam();
    const QString expected = "'" + typed + "' is not a valid integer value.";
    for (const std::string before : {"Letra:", "Letra:  Z"}) {
        // The first pass starts from the untouched caption, the second from a real answer, so a
        // handler that cleared or reset the label would be caught in one of them.
        if (before != "Letra:") Enter("12345678");
        // Both calls run while the list is built, before the loop body, so Result() is read after
        // Enter and Click have both been refused.
        for (const auto& boxes : {Enter(typed), Click(typed)}) {
            ASSERT_EQ(boxes.size(), 1) << typed.toStdString();
            EXPECT_EQ(boxes[0].text, expected);
            EXPECT_EQ(boxes[0].title.toStdString(), ProgramTitle());
            EXPECT_TRUE(boxes[0].stopIcon);
            EXPECT_EQ(boxes[0].buttons.size(), 1);
            EXPECT_EQ(Result(), before) << "after " << typed.toStdString();
        }
    }
}

// A trailing space is refused although leading ones are accepted, 2147483648 is one above the
// largest signed 32-bit value, and %s%n could not come out unchanged if the text were used as a
// format string.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidText,
                         testing::Values("12a", "   ", "42 ", "--5", "1e3", "%s%n", "2147483648"));

// Only a text that could reorder the sentence is isolated from it.
TEST_F(MainWindow, RightToLeftTextIsIsolatedInTheBox) {
    const QString typed = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12");
    Field()->setText(typed);  // QTest types Latin-1 only
    const auto boxes = ErrorBoxWatcher().Run([] { QTest::keyClick(Field(), Qt::Key_Return); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "'\u2068" + typed + "\u2069' is not a valid integer value.");
}

TEST_F(MainWindow, NoCharacterIsFilteredFromTheField) {
    Type("a-$%.x Z");
    EXPECT_EQ(Form1->Edit1->Text(), "a-$%.x Z");
}

TEST_F(MainWindow, EachOfSeveralErrorsGetsItsOwnBoxAndTheWindowKeepsWorking) {
    for (const QString text : {"x", "y", "z"}) EXPECT_EQ(Enter(text).size(), 1);
    EXPECT_TRUE(Enter("23").empty());
    EXPECT_EQ(Result(), "Letra:  T");
}

// Under the sanitizer build, leak checking at exit covers every box and message here.
TEST_F(MainWindow, AThousandInvalidEntriesInARowEachGetTheirBox) {
    Enter("12345678");
    Type("12a");
    int boxes = 0;
    for (int i = 0; i < 1000; ++i) {
        boxes += static_cast<int>(
            ErrorBoxWatcher().Run([] { QTest::keyClick(Field(), Qt::Key_Return); }).size());
    }
    EXPECT_EQ(boxes, 1000);
    EXPECT_EQ(Result(), "Letra:  Z");
    EXPECT_EQ(Form1->Edit1->Text(), "12a");
}

TEST_F(MainWindow, ClosingTheWindowEndsTheEventLoop) {
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    // A zero timer fires once exec() is running, so the close happens inside the loop it should
    // end.
    QTimer::singleShot(0, [] { Window()->close(); });
    QTimer safetyNet;  // stopped with the test, so that it cannot end a later loop
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QApplication::exit(1); });
    safetyNet.start(5000);
    // Quitting on the last window gives 0 and the safety net gives 1, so a loop that failed to end
    // shows up here after five seconds, not as a hang.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(lastWindowClosed.count(), 1);
}

TEST_F(MainWindow, ResizingMovesNothing) {
    std::vector<QRect> before;
    for (auto* c : std::initializer_list<forms::TControl*>{Form1->Label1, Form1->Edit1,
                                                           Form1->Label2, Form1->Button1})
        before.push_back(forms::WidgetOf(*c)->geometry());
    Window()->resize(500, 300);
    QApplication::processEvents();
    Window()->showMaximized();
    QApplication::processEvents();
    std::size_t i = 0;
    for (auto* c : std::initializer_list<forms::TControl*>{Form1->Label1, Form1->Edit1,
                                                           Form1->Label2, Form1->Button1})
        EXPECT_EQ(forms::WidgetOf(*c)->geometry(), before[i++]);
}

TEST_F(MainWindow, AMegabytePasteIsCutAtTheLimitAndReportedShortenedInABoxThatFitsTheScreen) {
    Enter("12345678");
    QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('9')));
    // Without this the paste would follow the 12345678 that Enter left, and the quoted start would
    // not be nines alone.
    Field()->clear();
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    const auto boxes = ErrorBoxWatcher().Run([] { QTest::keyClick(Field(), Qt::Key_Return); });
    ASSERT_EQ(boxes.size(), 1);
    // The box quotes the first 64 characters and counts the rest of what the field kept. With
    // one-byte digits, characters and bytes come to the same number.
    EXPECT_EQ(boxes[0].text, "'" + QString(64, QLatin1Char('9')) + "...(+" +
                                 QString::number(forms::TEdit::MaxLength - 64) +
                                 " bytes)' is not a valid integer value.");
    EXPECT_TRUE(boxes[0].screen.contains(boxes[0].geometry))
        << "box " << boxes[0].geometry.width() << "x" << boxes[0].geometry.height();
    EXPECT_TRUE(boxes[0].geometry.contains(boxes[0].okButton));
    EXPECT_EQ(Result(), "Letra:  Z");
    EXPECT_TRUE(Enter("1").empty());
    EXPECT_EQ(Result(), "Letra:  R");
}

TEST_F(MainWindow, KeypadEnterLooksUpWhateverTextItCarries) {
    for (const QString text : {"\r", "\n"}) {
        Form1->Label2->SetCaption("Letra:");
        Type("12345678");
        // sendKeyEvent takes the event's text as an argument, which keyClick does not, and
        // Key_Enter is the keypad's key, distinct from Key_Return.
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_Enter, text, Qt::KeypadModifier);
        EXPECT_EQ(Result(), "Letra:  Z") << "keypad Enter with text " << int(text[0].unicode());
    }
}

// Orca speaks an object with the notification role when it is shown, without moving the
// focus: each answer is announced by one, and the focus stays in the field. (The
// end-to-end test hears the events.)
TEST_F(MainWindow, EachAnswerIsAnnouncedByANotificationWhileTheFocusStays) {
    // Searches afresh on each call and gives the first child widget with the notification role, or
    // null. The cast makes both returns QWidget*, as the deduced return type requires.
    const auto announcer = [] {
        for (QWidget* child : Window()->findChildren<QWidget*>()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(child);
            if (node && node->role() == QAccessible::Notification) return child;
        }
        return static_cast<QWidget*>(nullptr);
    };
    for (const auto& [typed, answer] : {std::pair{"12345678", "Letra:  Z"}, {"1", "Letra:  R"}}) {
        Enter(typed);
        ASSERT_NE(announcer(), nullptr);
        EXPECT_TRUE(announcer()->isVisible());
        EXPECT_EQ(announcer()->accessibleName(), answer);
        EXPECT_EQ(QApplication::focusWidget(), Field());
    }
    // Hidden by hand first, so that finding it visible after the error would mean the failed
    // lookup had shown it.
    announcer()->hide();
    EXPECT_EQ(Enter("12a").size(), 1);
    EXPECT_FALSE(announcer()->isVisible()) << "an error is no answer";
    EXPECT_EQ(announcer()->size(), QSize(0, 0)) << "it is never seen";
}

}  // namespace
