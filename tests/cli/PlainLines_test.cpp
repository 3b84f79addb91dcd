#include "cli/PlainLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PlainLinesRun.h"
#include "checkletter/ComputeLetter.h"
#include "cli/LineReader.h"
#include "cli/OutputBuffer.h"

namespace {

using cli::plain::InstructionSet;
using clitest::Mode;
using namespace std::string_literals;

std::string SetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::Avx512:
            return "Avx512";
        case InstructionSet::Avx2:
            return "Avx2";
        case InstructionSet::Portable:
            break;
    }
    return "Portable";
}

std::string ModeName(Mode mode) {
    return mode == Mode::Letters ? "Letters" : mode == Mode::Check ? "Check" : "Complete";
}

// Lines that each mode answers in batches: eight digits, and for --check a DNI's letter, the
// right one or, every `wrongEvery` lines (0: never), a wrong one.
class PlainLines {
public:
    explicit PlainLines(Mode mode, unsigned seed = 1, unsigned wrongEvery = 5)
        : mode_(mode), random_(seed), wrongEvery_(wrongEvery) {}

    std::string Next() {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08u",
                      static_cast<unsigned>(random_() % 100'000'000));
        std::string line = digits;
        if (mode_ == Mode::Check) {
            const char right = checkletter::ComputeLetter(line);
            const bool wrong = wrongEvery_ != 0 && ++count_ % wrongEvery_ == 0;
            line += wrong ? static_cast<char>('A' + (right - 'A' + 1) % 26) : right;
        }
        return line;
    }
    // `count` lines, each with `lineBreak`.
    std::string Run(std::size_t count, const std::string& lineBreak = "\n") {
        std::string run;
        for (std::size_t i = 0; i < count; ++i) run += Next() + lineBreak;
        return run;
    }

private:
    Mode mode_;
    std::mt19937 random_;
    unsigned wrongEvery_;
    unsigned count_ = 0;
};

class EachSet : public testing::Test {
protected:
    void TearDown() override {
        cli::plain::UseInstructionSet(cli::plain::AvailableInstructionSets().back());
    }
};

// Lines that break a run of plain ones; each is placed at every position of the run, so
// that it falls at every position of a batch.
struct Breaker {
    std::string name;
    // Given a plain line of the mode, without its break, the line (with its break) to put in
    // its place.
    std::string (*make)(const std::string& plain);
};

void PrintTo(const Breaker& b, std::ostream* os) { *os << b.name; }

const Breaker kBreakers[] = {
    {"EmptyLine", [](const std::string&) { return "\n"s; }},
    {"CrLf", [](const std::string& p) { return p + "\r\n"; }},
    {"BareCr", [](const std::string& p) { return p + "\r"; }},
    {"TwoCrs", [](const std::string& p) { return p + "\r\r\n"; }},
    {"SevenDigits", [](const std::string& p) { return p.substr(1) + "\n"; }},
    {"NineDigits", [](const std::string& p) { return "1" + p + "\n"; }},
    {"TrailingSpace", [](const std::string& p) { return p + " \n"; }},
    {"LeadingSpace", [](const std::string& p) { return " " + p + "\n"; }},
    {"ZeroByte", [](const std::string& p) { return p.substr(0, 3) + '\0' + p.substr(4) + "\n"; }},
    {"ZeroByteAfter", [](const std::string& p) { return p + '\0' + "\n"; }},
    {"CtrlZ", [](const std::string& p) { return p + "\x1A\n"; }},
    {"CtrlZLast", [](const std::string& p) { return p + "\x1A"; }},
    {"NoFinalBreak", [](const std::string& p) { return p; }},
    {"LetterInDigits",
     [](const std::string& p) { return p.substr(0, 5) + "a" + p.substr(6) + "\n"; }},
    {"ByteBelowZero",
     [](const std::string& p) { return p.substr(0, 7) + "/" + p.substr(8) + "\n"; }},
    {"ByteAboveNine",
     [](const std::string& p) { return p.substr(0, 2) + ":" + p.substr(3) + "\n"; }},
    {"HighByte", [](const std::string& p) { return p.substr(0, 4) + "\xB9" + p.substr(5) + "\n"; }},
    {"Sign", [](const std::string& p) { return "+" + p.substr(1) + "\n"; }},
    {"LowerCaseLetter", [](const std::string& p) { return p.substr(0, 8) + "z\n"; }},
    {"DigitForLetter", [](const std::string& p) { return p.substr(0, 8) + "7\n"; }},
    {"TabAfterDigits", [](const std::string& p) { return p.substr(0, 8) + "\t\n"; }},
};

// The batches against each line answered by the mode's own code, byte for byte: output,
// messages and whether any text was invalid (the exit status).
class BatchesMatchLineByLine
    : public EachSet,
      public testing::WithParamInterface<std::tuple<InstructionSet, Mode, Breaker>> {};

