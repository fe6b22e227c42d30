#pragma once

// A benchmark that measures our code and a raw baseline doing the same work in the same run,
// one after the other in every iteration, and reports our time as the benchmark's time with
// the counters raw_ms (the baseline's mean per iteration) and ratio (ours / raw), so that one
// look at the output tells whether a goal such as "at most 1.5 times raw" holds.
// Register with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace benchsupport {

// One run of a side; returns the seconds it measured (so that it can leave its own set-up out).
using TimedRun = std::function<double()>;

// The seconds one call of work takes.
template<typename Work>
double Seconds(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void Paired(benchmark::State &state, const TimedRun &ours, const TimedRun &raw)
{
    double oursTotal = 0;
    double rawTotal = 0;
    bool rawFirst = false;
    for (auto _ : state) {
        // The order alternates, so that neither side always finds the caches warmed by the other.
        double rawSeconds = 0;
        double oursSeconds = 0;
        if (rawFirst) {
            rawSeconds = raw();
            oursSeconds = ours();
        } else {
            oursSeconds = ours();
            rawSeconds = raw();
        }
        rawFirst = !rawFirst;
        oursTotal += oursSeconds;
        rawTotal += rawSeconds;
        state.SetIterationTime(oursSeconds);
    }
    const double iterations = double(state.iterations());
    state.counters["raw_ms"] = iterations > 0 ? rawTotal * 1000.0 / iterations : 0.0;
    state.counters["ratio"] = rawTotal > 0 ? oursTotal / rawTotal : 0.0;
}

} // namespace benchsupport
