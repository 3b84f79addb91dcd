#include "forms/ApplicationTitle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "forms/TApplication.h"
#include "forms/qt/QtText.h"
#include "support/gui/ErrorBoxWatcher.h"
#include "support/process/RunProcess.h"
#include "support/process/ScratchFolder.h"

namespace forms {
namespace {

namespace fs = std::filesystem;

struct TitleCase {
    std::string path;
    std::string title;
    // Cases that leave this out are split at '/'; those with Windows paths give a backslash.
    char separator = '/';
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.path; }

class TitleFromPath : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleFromPath, KeepsFirstCharacterLowersTheRestCutsAtFirstDot) {
    EXPECT_EQ(TitleFromExecutablePath(GetParam().path, GetParam().separator, LowerCase),
              GetParam().title)
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, TitleFromPath,
                         testing::ValuesIn(std::vector<TitleCase>{
                             {"/opt/x/LETRA.DNI", "Letra"},
                             {"/opt/x/LETRA.DNI.EXE", "Letra"},
                             {"/usr/bin/letra-dni", "letra-dni"},
                             {"/usr/bin/Letra-DNI", "Letra-dni"},
                             {"/dir.with.dots/NAME", "Name"},
                             {"RELATIVE", "Relative"},
                             {"/x/\xC3\x81RBOL.EXE",
                              "\xC3\x81rbol"},                   // ÁRBOL: characters, not bytes
                             {"/x/\xC3\xA9STE", "\xC3\xA9ste"},  // éSTE: the first stays lower
                             {"/x/\xF0\x9D\x90\x80"
                              "ABC",
                              "\xF0\x9D\x90\x80"
                              "abc"},                      // first outside 16 bits
                             {"/x/.hidden", "letra-dni"},  // nothing before the "."
                             {"/x/", "letra-dni"},
                             {"C:\\TOOLS\\LETRA.DNI.EXE", "Letra", '\\'},
                             {"C:\\Programas\\Ñ\\ÑANDÚ.exe", "Ñandú", '\\'},
                             {"C:\\Cálculo NIF.exe", "Cálculo nif", '\\'},
                             {"/x/ПРИВЕТ.exe", "Привет"},
                             {"/x/漢字ABC.exe", "漢字abc"},
                             {"/x/😀APP.X.Y", "😀app"},
                             {"/x/A\\B", "A\\b"},  // a backslash is no separator here
                         }));

// A page's path as the browser gives it: percent-encoded, the last segment the file's name.
class TitleFromPage : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleFromPage, DecodesTheLastSegmentThenTakesTheProgramsRule) {
    EXPECT_EQ(TitleFromPagePath(GetParam().path, LowerCase), GetParam().title) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, TitleFromPage,
                         testing::ValuesIn(std::vector<TitleCase>{
                             {"/x/letra-dni.html", "letra-dni"},
                             {"/x/%C3%91AND%C3%9A.html", "Ñandú"},
                             {"/C%C3%A1lculo%20NIF.html", "Cálculo nif"},
                             {"/x/LETRA.DNI.html", "Letra"},
                             {"/x/%c3%91ANDU", "Ñandu"},  // either case of hex digit
                             {"/", "letra-dni"},
                             {"/x/", "letra-dni"},
                             {"", "letra-dni"},
                             {"/x/.html", "letra-dni"},
                             {"/x%2FY/ABC.html", "Abc"},    // a segment ends at a real "/"
                             {"/x/A%2FBC.html", "A/bc"},    // not at a decoded one
                             {"/x/A%2EBC.html", "A"},       // a decoded "." cuts as well
                             {"/x/%ZZAB%4", "%zzab%4"},     // not an escape: kept as it is
                             {"/x/A%4G.html", "A%4g"},      // one hex digit is none either
                             {"/x/A%C3", "A\xEF\xBF\xBD"},  // a cut character
                             {"/x/%FFAB",
                              "\xEF\xBF\xBD"
                              "ab"},
                         }));

