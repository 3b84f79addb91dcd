#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>

#include "support/process/RunProcess.h"

// Runs two whole-process measurements by turns, after one warm-up run of each, so that
// both see the same machine. The fastest run of each is compared: on a shared machine it
// is the figure least disturbed by others. The reported time is that of `a`; counters
// give both fastest times, the peak memory of both, and the two ratios.
template <typename RunA, typename RunB>
void ByTurns(benchmark::State& state, RunA a, RunB b) {
    a(), b();
    double fastestA = 1e9, fastestB = 1e9;
    long peakKiBA = 0, peakKiBB = 0;
    for (auto _ : state) {
        const support::ProcessResult resultA = a();
        const support::ProcessResult resultB = b();
        state.SetIterationTime(resultA.wallSeconds);
        fastestA = std::min(fastestA, resultA.wallSeconds);
        fastestB = std::min(fastestB, resultB.wallSeconds);
        peakKiBA = std::max(peakKiBA, resultA.peakMemoryKiB);
        peakKiBB = std::max(peakKiBB, resultB.peakMemoryKiB);
    }
    state.counters["min_ms"] = fastestA * 1e3;
    state.counters["other_min_ms"] = fastestB * 1e3;
    state.counters["ratio"] = fastestA / fastestB;
    state.counters["peak_MiB"] = static_cast<double>(peakKiBA) / 1024.0;
    state.counters["other_peak_MiB"] = static_cast<double>(peakKiBB) / 1024.0;
    state.counters["memory_ratio"] = static_cast<double>(peakKiBA) / static_cast<double>(peakKiBB);
}
