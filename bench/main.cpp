// Runs every benchmark, then prints the ratios that the goals are stated in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints a / b for the first recorded names that start with the given prefixes.
    void PrintRatio(const char* label, const std::string& a, const std::string& b,
                    double goal = 0) const {
        const double* x = Find(a);
        const double* y = Find(b);
        if (!x || !y) return;
        const double ratio = *x / *y;
        if (goal > 0) {
            std::printf("%-52s %7.3f   goal <= %.2f  %s\n", label, ratio, goal,
                        ratio <= goal ? "met" : "NOT MET");
        } else {
            std::printf("%-52s %7.3f   (for reference)\n", label, ratio);
        }
    }

private:
    const double* Find(const std::string& prefix) const {
        const auto it = seconds_.lower_bound(prefix);
        if (it == seconds_.end() || it->first.compare(0, prefix.size(), prefix) != 0) return nullptr;
        return &it->second;
    }

    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (time of the first over time of the second)\n");
    reporter.PrintRatio("ComputeLetter / from_chars, 8-digit decimal", "BM_ComputeLetter_Decimal8",
                        "BM_FromChars_Decimal8", 1.5);
    reporter.PrintRatio("ComputeLetter / from_chars, hexadecimal", "BM_ComputeLetter_Hex",
                        "BM_FromChars_Hex", 1.5);
    reporter.PrintRatio("companion / cut -c1-8, 10M lines", "BM_Companion_10M_Valid", "BM_Cut_10M",
                        0.5);
    reporter.PrintRatio("companion, invalid lines / valid lines, 10M", "BM_Companion_10M_Invalid",
                        "BM_Companion_10M_Valid", 3.0);
    reporter.PrintRatio("companion / wc -l, 10M lines", "BM_Companion_10M_Valid", "BM_Wc_10M");
    benchmark::Shutdown();
    return 0;
}
