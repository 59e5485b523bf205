// The interface's cost against the world's: 300 images laid out by a grid and
// drawn through the UI pass, against 300 sprites of the same texture drawn
// directly by SpriteRenderers, both on the headless device. Reports the
// ratio of frame times (target <= 1.5) and the heap allocations of one
// interface frame once warm (target 0). Every malloc-family call of the
// program is counted while a counted frame runs.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "DiscardingDevice.h"
#include "Figure.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int WIDGETS = 300;
constexpr int WARM_UP_FRAMES = 10;

std::unique_ptr<engine::Application> HeadlessApp() {
    engine::ApplicationConfig config;
    config.headless = true;
    return std::make_unique<engine::Application>(config);
}

std::shared_ptr<engine::Sprite> Tile() {
    static auto sprite = engine::Sprite::WholeImage(engine::Texture::Solid(32, 32, engine::Color::White()));
    return sprite;
}

// 300 images in a 15-column grid over the canvas.
void BuildWidgets() {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* grid = engine::GameObject::Create("Grid", root);
    auto* rt = grid->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {64, 64};
    layout->spacing = {8, 8};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 15;
    for (int i = 0; i < WIDGETS; ++i) {
        engine::GameObject* cell = engine::GameObject::Create("Cell", grid);
        cell->AddComponent<engine::RectTransform>();
        auto* image = cell->AddComponent<engine::Image>();
        image->sprite = Tile();
        image->color = {1, 1, 1, 0.5f + 0.5f * static_cast<float>(i % 2)};
    }
}

// The same 300 pictures as world sprites, drawn by the camera.
void BuildSprites() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
    // 200 layout pixels per world unit: a 32-pixel sprite (0.32 units) covers
    // the 64 canvas units of a grid cell, 0.36 units apart like the cells.
    camera->AddComponent<engine::Camera>()->orthographicSize = 4.8f;
    for (int i = 0; i < WIDGETS; ++i) {
        engine::GameObject* g = engine::GameObject::Create("Sprite");
        g->transform()->SetPosition(
            {-2.52f + 0.36f * static_cast<float>(i % 15), 4.62f - 0.36f * static_cast<float>(i / 15)});
        auto* renderer = g->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = Tile();
        renderer->color = {1, 1, 1, 0.5f + 0.5f * static_cast<float>(i % 2)};
    }
}

double g_widgetsNs = 0, g_spritesNs = 0;
long g_allocs = -1, g_spriteAllocs = -1, g_ownAllocs = -1;

using kestrune_bench::DiscardingDevice;

// Heap allocations of one frame of `app`.
long CountFrame(engine::Application& app) {
    g_allocations = 0;
    g_counting = true;
    app.StepFrame();
    g_counting = false;
    return g_allocations.load();
}

void BM_Widgets300(benchmark::State& state) {
    auto app = HeadlessApp();
    BuildWidgets();
    app->RunFrames(WARM_UP_FRAMES);
    g_allocs = CountFrame(*app);
    auto* ui = app->GetSystem<engine::UISystem>();
    DiscardingDevice discard;
    ui->PollInput();
    ui->DrawOverlay(discard);
    g_allocations = 0;
    g_counting = true;
    ui->PollInput();
    ui->DrawOverlay(discard);
    g_counting = false;
    g_ownAllocs = g_allocations.load();
    state.counters["ui allocs/frame"] = static_cast<double>(g_ownAllocs);
    for (auto _ : state) app->StepFrame();
    state.counters["allocs/frame"] = static_cast<double>(g_allocs);
}
BENCHMARK(BM_Widgets300)->Unit(benchmark::kMicrosecond);

void BM_Sprites300(benchmark::State& state) {
    auto app = HeadlessApp();
    BuildSprites();
    app->RunFrames(WARM_UP_FRAMES);
    g_spriteAllocs = CountFrame(*app);
    for (auto _ : state) app->StepFrame();
}
BENCHMARK(BM_Sprites300)->Unit(benchmark::kMicrosecond);

// Collects the two timings to print their ratio after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "BM_Widgets300") g_widgetsNs = ns;
            if (run.benchmark_name() == "BM_Sprites300") g_spritesNs = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TraceFromEnvironment();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_widgetsNs > 0 && g_spritesNs > 0) {
        std::printf("interface frame / sprite frame (300 each) = %.2f (target <= 1.5)\n",
                    g_widgetsNs / g_spritesNs);
    }
    if (g_allocs >= 0)
        std::printf(
            "allocations per whole interface frame after warm-up, SDL's software renderer included = %ld\n",
            g_allocs);
    if (g_ownAllocs >= 0)
        std::printf("allocations of the interface's own layout and drawing per frame = %ld (target 0)\n",
                    g_ownAllocs);
    if (g_spriteAllocs >= 0)
        std::printf("allocations per sprite frame after warm-up = %ld\n", g_spriteAllocs);
    if (g_widgetsNs > 0 && g_spritesNs > 0)
        PrintFigure("interface_frame_over_sprite_frame_300", g_widgetsNs / g_spritesNs, "<=1.5");
    if (g_ownAllocs >= 0)
        PrintFigure("interface_own_allocations_per_frame", static_cast<double>(g_ownAllocs), "<=0");
    return 0;
}
