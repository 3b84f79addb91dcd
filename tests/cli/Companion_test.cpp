#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RunProcess.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs the companion as a user would, with files in place of the terminal.
class Companion : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "letra-dni-cli-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
                const char* stdoutPath = nullptr) {
        const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
        std::ofstream(in, std::ios::binary) << input;
        std::vector<std::string> argv{LETRA_DNI_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto result =
            support::RunProcess(argv, in, stdoutPath ? stdoutPath : out.string(), err);
        return {stdoutPath ? "" : ReadFile(out), ReadFile(err), result.exitStatus};
    }

    fs::path dir_;
};

struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CompanionCase : public Companion, public testing::WithParamInterface<Case> {};

TEST_P(CompanionCase, PrintsAlignedLettersMessagesAndStatus) {
    const Case& c = GetParam();
    const Outcome outcome = Run(c.args, c.input);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.status, c.status);
}

const std::string kMsg = "letra-dni-cli: ";
const std::string kNotInteger = "' is not a valid integer value\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CompanionCase,
    testing::ValuesIn(std::vector<Case>{
        {"OneNumber", {"12345678"}, "", "Z\n", "", 0},
        {"NegativeIsANumberNotAnOption", {"-5"}, "", "T\n", "", 0},
        {"LeadingSpaces", {" 42"}, "", "L\n", "", 0},
        {"TrailingSpace", {"42 "}, "", "\n", kMsg + "argument 1: '42 " + kNotInteger, 1},
        {"Hexadecimal", {"$FFFFFFFF", "0x1F"}, "", "T\nP\n", "", 0},
        {"InvalidKeepsAlignment",
         {"1", "12a", "2"},
         "",
         "R\n\nW\n",
         kMsg + "argument 2: '12a" + kNotInteger,
         1},
        {"EmptyIsSilent", {"", "0"}, "", "\nT\n", "", 0},
        {"PercentShownLiterally", {"%s%n"}, "", "\n", kMsg + "argument 1: '%s%n" + kNotInteger, 1},
        {"ControlCharactersEscaped",
         {"\x1B]0;owned\x07"},
         "",
         "\n",
         kMsg + "argument 1: '\\x1B]0;owned\\x07" + kNotInteger,
         1},
        {"DoubleDashEndsOptions",
         {"--", "--help", "7"},
         "",
         "\nF\n",
         kMsg + "argument 1: '--help" + kNotInteger,
         1},
        {"UnknownOption",
         {"--bogus\x1B", "5"},
         "",
         "",
         kMsg + "unknown option '--bogus\\x1B'\nTry 'letra-dni-cli --help'.\n",
         2},
        {"Version", {"--version"}, "", "letra-dni-cli 1.0.0\n", "", 0},
    }),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    StandardInput, CompanionCase,
    testing::ValuesIn(std::vector<Case>{
        {"Lines", {}, "12345678\n0\n22\n", "Z\nT\nE\n", "", 0},
        {"EmptyInput", {}, "", "", "", 0},
        {"LastLineWithoutNewline", {}, "1\n2", "R\nW\n", "", 0},
        {"EmptyLinesGiveEmptyLines", {}, "\n\n1\n\r\n", "\n\nR\n\n", "", 0},
        {"CrlfLines", {}, "1\r\n2\r\n", "R\nW\n", "", 0},
        {"OnlyOneCarriageReturnRemoved",
         {},
         "1\r\r\n",
         "\n",
         kMsg + "line 1: '1\\r" + kNotInteger,
         1},
        {"InvalidLineKeepsAlignment",
         {},
         "1\nx\n2\n",
         "R\n\nW\n",
         kMsg + "line 2: 'x" + kNotInteger,
         1},
        {"SpacesOnlyIsInvalid", {}, "   \n", "\n", kMsg + "line 1: '   " + kNotInteger, 1},
        {"ZeroByteMakesLineInvalid",
         {},
         "12\0"s
         "3\n5\n",
         "\nM\n",
         kMsg + "line 1: '12\\x003" + kNotInteger,
         1},
        {"ZeroByteAloneIsInvalid", {}, "\0\n"s, "\n", kMsg + "line 1: '\\x00" + kNotInteger, 1},
        {"DoubleDashThenStandardInput", {"--"}, "5\n", "M\n", "", 0},
    }),
    [](const auto& info) { return info.param.name; });

TEST_F(Companion, HelpGoesToStandardOutput) {
    const Outcome outcome = Run({"--help", "12a"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("Usage: letra-dni-cli", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err, "");
}

TEST_F(Companion, BinaryInputKeepsLinesAlignedAndTheTerminalSafe) {
    std::mt19937 random(42);
    std::string input;
    for (int i = 0; i < 1 << 16; ++i) input += static_cast<char>(random() & 0xFF);
    const Outcome outcome = Run({}, input);

    EXPECT_EQ(outcome.status, 1);
    std::size_t lines = std::count(input.begin(), input.end(), '\n') + (input.back() != '\n');
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), lines);
    for (const char c : outcome.err) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte);
    }
}

TEST_F(Companion, LongLinesAreJudgedWholeAndShortenedInMessages) {
    const std::string spacesThenNumber = std::string(5'000'000, ' ') + "5";
    const std::string longInvalid = std::string(3'000'000, '1') + "x";
    const Outcome outcome = Run({}, spacesThenNumber + "\n" + longInvalid + "\n7\n");
    EXPECT_EQ(outcome.out, "M\n\nF\n");
    EXPECT_EQ(outcome.err,
              kMsg + "line 2: '" + std::string(64, '1') + "...(+2999937 bytes)" + kNotInteger);
    EXPECT_EQ(outcome.status, 1);
}

// Line numbers in messages, across runs of invalid lines (9 to 10, 99 to 100) and gaps.
TEST_F(Companion, NamesTheRightLineInEveryMessage) {
    std::string input, expectedErrors;
    for (int line = 1; line <= 120; ++line) {
        const bool valid = line == 50 || line == 101 || line == 102;
        input += valid ? "1\n" : "x\n";
        if (!valid) expectedErrors += kMsg + "line " + std::to_string(line) + ": 'x" + kNotInteger;
    }
    EXPECT_EQ(Run({}, input).err, expectedErrors);
}

TEST_F(Companion, WriteFailureIsReportedNotHidden) {
    const Outcome outcome = Run({"12345678"}, "", "/dev/full");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, kMsg + "cannot write to standard output: No space left on device\n");
}

}  // namespace
