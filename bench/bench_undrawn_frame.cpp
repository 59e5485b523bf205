// A level played headless as `kestrune play` plays it, with the in-level
// interface and nothing drawn: the heap allocations of each frame while a
// shot is in flight, once a first shot has warmed everything up (target 0;
// every malloc-family call of the program counts, SDL's and Box2D's too),
// and the spread of logic frame times over the whole play as --stats reports
// it (p99 over median, target <= 3).
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations to stderr, to find where they come from; KESTRUNE_FRAME_TIMES=1
// prints every frame's logic time, to find the long ones.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/app/FrameStats.h"
#include "flow/LevelSession.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L10";
// Shots that miss and ricochet for a while: the first warms up, the second is counted.
constexpr float WARM_UP_SHOT = 10.0f, COUNTED_SHOT = 10.0f;
constexpr int SETTLE_FRAMES = 10;   // after the release: the bullet is spawned and flying
constexpr int COUNTED_FRAMES = 60;  // a second of its flight, ricocheting between the brick walls
constexpr int MAX_FRAMES = 60 * 60;

struct Figures {
    long allocations = -1;
    int countedFrames = 0;
    double logicMedian = 0, logicP99 = 0;
};
Figures g_figures;

void BM_UndrawnFrameWithAShotInFlight(benchmark::State& state) {
    for (auto _ : state) {
        Kestrune::LevelSession::Options options;
        options.withInterface = true;
        Kestrune::LevelSession session(options);
        std::string error;
        if (!session.Load(LEVEL, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        session.QueueShots({WARM_UP_SHOT, COUNTED_SHOT});
        int frames = 0;
        while (session.ShotsFired() < 2 && frames++ < MAX_FRAMES) {
            session.StepFrame();
            if (std::getenv("KESTRUNE_FRAME_TIMES"))
                std::fprintf(stderr, "F%d %.3f\n", frames,
                             session.app().frameStats().Recent(engine::FrameStats::LOGIC, 0));
        }
        for (int i = 0; i < SETTLE_FRAMES; ++i) session.StepFrame();
        Figures figures;
        figures.allocations = 0;
        TraceFromEnvironment();
        for (int i = 0; i < COUNTED_FRAMES; ++i, ++frames) {
            const long before = g_allocations.load();
            g_counting = true;
            session.StepFrame();
            g_counting = false;
            figures.allocations += g_allocations.load() - before;
            ++figures.countedFrames;
        }
        g_traceLeft = 0;
        if (std::getenv("KESTRUNE_FRAME_TIMES")) {
            while (session.outcome() == Kestrune::LevelSession::Outcome::Running && frames++ < MAX_FRAMES) {
                session.StepFrame();
                std::fprintf(stderr, "F%d %.3f\n", frames,
                             session.app().frameStats().Recent(engine::FrameStats::LOGIC, 0));
            }
        }
        session.PlayToEnd();
        const engine::FrameStats& stats = session.app().frameStats();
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
