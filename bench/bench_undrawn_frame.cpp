// A level played headless as `kestrune play` plays it, with the in-level
// interface and nothing drawn: the heap allocations of each frame while a
// shot is in flight, once a first shot has warmed everything up (target 0;
// every malloc-family call of the program counts, SDL's and Box2D's too),
// and the spread of logic frame times over the whole play as --stats reports
// it (p99 over median, target <= 3).
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations (from the counted shot on) to stderr, to find where they come from.

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/app/FrameStats.h"
#include "engine/core/AllocationCount.h"
#include "flow/LevelSession.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L10";
// Shots that miss and ricochet for a while: the first warms up, the second is counted.
constexpr float WARM_UP_SHOT = 10.0f, COUNTED_SHOT = 10.0f;

struct Figures {
    long allocations = -1;
    int countedFrames = 0;
    double logicMedian = 0, logicP99 = 0;
};
Figures g_figures;

void BM_UndrawnFrameWithAShotInFlight(benchmark::State& state) {
    // Frames count the program's allocations as --stats does, here with every
    // malloc-family call; the harness's own work between frames is left out.
    engine::AllocationCount::SetReader([] { return static_cast<uint64_t>(g_allocations.load()); });
    for (auto _ : state) {
        Kestrune::LevelSession::Options options;
        options.withInterface = true;
        Kestrune::LevelSession session(options);
        std::string error;
        if (!session.Load(LEVEL, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const engine::FrameStats& stats = session.app().frameStats();
        uint64_t allocationsBefore = 0, framesBefore = 0;
        bool counting = false;
        // From a quarter second after the counted shot's release to the end of
        // the play: the bullet ricochets, then everything settles.
        session.onMoment = [&](const std::string& moment, int shot) {
            if (moment != "flight" || shot != 2) return;
            allocationsBefore = stats.Allocations();
            framesBefore = stats.Frames();
            counting = true;
            TraceFromEnvironment();
        };
        session.QueueShots({WARM_UP_SHOT, COUNTED_SHOT});
        g_counting = true;
        session.PlayToEnd();
        g_counting = false;
        g_traceLeft = 0;
        if (!counting) {
            state.SkipWithError("the counted shot was never fired");
            return;
        }
        Figures figures;
        figures.allocations = static_cast<long>(stats.Allocations() - allocationsBefore);
        figures.countedFrames = static_cast<int>(stats.Frames() - framesBefore);
        figures.logicMedian = stats.Median(engine::FrameStats::LOGIC);
        figures.logicP99 = stats.Percentile(engine::FrameStats::LOGIC, 0.99);
        g_figures = figures;
        state.counters["counted_frames"] = figures.countedFrames;
        state.counters["allocs/frame"] =
            figures.countedFrames ? static_cast<double>(figures.allocations) / figures.countedFrames : 0;
        state.counters["logic_median_ms"] = figures.logicMedian;
        state.counters["logic_p99_ms"] = figures.logicP99;
    }
}
BENCHMARK(BM_UndrawnFrameWithAShotInFlight)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& f = g_figures;
    if (f.allocations < 0 || f.countedFrames == 0) {
        std::printf("no frame with a shot in flight was counted\n");
        return 1;
    }
    std::printf("figure: allocations_per_undrawn_frame %.3f target 0\n",
                static_cast<double>(f.allocations) / f.countedFrames);
    std::printf("figure: logic_frame_p99_over_median %.2f target 3\n",
                f.logicMedian > 0 ? f.logicP99 / f.logicMedian : 0.0);
    return 0;
}
