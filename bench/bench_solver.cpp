// How fast the solver plays shots on the first graveyard level: trials of
// one and two shots in the simulation the solver uses, on one worker and on
// one worker per core. Reports simulated shots per second for each, and ends
// with a summary over every run and repetition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "flow/LevelTrials.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L01";
constexpr double SHOTS_PER_SECOND_PER_CORE_TARGET = 2000.0;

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

// Shots and seconds of every batch played, by the number of workers: the
// summary is made from these, not from the benchmark's own counters, so it
// holds whatever repetitions or aggregates were asked for.
struct Totals {
    long shots = 0;
    double seconds = 0;     // wall clock
    double cpuSeconds = 0;  // this process and its workers, on every core
};
std::map<int, Totals>& TotalsByWorkers() {
    static std::map<int, Totals> totals;
    return totals;
}

double CpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        ::getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            total += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    return total;
}

int Cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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
    Totals& totals = TotalsByWorkers()[trials.WorkerCount()];
    long shots = 0;
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const long before = trials.ShotsSimulated();
        const double cpuBefore = CpuSeconds() + trials.WorkerCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(trials.PlayAll(batch));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += CpuSeconds() + trials.WorkerCpuSeconds() - cpuBefore;
        shots += trials.ShotsSimulated() - before;
    }
    totals.shots += shots;
    totals.seconds += seconds;
    totals.cpuSeconds += cpuSeconds;
    state.counters["shots/s"] = seconds > 0 ? static_cast<double>(shots) / seconds : 0.0;
    state.counters["workers"] = trials.WorkerCount();
}
BENCHMARK(BM_SolverShots)->Arg(1)->Arg(Cores())->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // One core: shots per second of processor time of the single worker, so
    // other programs sharing the machine do not count against it. All cores:
    // shots per second of wall clock, which is what the sweep waits for.
    double oneCore = 0, allCores = 0;
    int allWorkers = 0;
    for (const auto& [workers, totals] : TotalsByWorkers()) {
        const double rate = totals.seconds > 0 ? static_cast<double>(totals.shots) / totals.seconds : 0.0;
        const double perCpuSecond =
            totals.cpuSeconds > 0 ? static_cast<double>(totals.shots) / totals.cpuSeconds : 0.0;
        std::printf(
            "%s: %.1f simulated shots/s on %d worker%s, %.1f per processor second (%ld shots in %.2f s)\n",
            LEVEL, rate, workers, workers == 1 ? "" : "s", perCpuSecond, totals.shots, totals.seconds);
        if (workers == 1) oneCore = perCpuSecond;
        if (workers >= allWorkers) {
            allWorkers = workers;
            allCores = rate;
        }
    }
    if (TotalsByWorkers().count(1)) {
        std::printf("figure: solver_shots_per_second_one_core %.1f target %.0f\n", oneCore,
                    SHOTS_PER_SECOND_PER_CORE_TARGET);
    }
    if (allWorkers > 0) {
        std::printf("figure: solver_shots_per_second_all_cores %.1f target %.0f\n", allCores,
                    SHOTS_PER_SECOND_PER_CORE_TARGET * allWorkers);
    }
    return 0;
}
