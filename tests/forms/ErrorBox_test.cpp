#include <gtest/gtest.h>

#include <QMessageBox>

#include "ErrorBoxWatcher.h"
#include "forms/ErrorBoxText.h"
#include "forms/TApplication.h"

namespace forms {
namespace {

struct TextCase {
    std::string message;
    std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class ErrorBoxTextFor : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextFor, AddsAPeriodAfterCharactersAboveIt) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextFor,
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
                         }));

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
}

TEST(Dispatch, ReportsWhetherTheHandlerFinished) {
    EXPECT_TRUE(Application->Dispatch([] {}));
    bool failed = false;
    ErrorBoxWatcher().Run(
        [&] { failed = !Application->Dispatch([] { throw std::logic_error("x"); }); });
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace forms
