#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProcess.h"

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

// Lines longer than the read buffer arrive in pieces and are judged whole.
TEST_F(Companion, JudgesLinesLongerThanTheReadBuffer) {
    const std::size_t kLong = 70'000;
    const auto repeat = [](char c, std::size_t count) { return std::string(count, c); };
    const std::string input =
        repeat(' ', kLong) + "5\n" +                                     // M
        repeat('0', kLong) + "5\n" +                                     // M
        "-" + repeat('0', kLong) + "2147483648\n" +                      // T
        "0x" + repeat('0', kLong) + "1F\n" +                             // P
        "0" + repeat('0', kLong) + "x1F\n" +                             // not hexadecimal
        "\0"s + repeat(' ', kLong) + "5\n" +                             // zero byte
        repeat(' ', 65534) + "5\r\n" +  // the "\r" ends the first 64 KiB of the line: M
        repeat(' ', 65535) + "\r5\n" +  // a "\r" inside the line, at the same place
        "7";                            // F
    const Outcome outcome = Run({}, input);
    EXPECT_EQ(outcome.out, "M\nM\nT\nP\n\n\nM\n\nF\n");
    EXPECT_EQ(outcome.err,
              kMsg + "line 5: '" + repeat('0', 64) + "...(+69940 bytes)" + kNotInteger +
                  kMsg + "line 6: '\\x00" + repeat(' ', 63) + "...(+69938 bytes)" + kNotInteger +
                  kMsg + "line 8: '" + repeat(' ', 64) + "...(+65473 bytes)" + kNotInteger);
    EXPECT_EQ(outcome.status, 1);
}

// The second line's zero byte is the first byte of the second 64 KiB read.
TEST_F(Companion, ZeroByteAcrossAReadBoundaryMakesTheLineInvalid) {
    const std::string first = std::string(65529, ' ') + "1\n";
    const std::string second = "12345\0"s + "6\n";
    ASSERT_EQ(first.size() + 5, 65536u);
    const Outcome outcome = Run({}, first + second);
    EXPECT_EQ(outcome.out, "R\n\n");
    EXPECT_EQ(outcome.err, kMsg + "line 2: '12345\\x006" + kNotInteger);
    EXPECT_EQ(outcome.status, 1);
}

TEST_F(Companion, UnreadableStandardInputIsAFailureNotAnInvalidLine) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    const auto result = support::RunProcess({LETRA_DNI_CLI_PATH}, "/", out, err);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(ReadFile(err), kMsg + "cannot read standard input: Is a directory\n");
}

// Messages show non-ASCII text as is only where the terminal's character set is UTF-8.
TEST_F(Companion, EscapesByTheLocalesCharacterSet) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    const auto messageIn = [&](const char* locale, const std::string& text) {
        support::RunProcess({"env", locale, LETRA_DNI_CLI_PATH, text}, "/dev/null", out, err);
        return ReadFile(err);
    };
    EXPECT_EQ(messageIn("LC_ALL=C.UTF-8", "\xC4\x9B"), kMsg + "argument 1: '\xC4\x9B" + kNotInteger);
    EXPECT_EQ(messageIn("LC_ALL=C", "\xC4\x9B"), kMsg + "argument 1: '\\xC4\\x9B" + kNotInteger);
    EXPECT_EQ(messageIn("LC_ALL=C.UTF-8", "1\xE2\x80\xAE" "2"),
              kMsg + "argument 1: '1\\xE2\\x80\\xAE2" + kNotInteger);
}

// Runs through the shell, for pipelines, redirections and limits; "$0" is the companion.
struct ShellCase {
    std::string name;
    std::string script;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.script; }

class CompanionInShell : public Companion, public testing::WithParamInterface<ShellCase> {
protected:
    void ExpectOutcome() {
        const ShellCase& c = GetParam();
        const fs::path out = dir_ / "out", err = dir_ / "err";
        const auto result = support::RunProcess({"bash", "-c", c.script, LETRA_DNI_CLI_PATH},
                                                "/dev/null", out, err);
        EXPECT_EQ(ReadFile(out), c.out);
        EXPECT_EQ(ReadFile(err), c.err);
        EXPECT_EQ(result.exitStatus, c.status);
    }
};

TEST_P(CompanionInShell, EndsSoundly) { ExpectOutcome(); }

// A companion that never ends is stopped by `timeout`, whose status 124 fails the case.
INSTANTIATE_TEST_SUITE_P(
    FailedWrites, CompanionInShell,
    testing::ValuesIn(std::vector<ShellCase>{
        {"FullDisk", "yes 1 | timeout 60 \"$0\" > /dev/full", "",
         kMsg + "cannot write to standard output: No space left on device\n", 2},
        {"ClosedPipe",
         "trap '' PIPE; yes 1 2>/dev/null | timeout 60 \"$0\" | head -1; exit ${PIPESTATUS[1]}",
         "R\n", kMsg + "cannot write to standard output: Broken pipe\n", 2},
        {"FullDiskForMessages", "timeout 60 \"$0\" x 2> /dev/full", "\n", "", 2},
    }),
    [](const auto& info) { return info.param.name; });

// A closed standard stream is opened on /dev/null, so that nothing else takes its number.
INSTANTIATE_TEST_SUITE_P(
    ClosedStreams, CompanionInShell,
    testing::ValuesIn(std::vector<ShellCase>{
        {"Input", "\"$0\" <&-", "", "", 0},
        {"Output", "\"$0\" 12345678 >&-", "", "", 0},
        {"Errors", "\"$0\" 1 x 2>&-", "R\n\n", "", 1},
    }),
    [](const auto& info) { return info.param.name; });

// AddressSanitizer reserves far more address space than any limit below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

class CompanionUnderAMemoryLimit : public CompanionInShell {
protected:
    void SetUp() override {
        if (kUnderAddressSanitizer) GTEST_SKIP() << "address space limits do not apply";
        CompanionInShell::SetUp();
    }
};

TEST_P(CompanionUnderAMemoryLimit, EndsSoundly) { ExpectOutcome(); }

// Lines three times larger than the address space allowed.
INSTANTIATE_TEST_SUITE_P(
    HugeLines, CompanionUnderAMemoryLimit,
    testing::ValuesIn(std::vector<ShellCase>{
        {"Digits", "ulimit -v 100000; head -c 300000000 /dev/zero | tr '\\0' 7 | \"$0\"", "\n",
         kMsg + "line 1: '" + std::string(64, '7') + "...(+299999936 bytes)" + kNotInteger, 1},
        {"SpacesThenANumber",
         "ulimit -v 100000; { head -c 300000000 /dev/zero | tr '\\0' ' '; echo 5; } | \"$0\"",
         "M\n", "", 0},
    }),
    [](const auto& info) { return info.param.name; });

TEST_F(Companion, WriteFailureIsReportedNotHidden) {
    const Outcome outcome = Run({"12345678"}, "", "/dev/full");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, kMsg + "cannot write to standard output: No space left on device\n");
}

}  // namespace
