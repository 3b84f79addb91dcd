#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "support/process/RunProcess.h"

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs two whole-process measurements by turns, after one warm-up run of each, so that
// both see the same machine. The fastest run of each is compared: on a shared machine it
// is the figure least disturbed by others; the medians are given too, for goals stated in
// them. The reported time is that of `a`; counters give both fastest and median times, the
// peak memory of both, and the ratios.
template <typename RunA, typename RunB>
void ByTurns(benchmark::State& state, RunA a, RunB b) {
    a(), b();
    std::vector<double> timesA, timesB;
    long peakKiBA = 0, peakKiBB = 0;
    for (auto _ : state) {
        const support::ProcessResult resultA = a();
        const support::ProcessResult resultB = b();
        state.SetIterationTime(resultA.wallSeconds);
        timesA.push_back(resultA.wallSeconds);
        timesB.push_back(resultB.wallSeconds);
        peakKiBA = std::max(peakKiBA, resultA.peakMemoryKiB);
        peakKiBB = std::max(peakKiBB, resultB.peakMemoryKiB);
    }
    const double fastestA = *std::min_element(timesA.begin(), timesA.end());
    const double fastestB = *std::min_element(timesB.begin(), timesB.end());
    state.counters["min_ms"] = fastestA * 1e3;
    state.counters["other_min_ms"] = fastestB * 1e3;
    state.counters["ratio"] = fastestA / fastestB;
    state.counters["median_ms"] = Median(timesA) * 1e3;
    state.counters["other_median_ms"] = Median(timesB) * 1e3;
    state.counters["median_ratio"] = Median(timesA) / Median(timesB);
    state.counters["peak_MiB"] = static_cast<double>(peakKiBA) / 1024.0;
    state.counters["other_peak_MiB"] = static_cast<double>(peakKiBB) / 1024.0;
    state.counters["memory_ratio"] = static_cast<double>(peakKiBA) / static_cast<double>(peakKiBB);
}
