// 2,000 level restarts and 200 moves from level to level in one process: the
// heap, resident memory and open files after, against after a warm-up.
#include <benchmark/benchmark.h>

#include "Figure.h"
#include "RecordingReporter.h"

#include <string>

#include "flow/LevelSession.h"
#include "support/ProcessUsage.h"

namespace {

using testing_support::ProcessUsage;

void StepFrames(Kestrune::LevelSession& session) {
    for (int frame = 0; frame < 3; ++frame) session.StepFrame();
}

void BM_SoakRestartsAndMoves(benchmark::State& state) {
    Kestrune::LevelSession session({});
    std::string error;
    if (!session.Load("Graveyard/L01", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 50; ++i) {
        session.Restart(error);
        StepFrames(session);
    }
    const ProcessUsage before = ProcessUsage::Now();
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            session.Restart(error);
            StepFrames(session);
        }
        for (int i = 0; i < 200; ++i) {
            session.Load("Graveyard/L0" + std::to_string(1 + (i + 1) % 9), error);
            StepFrames(session);
        }
    }
    const ProcessUsage after = ProcessUsage::Now();
    state.counters["heap_growth_kb"] = (static_cast<double>(after.heapBytes) - before.heapBytes) / 1024;
    state.counters["rss_growth_kb"] =
        (static_cast<double>(after.residentBytes) - before.residentBytes) / 1024;
    state.counters["open_files_growth"] = after.openFiles - before.openFiles;
    state.counters["heap_kb"] = after.heapBytes / 1024.0;
}
BENCHMARK(BM_SoakRestartsAndMoves)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string soak = "BM_SoakRestartsAndMoves/iterations:1";
    // 32 bytes kept per restart would already be 64 KB over 2,000 restarts.
    const double heap = reporter.Counter(soak, "heap_growth_kb");
    // Resident memory may keep some freed pages the allocator holds on to.
    const double rss = reporter.Counter(soak, "rss_growth_kb");
    const double files = reporter.Counter(soak, "open_files_growth");
    if (reporter.Nanoseconds(soak) > 0) {
        PrintFigure("soak_heap_growth_kb", heap, "<=64");
        PrintFigure("soak_rss_growth_kb", rss, "<=1024");
        PrintFigure("soak_open_files_growth", files, "<=0");
    }
    return 0;
}
