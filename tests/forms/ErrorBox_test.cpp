#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <filesystem>
#include <fstream>
#include <string>

#include "checkletter/Exception.h"
#include "checkletter/TextToInteger.h"
#include "forms/ErrorBoxText.h"
#include "forms/TApplication.h"
#include "forms/qt/QtText.h"
#include "support/gui/ErrorBoxWatcher.h"
#include "support/gui/ProgramTitle.h"
#include "support/process/RunProcess.h"
#include "support/process/ScratchFolder.h"
#include "text/QuotedText.h"

namespace forms {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The quoted input isolated from the sentence around it.
std::string Isolated(const std::string& input) { return "\u2068" + input + "\u2069"; }

std::string Repeated(std::size_t times, const std::string& piece) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string kSuffix = "' is not a valid integer value";

// The box's text for a text that is not a number, as the window shows it.
std::string BoxTextFor(const std::string& input) {
    const checkletter::EConvertError error("'", input, kSuffix);
    return ErrorBoxText(error.Message(), error.Text());
}

struct TextCase {
    std::string message;  // for QuotedInput, the input the message quotes
    std::string shown;    // for QuotedInput, how the input shows between the quotes
};

// The box's text, which holds no control character, names the case.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.shown << '"'; }

class ErrorBoxTextFor : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextFor, IsTheMessageWithItsPeriodMadeHarmless) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Periods, ErrorBoxTextFor,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"", ""},
                             {"'12a' is not a valid integer value",
                              "'12a' is not a valid integer value."},
                             {"ends.", "ends."},
                             {"ends ", "ends "},
                             {"ends!", "ends!"},
                             {"ends)", "ends)"},
                             {"ends-", "ends-"},   // 45, below "."
                             {"ends/", "ends/."},  // 47, above "."
                             {"ends0", "ends0."},
                             {"a\xC3\xB1", "a\xC3\xB1."},  // a non-ASCII last character
                             {"'x'", "'x'"},
                             // A message that quotes nothing is shown whole as untrusted
                             // text, apostrophes or not, and shortened the same way.
                             {"it's", "it's."},
                             {"it's \xD7\xA9", Isolated("it's \xD7\xA9") + "."},
                             {std::string(100, 'w'), std::string(64, 'w') + "...(+36 bytes)."},
                         }));

class QuotedInputFor : public testing::TestWithParam<TextCase> {};

TEST_P(QuotedInputFor, IsShownHarmlessInTheSentence) {
    EXPECT_EQ(BoxTextFor(GetParam().message), "'" + GetParam().shown + kSuffix + ".");
}

class ErrorBoxTitleFor : public testing::TestWithParam<TextCase> {};

// The title comes from a file name, which may hold any character but "/".
TEST_P(ErrorBoxTitleFor, IsTheApplicationTitleMadeHarmless) {
    EXPECT_EQ(ErrorBoxTitle(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Titles, ErrorBoxTitleFor,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"Letra", "Letra"},
                             {"", ""},
                             {"\u00D1and\u00FA", "\u00D1and\u00FA"},
                             {"Mi programa", "Mi programa"},
                             {"A\x1B[2j", "A\\x1B[2j"},
                             {"Tab\tname", "Tab\\tname"},
                             {"Line\nfeed", "Line\\x0Afeed"},
                             {"X\u202Eine", Isolated("X\\xE2\\x80\\xAEine")},
                             {"A\\b", "A\\b"},
                             {std::string(100, 'a'), std::string(64, 'a') + "...(+36 bytes)"},
                         }));

