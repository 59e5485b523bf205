// The frame cost of the level select of a 100-level group (five panels of 20
// buttons, each button a tile, an inner box, a number, a lock and three
// stars) on a 1080x1920 phone, drawn every frame while the list scrolls from
// the top to the bottom and back, and the heap allocations such a frame makes
// once every button has been drawn once. A second figure leaves the frames
// undrawn, so the layout and event share shows apart from the drawing; a
// third rebuilds the grid for a group each frame (the reuse of panels and
// buttons), which is what opening a level select costs.
//
// The catalogue is the tests' menus fixture: groups "Hundred" (100 levels)
// and "Later" (2 levels).

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Figure.h"
#include "RecordingReporter.h"

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelGroupType.h"
#include "localization/LanguageCode.h"
#include "localization/Localization.h"
#include "menus/LevelSubGroupGridLoader.h"
#include "progression/GameSettings.h"

namespace {

constexpr int SWEEP_FRAMES = 240;

struct LevelSelectScreen {
    std::filesystem::path data;
    std::unique_ptr<engine::Application> app;
    Kestrune::LevelSubGroupGridLoader* loader = nullptr;
    std::shared_ptr<Kestrune::LevelGroupType> hundred, later;
    int frame = 0;

    explicit LevelSelectScreen(bool drawn) {
        data = std::filesystem::temp_directory_path() / "kestrune-bench-level-select";
        std::filesystem::create_directories(data);
        engine::DataFolder::Set(data);
        engine::PreferenceStore::Set(
            std::make_shared<engine::JsonPreferenceStore>(data / "preferences.json"));
        Kestrune::Localization::ForceLanguage(Kestrune::LanguageCode::EN_GB);

        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = drawn;
        config.windowWidth = 1080;
        config.windowHeight = 1920;
        config.resourceRoots = {std::filesystem::path(KESTRUNE_SOURCE_DIR) / "tests/fixtures/menus",
                                engine::ResourceStore::DefaultRoot()};
        app = std::make_unique<engine::Application>(config);
        Kestrune::GameSettings::Init();
        auto screen = app->resources().Load<engine::Template>("UI/LevelSelect");
        hundred = app->resources().Load<Kestrune::LevelGroupType>("Levels/Groups/Hundred");
        later = app->resources().Load<Kestrune::LevelGroupType>("Levels/Groups/Later");
        if (!screen || !hundred || !later) return;
        engine::GameObject* root = engine::Instantiate(*screen);
        loader = root->GetComponent<Kestrune::LevelSubGroupGridLoader>();
        root->GetComponent<engine::Canvas>()->SetEnabled(true);
        loader->SetGrid(hundred);
        for (int i = 0; i < 2 * SWEEP_FRAMES; ++i) Frame();
    }
    ~LevelSelectScreen() {
        app.reset();
        Kestrune::GameSettings::Reset();
        std::filesystem::remove_all(data);
    }

    // The list's place follows a triangle wave from the top to the bottom and back.
    void Frame() {
        const float phase = static_cast<float>(frame % SWEEP_FRAMES) / SWEEP_FRAMES;
        const float depth = 1.0f - std::fabs(2.0f * phase - 1.0f);
        loader->contentRectTransform->anchoredPosition.y = depth * loader->LowestScrollPosition();
        app->StepFrame();
        ++frame;
    }
};

double g_perFrame = -1;

void BM_LevelSelectScrollingFrame(benchmark::State& state) {
    LevelSelectScreen screen(true);
    if (!screen.loader) {
        state.SkipWithError("UI/LevelSelect or the menus fixture did not load");
        return;
    }
    long frames = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_counting = true;
        screen.Frame();
        g_counting = false;
        ++frames;
    }
    g_perFrame = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["allocs/frame"] = g_perFrame;
}
BENCHMARK(BM_LevelSelectScrollingFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectScrollingFrameUndrawn(benchmark::State& state) {
    LevelSelectScreen screen(false);
    if (!screen.loader) {
        state.SkipWithError("UI/LevelSelect or the menus fixture did not load");
        return;
    }
    for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_LevelSelectScrollingFrameUndrawn)->Unit(benchmark::kMicrosecond);

// Opening a group's level select: every panel and button set up again, none made.
void BM_LevelSelectOpenGroup(benchmark::State& state) {
    LevelSelectScreen screen(false);
    if (!screen.loader) {
        state.SkipWithError("UI/LevelSelect or the menus fixture did not load");
        return;
    }
    bool big = false;
    for (auto _ : state) {
        big = !big;
        screen.loader->SetGrid(big ? screen.hundred : screen.later);
    }
}
BENCHMARK(BM_LevelSelectOpenGroup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_perFrame >= 0)
        std::printf("allocations per level-select frame while scrolling = %.3f\n", g_perFrame);
    // A drawn frame has the busiest level's budget; an undrawn one a third of it; opening a
    // group must fit in one 60 Hz frame so the screen appears without a stall.
    const double drawn = reporter.Nanoseconds("BM_LevelSelectScrollingFrame");
    const double undrawn = reporter.Nanoseconds("BM_LevelSelectScrollingFrameUndrawn");
    const double open = reporter.Nanoseconds("BM_LevelSelectOpenGroup");
    if (drawn > 0) PrintFigure("level_select_drawn_frame_ms", drawn / 1e6, "<=3");
    if (undrawn > 0) PrintFigure("level_select_undrawn_frame_ms", undrawn / 1e6, "<=1");
    if (open > 0) PrintFigure("level_select_open_group_ms", open / 1e6, "<=16.7");
    if (g_perFrame >= 0) PrintFigure("level_select_allocations_per_drawn_frame", g_perFrame, "<=0");
    return 0;
}
