#include "forms/ApplicationTitle.h"

#include <gtest/gtest.h>

#include "forms/qt/QtText.h"

namespace forms {
namespace {

struct TitleCase {
    std::string path;
    std::string title;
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
                              "abc"},  // first outside 16 bits
                             {"/x/.hidden", ""},
                             {"/x/", ""},
                             {"C:\\TOOLS\\LETRA.DNI.EXE", "Letra", '\\'},
                             {"/x/A\\B", "A\\b"},  // a backslash is no separator here
                         }));

}  // namespace
}  // namespace forms
