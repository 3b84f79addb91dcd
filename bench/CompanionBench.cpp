// The companion over large generated inputs, against cut and wc reading the same file, and
// its peak memory.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/ByTurns.h"
#include "checkletter/ComputeLetter.h"
#include "cli/PlainLines.h"
#include "support/process/RunProcess.h"

namespace {

namespace fs = std::filesystem;

// The first call creates the directory; later calls return the kept path. Nothing here deletes it,
// so generated inputs stay for later runs.
fs::path DataDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "letra-dni-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes `lines` lines, once per run: `writeLine` appends the line of that index, made from
// a random 8-digit number that a generator seeded with `seed` draws.
fs::path NumberLines(const std::string& name, unsigned seed, long lines,
                     const std::function<void(std::string&, long, std::int32_t)>& writeLine) {
    fs::path path = DataDir() / name;
    if (fs::exists(path)) return path;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> eightDigits(10000000, 99999999);
    std::string block;
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < lines; ++i) {
        writeLine(block, i, eightDigits(random));
        if (block.size() > (1 << 20)) out << block, block.clear();
    }
    out << block;
    return path;
}

// Lines of `format` applied to random 8-digit numbers.
fs::path LinesFile(const std::string& name, const char* format, long lines) {
    return NumberLines(name, 11, lines, [format](std::string& block, long, std::int32_t number) {
        char line[32];
        block.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, format,
                                                                  static_cast<unsigned>(number))));
    });
}

// Ten million DNIs with their right letters, one per line.
fs::path ValidIds10M() {
    return NumberLines("valid-ids-10M", 13, 10'000'000,
                       [](std::string& block, long, std::int32_t number) {
                           block += std::to_string(number);
                           block += checkletter::LetterForNumber(number);
                           block += '\n';
                       });
}

fs::path SingleLongLine() {
    fs::path path = DataDir() / "one-100MB-line";
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1 << 20, '7');
        for (int i = 0; i < 100; ++i) out << chunk;
        out << "x\n";
    }
    return path;
}

struct Command {
    std::vector<std::string> argv;
    fs::path input;
};

// Runs `a` and `b` by turns, each reading its input from the page cache.
void Race(benchmark::State& state, const Command& a, const Command& b) {
    // Each runner keeps a reference to its command. The callers pass temporaries, which live until
    // Race returns, and ByTurns calls the runners only within that time.
    const auto runner = [](const Command& c) {
        return [&c] { return support::RunProcess(c.argv, c.input, "/dev/null", "/dev/null"); };
    };
    // The warm-up runs in ByTurns bring the files into the page cache. The ratio is a over b: 50
    // ms against 100 ms gives 0.5.
    ByTurns(state, runner(a), runner(b));
}

