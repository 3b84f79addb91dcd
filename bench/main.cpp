// Runs every benchmark, then prints the ratios that the goals are stated in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A goal stated as a ratio: the time of one benchmark over another's, or a ratio counter
// of a benchmark that ran both sides by turns.
struct Goal {
    std::string label;
    // The name as registered; suffixes the library adds after a slash, such as
    // /iterations:21/manual_time, may be left off, because Find accepts them.
    std::string first;
    std::string second;             // empty: read the first benchmark's counter instead
    // Inclusive, and in the unit of the figure it bounds: a plain ratio, or MiB or milliseconds
    // when the counter holds those.
    double atMost;                  // 0: printed for reference only
    // Read only when `second` is empty. The benchmark must set a counter of this name, since
    // PrintGoals looks it up with at(), which throws on a missing key.
    std::string counter = "ratio";  // that counter
};

// The companion's batches, one goal each on medians: it binds the program as shipped, and
// each instruction set (the names CompanionBench.cpp captures) is shown for reference.
struct BatchGoal {
    const char* label;
    const char* benchmark;
    double atMost;
};

// A bound of 0, as in the last row, leaves even the shipped program without a goal.
const BatchGoal kBatchGoals[] = {
    {"companion letters / wc -l, 10M lines", "BM_CompanionLetters_vs_Wc_10M", 1.5},
    {"companion --check / wc -l, 10M DNIs", "BM_CompanionCheck_vs_Wc_10M", 2.0},
    {"companion --complete / wc -l, 10M lines", "BM_CompanionComplete_vs_Wc_10M", 2.5},
    {"companion tenth invalid / clean, 10M lines", "BM_CompanionTenthInvalid_vs_Clean_10M", 1.5},
    {"companion --check, tenth wrong / clean", "BM_CompanionCheckTenthWrong_vs_Clean_10M", 1.5},
    {"companion cat|companion|cat / cat|cat, 10M", "BM_CompanionPiped_vs_Cat_10M", 0},
};

// The order here is the order of the printed table.
std::vector<Goal> Goals() {
    std::vector<Goal> goals = {
        {"ComputeLetter / from_chars, 8-digit decimal", "BM_ComputeLetter_vs_FromChars_Decimal8",
         "", 1.5},
        {"ComputeLetter / from_chars, hexadecimal", "BM_ComputeLetter_vs_FromChars_Hex", "", 1.5},
        {"CheckId / plain string check, clean DNIs", "BM_CheckId_vs_Plain_CompactDni", "", 0},
        {"CheckId / plain string check, typed NIEs", "BM_CheckId_vs_Plain_TypedNie", "", 0},
        {"companion / cut -c1-8, 10M lines", "BM_Companion_vs_Cut_10M", "", 0.5},
        {"companion, invalid / valid lines, 10M", "BM_CompanionInvalid_vs_Valid_10M", "", 5.0},
        {"companion / wc -l, 10M lines", "BM_Companion_vs_Wc_10M", "", 0},
        {"companion --check / cut -c1-9, 10M IDs", "BM_CompanionCheck_vs_Cut_10M", "", 0.75},
        {"companion --complete / --check, 10M", "BM_CompanionComplete_vs_Check_10M", "", 2.0},
    };
    for (const BatchGoal& batch : kBatchGoals) {
        // Each name must match a capture name exactly, as it becomes part of the benchmark's name:
        // "BM_CompanionCheck_vs_Wc_10M" and "avx2" give "BM_CompanionCheck_vs_Wc_10M/avx2".
        for (const std::string set : {"shipped", "avx512", "avx2", "portable"}) {
            goals.push_back({std::string(batch.label) + ", " + set,
                             std::string(batch.benchmark) + "/" + set, "",
                             set == "shipped" ? batch.atMost : 0, "median_ratio"});
        }
    }
    // Several of these bound an absolute figure rather than a ratio: 16 with "peak_MiB" means at
    // most 16 MiB, and 1000 with "box_ms" at most one second.
    const std::vector<Goal> memoryAndWindow = {
        {"companion peak MiB, 1 GB line of digits", "BM_Companion_Memory_1GB_Digits_Line", "", 16,
         "peak_MiB"},
        {"companion peak MiB, 1 GB of spaces then 5", "BM_Companion_Memory_1GB_Spaces_Then_5", "",
         16, "peak_MiB"},
        {"companion peak MiB, 10M lines", "BM_Companion_Memory_10M_Lines", "", 16, "peak_MiB"},
        {"companion peak MiB, 100 MB line", "BM_Companion_Memory_100MB_Line", "", 16, "peak_MiB"},
        {"companion --check peak MiB, 10M IDs", "BM_CompanionCheck_Memory_10M", "", 64, "peak_MiB"},
        {"companion --complete peak MiB, 10M", "BM_CompanionComplete_Memory_10M", "", 64,
         "peak_MiB"},
        {"letra-dni / bare Qt window, start-up to first paint",
         "BM_Startup_LetraDni_vs_BareQtWindow", "", 1.15},
        {"letra-dni / bare Qt window, peak memory", "BM_Startup_LetraDni_vs_BareQtWindow", "", 1.15,
         "memory_ratio"},
        {"letra-dni, Enter to error box ms, 20 MB paste", "BM_Paste_Then_Enter/20", "", 1000,
         "box_ms"},
        {"letra-dni peak / pasted bytes, 20 MB paste", "BM_Paste_Then_Enter/20", "", 10,
         "peak_per_byte"},
    };
    goals.insert(goals.end(), memoryAndWindow.begin(), memoryAndWindow.end());
    return goals;
}