// Whether a text holds no control, format or line-breaking character, which a title bar would
// obey or hide, outside the isolates that may wrap it whole.
bool ShowsEveryCharacter(QString text) {
    if (text.startsWith(QChar(0x2068)) && text.endsWith(QChar(0x2069)))
        text = text.mid(1, text.size() - 2);
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const auto category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format ||
               category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    });
}

// Run by RenamedProgram below, in a renamed copy of this program: the title it took, and
// the one its error box shows.
TEST(ThisProgram, HasTheTitleItsRunnerExpects) {
    const char* expected = std::getenv("LETRA_DNI_EXPECTED_TITLE");
    const char* expectedInBox = std::getenv("LETRA_DNI_EXPECTED_BOX_TITLE");
    if (!expected || !expectedInBox) GTEST_SKIP() << "only run by RenamedProgram";
    EXPECT_EQ(Application->Title(), expected);
    // What the toolkit titles an untitled window by, and tells screen readers the program is.
    const QString name = QCoreApplication::applicationName();
    EXPECT_TRUE(ShowsEveryCharacter(name)) << name.toStdString();
    const auto seen = ErrorBoxWatcher().Run(
        [] { EXPECT_FALSE(Application->Dispatch([] { throw std::runtime_error("x"); })); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].title.toStdString(), expectedInBox);
}

struct NameCase {
    std::string fileName;
    std::string title;
    std::string titleInBox = title;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << testing::PrintToString(c.fileName); }

// The title comes from the name of the very file that runs, whatever bytes it holds.
class RenamedProgram : public testing::TestWithParam<NameCase> {
protected:
    const support::ScratchFolder scratch_{"letra-dni-title"};
    const fs::path folder_ = scratch_.Path();
};

TEST_P(RenamedProgram, TakesItsTitleFromItsOwnName) {
    const fs::path copy = folder_ / GetParam().fileName;
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    fs::permissions(copy, fs::perms::owner_exec, fs::perm_options::add);
    const auto result =
        support::RunProcess({"/usr/bin/env", "LETRA_DNI_EXPECTED_TITLE=" + GetParam().title,
                             "LETRA_DNI_EXPECTED_BOX_TITLE=" + GetParam().titleInBox, copy.string(),
                             "--gtest_filter=ThisProgram.HasTheTitleItsRunnerExpects"},
                            "/dev/null", (folder_ / "out").string(), (folder_ / "err").string());
    std::ifstream report(folder_ / "out");
    const std::string reported{std::istreambuf_iterator<char>(report), {}};
    EXPECT_EQ(result.exitStatus, 0) << reported;
    // A filter that matched nothing would pass as well.
    EXPECT_NE(reported.find("[  PASSED  ] 1 test."), std::string::npos) << reported;
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedProgram,
                         testing::ValuesIn(std::vector<NameCase>{
                             {"LETRA.DNI.EXE", "Letra"},
                             {"ÑANDÚ.exe", "Ñandú"},
                             {"Cálculo NIF.exe", "Cálculo nif"},
                             {"Привет.exe", "Привет"},
                             {"漢字ABC", "漢字abc"},
                             {"😀APP.exe", "😀app"},
                             {".hidden.exe", "letra-dni"},
                             // Whatever follows the ".", the toolkit shows none of it raw.
                             {".\u202Eexe.\x1B[2J\u200B", "letra-dni"},
                             // Bytes that are no UTF-8 are read as U+FFFD, one each.
                             {"\xFF\xFELETRA", "\uFFFD\uFFFDletra"},
                             {"ABC\xC3(DEF", "Abc\uFFFD(def"},
                             // Shown in the box as untrusted text is.
                             {"A\x1B[2J", "A\x1B[2j", "A\\x1B[2j"},
                             {"Tab\tName.exe", "Tab\tname", "Tab\\tname"},
                             {"Line\nFeed.exe", "Line\nfeed", "Line\\x0Afeed"},
                             {"X\u202EINE.exe", "X\u202Eine", "\u2068X\\xE2\\x80\\xAEine\u2069"},
                         }));

}  // namespace
}  // namespace forms