// Peak memory of the companion alone, for inputs of different shapes and sizes.
void Measure(benchmark::State& state, const fs::path& input,
             std::vector<std::string> options = {}) {
    std::vector<std::string> argv{LETRA_DNI_CLI_PATH};
    argv.insert(argv.end(), options.begin(), options.end());
    long peakKiB = 0;
    for (auto _ : state) {
        const auto result = support::RunProcess(argv, input, "/dev/null", "/dev/null");
        state.SetIterationTime(result.wallSeconds);
        peakKiB = std::max(peakKiB, result.peakMemoryKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    // Only a regular file has a size to report. MB_in counts millions of bytes, whereas peak_MiB
    // counts units of 1,048,576.
    if (fs::is_regular_file(input)) {
        state.counters["MB_in"] = static_cast<double>(fs::file_size(input)) / 1e6;
    }
}

// A line of a billion bytes, made as it is read: a shell writes it into a named pipe that
// the companion reads, so that no gigabyte lands on the disk.
void MeasureGigabyteLine(benchmark::State& state, const std::string& shape) {
    const fs::path pipe = DataDir() / "gigabyte-line";
    // mkfifo fails on an existing path, so a pipe left by an interrupted run is removed first.
    fs::remove(pipe);
    if (mkfifo(pipe.c_str(), 0600) != 0) return state.SkipWithError("mkfifo failed");
    long peakKiB = 0;
    for (auto _ : state) {
        // sh takes the first argument after the script as $0, so the path is never spliced into
        // the script's text. Opening a pipe for writing blocks until a reader opens it, so the
        // writer can start first.
        support::ChildProcess writer({"sh", "-c", shape + " > \"$0\"", pipe.string()}, "/dev/null",
                                     "/dev/null", "/dev/null");
        const auto result =
            support::RunProcess({LETRA_DNI_CLI_PATH}, pipe, "/dev/null", "/dev/null");
        // Ends this writer before the next iteration starts another on the same pipe.
        writer.Wait();
        state.SetIterationTime(result.wallSeconds);
        peakKiB = std::max(peakKiB, result.peakMemoryKiB);
    }
    fs::remove(pipe);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

constexpr long kTenMillion = 10'000'000;

// 90 MB of nine-byte lines. It is called while Race's or Measure's arguments are built, so making
// the file is never timed.
fs::path Valid10M() { return LinesFile("valid-10M", "%u\n", kTenMillion); }

void BM_Companion_vs_Cut_10M(benchmark::State& state) {
    Race(state, {{LETRA_DNI_CLI_PATH}, Valid10M()}, {{"cut", "-c1-8"}, Valid10M()});
}
void BM_Companion_vs_Wc_10M(benchmark::State& state) {
    Race(state, {{LETRA_DNI_CLI_PATH}, Valid10M()}, {{"wc", "-l"}, Valid10M()});
}
// The added letter makes these lines ten bytes long, so the invalid input is 100 MB against 90 MB.
void BM_CompanionInvalid_vs_Valid_10M(benchmark::State& state) {
    Race(state, {{LETRA_DNI_CLI_PATH}, LinesFile("invalid-10M", "%ua\n", kTenMillion)},
         {{LETRA_DNI_CLI_PATH}, Valid10M()});
}
void BM_Companion_Memory_1M_Lines(benchmark::State& state) {
    Measure(state, LinesFile("valid-1M", "%u\n", kTenMillion / 10));
}
void BM_Companion_Memory_10M_Lines(benchmark::State& state) { Measure(state, Valid10M()); }
void BM_Companion_Memory_100MB_Line(benchmark::State& state) { Measure(state, SingleLongLine()); }
// tr turns the zero bytes into sevens, and no newline follows: the line ends with the input.
void BM_Companion_Memory_1GB_Digits_Line(benchmark::State& state) {
    MeasureGigabyteLine(state, "head -c 1000000000 /dev/zero | tr '\\0' 7");
}
// The braces put both commands under the one redirection that MeasureGigabyteLine appends; without
// them only echo would write to the pipe.
void BM_Companion_Memory_1GB_Spaces_Then_5(benchmark::State& state) {
    MeasureGigabyteLine(state, "{ head -c 1000000000 /dev/zero | tr '\\0' ' '; echo 5; }");
}

void BM_CompanionCheck_vs_Cut_10M(benchmark::State& state) {
    Race(state, {{LETRA_DNI_CLI_PATH, "--check"}, ValidIds10M()},
         {{"cut", "-c1-9"}, ValidIds10M()});
}
// The same numbers without their letters, completed, against checking the whole IDs.
void BM_CompanionComplete_vs_Check_10M(benchmark::State& state) {
    Race(state, {{LETRA_DNI_CLI_PATH, "--complete"}, Valid10M()},
         {{LETRA_DNI_CLI_PATH, "--check"}, ValidIds10M()});
}
// Ten million numbers, every tenth one followed by a letter.
fs::path TenthInvalid10M() {
    return NumberLines("tenth-invalid-10M", 17, kTenMillion,
                       [](std::string& block, long i, std::int32_t number) {
                           block += std::to_string(number);
                           block += i % 10 == 9 ? "a\n" : "\n";
                       });
}

// The batches of plain lines, each instruction set in turn ("shipped" is the program as it
// chooses for itself), against wc -l reading the same file, by turns; the goals are stated
// in the medians.

// The companion with its batches held to `set`, and `options`; false when this processor
// lacks the set.
bool CompanionWith(const std::string& set, std::vector<std::string> options,
                   std::vector<std::string>& argv) {
    using cli::plain::InstructionSet;
    if (set == "shipped") {
        argv = {LETRA_DNI_CLI_PATH};
    } else {
        const InstructionSet wanted = set == "avx512" ? InstructionSet::Avx512
                                      : set == "avx2" ? InstructionSet::Avx2
                                                      : InstructionSet::Portable;
        const auto available = cli::plain::AvailableInstructionSets();
        if (std::find(available.begin(), available.end(), wanted) == available.end()) return false;
        argv = {COMPANION_WITH_SET_PATH, set};
    }
    argv.insert(argv.end(), options.begin(), options.end());
    return true;
}

void RaceWc(benchmark::State& state, const std::string& set, std::vector<std::string> options,
            const fs::path& input) {
    std::vector<std::string> argv;
    if (!CompanionWith(set, std::move(options), argv))
        return state.SkipWithError("not on this processor");
    Race(state, {argv, input}, {{"wc", "-l"}, input});
}

void BM_CompanionLetters_vs_Wc_10M(benchmark::State& state, const std::string& set) {
    RaceWc(state, set, {}, Valid10M());
}
void BM_CompanionCheck_vs_Wc_10M(benchmark::State& state, const std::string& set) {
    RaceWc(state, set, {"--check"}, ValidIds10M());
}
void BM_CompanionComplete_vs_Wc_10M(benchmark::State& state, const std::string& set) {
    RaceWc(state, set, {"--complete"}, Valid10M());
}
// Every tenth line invalid, against the same set on clean lines.
void BM_CompanionTenthInvalid_vs_Clean_10M(benchmark::State& state, const std::string& set) {
    std::vector<std::string> argv;
    if (!CompanionWith(set, {}, argv)) return state.SkipWithError("not on this processor");
    Race(state, {argv, TenthInvalid10M()}, {argv, Valid10M()});
}
// --check with every tenth DNI's letter wrong, which is data rather than a message.
fs::path TenthWrongIds10M() {
    return NumberLines("tenth-wrong-ids-10M", 19, kTenMillion,
                       [](std::string& block, long i, std::int32_t number) {
                           const char right = checkletter::LetterForNumber(number);
                           block += std::to_string(number);
                           block += i % 10 == 9 ? (right == 'A' ? 'B' : 'A') : right;
                           block += '\n';
                       });
}
void BM_CompanionCheckTenthWrong_vs_Clean_10M(benchmark::State& state, const std::string& set) {
    std::vector<std::string> argv;
    if (!CompanionWith(set, {"--check"}, argv)) return state.SkipWithError("not on this processor");
    Race(state, {argv, TenthWrongIds10M()}, {argv, ValidIds10M()});
}
// Between two pipes, as in a shell pipeline, against cat alone between them.
void BM_CompanionPiped_vs_Cat_10M(benchmark::State& state, const std::string& set) {
    std::vector<std::string> argv;
    if (!CompanionWith(set, {}, argv)) return state.SkipWithError("not on this processor");
    std::string command = "cat |";
    for (const std::string& word : argv) command += " '" + word + "'";
    command += " | cat";
    Race(state, {{"sh", "-c", command}, Valid10M()}, {{"sh", "-c", "cat | cat"}, Valid10M()});
}

void BM_CompanionCheck_Memory_10M(benchmark::State& state) {
    Measure(state, ValidIds10M(), {"--check"});
}
void BM_CompanionComplete_Memory_10M(benchmark::State& state) {
    Measure(state, Valid10M(), {"--complete"});
}

}  // namespace

// Each iteration starts two processes, so the count is fixed: 20 iterations and the warm-up make
// 21 runs of each program.
BENCHMARK(BM_Companion_vs_Cut_10M)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_vs_Wc_10M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanionInvalid_vs_Valid_10M)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_Memory_1M_Lines)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_Memory_10M_Lines)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_Memory_100MB_Line)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_Memory_1GB_Digits_Line)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_Memory_1GB_Spaces_Then_5)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanionCheck_vs_Cut_10M)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanionComplete_vs_Check_10M)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanionCheck_Memory_10M)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanionComplete_Memory_10M)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// An odd number of rounds, so that each median is a run of its own.
constexpr int kBatchRounds = 21;
#define COMPANION_BATCH_BENCHMARK(name)           \
    BENCHMARK_CAPTURE(name, shipped, "shipped")   \
        ->UseManualTime()                         \
        ->Iterations(kBatchRounds)                \
        ->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(name, avx512, "avx512")     \
        ->UseManualTime()                         \
        ->Iterations(kBatchRounds)                \
        ->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(name, avx2, "avx2")         \
        ->UseManualTime()                         \
        ->Iterations(kBatchRounds)                \
        ->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(name, portable, "portable") \
        ->UseManualTime()                         \
        ->Iterations(kBatchRounds)                \
        ->Unit(benchmark::kMillisecond)
COMPANION_BATCH_BENCHMARK(BM_CompanionLetters_vs_Wc_10M);
COMPANION_BATCH_BENCHMARK(BM_CompanionCheck_vs_Wc_10M);
COMPANION_BATCH_BENCHMARK(BM_CompanionComplete_vs_Wc_10M);
COMPANION_BATCH_BENCHMARK(BM_CompanionTenthInvalid_vs_Clean_10M);
COMPANION_BATCH_BENCHMARK(BM_CompanionCheckTenthWrong_vs_Clean_10M);
COMPANION_BATCH_BENCHMARK(BM_CompanionPiped_vs_Cat_10M);