// Prints results as the console reporter does and keeps a copy of each run, so that the goals can
// be worked out once all benchmarks have ended.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // The library calls this as results come in, not once at the end, so runs are appended to
    // those already held.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) runs_.push_back(run);
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintGoals() const {
        std::printf("\nRatios (the first over the second)\n");
        for (const Goal& goal : Goals()) {
            const Run* first = Find(goal.first);
            const Run* second = goal.second.empty() ? first : Find(goal.second);
            // A benchmark left out, for instance by a filter on the command line, gets no row at
            // all.
            if (!first || !second) continue;
            // This has to come before the counters are read: a benchmark that gave up early, such
            // as an avx512 one on a processor without that set, never reached the lines that set
            // them, and at() would throw.
            if (first->error_occurred || second->error_occurred) {
                std::printf("%-48s not measured\n", goal.label.c_str());
                continue;
            }
            // Adjusted times are per iteration and in each benchmark's own display unit, so two
            // benchmarks compared by time must share a unit.
            const double ratio = goal.second.empty()
                                     ? first->counters.at(goal.counter).value
                                     : first->GetAdjustedRealTime() / second->GetAdjustedRealTime();
            if (goal.atMost > 0) {
                std::printf("%-48s %7.3f   goal <= %.2f  %s\n", goal.label.c_str(), ratio,
                            goal.atMost, ratio <= goal.atMost ? "met" : "NOT MET");
            } else {
                std::printf("%-48s %7.3f   (for reference)\n", goal.label.c_str(), ratio);
            }
        }
    }

private:
    // Returns the first run whose name is `name` or begins with `name` and a slash, or null. The
    // slash keeps longer names apart: "BM_Paste_Then_Enter/20" finds
    // "BM_Paste_Then_Enter/20/iterations:3/manual_time", but "BM_Paste_Then_Enter/2" would not.
    // The pointer stays good only until another run is recorded.
    const Run* Find(const std::string& name) const {
        for (const Run& run : runs_) {
            if (run.benchmark_name().rfind(name + "/", 0) == 0 || run.benchmark_name() == name)
                return &run;
        }
        return nullptr;
    }

    std::vector<Run> runs_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, and must precede the run for them to have effect.
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs the runs recorded by the call above. A missed goal shows only in this table; the exit
    // status stays 0.
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
