/*
 * Runs the built companion as a child process, with files, devices or shell pipelines as its
 * standard streams, and compares what it prints and its exit status with the expected text. The
 * fixture's Run writes the input to a file, starts the program and reads the output files back
 * into an Outcome; tables of Case rows go through it, while tables of ShellCase rows go through
 * bash. Runs in one test share the files in, out and err of one scratch folder, so a result has to
 * be read before the next run starts. In the expected statuses, 0 means that no text was rejected,
 * 1 that at least one was, and 2 that the run itself failed: wrong usage, unusable streams or no
 * memory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/LineReader.h"
#include "cli/OutputBuffer.h"
#include "support/process/RunProcess.h"
#include "support/process/ScratchFolder.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The companion's read size, and a line length beyond it.
constexpr std::size_t kRead = cli::LineReader::kBlockSize;
// Derived from the reader's own block size, so that a line of this length still spans more than
// one read if that size changes.
constexpr std::size_t kLongerThanARead = kRead + 4'464;
// The number of bytes past a message's first 64 of a text of `size` bytes.
std::string BytesPastTheHead(std::size_t size) { return std::to_string(size - 64); }

// What one run left behind. The status starts at -1, so an Outcome that no run has filled in does
// not look like a success.
struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

// Reads in binary mode, so that carriage returns, zero bytes and a Ctrl-Z reach the comparison
// unchanged. A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs the companion as a user would, with files in place of the terminal.
class Companion : public testing::Test {
protected:
    // Runs the companion once and waits for its end. With a stdoutPath, standard output goes there
    // instead of to the scratch file, and the returned out is empty: a device such as /dev/full
    // has nothing to read back.
    Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
                const char* stdoutPath = nullptr) {
        const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the companion opens it. A named stream could still hold the input in its
        // buffer when the run starts.
        std::ofstream(in, std::ios::binary) << input;
        std::vector<std::string> argv{LETRA_DNI_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto result = support::RunProcess(
            argv, in.string(), stdoutPath ? stdoutPath : out.string(), err.string());
        // The scratch file out is not read when stdoutPath is given: it may be missing, or hold
        // the answers of an earlier run in the same test.
        return {stdoutPath ? "" : ReadFile(out), ReadFile(err), result.exitStatus};
    }

    // Has to stay above dir_: members are initialised in the order of their declaration, and dir_
    // takes its value from this one.
    const support::ScratchFolder folder_{"letra-dni-cli-test"};
    const fs::path dir_ = folder_.Path();
};

// One run and everything it must produce. The name becomes part of the test's name, so it has to
// be unique within its table and made of letters and digits only; out and err are compared whole,
// an empty err meaning that no message may appear.
struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it, a failure would show the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The companion where it shows text beyond ASCII as it is: in a UTF-8 locale, or on Windows,
// which gets UTF-8 in a file whatever its code pages.
std::vector<std::string> CompanionInUtf8(const std::vector<std::string>& args) {
#ifdef _WIN32
    std::vector<std::string> argv{LETRA_DNI_CLI_PATH};
#else
    // The program here is env, which sets the locale for the companion alone and then runs it;
    // LC_ALL overrides any other locale variable that the tests were started with.
    std::vector<std::string> argv{"env", "LC_ALL=C.UTF-8", LETRA_DNI_CLI_PATH};
#endif
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

class CompanionCase : public Companion, public testing::WithParamInterface<Case> {};

// The three checks are EXPECT and not ASSERT, so that a wrong output still shows the messages and
// the status that came with it.
TEST_P(CompanionCase, PrintsAlignedLettersMessagesAndStatus) {
    const Case& c = GetParam();
    const Outcome outcome = Run(c.args, c.input);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.status, c.status);
}

// An expected message is put together from pieces: kMsg, then the place and an opening apostrophe
// with the text, then kNotInteger, which starts with the closing apostrophe. For 12a as the second
// argument, that gives "letra-dni-cli: argument 2: '12a' is not a valid integer value".
const std::string kMsg = "letra-dni-cli: ";
const std::string kNotInteger = "' is not a valid integer value\n";
// Starts with a newline because it ends the line of the usage error before it adds the hint on a
// line of its own.
const std::string kTryHelp = "\nTry 'letra-dni-cli --help' for more information.\n";

// Each text gives one output line, empty if it is invalid or empty, so that answers stay level
// with arguments. 12345678 leaves 14 when divided by 23, and Z stands at place 14, counted from 0,
// in the DNI letters; 0x1F is 31, which leaves 8, the P. The negative numbers here answer T. A
// backslash in a message is doubled, so that a typed one cannot be taken for the start of an
// escape such as \x1B. A usage error leaves the output empty, even where a good text like -5 came
// first.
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
        {"QuotesAndBackslashesAsTyped",
         {"\"5\"", "a\\\"b\\", " 7"},
         "",
         "\n\nF\n",
         kMsg + "argument 1: '\"5\"" + kNotInteger + kMsg + "argument 2: 'a\\\\\"b\\\\" +
             kNotInteger,
         1},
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
         kMsg + "unknown option '--bogus\\x1B'\nTry 'letra-dni-cli --help' for more information.\n",
         2},
        {"UnambiguousPrefixOfAnOption",
         {"--chec", "12345678z"},
         "",
         "valid\tDNI\t12345678Z\tZ\n",
         "",
         0},
        {"AmbiguousPrefix",
         {"--c", "1"},
         "",
         "",
         kMsg + "option '--c' is ambiguous; possibilities: '--check' '--complete'" + kTryHelp,
         2},
        {"AmbiguousPrefixGivenAnArgument",
         {"--c=1", "1"},
         "",
         "",
         kMsg + "option '--c=1' is ambiguous; possibilities: '--check' '--complete'" + kTryHelp,
         2},
        {"UnknownOptionGivenAnArgument",
         {"--bogus=1"},
         "",
         "",
         kMsg + "unknown option '--bogus=1'" + kTryHelp,
         2},
        {"OptionGivenAnArgument",
         {"--comp=yes", "1"},
         "",
         "",
         kMsg + "option '--complete' doesn't allow an argument" + kTryHelp,
         2},
        {"DashedTextsAreNotOptions",
         {"-5", "-", "-x", "-c", "--complete"},
         "",
         "",
         kMsg + "'--complete' must come before the texts" + kTryHelp,
         2},
        {"DashedTextsAreTexts",
         {"-5", "-", "-c"},
         "",
         "T\n\n\n",
         kMsg + "argument 2: '-" + kNotInteger + kMsg + "argument 3: '-c" + kNotInteger,
         1},
        {"Version",
         {"--vers", "12a"},
         "",
         "letra-dni-cli (letra-dni) " LETRA_DNI_VERSION "\n"
         "Copyright (C) 2026 letra-dni developers.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n",
         "",
         0},
    }),
    [](const auto& info) { return info.param.name; });

#ifdef _WIN32
// As the C runtime's text mode reads a file that copy or copy con wrote.
const Case kFinalCtrlZ{"FinalCtrlZEndsTheInput", {}, "1\n\x1A", "R\n", "", 0};
#else
// Off Windows, the last byte is an ordinary line without a newline: it gets an empty answer, a
// message and status 1. This constant is built at start-up from kMsg and kNotInteger, so it has to
// stay below them in the file.
const Case kFinalCtrlZ{
    "FinalCtrlZIsALine", {}, "1\n\x1A", "R\n\n", kMsg + "line 2: '\\x1A" + kNotInteger, 1};
#endif

// A line ends at its newline or at the end of the input, and loses at most one carriage return
// before the newline. A zero byte makes the line invalid, although TextToInteger would stop there
// and give 12 for the first such row. The s suffix keeps the bytes after a zero in the literal,
// and the break before the 3 keeps \0 and 3 from being read as one octal escape; the expected
// \x003 is the escaped zero followed by that 3.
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
        kFinalCtrlZ,
        {"CtrlZBeforeTheEndIsData",
         {},
         "\x1A\n1\x1A\n2",
         "\n\nW\n",
         kMsg + "line 1: '\\x1A" + kNotInteger + kMsg + "line 2: '1\\x1A" + kNotInteger,
         1},
    }),
    [](const auto& info) { return info.param.name; });

// Each answer has four fields parted by tabs: verdict, kind, the ID in capitals without separators
// or a leading ES, and the control it should have. For J1234567 the even places add up to 12 and
// the doubled odd ones, by their digits, to 14; 26 needs 4 to reach the next ten, and the letter
// for 4 is D, hence "4D". A bad ID is an answer on standard output, not a message, but still makes
// the status 1. The first "--" is dropped even after texts; a second one is a text whose compact
// form is empty.
INSTANTIATE_TEST_SUITE_P(
    Check, CompanionCase,
    testing::ValuesIn(std::vector<Case>{
        {"PublishedIds",
         {"--check", "54362315K", "X-5253868-R", "M-1234567-L", "B58378431", "ES B-58378431",
          "B64717838", "J12345674"},
         "",
         "valid\tDNI\t54362315K\tK\n"
         "valid\tNIE\tX5253868R\tR\n"
         "valid\tNIF-M\tM1234567L\tL\n"
         "valid\tCIF\tB58378431\t1\n"
         "valid\tCIF\tB58378431\t1\n"
         "valid\tCIF\tB64717838\t8\n"
         "valid\tCIF\tJ12345674\t4D\n",
         "",
         0},
        {"VerdictsAreDataNotMessages",
         {"--check", "B64717839", "54362315", "12345678A", "1234567I", "--", "--"},
         "",
         "wrong-check\tCIF\tB64717839\t8\n"
         "bad-length\t-\t54362315\t-\n"
         "wrong-check\tDNI\t12345678A\tZ\n"
         "bad-length\t-\t1234567I\t-\n"
         "bad-length\t-\t\t-\n",
         "",
         1},
        {"ImpossibleEntityControlIsWrongNotMalformed",
         {"--check", "J1234567Z", "R9088886V", "j-1234567-4"},
         "",
         "wrong-check\tCIF\tJ1234567Z\t4D\n"
         "wrong-check\tCIF\tR9088886V\tH\n"
         "valid\tCIF\tJ12345674\t4D\n",
         "",
         1},
        {"MalformedIdsEscaped",
         {"--check", "1234\t5678Z", "1\x1B[2J", "a\\b", std::string(200, 'a')},
         "",
         "bad-format\t-\t1234\\t5678Z\t-\n"
         "bad-format\t-\t1\\x1B[2J\t-\n"
         "bad-format\t-\tA\\\\B\t-\n"
         "bad-length\t-\t" +
             std::string(64, 'A') + "...(+136 bytes)\t-\n",
         "",
         1},
        {"EmptyTextGivesAnEmptyLine",
         {"--check", "", "12345678z"},
         "",
         "\nvalid\tDNI\t12345678Z\tZ\n",
         "",
         0},
        {"TextsThatLookLikeOptions",
         {"--check", "-12345678z", "--", "--help", "--check"},
         "",
         "valid\tDNI\t12345678Z\tZ\nbad-length\t-\tHELP\t-\nbad-length\t-\tCHECK\t-\n",
         "",
         1},
        {"Lines",
         {"--check"},
         "12345678z\r\n\nx1234567l\n",
         "valid\tDNI\t12345678Z\tZ\n\nvalid\tNIE\tX1234567L\tL\n",
         "",
         0},
        {"ZeroByteMakesTheLineBad",
         {"--check"},
         "12345678\0Z\n12345678Z"s,
         "bad-format\t-\t12345678\\x00Z\t-\nvalid\tDNI\t12345678Z\tZ\n",
         "",
         1},
        {"OnlyOneCarriageReturnRemoved",
         {"--check"},
         "12345678Z\r\r\n",
         "bad-format\t-\t12345678Z\\r\t-\n",
         "",
         1},
        {"ModeAfterATextIsAUsageError",
         {"12345678", "--check"},
         "",
         "",
         kMsg + "'--check' must come before the texts" + kTryHelp,
         2},
        {"TwoModesAreAUsageError",
         {"--check", "--complete"},
         "",
         "",
         kMsg + "'--complete' is a second mode" + kTryHelp,
         2},
        {"UnknownOptionAfterTheMode",
         {"--check", "--bogus"},
         "",
         "",
         kMsg + "unknown option '--bogus'" + kTryHelp,
         2},
    }),
    [](const auto& info) { return info.param.name; });

// A Windows argument is UTF-16 and cannot hold a byte that is not UTF-8.
#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    ArgumentsNotUtf8, CompanionCase,
    testing::Values(Case{
        "Checked", {"--check", "12345678\xFF"}, "", "bad-format\t-\t12345678\\xFF\t-\n", "", 1}),
    [](const auto& info) { return info.param.name; });
#endif

// Starts with the closing apostrophe, like kNotInteger, and takes its place in the messages of
// --complete.
const std::string kCannotComplete = "' cannot be completed\n";

// Short numbers are filled with zeros to eight digits before the letter is added: 1 becomes
// 00000001R. An X counts as 0 in front, so X1234567 is judged as 1234567, which leaves 19 when
// divided by 23, the L. A hyphen is a separator in this mode, so -5 gives 00000005M, where the
// plain mode reads a negative number and answers T. Messages count the texts after the dropped
// "--", which is why the second "--" is argument 3.
INSTANTIATE_TEST_SUITE_P(
    Complete, CompanionCase,
    testing::ValuesIn(std::vector<Case>{
        {"PublishedIds",
         {"--complete", "B5837843", "X1234567", "x-123.456/7", "1", "es 54362315"},
         "",
         "B58378431\nX1234567L\nX1234567L\n00000001R\n54362315K\n",
         "",
         0},
        {"EmptyIsSilentAndInvalidReported",
         {"--complete", "", "12a", "--", "--", "123456789", "\x1B]0;x"},
         "",
         "\n\n\n\n\n",
         kMsg + "argument 2: '12a" + kCannotComplete + kMsg + "argument 3: '--" + kCannotComplete +
             kMsg + "argument 4: '123456789" + kCannotComplete + kMsg + "argument 5: '\\x1B]0;x" +
             kCannotComplete,
         1},
        {"Lines",
         {"--complete"},
         "b5837843\r\n\n123\0\n-5\n"s,
         "B58378431\n\n\n00000005M\n",
         kMsg + "line 3: '123\\x00" + kCannotComplete,
         1},
    }),
    [](const auto& info) { return info.param.name; });

// Text files as Windows tools write them: UTF-8 after a byte-order mark, or UTF-16 with
// CRLF lines. Each is answered exactly as the same text in plain ASCII.
struct Encoding {
    // The name ends up in the test's name, so only letters and digits will do.
    std::string name;
    // A plain function pointer, which the lambdas in the table convert to only as long as they
    // capture nothing.
    std::string (*encode)(const std::string& ascii);
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

// Puts the byte-order mark in front and pairs each character with a zero byte, which is right for
// ASCII only. "5" becomes FF FE 35 00 in little-endian order and FE FF 00 35 in big-endian order.
// The s suffix is needed because a plain "\0" would add nothing.
std::string ToUtf16(const std::string& ascii, bool bigEndian) {
    std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) utf16 += bigEndian ? "\0"s + c : c + "\0"s;
    return utf16;
}

class CompanionOnWindowsText : public Companion, public testing::WithParamInterface<Encoding> {};

// The companion is compared with itself: the plain run sets the expectation, so no expected
// answers are written out here. What it answers to plain ASCII is held by the tables above.
TEST_P(CompanionOnWindowsText, AnswersAsForPlainAscii) {
    std::string text = "12345678\n12345678z\n\n x1234567\n12a\nB5837843\n-5\n";
    // Two lines of about 70,000 bytes make the decoder work on long stretches of text, one of them
    // a valid number after spaces and the other far too large. The final 7 has no newline, so the
    // end of the input has to close a line in each encoding too.
    text += std::string(70'000, ' ') + "5\n" + std::string(70'000, '1') + "\n7";
    // The first element spells out its type, and the type of the whole list follows from it; the
    // bare braces after it could not be deduced on their own.
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{}, {"--check"}, {"--complete"}}) {
        const Outcome plain = Run(mode, text);
        const Outcome encoded = Run(mode, GetParam().encode(text));
        EXPECT_EQ(encoded.out, plain.out) << (mode.empty() ? "letters" : mode[0]);
        // Equal messages also mean that the bytes counted are those of the decoded text: the line
        // of 70,000 ones is cut to 64 and "(+69936 bytes)", although it takes twice as many bytes
        // in UTF-16.
        EXPECT_EQ(encoded.err, plain.err) << (mode.empty() ? "letters" : mode[0]);
        EXPECT_EQ(encoded.status, plain.status) << (mode.empty() ? "letters" : mode[0]);
    }
}

// Expects text with bare newlines, since a "\r\n" already there would get a second carriage
// return, which the companion does not remove. It has to run before ToUtf16, so that the added
// "\r" is widened to two bytes like the rest.
std::string WithCrlf(const std::string& text) {
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? "\r\n" : std::string(1, c);
    return crlf;
}

// The big-endian row keeps bare newlines, so that UTF-16 is tried with both kinds of line ends.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CompanionOnWindowsText,
    testing::ValuesIn(std::vector<Encoding>{
        {"Utf8WithMark", [](const std::string& a) { return "\xEF\xBB\xBF" + WithCrlf(a); }},
        {"Utf16LittleEndian", [](const std::string& a) { return ToUtf16(WithCrlf(a), false); }},
        {"Utf16BigEndian", [](const std::string& a) { return ToUtf16(a, true); }},
    }),
    [](const auto& info) { return info.param.name; });

// An unpaired surrogate cannot pass for a number: its line is reported, with U+FFFD in its
// place, and the lines keep their places.
TEST_F(Companion, UnpairedSurrogateInUtf16IsAnInvalidLine) {
    // Run is not used here, because the locale has to be UTF-8 for U+FFFD to appear as its own
    // three bytes and not as escapes.
    const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
    // Little-endian units: the mark, "1", a newline, "2" with the lone low surrogate DC00, a
    // newline and "3". The literals are split after a zero byte wherever a digit comes next,
    // because "\0" followed by 2 would be read as one octal escape.
    std::ofstream(in, std::ios::binary) << "\xFF\xFE"
                                           "1\0\n\0"
                                           "2\0\x00\xDC\n\0"
                                           "3\0"s;
    const auto result =
        support::RunProcess(CompanionInUtf8({}), in.string(), out.string(), err.string());
    EXPECT_EQ(ReadFile(out), "R\n\nA\n");
    EXPECT_EQ(ReadFile(err), kMsg + "line 2: '2\xEF\xBF\xBD" + kNotInteger);
    EXPECT_EQ(result.exitStatus, 1);
}

// Lines longer than the read buffer, in both modes; only their compact forms are short.
TEST_F(Companion, ChecksAndCompletesLinesLongerThanTheReadBuffer) {
    // Spaces are dropped from an ID and ones are kept, so the first gives a long line with a short
    // compact form, and the second a line that stays long.
    const std::string spaces(kLongerThanARead, ' '), ones(kLongerThanARead, '1');
    const Outcome checked =
        Run({"--check"}, spaces + "12345678z\n" + "ES" + ones + "\t\n" +
                             std::string(kLongerThanARead, 'a') + "\nx1234567l\n");
    // In the second line ES is dropped but the tab is not, so the compact form is the ones plus
    // one byte: hence the + 1 in its count, and bad-format where the line of letters alone is
    // bad-length. The long lines around them must not spoil the short IDs that follow.
    EXPECT_EQ(checked.out,
              "valid\tDNI\t12345678Z\tZ\n"
              "bad-format\t-\t" +
                  std::string(64, '1') + "...(+" + BytesPastTheHead(kLongerThanARead + 1) +
                  " bytes)\t-\n"
                  "bad-length\t-\t" +
                  std::string(64, 'A') + "...(+" + BytesPastTheHead(kLongerThanARead) +
                  " bytes)\t-\n"
                  "valid\tNIE\tX1234567L\tL\n");
    EXPECT_EQ(checked.status, 1);

    // The first line is all hyphens before its ID and the third all spaces, both dropped, so each
    // completes as if the ID stood alone. The second keeps its ones, gives an empty line and is
    // reported by its first 64 bytes.
    const Outcome completed =
        Run({"--complete"}, std::string(kLongerThanARead, '-') + "x1234567\n" + ones + "\n" +
                                spaces + "b5837843\n5\n");
    EXPECT_EQ(completed.out, "X1234567L\n\nB58378431\n00000005M\n");
    EXPECT_EQ(completed.err, kMsg + "line 2: '" + std::string(64, '1') + "...(+" +
                                 BytesPastTheHead(kLongerThanARead) + " bytes)" + kCannotComplete);
    EXPECT_EQ(completed.status, 1);
}

TEST_F(Companion, HelpGoesToStandardOutput) {
    const Outcome outcome = Run({"--help", "12a"});
    EXPECT_EQ(outcome.status, 0);
    // Searching backwards from place 0 can match only at the start, so this asks whether the
    // output begins with the text, without looking through the rest of it.
    EXPECT_EQ(outcome.out.rfind("Usage: letra-dni-cli", 0), 0u) << outcome.out;
    for (const char* mode : {"--check", "--complete"}) {
        EXPECT_NE(outcome.out.find(mode), std::string::npos) << mode;
    }
    EXPECT_EQ(outcome.err, "");
}

// --help and --version end the reading of the arguments: nothing after them is judged, not
// even an unknown option or a mode after a text.
TEST_F(Companion, HelpAndVersionEndTheArguments) {
    // Each row holds, after the option that ends the reading, something that would give status 2
    // or 1 if it were judged: --bogus is unknown, --c is ambiguous, and --check after 5 is a mode
    // after a text. In the last row the 5 before the option gets no answer either, since the
    // output has to begin with the version.
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"--help", "--bogus"}, "Usage: letra-dni-cli"},
        {{"--check", "--he", "12a", "--complete"}, "Usage: letra-dni-cli"},
        {{"--version", "--c"}, "letra-dni-cli (letra-dni)"},
        {{"5", "--vers", "--check"}, "letra-dni-cli (letra-dni)"},
    };
    for (const auto& [args, start] : runs) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.out.rfind(start, 0), 0u) << testing::PrintToString(args);
        EXPECT_EQ(outcome.err, "") << testing::PrintToString(args);
        EXPECT_EQ(outcome.status, 0) << testing::PrintToString(args);
    }
}

TEST_F(Companion, BinaryInputKeepsLinesAlignedAndTheTerminalSafe) {
    // With a fixed seed, this generator gives the same numbers on every platform, so a failure can
    // be repeated.
    std::mt19937 random(42);
    std::string input;
    for (std::size_t i = 0; i < kRead; ++i) input += static_cast<char>(random() & 0xFF);
    const Outcome outcome = Run({}, input);

    EXPECT_EQ(outcome.status, 1);
    // A last line without a newline still counts as a line, so one is added unless the input
    // happens to end with a newline. The companion must answer each with exactly one line,
    // whatever bytes it holds.
    std::size_t lines = std::count(input.begin(), input.end(), '\n') + (input.back() != '\n');
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), lines);
    for (const char c : outcome.err) {
        // A char may be signed, and then a byte from 0x80 up would be negative and fail the
        // comparison with 0x20. Such bytes are allowed here, because a UTF-8 locale may show them
        // as they are.
        const auto byte = static_cast<unsigned char>(c);
        // ASSERT stops at the first raw control byte; EXPECT could add thousands of failures for
        // one cause.
        ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "raw byte " << int(byte);
    }
}

TEST_F(Companion, LongLinesAreJudgedWholeAndShortenedInMessages) {
    const std::string spacesThenNumber = std::string(5'000'000, ' ') + "5";
    // 3,000,001 bytes, of which the message shows 64 and counts the other 2,999,937. The x at the
    // very end could be missed only by a reader that stopped before the whole line was judged.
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
        // Three valid lines break the run of messages, so the number has to jump from 49 to 51 and
        // from 100 to 103 as well as step by one.
        const bool valid = line == 50 || line == 101 || line == 102;
        input += valid ? "1\n" : "x\n";
        if (!valid) {
            expectedErrors.append(kMsg).append("line ").append(std::to_string(line));
            expectedErrors.append(": 'x").append(kNotInteger);
        }
    }
    EXPECT_EQ(Run({}, input).err, expectedErrors);
}

// Lines longer than the read buffer arrive in pieces and are judged whole.
TEST_F(Companion, JudgesLinesLongerThanTheReadBuffer) {
    const std::size_t kLong = kLongerThanARead;
    const auto repeat = [](char c, std::size_t count) { return std::string(count, c); };
    // Each line carries something across its pieces that decides the answer: leading spaces, zeros
    // that add nothing, a sign, a hexadecimal prefix, or a byte that has already spoilt the line.
    // The last line is short and follows an invalid one, so state left over from a long line would
    // show in its answer.
    const std::string input =
        repeat(' ', kLong) + "5\n" +                 // M
        repeat('0', kLong) + "5\n" +                 // M
        "-" + repeat('0', kLong) + "2147483648\n" +  // T
        "0x" + repeat('0', kLong) + "1F\n" +         // P
        "0" + repeat('0', kLong) + "x1F\n" +         // not hexadecimal
        "5\0"s + repeat(' ', 2 * kLong) + "\n" +     // a zero byte two pieces back
        repeat(' ', kRead - 2) + "5\r\n" +           // the "\r" ends the first read of the line: M
        repeat(' ', kRead - 1) + "\r5\n" +           // a "\r" inside the line, at the same place
        "7";                                         // F
    const Outcome outcome = Run({}, input);
    EXPECT_EQ(outcome.out, "M\nM\nT\nP\n\n\nM\n\nF\n");
    EXPECT_EQ(outcome.err, kMsg + "line 5: '" + repeat('0', 64) + "...(+" +
                               BytesPastTheHead(kLong + 4) + " bytes)" + kNotInteger + kMsg +
                               "line 6: '5\\x00" + repeat(' ', 62) + "...(+" +
                               BytesPastTheHead(2 * kLong + 2) + " bytes)" + kNotInteger + kMsg +
                               "line 8: '" + repeat(' ', 64) + "...(+" +
                               BytesPastTheHead(kRead + 1) + " bytes)" + kNotInteger);
    EXPECT_EQ(outcome.status, 1);
}

// The second line's zero byte is the last byte of the first read, and the line ends
// in the second read, which holds no zero byte.
TEST_F(Companion, ZeroByteAcrossAReadBoundaryMakesTheLineInvalid) {
    // kRead - 7 spaces and "1\n" make kRead - 5 bytes, which leaves room in the first read for
    // exactly "1234" and the zero byte.
    const std::string first = std::string(kRead - 7, ' ') + "1\n";
    // The 6 is added apart from the zero byte, because "\06" in one literal would be a single
    // octal escape.
    const std::string second = "1234\0"s + "6\n";
    // Guards the sum above: if the zero byte were not the last of the read, the test would pass
    // without trying the boundary.
    ASSERT_EQ(first.size() + 5, kRead);
    const Outcome outcome = Run({}, first + second);
    EXPECT_EQ(outcome.out, "R\n\n");
    EXPECT_EQ(outcome.err, kMsg + "line 2: '1234\\x006" + kNotInteger);
    EXPECT_EQ(outcome.status, 1);
}

// An empty CRLF line whose "\r" is the last byte of a full read, after a line that read
// ended: in every mode it is the empty line it is when no read cuts it.
TEST_F(Companion, EmptyCrlfLineCutAfterItsCrIsStillEmpty) {
    // kRead - 4 spaces and "12\n" make kRead - 1 bytes, so the "\r" that follows is the last byte
    // of the read and its "\n" the first of the next.
    const std::string first = std::string(kRead - 4, ' ') + "12\n";
    ASSERT_EQ(first.size() + 1, kRead);
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{}, {"--check"}, {"--complete"}}) {
        const Outcome cut = Run(mode, first + "\r\n5\n");
        // The same lines without the padding, which no read cuts. The leading spaces make no
        // difference in the three modes, so any difference can come only from the cut.
        const Outcome whole = Run(mode, "12\n\r\n5\n");
        EXPECT_EQ(cut.out, whole.out) << (mode.empty() ? "letters" : mode[0]);
        EXPECT_EQ(cut.err, whole.err) << (mode.empty() ? "letters" : mode[0]);
        EXPECT_EQ(cut.status, whole.status) << (mode.empty() ? "letters" : mode[0]);
    }
}

// Where UTF-8 can be shown, messages show text beyond ASCII as it is, but for what would hide
// or reorder the characters around it.
TEST_F(Companion, ShowsUtf8AsItIsButWhatHidesOrReordersText) {
    const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
    std::ofstream(in).close();
    // Each call overwrites the file err and returns its contents, so one message cannot mix with
    // the last. The texts go in as arguments, and the empty file is there only because the run
    // needs a standard input.
    const auto messageFor = [&](const std::string& text) {
        support::RunProcess(CompanionInUtf8({text}), in.string(), out.string(), err.string());
        return ReadFile(err);
    };
    EXPECT_EQ(messageFor("\xC4\x9B"), kMsg + "argument 1: '\xC4\x9B" + kNotInteger);
    // Split after \x91 because A is a hexadecimal digit and would be taken into the escape.
    const std::string nandu =
        "\xC3\x91"
        "AND\xC3\x9A";
    EXPECT_EQ(messageFor(nandu), kMsg + "argument 1: '" + nandu + kNotInteger);
    // These three bytes are U+202E, the right-to-left override. Shown as it is, it would turn
    // round the text after it on the terminal, closing apostrophe included, so its bytes are
    // escaped.
    EXPECT_EQ(messageFor("1\xE2\x80\xAE"
                         "2"),
              kMsg + "argument 1: '1\\xE2\\x80\\xAE2" + kNotInteger);
    // A Hangul filler would show as a space inside the ID.
    EXPECT_EQ(messageFor("1234\xE3\x85\xA4"
                         "5678Z"),
              kMsg + "argument 1: '1234\\xE3\\x85\\xA45678Z" + kNotInteger);
}

// Standard streams as only POSIX systems have them: folders, /dev/full, closed descriptors,
// shells and resource limits.
#ifndef _WIN32
TEST_F(Companion, UnreadableStandardInputIsAFailureNotAnInvalidLine) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    // A folder can be opened for reading, so the run starts, and only the read fails. Status 2
    // sets this apart from status 1, which would say that some line of the input was invalid.
    const auto result = support::RunProcess({LETRA_DNI_CLI_PATH}, "/", out, err);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(ReadFile(err), kMsg + "cannot read standard input: Is a directory\n");
}

// Outside a UTF-8 locale, every byte beyond ASCII is escaped.
TEST_F(Companion, EscapesTextBeyondAsciiInTheCLocale) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    // The same argument as the first one of the UTF-8 test above, so the two expected messages
    // differ only because of the locale.
    support::RunProcess({"env", "LC_ALL=C", LETRA_DNI_CLI_PATH, "\xC4\x9B"}, "/dev/null", out, err);
    EXPECT_EQ(ReadFile(err), kMsg + "argument 1: '\\xC4\\x9B" + kNotInteger);
}

// Runs through the shell, for pipelines, redirections and limits; "$0" is the companion and
// "$1" a folder of the test's own.
struct ShellCase {
    std::string name;
    std::string script;
    // What the whole script prints, which includes a file shown with cat after the companion has
    // ended.
    std::string out;
    std::string err;
    // The script's own status. A script that does more after the companion has to save that status
    // and end with it, as "s=$?; ...; exit $s" does.
    int status;
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.script; }

class CompanionInShell : public Companion, public testing::WithParamInterface<ShellCase> {
protected:
    // Shared by the two shell fixtures. The script gets /dev/null as its input, so a companion
    // that is given no other input meets the end at once and does not wait for a terminal.
    void ExpectOutcome() {
        const ShellCase& c = GetParam();
        const fs::path out = dir_ / "out", err = dir_ / "err";
        // After -c and the script, bash takes the next argument as "$0" and the one after it as
        // "$1". The scripts put both in quotes, so that spaces in the paths do no harm.
        const auto result = support::RunProcess({"bash", "-c", c.script, LETRA_DNI_CLI_PATH, dir_},
                                                "/dev/null", out, err);
        EXPECT_EQ(ReadFile(out), c.out);
        EXPECT_EQ(ReadFile(err), c.err);
        EXPECT_EQ(result.exitStatus, c.status);
    }
};

// In ClosedPipe, the ignored PIPE signal is inherited by the companion, so its write fails with an
// error that it can report, where the signal would have ended it without a word. PIPESTATUS[1] is
// the second command of that pipeline, timeout, which passes on the companion's status; the
// pipeline's own status would be that of head.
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
        // The failure to say that the output failed ends the run with its status alone.
        {"FullDiskForBoth", "timeout 60 \"$0\" 12345678 >/dev/full 2>/dev/full", "", "", 2},
        {"FullDiskForBothWithAMessage", "timeout 60 \"$0\" x >/dev/full 2>/dev/full", "", "", 2},
    }),
    [](const auto& info) { return info.param.name; });

// Closed input or output is a failure, as in coreutils, but for input never read; closed
// errors have nowhere to go.
INSTANTIATE_TEST_SUITE_P(ClosedStreams, CompanionInShell,
                         testing::ValuesIn(std::vector<ShellCase>{
                             {"Input", "\"$0\" <&-", "",
                              kMsg + "cannot read standard input: Bad file descriptor\n", 2},
                             {"InputNotRead", "\"$0\" 5 <&-", "M\n", "", 0},
                             {"Output", "\"$0\" 12345678 >&-", "",
                              kMsg + "cannot write to standard output: Bad file descriptor\n", 2},
                             {"OutputWithNothingToWrite", "\"$0\" </dev/null >&-", "",
                              kMsg + "cannot write to standard output: Bad file descriptor\n", 2},
                             {"InputAndOutput", "\"$0\" --check <&- >&-", "",
                              kMsg + "cannot write to standard output: Bad file descriptor\n", 2},
                             {"Errors", "\"$0\" 1 x 2>&-", "R\n\n", "", 1},
                         }),
                         [](const auto& info) { return info.param.name; });

// Standard input and output, or input and errors, on one file: refused, as cat refuses,
// whenever some input is still to be read, however the stream written was opened; "cat f"
// shows what the file holds after the run. A program that read its own answers or messages
// back would meet the file size limit rather than fill the disk.
const std::string kInAFolderOfItsOwn = "cd \"$1\"; ulimit -f 1000; ";

// "1<>f" opens the file for writing without emptying it, at offset 0, and ">>f" writes at its end.
// Refused runs must leave f as it was, so cat shows "1\n2\n" and no letters. With standard error
// on f, the refusal itself lands there: after "12a\n" when appended, over those four bytes when
// written from the start, and the captured err is empty. Where nothing is left to read, because f
// is empty, already read or emptied by ">f", the run is accepted with status 0.
INSTANTIATE_TEST_SUITE_P(
    InputFileIsOutputFile, CompanionInShell,
    testing::ValuesIn(std::vector<ShellCase>{
        {"Appended",
         kInAFolderOfItsOwn + "printf '1\\n2\\n' >f; \"$0\" <f >>f; s=$?; cat f; exit $s", "1\n2\n",
         kMsg + "input file is output file\n", 2},
        {"WrittenFromTheStart",
         kInAFolderOfItsOwn + "printf '1\\n2\\n' >f; \"$0\" <f 1<>f; s=$?; cat f; exit $s",
         "1\n2\n", kMsg + "input file is output file\n", 2},
        {"CheckedFromTheStart",
         kInAFolderOfItsOwn +
             "printf '12345678z\\n' >f; \"$0\" --check <f 1<>f; s=$?; cat f; exit $s",
         "12345678z\n", kMsg + "input file is output file\n", 2},
        {"CompletedAppended",
         kInAFolderOfItsOwn +
             "printf '12345678\\n' >f; \"$0\" --complete <f >>f; s=$?; cat f; exit $s",
         "12345678\n", kMsg + "input file is output file\n", 2},
        {"WrittenAheadOfReading",
         kInAFolderOfItsOwn + "printf '1\\n2\\n' >f; { printf 3; \"$0\"; } <f 1<>f; s=$?; cat f; "
                              "exit $s",
         "3\n2\n", kMsg + "input file is output file\n", 2},
        {"WrittenBehindReading",
         kInAFolderOfItsOwn + "printf '1\\n2\\n' >f; { read -r; \"$0\"; } <f 1<>f; s=$?; cat f; "
                              "exit $s",
         "1\n2\n", kMsg + "input file is output file\n", 2},
        {"AppendedUnderAnotherName",
         kInAFolderOfItsOwn + "printf '1\\n' >f; ln f g; \"$0\" <f >>g; s=$?; cat f; exit $s",
         "1\n", kMsg + "input file is output file\n", 2},
        // Standard error is written to as well: each message read back would be another
        // invalid line.
        {"ErrorsAppended",
         kInAFolderOfItsOwn + "printf '12a\\n' >f; \"$0\" <f 2>>f; s=$?; cat f; exit $s",
         "12a\n" + kMsg + "input file is output file\n", "", 2},
        {"ErrorsWrittenFromTheStart",
         kInAFolderOfItsOwn + "printf '12a\\n' >f; \"$0\" <f 2<>f; s=$?; cat f; exit $s",
         kMsg + "input file is output file\n", "", 2},
        {"CheckedErrorsAppended",
         kInAFolderOfItsOwn +
             "printf '12345678z\\n' >f; \"$0\" --check <f 2>>f; s=$?; cat f; exit $s",
         "12345678z\n" + kMsg + "input file is output file\n", "", 2},
        {"CompletedErrorsWrittenFromTheStart",
         kInAFolderOfItsOwn +
             "printf 'X12a\\n' >f; \"$0\" --complete <f 2<>f; s=$?; cat f; exit $s",
         kMsg + "input file is output file\n", "", 2},
        {"InputNotRead",
         kInAFolderOfItsOwn + "printf '1\\n' >f; \"$0\" 5 <f >>f; s=$?; cat f; exit $s", "1\nM\n",
         "", 0},
        {"InputAlreadyRead",
         kInAFolderOfItsOwn +
             "printf '1\\n' >f; { cat >/dev/null; \"$0\"; } <f >>f; s=$?; cat f; exit $s",
         "1\n", "", 0},
        {"EmptyFile", kInAFolderOfItsOwn + ": >f; \"$0\" <f >>f; s=$?; cat f; exit $s", "", "", 0},
        {"EmptiedByTheRedirection",
         kInAFolderOfItsOwn + "printf '1\\n' >f; \"$0\" <f >f; s=$?; cat f; exit $s", "", "", 0},
        {"AppendedToAnother",
         kInAFolderOfItsOwn + "printf '1\\n' >f; \"$0\" <f >>g; s=$?; cat g; exit $s", "R\n", "",
         0},
        // Both streams on one folder: a folder is not a file output can land in.
        {"FolderForBoth", "cd \"$1\"; \"$0\" <. >&0", "",
         kMsg + "cannot read standard input: Is a directory\n", 2},
        {"AppendedToAnotherWithText",
         kInAFolderOfItsOwn +
             "printf '1\\n' >f; printf '2\\n' >g; \"$0\" <f >>g; s=$?; cat g; exit $s",
         "2\nR\n", "", 0},
    }),
    [](const auto& info) { return info.param.name; });

// Files on two file systems may share an inode number, as the first files of two fresh
// tmpfs mounts do: they are still two files. The mounts need a user namespace of the test's
// own, which some systems refuse.
TEST_F(Companion, SameInodeOnAnotherFileSystemIsAnotherFile) {
    const fs::path out = dir_ / "out", err = dir_ / "err";
    // The script's own status for a machine that cannot set up the case. It differs from the 0, 1
    // and 2 that the companion is expected to end with, so a skip cannot hide a failure.
    constexpr int kNoTwoMounts = 77;
    // A trial run of nothing but true shows whether the system allows the namespaces at all: -r
    // makes the user root inside, which mount needs, and -m keeps the mounts from being seen
    // outside.
    if (support::RunProcess({"unshare", "-rm", "true"}, "/dev/null", out, err).exitStatus != 0)
        GTEST_SKIP() << "no user namespace for the mounts";
    // The script first makes sure that a/f and b/f really share an inode number, and ends with 77
    // if they do not. A companion that compared inode numbers alone would then refuse with status
    // 2, and b/f would stay empty instead of holding "R\n".
    const std::string script =
        "cd \"$1\" && mkdir a b && mount -t tmpfs a a && mount -t tmpfs b b || exit 77; "
        "printf '1\\n' >a/f; : >b/f; "
        "[ \"$(stat -c %i a/f)\" = \"$(stat -c %i b/f)\" ] || exit 77; "
        "\"$0\" <a/f >b/f; s=$?; cat b/f; exit $s";
    const auto result = support::RunProcess(
        {"unshare", "-rm", "bash", "-c", script, LETRA_DNI_CLI_PATH, dir_}, "/dev/null", out, err);
    if (result.exitStatus == kNoTwoMounts) GTEST_SKIP() << "no two mounts with alike inodes";
    EXPECT_EQ(ReadFile(out), "R\n");
    EXPECT_EQ(ReadFile(err), "");
    EXPECT_EQ(result.exitStatus, 0);
}

// AddressSanitizer reserves far more address space than any limit below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
// Clang answers through __has_feature, where GCC defines a macro. The answer is about how this
// test was compiled.
constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

class CompanionUnderAMemoryLimit : public CompanionInShell {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and GoogleTest then does not run the test body, so no
        // script starts.
        if (kUnderAddressSanitizer) GTEST_SKIP() << "address space limits do not apply";
        CompanionInShell::SetUp();
    }
};

// The tests of a parameterised suite belong to the fixture they name, so this derived fixture
// needs its own TEST_P for its table to run. 100,000 KiB are 102,400,000 bytes, too few to hold a
// line of 300,000,000: the answer has to come from what is kept while the line passes by, its
// first 64 bytes and a count of the other 299,999,936.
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

// Under address-space limits from too small for the program to load up to ample: every
// run either cannot start, answers in full, or says that memory ran out; none aborts.
TEST_F(Companion, ShortOfMemoryEveryModeSaysSoAndFails) {
    if (kUnderAddressSanitizer) GTEST_SKIP() << "address space limits do not apply";
    struct ModeCase {
        // Pasted into the script without quotes, so that the empty option of the plain mode gives
        // no argument at all, where a quoted one would be an empty text to answer.
        std::string option;
        std::string in;
        std::string out;
    };
    const ModeCase modes[] = {{"", "12345678\n", "Z\n"},
                              {"--check", "12345678z\n", "valid\tDNI\t12345678Z\tZ\n"},
                              {"--complete", "12345678\n", "12345678Z\n"}};
    const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
    // The status with which the dynamic loader ends when it cannot map the program's libraries.
    // Such a run says nothing about the companion, so it is passed over.
    constexpr int kCannotStart = 127;
    for (const ModeCase& mode : modes) {
        std::ofstream(in) << mode.in;
        int exhausted = 0, answeredInARow = 0;
        // Raises the limit by 50 KiB at a time, for at most 1,220 runs, and ends early once 20 in
        // a row have answered in full, a stretch of 1,000 KiB.
        for (int kib = 3000; answeredInARow < 20 && kib < 64'000; kib += 50) {
            // The shell is already loaded when it lowers the limit, and exec then puts the
            // companion in its place, so the limit and the status are the companion's own.
            const std::string script =
                "ulimit -v " + std::to_string(kib) + "; exec \"$0\" " + mode.option;
            const int status =
                support::RunProcess({"bash", "-c", script, LETRA_DNI_CLI_PATH}, in, out, err)
                    .exitStatus;
            if (status == kCannotStart) continue;
            const std::string errors = ReadFile(err);
            if (errors == kMsg + "memory exhausted\n") {
                EXPECT_EQ(status, 2) << mode.option << " under " << kib << " KiB";
                ++exhausted;
                // Starts the count again, since a run may fall short of memory at a higher limit
                // than one that has already answered.
                answeredInARow = 0;
                continue;
            }
            // Whatever is not a run short of memory has to be a complete success: no message, the
            // full answer and status 0. An abort or a crash fails here.
            EXPECT_EQ(errors, "") << mode.option << " under " << kib << " KiB";
            EXPECT_EQ(ReadFile(out), mode.out) << mode.option << " under " << kib << " KiB";
            EXPECT_EQ(status, 0) << mode.option << " under " << kib << " KiB";
            ++answeredInARow;
        }
        // Without one run that ran short, the loop would have shown only that the companion works
        // with enough memory.
        EXPECT_GT(exhausted, 0) << mode.option << ": no limit ran short of memory";
    }
}

// More lines than the output buffer holds, from arguments rather than read lines; a Windows
// command line holds too few.
TEST_F(Companion, AnswersMoreArgumentsThanTheOutputBufferHolds) {
    // Each answer is "M\n", two bytes, so kSize / 2 arguments fill the buffer exactly and the
    // other 10,000 bring 20,000 bytes more, which forces a write before the end.
    const std::vector<std::string> numbers(cli::OutputBuffer::kSize / 2 + 10'000, "5");
    std::string expected;
    for (std::size_t i = 0; i < numbers.size(); ++i) expected += "M\n";
    const Outcome outcome = Run(numbers);
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(Companion, WriteFailureIsReportedNotHidden) {
    // /dev/full can be opened, but each write to it fails as on a full disk. The number itself is
    // valid, so only the failed write can turn the status from 0 to 2.
    const Outcome outcome = Run({"12345678"}, "", "/dev/full");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, kMsg + "cannot write to standard output: No space left on device\n");
}
#endif  // _WIN32

}  // namespace
