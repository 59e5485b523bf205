// How fast the solver plays shots on the first graveyard level: trials of
// one and two shots in the simulation the solver uses, on one worker and on
// one worker per core. Reports simulated shots per second for each.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "flow/LevelTrials.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L01";

// A sweep of the circle as the solver makes it (every 2 degrees), half of
// them after a first shot that misses, so losing and winning trials both count.
std::vector<std::vector<float>> Batch() {
    std::vector<std::vector<float>> batch;
    for (int i = 0; i < 180; ++i) {
        const float a = -180.0f + 2.0f * static_cast<float>(i);
        if (i % 2 == 0) {
            batch.push_back({a});
        } else {
            batch.push_back({90.0f, a});
        }
    }
    return batch;
}

void BM_SolverShots(benchmark::State& state) {
    Kestrune::LevelTrials::Options options;
    options.workers = static_cast<int>(state.range(0));
    Kestrune::LevelTrials trials(options);
    std::string error;
    if (!trials.Load(LEVEL, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto batch = Batch();
    for (auto _ : state) benchmark::DoNotOptimize(trials.PlayAll(batch));
    state.counters["shots/s"] =
        benchmark::Counter(static_cast<double>(trials.ShotsSimulated()), benchmark::Counter::kIsRate);
    state.counters["workers"] = trials.WorkerCount();
}
BENCHMARK(BM_SolverShots)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
