// What the in-level interface costs a frame of play: Graveyard/L10 on a
// 1080x1920 phone with the HUD over it (shots indicator, controls, the game
// manager and the wipe's canvas) against the same level without any
// interface. Reports the ratio of frame times (target <= 1.15), once drawn by
// the headless device and once with draws discarded, which leaves the
// engine's and the game's own work; and the heap allocations of a HUD frame
// once warm (target 0), with those made inside SDL's software renderer told
// apart by the library on the call stack.
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations to stderr, to find where they come from.

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "DiscardingDevice.h"
#include "Figure.h"

#include "engine/render/RenderSystem.h"
#include "flow/LevelSession.h"
#include "localization/LanguageCode.h"
#include "localization/Localization.h"

namespace {

constexpr const char* LEVEL = "Graveyard/L10";
// Past the intro's fade (1.75 s) and the first growl's earliest time.
constexpr int WARM_UP_FRAMES = 8 * 60;
constexpr int COUNTED_FRAMES = 240;

enum class Drawing { Headless, Discarded };

struct Play {
    Kestrune::LevelSession session;
    kestrune_bench::DiscardingDevice discard{{1080, 1920}};
    Drawing drawing;
    bool loaded = false;

    static Kestrune::LevelSession::Options Options(bool hud, Drawing drawing) {
        Kestrune::LevelSession::Options o;
        o.withInterface = hud;
        o.drawEveryFrame = drawing == Drawing::Headless;
        o.windowWidth = 1080;
        o.windowHeight = 1920;
        return o;
    }
    Play(bool hud, Drawing d) : session(Options(hud, d)), drawing(d) {
        Kestrune::Localization::ForceLanguage(Kestrune::LanguageCode::EN_GB);
        std::string error;
        loaded = session.Load(LEVEL, error);
        if (!loaded) std::fprintf(stderr, "%s\n", error.c_str());
        for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    }
    void Frame() {
        session.StepFrame();
        if (drawing == Drawing::Discarded) engine::RenderSystem::Current()->DrawWorld(discard);
    }
};

std::map<std::string, double> g_ns;  // adjusted real time per frame, by benchmark name
struct Allocations {
    double perFrame = -1, inSdl = 0;
};
Allocations g_hudDrawn, g_plainDrawn, g_hudOwn, g_plainOwn;

// Allocations per frame over COUNTED_FRAMES, and how many of them SDL made.
Allocations Count(Play& play) {
    const AttributedAllocations counted = CountAttributed([&] {
        for (int i = 0; i < COUNTED_FRAMES; ++i) play.Frame();
    });
    return {static_cast<double>(counted.all) / COUNTED_FRAMES,
            static_cast<double>(counted.inSdl) / COUNTED_FRAMES};
}

void BM_LevelFrame(benchmark::State& state, bool hud, Drawing drawing) {
    Play play(hud, drawing);
    if (!play.loaded) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (auto _ : state) play.Frame();
    Allocations counted = Count(play);
    Allocations& slot =
        drawing == Drawing::Headless ? (hud ? g_hudDrawn : g_plainDrawn) : (hud ? g_hudOwn : g_plainOwn);
    slot = counted;
    state.counters["allocs/frame"] = counted.perFrame;
    state.counters["SDL allocs/frame"] = counted.inSdl;
}
BENCHMARK_CAPTURE(BM_LevelFrame, HudDrawn, true, Drawing::Headless)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, PlainDrawn, false, Drawing::Headless)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, HudDiscarded, true, Drawing::Discarded)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, PlainDiscarded, false, Drawing::Discarded)->Unit(benchmark::kMicrosecond);

// Collects the timings to print their ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) g_ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// HUD frame time over plain frame time; -1 when either did not run.
double Ratio(const std::string& hud, const std::string& plain) {
    const double a = g_ns.count(hud) ? g_ns[hud] : 0, b = g_ns.count(plain) ? g_ns[plain] : 0;
    return a > 0 && b > 0 ? a / b : -1;
}

void PrintRatio(const char* what, const std::string& hud, const std::string& plain) {
    const double ratio = Ratio(hud, plain);
    if (ratio > 0) std::printf("%s: HUD frame / plain frame = %.3f (target <= 1.15)\n", what, ratio);
}

void PrintAllocations(const char* what, const Allocations& hud, const Allocations& plain) {
    if (hud.perFrame < 0) return;
    std::printf(
        "%s: allocations per HUD frame = %.3f, of which SDL %.3f, ours %.3f (target 0); "
        "without the interface %.3f, ours %.3f\n",
        what, hud.perFrame, hud.inSdl, hud.perFrame - hud.inSdl, plain.perFrame,
        plain.perFrame - plain.inSdl);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TraceFromEnvironment();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio("drawn headless", "BM_LevelFrame/HudDrawn", "BM_LevelFrame/PlainDrawn");
    PrintRatio("draws discarded (our own work)", "BM_LevelFrame/HudDiscarded",
               "BM_LevelFrame/PlainDiscarded");
    PrintAllocations("drawn headless", g_hudDrawn, g_plainDrawn);
    PrintAllocations("draws discarded", g_hudOwn, g_plainOwn);
    const double drawn = Ratio("BM_LevelFrame/HudDrawn", "BM_LevelFrame/PlainDrawn");
    const double discarded = Ratio("BM_LevelFrame/HudDiscarded", "BM_LevelFrame/PlainDiscarded");
    if (drawn > 0) PrintFigure("hud_frame_over_plain_frame_drawn", drawn, "<=1.15");
    if (discarded > 0) PrintFigure("hud_frame_over_plain_frame_discarded", discarded, "<=1.15");
    if (g_hudDrawn.perFrame >= 0)
        PrintFigure("hud_frame_own_allocations_drawn", g_hudDrawn.perFrame - g_hudDrawn.inSdl, "<=0");
    if (g_hudOwn.perFrame >= 0)
        PrintFigure("hud_frame_own_allocations_discarded", g_hudOwn.perFrame - g_hudOwn.inSdl, "<=0");
    return 0;
}
