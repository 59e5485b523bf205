// How fast the solver plays shots: a whole search of the first graveyard level
// (coarse and fine sweeps, then the checking replay), as `kestrune solve` runs it.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "flow/LevelSolver.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L01";

// Filled in by the reporter and read by main; zero means no run gave a rate, and main then prints
// no line.
double g_shotsPerSecond = 0;

void BM_SolveL01(benchmark::State& state) {
    long shots = 0, simulations = 0;
    bool solved = true;
    for (auto _ : state) {
        // A new solver each iteration: its counts are added to the totals once per search, so they
        // must cover that search alone.
        Kestrune::LevelSolver solver(Kestrune::LevelSolver::Options{});
        std::string error;
        auto solution = solver.Solve(LEVEL, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        // No solution and no error does not end the loop; it is remembered, and the run is marked
        // as failed afterwards.
        solved = solved && solution.has_value();
        shots += solver.ShotsSimulated();
        simulations += solver.Simulations();
    }
    // kIsRate has the library divide the total by the measured time, while the next two are
    // averages per search: 3 searches of 4,000 shots in 6 s give 2,000 shots/s and 4,000 shots.
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
    state.counters["shots"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    state.counters["simulations"] =
        static_cast<double>(simulations) / static_cast<double>(state.iterations());
    if (!solved) state.SkipWithError("the solver found no solution");
}
BENCHMARK(BM_SolveL01)->Unit(benchmark::kMillisecond)->MinTime(5.0);

class ShotsPerSecond : public benchmark::ConsoleReporter {
public:
    // The library works out the rate after the benchmark function returns, so it can only be
    // picked up from the finished run.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("shots/s");
            if (it != r.counters.end()) g_shotsPerSecond = it->second.value;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShotsPerSecond reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_shotsPerSecond > 0) std::printf("solver on %s: %.1f simulated shots/s\n", LEVEL, g_shotsPerSecond);
    return 0;
}
