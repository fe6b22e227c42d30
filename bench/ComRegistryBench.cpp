/*
 * Times CreateObject by name for a class registered here and for a name that this file registers
 * nowhere.
 */
#include <ComRegistry.h>

#include <benchmark/benchmark.h>

namespace {

class Probe : public platform::com::ComObject
{
};

void BM_CreateObject(benchmark::State &state)
{
    // Runs again under the same name whenever the library re-enters this function to settle its
    // iteration count, but stays outside the timed loop.
    platform::com::RegisterClass(QStringLiteral("Bench.Probe"), [] { return std::make_shared<Probe>(); });
    const QString progId = QStringLiteral("Bench.Probe");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::com::CreateObject(progId));
}
BENCHMARK(BM_CreateObject);

void BM_CreateMissingObject(benchmark::State &state)
{
    const QString progId = QStringLiteral("Bench.Missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::com::CreateObject(progId));
}
BENCHMARK(BM_CreateMissingObject);

} // namespace

BENCHMARK_MAIN();
