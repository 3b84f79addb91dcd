// The companion over large generated inputs, against cut and wc reading the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RunProcess.h"

namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "letra-dni-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes `lines` lines of `format` applied to random 8-digit numbers, once per run.
fs::path LinesFile(const std::string& name, const char* format, long lines) {
    const fs::path path = DataDir() / name;
    if (fs::exists(path)) return path;
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> eightDigits(10000000, 99999999);
    std::string block;
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < lines; ++i) {
        char line[32];
        block.append(line, static_cast<std::size_t>(
                               std::snprintf(line, sizeof line, format, eightDigits(random))));
        if (block.size() > (1 << 20)) out << block, block.clear();
    }
    out << block;
    return path;
}

fs::path SingleLongLine() {
    const fs::path path = DataDir() / "one-100MB-line";
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1 << 20, '7');
        for (int i = 0; i < 100; ++i) out << chunk;
        out << "x\n";
    }
    return path;
}

void TimeCommand(benchmark::State& state, std::vector<std::string> argv, const fs::path& input) {
    long peakKiB = 0;
    for (auto _ : state) {
        const auto result = support::RunProcess(argv, input, "/dev/null", "/dev/null");
        state.SetIterationTime(result.wallSeconds);
        peakKiB = std::max(peakKiB, result.peakMemoryKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["MB_in"] = static_cast<double>(fs::file_size(input)) / 1e6;
}

constexpr long kTenMillion = 10'000'000;

void BM_Companion_10M_Valid(benchmark::State& state) {
    TimeCommand(state, {LETRA_DNI_CLI_PATH}, LinesFile("valid-10M", "%u\n", kTenMillion));
}
void BM_Companion_10M_Invalid(benchmark::State& state) {
    TimeCommand(state, {LETRA_DNI_CLI_PATH}, LinesFile("invalid-10M", "%ua\n", kTenMillion));
}
void BM_Companion_1M_Valid(benchmark::State& state) {
    TimeCommand(state, {LETRA_DNI_CLI_PATH}, LinesFile("valid-1M", "%u\n", kTenMillion / 10));
}
void BM_Companion_100MB_Line(benchmark::State& state) {
    TimeCommand(state, {LETRA_DNI_CLI_PATH}, SingleLongLine());
}
void BM_Cut_10M(benchmark::State& state) {
    TimeCommand(state, {"cut", "-c1-8"}, LinesFile("valid-10M", "%u\n", kTenMillion));
}
void BM_Wc_10M(benchmark::State& state) {
    TimeCommand(state, {"wc", "-l"}, LinesFile("valid-10M", "%u\n", kTenMillion));
}

}  // namespace

BENCHMARK(BM_Companion_1M_Valid)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_10M_Valid)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_10M_Invalid)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cut_10M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wc_10M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Companion_100MB_Line)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