TEST_P(BatchesMatchLineByLine, WithTheBreakerAtEveryPosition) {
    const auto& [set, mode, breaker] = GetParam();
    cli::plain::UseInstructionSet(set);
    constexpr std::size_t kRun = 24;  // over three batches of the widest set
    // For --check, runs of right letters only, and runs with wrong ones.
    for (const auto& [lineBreak, wrongEvery] :
         {std::pair{"\n"s, 5u}, std::pair{"\r\n"s, 5u}, std::pair{"\n"s, 0u}}) {
        if (mode != Mode::Check && wrongEvery == 0) continue;
        for (std::size_t position = 0; position <= kRun; ++position) {
            PlainLines lines(mode, static_cast<unsigned>(position), wrongEvery);
            std::string input = lines.Run(position, lineBreak);
            input += breaker.make(lines.Next());
            input += lines.Run(kRun - position, lineBreak);
            SCOPED_TRACE("break " + std::to_string(lineBreak.size()) + ", position " +
                         std::to_string(position) + ", wrong every " + std::to_string(wrongEvery));
            EXPECT_EQ(clitest::RunLines(mode, input, true), clitest::RunLines(mode, input, false));
            // The same run ended by the breaker, which may lack a break of its own.
            const std::string last = lines.Run(position, lineBreak) + breaker.make(lines.Next());
            EXPECT_EQ(clitest::RunLines(mode, last, true), clitest::RunLines(mode, last, false));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BatchesMatchLineByLine,
                         testing::Combine(testing::ValuesIn(cli::plain::AvailableInstructionSets()),
                                          testing::Values(Mode::Letters, Mode::Check,
                                                          Mode::Complete),
                                          testing::ValuesIn(kBreakers)),
                         [](const auto& info) {
                             return SetName(std::get<0>(info.param)) + "_" +
                                    ModeName(std::get<1>(info.param)) + "_" +
                                    std::get<2>(info.param).name;
                         });

class EachSetAndMode : public EachSet,
                       public testing::WithParamInterface<std::tuple<InstructionSet, Mode>> {};

// Lines that straddle the ends of reads: a first line of each length shifts every later
// line against the reader's buffer, whose size is a power of two.
TEST_P(EachSetAndMode, BatchesMatchLineByLineAcrossReads) {
    const auto& [set, mode] = GetParam();
    cli::plain::UseInstructionSet(set);
    constexpr std::size_t kBytes = cli::LineReader::kBlockSize * 5 / 2;
    for (std::size_t shift = 0; shift <= 10; ++shift) {
        PlainLines lines(mode, static_cast<unsigned>(shift), shift % 2 ? 5 : 0);
        std::string input(shift, '5');
        input += "\n";
        while (input.size() < kBytes) input += lines.Run(100) + lines.Run(3, "\r\n") + "x\n";
        SCOPED_TRACE("shift " + std::to_string(shift));
        EXPECT_EQ(clitest::RunLines(mode, input, true), clitest::RunLines(mode, input, false));
    }
}

// Without these two, the comparisons above would pass with no batch at all. The line loop
// hands the batches every plain line, however its reads cut the input.
TEST_P(EachSetAndMode, TheLineLoopHandsPlainLinesToTheBatches) {
    const auto& [set, mode] = GetParam();
    cli::plain::UseInstructionSet(set);
    PlainLines lines(mode);
    const std::string run = lines.Run(3 * cli::LineReader::kBlockSize / 10);
    std::size_t batchedBytes = 0;
    (void)clitest::RunLines(mode, run, true, &batchedBytes);
    EXPECT_EQ(batchedBytes, run.size());
}

// Every plain line of a run is answered in batches, each break in either form, and nothing
// after the run.
TEST_P(EachSetAndMode, BatchesTakeEveryPlainLineAndStopAtTheNext) {
    const auto& [set, mode] = GetParam();
    cli::plain::UseInstructionSet(set);
    for (const std::string& lineBreak : {"\n"s, "\r\n"s, "mixed"s}) {
        for (const std::size_t count : {1u, 6u, 7u, 8u, 50u, 1500u}) {
            PlainLines lines(mode, static_cast<unsigned>(count), count % 3 ? 5 : 0);
            std::string run;
            for (std::size_t i = 0; i < count; ++i)
                run += lines.Next() + (lineBreak != "mixed" ? lineBreak : i % 3 ? "\n" : "\r\n");
            const std::string input = run + "1" + lines.Next() + "\n";
            SCOPED_TRACE(std::to_string(count) + " lines, break " + lineBreak);
            cli::OutputBuffer out(-1, "nowhere");
            std::size_t place = 0;
            bool anyInvalid = false;
            const char* const begin = input.data();
            const char* const end = begin + input.size();
            const char* const stop =
                mode == Mode::Letters    ? cli::plain::AnswerLetters(begin, end, out, place)
                : mode == Mode::Complete ? cli::plain::AnswerCompletions(begin, end, out, place)
                                         : cli::plain::AnswerChecks(begin, end, out, anyInvalid);
            EXPECT_EQ(stop - begin, static_cast<std::ptrdiff_t>(run.size()));
            EXPECT_EQ(place, mode == Mode::Check ? 0 : count);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EachSetAndMode,
                         testing::Combine(testing::ValuesIn(cli::plain::AvailableInstructionSets()),
                                          testing::Values(Mode::Letters, Mode::Check,
                                                          Mode::Complete)),
                         [](const auto& info) {
                             return SetName(std::get<0>(info.param)) + "_" +
                                    ModeName(std::get<1>(info.param));
                         });

}  // namespace
