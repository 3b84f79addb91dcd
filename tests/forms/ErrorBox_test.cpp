#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTextLayout>

#include "ErrorBoxWatcher.h"
#include "forms/ErrorBoxText.h"
#include "forms/TApplication.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

// The quoted input as the box shows it: isolated from the sentence around it.
std::string Isolated(const std::string& input) { return "\u2068" + input + "\u2069"; }

std::string Repeated(std::size_t times, const std::string& piece) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

struct TextCase {
    std::string message;
    std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.message.substr(0, 60) << '"'; }

class ErrorBoxTextFor : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextFor, IsTheMessageWithItsPeriodAndItsQuotedInputMadeHarmless) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Periods, ErrorBoxTextFor,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"", ""},
                             {"'12a' is not a valid integer value",
                              "'" + Isolated("12a") + "' is not a valid integer value."},
                             {"ends.", "ends."},
                             {"ends ", "ends "},
                             {"ends!", "ends!"},
                             {"ends)", "ends)"},
                             {"ends-", "ends-"},   // 45, below "."
                             {"ends/", "ends/."},  // 47, above "."
                             {"ends0", "ends0."},
                             {"a\xC3\xB1", "a\xC3\xB1."},  // a non-ASCII last character
                             {"'x'", "'" + Isolated("x") + "'"},
                         }));

const std::string kSuffix = "' is not a valid integer value";

INSTANTIATE_TEST_SUITE_P(
    QuotedInput, ErrorBoxTextFor,
    testing::ValuesIn(std::vector<TextCase>{
        // A right-to-left override stays inside the quotes.
        {"'\u202E12a" + kSuffix, "'" + Isolated("\u202E12a") + kSuffix + "."},
        // A stray closing isolate cannot end the quote early; an open one is closed.
        {"'a\u2069\u202Eb" + kSuffix, "'" + Isolated("a\uFFFD\u202Eb") + kSuffix + "."},
        {"'\u2067ab" + kSuffix, "'" + Isolated("\u2067ab\u2069") + kSuffix + "."},
        {"'\u2066a\u2069b" + kSuffix, "'" + Isolated("\u2066a\u2069b") + kSuffix + "."},
        // Control characters and separators show as symbols, not as line breaks.
        {"'1\n2\r\t\x7F\u2028" + kSuffix,
         "'" + Isolated("1\u240A2\u240D\u2409\u2421\u2424") + kSuffix + "."},
        {std::string("'1\0"
                     "2",
                     4) +
             kSuffix,
         "'" + Isolated("1\u24002") + kSuffix + "."},
        {"'\xC2\x9F" + kSuffix, "'" + Isolated("\uFFFD") + kSuffix + "."},        // a C1 control
        {"'\xFF\xC3" + kSuffix, "'" + Isolated("\uFFFD\uFFFD") + kSuffix + "."},  // not UTF-8
        // The quote runs from the first apostrophe to the last.
        {"'it's" + kSuffix, "'" + Isolated("it's") + kSuffix + "."},
        // Up to 80 characters are shown whole; beyond, 32 at each end and the count.
        {"'" + std::string(80, '7') + kSuffix,
         "'" + Isolated(std::string(80, '7')) + kSuffix + "."},
        {"'" + std::string(40, '1') + std::string(41, '2') + kSuffix,
         "'" + Isolated(std::string(32, '1')) + " \u2026 17 characters left out \u2026 " +
             Isolated(std::string(32, '2')) + kSuffix + "."},
        // Counted and cut in characters, never inside one.
        {"'" + Repeated(100, "\u20AC") + kSuffix,
         "'" + Isolated(Repeated(32, "\u20AC")) + " \u2026 36 characters left out \u2026 " +
             Isolated(Repeated(32, "\u20AC")) + kSuffix + "."},
        {"'" + std::string(1900, '\n') + kSuffix,
         "'" + Isolated(Repeated(32, "\u240A")) + " \u2026 1836 characters left out \u2026 " +
             Isolated(Repeated(32, "\u240A")) + kSuffix + "."},
        // A message that quotes nothing is shortened the same way, without isolation.
        {std::string(100, 'w'), std::string(32, 'w') + " \u2026 36 characters left out \u2026 " +
                                    std::string(32, 'w') + "."},
    }));

TEST(ErrorBoxText, KeepsTheSentenceAroundARightToLeftOverrideReadingLeftToRight) {
    const QString shown = ToQString(ErrorBoxText("'\u202E12a" + kSuffix));
    QTextLayout layout(shown);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    qreal previous = -1;
    for (const char* word : {"is", "not", "valid", "integer", "value"}) {
        const qreal x = line.cursorToX(static_cast<int>(shown.indexOf(QLatin1String(word))));
        EXPECT_GT(x, previous) << word << " is not to the right of the word before it";
        previous = x;
    }
}

TEST(ErrorBox, IsAModalStopBoxWithOneOkButtonAndTheApplicationTitle) {
    const auto seen = ErrorBoxWatcher().Run([] {
        EXPECT_FALSE(
            Application->Dispatch([] { throw std::runtime_error("<b>not markup</b> 100%s"); }));
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, "<b>not markup</b> 100%s.");
    EXPECT_EQ(seen[0].title.toStdString(), Application->Title());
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
    EXPECT_TRUE(seen[0].messageBeforeButton);
}

// Whatever the message, the whole box and its OK button stay on the screen.
struct HugeCase {
    std::string name;
    std::string message;
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugeMessage : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeMessage, GivesABoxThatFitsTheScreenWithOkVisible) {
    const std::string message = GetParam().message;
    const auto seen = ErrorBoxWatcher().Run(
        [&] { EXPECT_FALSE(Application->Dispatch([&] { throw std::runtime_error(message); })); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].screen.contains(seen[0].geometry))
        << "box " << seen[0].geometry.width() << "x" << seen[0].geometry.height();
    EXPECT_TRUE(seen[0].geometry.contains(seen[0].okButton));
    EXPECT_LE(seen[0].text.size(), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, HugeMessage,
    testing::ValuesIn(std::vector<HugeCase>{
        {"FiveMegabytesOfDigits", "'" + std::string(5'000'000, '9') + kSuffix},
        {"ThreeHundredDigits", "'" + std::string(300, '1') + kSuffix},
        {"NineteenHundredLineBreaks", "'12" + std::string(1900, '\n') + kSuffix},
        {"EightyWideCharacters", "'" + Repeated(80, "\u5B57") + kSuffix},  // shown whole
        {"UnquotedText", std::string(100'000, 'W')},
    }),
    [](const testing::TestParamInfo<HugeCase>& info) { return info.param.name; });

TEST(Dispatch, ReportsWhetherTheHandlerFinished) {
    EXPECT_TRUE(Application->Dispatch([] {}));
    bool failed = false;
    ErrorBoxWatcher().Run(
        [&] { failed = !Application->Dispatch([] { throw std::logic_error("x"); }); });
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace forms
