#pragma once

// A benchmark that measures our code and a raw baseline doing the same work in the same run,
// one after the other in every iteration, and reports our time as the benchmark's time with
// the counters raw_ms (the baseline's mean wall time per iteration), ratio (ours / raw in the
// processor time of the measuring thread) and wall_ratio (the same in wall time). The
// processor-time ratio is the one to judge a goal such as "at most 1.5 times raw" by: on a
// loaded machine the wall times of both sides swell with the waits for a free core, by
// different amounts from run to run. Register with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace benchsupport {

// One run of a side; returns the wall seconds it measured (so that it can leave its own set-up
// out), measured with Seconds.
using TimedRun = std::function<double()>;

namespace Internal {
// The processor seconds that Seconds measured on this thread since the last reset.
inline thread_local double measuredCpu = 0;

inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
} // namespace Internal

// The wall seconds one call of work takes; its processor time is noted for Paired.
template<typename Work>
double Seconds(Work &&work)
{
    const double cpuStart = Internal::threadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Internal::measuredCpu += Internal::threadCpuSeconds() - cpuStart;
    return wall;
}

inline void Paired(benchmark::State &state, const TimedRun &ours, const TimedRun &raw)
{
    struct Side
    {
        const TimedRun &run;
        double wall = 0;
        double cpu = 0;
        double measure()
        {
            Internal::measuredCpu = 0;
            const double seconds = run();
            wall += seconds;
            cpu += Internal::measuredCpu;
            return seconds;
        }
    };
    // One untimed round of each first: the first run of either side pays for what stays
    // prepared afterwards (statements, caches, pages the system reads in).
    raw();
    ours();
    Side oursSide{ours};
    Side rawSide{raw};
    bool rawFirst = false;
    for (auto _ : state) {
        // The order alternates, so that neither side always finds the caches warmed by the other.
        double oursSeconds = 0;
        if (rawFirst) {
            rawSide.measure();
            oursSeconds = oursSide.measure();
        } else {
            oursSeconds = oursSide.measure();
            rawSide.measure();
        }
        rawFirst = !rawFirst;
        state.SetIterationTime(oursSeconds);
    }
    const double iterations = double(state.iterations());
    state.counters["raw_ms"] = iterations > 0 ? rawSide.wall * 1000.0 / iterations : 0.0;
    state.counters["wall_ratio"] = rawSide.wall > 0 ? oursSide.wall / rawSide.wall : 0.0;
    state.counters["ratio"] = rawSide.cpu > 0 ? oursSide.cpu / rawSide.cpu : state.counters["wall_ratio"].value;
}

// The ratio of two sides' processor seconds noted run by run beside Paired (each side's first
// run is Paired's untimed one and is left out); 0 without measured runs.
inline double MeasuredRatio(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    double oursSum = 0;
    double baselineSum = 0;
    for (std::size_t i = 1; i < ours.size() && i < baseline.size(); ++i) {
        oursSum += ours[i];
        baselineSum += baseline[i];
    }
    return baselineSum > 0 ? oursSum / baselineSum : 0.0;
}

// The middle value of times (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Paired, with the medians of both sides' times and their ratio as the counters median_ms,
// raw_median_ms and median_ratio.
inline void PairedMedians(benchmark::State &state, const TimedRun &ours, const TimedRun &raw)
{
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    const auto noted = [](const TimedRun &run, std::vector<double> &times) {
        return [&run, &times] {
            const double seconds = run();
            times.push_back(seconds);
            return seconds;
        };
    };
    Paired(state, noted(ours, oursTimes), noted(raw, rawTimes));
    state.counters["median_ms"] = Median(oursTimes) * 1000.0;
    state.counters["raw_median_ms"] = Median(rawTimes) * 1000.0;
    state.counters["median_ratio"] = Median(rawTimes) > 0 ? Median(oursTimes) / Median(rawTimes) : 0.0;
}

} // namespace benchsupport