INSTANTIATE_TEST_SUITE_P(
    QuotedInput, QuotedInputFor,
    testing::ValuesIn(std::vector<TextCase>{
        // As typed, where nothing in it can reorder the sentence.
        {"  -5", "  -5"},
        {"a\\b", "a\\b"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        // Right-to-left text and Arabic digits are isolated.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12", Isolated("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12")},
        {"\xD9\xA1\xD9\xA2", Isolated("\xD9\xA1\xD9\xA2")},
        // Directional marks show escaped, and what holds them is isolated as well.
        {"\u202E12a", Isolated("\\xE2\\x80\\xAE12a")},
        {"a\u2069\u202Eb", Isolated("a\\xE2\\x81\\xA9\\xE2\\x80\\xAEb")},
        {"12\u200F", Isolated("12\\xE2\\x80\\x8F")},
        // Controls, separators and invisible characters show escaped, not as line breaks
        // or blanks.
        {"1\n2\r\t\x7F\u2028\u2029", "1\\x0A2\\r\\t\\x7F\\xE2\\x80\\xA8\\xE2\\x80\\xA9"},
        {"1\0002"s, "1\\x002"},
        {"1234\u31645678Z", "1234\\xE3\\x85\\xA45678Z"},
        {"1\u034F\uFE0F", "1\\xCD\\x8F\\xEF\\xB8\\x8F"},
        {"\xC2\x9F", "\\xC2\\x9F"},  // a C1 control
        {"\xFF\xC3", "\\xFF\\xC3"},  // not UTF-8
        // Apostrophes in the input are part of it, wherever they stand.
        {"it's", "it's"},
        {"'", "'"},
        {"x' \u202E", Isolated("x' \\xE2\\x80\\xAE")},
        // Up to 80 bytes are shown whole; beyond, the first 64 and the count of the rest.
        {std::string(80, '7'), std::string(80, '7')},
        {std::string(40, '1') + std::string(41, '2'),
         std::string(40, '1') + std::string(24, '2') + "...(+17 bytes)"},
        // Cut between characters, never inside one.
        {Repeated(100, "\u20AC"), Repeated(21, "\u20AC") + "...(+237 bytes)"},
        {std::string(1900, '\n'), Repeated(64, "\\x0A") + "...(+1836 bytes)"},

    }));

// The box and the companion's messages show a text alike.
// Each case has a folder of its own for the companion's streams: under ctest -j, the cases
// run side by side.
class ErrorBoxQuotes : public testing::TestWithParam<std::string> {
protected:
    const support::ScratchFolder folder_{"letra-dni-same-quote"};
};

TEST_P(ErrorBoxQuotes, AsTheCompanionDoes) {
    const std::string text = GetParam();
    const fs::path& dir = folder_.Path();
    support::ChildProcess companion({"env", "LC_ALL=C.UTF-8", LETRA_DNI_CLI_PATH, "--", text},
                                    "/dev/null", dir / "out", dir / "err");
    ASSERT_EQ(companion.Wait().exitStatus, 1);
    std::ifstream err(dir / "err", std::ios::binary);
    const std::string message((std::istreambuf_iterator<char>(err)), {});
    const std::string companionPrefix = "letra-dni-cli: argument 1: ";
    ASSERT_EQ(message.rfind(companionPrefix, 0), 0u) << message;
    ASSERT_EQ(message.back(), '\n');

    std::string boxText;
    try {
        (void)checkletter::TextToInteger(text);
    } catch (const checkletter::EConvertError& error) {
        boxText = ErrorBoxText(error.Message(), error.Text());
    }
    EXPECT_EQ(boxText + "\n",
              message.substr(companionPrefix.size(), message.size() - companionPrefix.size() - 1) +
                  ".\n");
}

INSTANTIATE_TEST_SUITE_P(InvalidTexts, ErrorBoxQuotes,
                         testing::Values(std::string(99, '1') + "a", "12a", "1\t2\x1B[2J",
                                         Repeated(20, "1234\u3164") + "5",
                                         Repeated(33, "\u65E5") + "1",
                                         std::string(62, '9') + "\xF0\x9F\x98\x80" +
                                             std::string(34, '9'),
                                         std::string(63, '9') + "\xFF\xFE" + std::string(35, '9')));

TEST(ErrorBoxText, KeepsTheSentenceReadingLeftToRightWhateverTheInput) {
    for (const std::string input :
         {"\u202E12a", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12", "12 \xD8\xA7\xD9\xA1", "\u2067ab"}) {
        const QString shown = ToQString(BoxTextFor(input));
        QTextLayout layout(shown);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        qreal previous = -1;
        for (const char* word : {"is", "not", "valid", "integer", "value"}) {
            const qreal x = line.cursorToX(static_cast<int>(shown.indexOf(QLatin1String(word))));
            EXPECT_GT(x, previous)
                << word << " is not to the right of the word before it, after '" << input << "'";
            previous = x;
        }
    }
}

// Only the text the error names is the user's, whatever apostrophes stand around it.
TEST(ErrorBoxText, ShowsAsInputOnlyTheTextTheErrorQuotes) {
    const checkletter::Exception error("can't read '", "\u202E1", "': it's locked");
    EXPECT_EQ(ErrorBoxText(error.Message(), error.Quoted()),
              "can't read '" + Isolated("\\xE2\\x80\\xAE1") + "': it's locked.");
}

TEST(ErrorBox, ShowsTheTextOfAConversionErrorRaisedByAnEventHandler) {
    const auto seen = ErrorBoxWatcher().Run([] {
        EXPECT_FALSE(Application->Dispatch([] { (void)checkletter::TextToInteger("\u202E12a"); }));
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text.toStdString(), "'" + Isolated("\\xE2\\x80\\xAE12a") + kSuffix + ".");
}

TEST(ErrorBox, IsAModalStopBoxWithOneOkButtonAndTheApplicationTitle) {
    const auto seen = ErrorBoxWatcher().Run([] {
        EXPECT_FALSE(
            Application->Dispatch([] { throw std::runtime_error("<b>not markup</b> 100%s"); }));
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, "<b>not markup</b> 100%s.");
    EXPECT_EQ(seen[0].title.toStdString(), ProgramTitle());
    EXPECT_TRUE(seen[0].stopIcon);
    EXPECT_EQ(seen[0].buttons.size(), 1);
    EXPECT_TRUE(seen[0].plainText);
    // Markup would shrink the text to "not markup 100%s.": what is drawn is the text as typed.
    EXPECT_GE(seen[0].textWidth, QFontMetrics(seen[0].font).horizontalAdvance(seen[0].text) - 1);
}

TEST(ErrorBox, IsAnAlertThatScreenReadersReadMessageFirst) {
    const auto seen = ErrorBoxWatcher().Run(
        [] { EXPECT_FALSE(Application->Dispatch([] { throw std::runtime_error("'12a'"); })); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].alertRole);
    EXPECT_EQ(seen[0].accessibleName, seen[0].title) << "the message is read once, after it";
    EXPECT_TRUE(seen[0].messageBeforeButton);
}

// The box belongs to the window it interrupts: the window manager keeps it over that window.
TEST(ErrorBox, IsKeptOverTheActiveWindow) {
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto seen = ErrorBoxWatcher().Run(
        [] { EXPECT_FALSE(Application->Dispatch([] { throw std::runtime_error("12a"); })); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].transientParent, window.windowHandle());
}

// A message that fits the screen leaves the box as the toolkit's own box would be.
TEST(ErrorBox, OfAShortMessageIsTheSizeOfTheToolkitsOwn) {
    const auto seen = ErrorBoxWatcher().Run(
        [] { EXPECT_FALSE(Application->Dispatch([] { throw std::runtime_error("12a"); })); });
    ASSERT_EQ(seen.size(), 1);
    QMessageBox plain(QMessageBox::Critical, seen[0].title, seen[0].text, QMessageBox::Ok);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_EQ(seen[0].clientSize, plain.size());
}

// Whatever the message, the whole box and its OK button stay on the screen, every word of
// the message can be read there, and the toolkit has nothing to warn of.
struct HugeCase {
    std::string name;
    std::string text;
    bool quoted = true;  // the user's text in a conversion error, or a message of its own
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugeMessage : public testing::TestWithParam<HugeCase> {};

std::string Described(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

// What the toolkit warns of, which a user who started the program from a terminal reads there.
std::vector<std::string> toolkitWarnings;

// The offscreen platform that tests run on says, of every window shown, what no user's
// platform does.
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const bool offscreenNotice = message == "This plugin does not support propagateSizeHints()";
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !offscreenNotice)
        toolkitWarnings.push_back(message.toStdString());
}

TEST_P(HugeMessage, GivesABoxThatFitsTheScreenWithOkVisible) {
    const HugeCase& c = GetParam();
    toolkitWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
    const auto seen = ErrorBoxWatcher().Run([&] {
        EXPECT_FALSE(Application->Dispatch([&] {
            if (c.quoted) throw checkletter::EConvertError("'", c.text, kSuffix);
            throw std::runtime_error(c.text);
        }));
    });
    qInstallMessageHandler(previous);
    EXPECT_EQ(toolkitWarnings, std::vector<std::string>{});
    ASSERT_EQ(seen.size(), 1);
    // Broken where it must be, the message is still the message: only line ends come in.
    EXPECT_EQ(QString(seen[0].text).remove(QLatin1Char('\n')).toStdString(),
              c.quoted ? BoxTextFor(c.text) : ErrorBoxText(c.text));
    EXPECT_TRUE(seen[0].screen.contains(seen[0].geometry))
        << "box " << Described(seen[0].geometry) << " in " << Described(seen[0].screen);
    EXPECT_TRUE(seen[0].geometry.contains(seen[0].okButton));
    EXPECT_TRUE(seen[0].messageReadable) << seen[0].text.toStdString();
    // The box may break a line anywhere: what it holds, line ends aside, is bounded.
    EXPECT_LE(static_cast<std::size_t>(seen[0].text.size() - seen[0].text.count(QLatin1Char('\n'))),
              text::kMaxQuotedSize + kSuffix.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(Messages, HugeMessage,
                         testing::ValuesIn(std::vector<HugeCase>{
                             {"TheUsualMessage", "12a"},
                             {"FiveMegabytesOfDigits", std::string(5'000'000, '9')},
                             {"ThreeHundredDigits", std::string(300, '1')},
                             {"NineteenHundredLineBreaks", "12" + std::string(1900, '\n')},
                             {"EightyWideCharacters", Repeated(80, "\u5B57")},
                             {"EightyControlCharacters", std::string(80, '\x01')},  // all escaped
                             {"UnquotedText", std::string(100'000, 'W'), false},
                             {"EightyWideLetters", std::string(80, 'W')},
                             {"EightyDigits", std::string(80, '1')},
                             {"TwentyZeroWidthSpaces", Repeated(20, "\u200B")},  // escaped
                             {"EightyLettersBetweenWords", "12 " + std::string(80, 'W') + " 34"},
                         }),
                         [](const testing::TestParamInfo<HugeCase>& info) {
                             return info.param.name;
                         });

TEST(Dispatch, ReportsWhetherTheHandlerFinished) {
    EXPECT_TRUE(Application->Dispatch([] {}));
    bool failed = false;
    ErrorBoxWatcher().Run(
        [&] { failed = !Application->Dispatch([] { throw std::logic_error("x"); }); });
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace forms
