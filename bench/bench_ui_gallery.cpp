// The frame cost of the interface gallery on a 1080x1920 phone, drawn every
// frame while its 200-entry list scrolls up and down, and the heap allocations
// such a frame makes once everything has been laid out and drawn once (target
// 0). Every malloc-family call of the program is counted.
//
// An untimed pass after the timed one tells allocations made inside SDL
// (there should be none: the headless image is drawn by our own rasterizer)
// apart from the engine's and the game's own by the library on the call stack.
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations to stderr, to find where they come from.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Figure.h"
#include "RecordingReporter.h"

#include "engine/app/Application.h"
#include "engine/ui/ScrollRect.h"
#include "localization/LanguageCode.h"
#include "localization/Localization.h"

namespace {

// One sweep of the list from top to bottom and back, in frames. Every entry
// passes through the viewport, so each glyph run the list needs is met during
// the warm-up.
constexpr int SWEEP_FRAMES = 240;
constexpr int WARM_UP_SWEEPS = 2;
constexpr int ATTRIBUTED_FRAMES = SWEEP_FRAMES;

struct Gallery {
    engine::Application app;
    engine::ScrollRect* list = nullptr;
    int frame = 0;

    static engine::ApplicationConfig Config(bool drawn) {
        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = drawn;
        config.windowWidth = 1080;
        config.windowHeight = 1920;
        return config;
    }

    explicit Gallery(bool drawn) : app(Config(drawn)) {
        Kestrune::Localization::ForceLanguage(Kestrune::LanguageCode::EN_GB);
        if (!app.LoadScene("Scenes/UIGallery")) return;
        app.StepFrame();
        list = app.world().FindObjectOfType<engine::ScrollRect>();
        for (int i = 0; i < WARM_UP_SWEEPS * SWEEP_FRAMES; ++i) Frame();
    }

    // Scrolls as a finger would leave it: the list's position follows a
    // triangle wave from the top (1) to the bottom (0) and back.
    void Frame() {
        const float phase = static_cast<float>(frame % SWEEP_FRAMES) / SWEEP_FRAMES;
        const float y = 1.0f - std::fabs(2.0f * phase - 1.0f);
        if (list) list->SetVerticalNormalizedPosition(1.0f - y);
        app.StepFrame();
        ++frame;
    }
};

long g_allocationsInAll = -1;
double g_perFrame = 0;
double g_ownPerFrame = 0, g_sdlPerFrame = 0;

void BM_GalleryScrollingFrame(benchmark::State& state) {
    Gallery gallery(true);
    if (!gallery.list) {
        state.SkipWithError("Scenes/UIGallery did not load or has no ScrollRect");
        return;
    }
    TraceFromEnvironment();
    long frames = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_counting = true;
        gallery.Frame();
        g_counting = false;
        ++frames;
    }
    g_traceLeft = 0;
    g_allocationsInAll = g_allocations.load() - before;
    g_perFrame = static_cast<double>(g_allocationsInAll) / static_cast<double>(frames);

    const AttributedAllocations attributed = CountAttributed([&] {
        for (int i = 0; i < ATTRIBUTED_FRAMES; ++i) gallery.Frame();
    });
    g_sdlPerFrame = static_cast<double>(attributed.inSdl) / ATTRIBUTED_FRAMES;
    g_ownPerFrame = static_cast<double>(attributed.all - attributed.inSdl) / ATTRIBUTED_FRAMES;

    state.counters["allocs/frame"] = g_perFrame;
    state.counters["own allocs/frame"] = g_ownPerFrame;
    state.counters["SDL allocs/frame"] = g_sdlPerFrame;
}
BENCHMARK(BM_GalleryScrollingFrame)->Unit(benchmark::kMicrosecond);

// The same frames left undrawn: events, behaviours and layout alone, so the
// share the drawing takes shows against the one above.
void BM_GalleryScrollingFrameUndrawn(benchmark::State& state) {
    Gallery gallery(false);
    if (!gallery.list) {
        state.SkipWithError("Scenes/UIGallery did not load or has no ScrollRect");
        return;
    }
    for (auto _ : state) gallery.Frame();
}
BENCHMARK(BM_GalleryScrollingFrameUndrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_allocationsInAll >= 0) {
        std::printf("allocations per gallery frame while scrolling = %.3f (%ld in all)\n", g_perFrame,
                    g_allocationsInAll);
        std::printf("  of which the engine and game make %.3f (target 0), inside SDL %.3f\n", g_ownPerFrame,
                    g_sdlPerFrame);
    }
    // The busiest level's drawn-frame budget; undrawn, a third of it.
    const double drawn = reporter.Nanoseconds("BM_GalleryScrollingFrame");
    const double undrawn = reporter.Nanoseconds("BM_GalleryScrollingFrameUndrawn");
    if (drawn > 0) PrintFigure("ui_gallery_drawn_frame_ms", drawn / 1e6, "<=3");
    if (undrawn > 0) PrintFigure("ui_gallery_undrawn_frame_ms", undrawn / 1e6, "<=1");
    if (g_allocationsInAll >= 0) PrintFigure("ui_gallery_own_allocations_per_frame", g_ownPerFrame, "<=0");
    return 0;
}
