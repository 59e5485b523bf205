// Text: shaping and laying out a 40-character label (a rebuild, when its text
// or settings change), and drawing one that did not change, with the heap
// allocations each draw makes once its buffers have grown (every malloc-family
// call of the program is counted).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Figure.h"
#include "RecordingReporter.h"

#include "engine/assets/ResourceStore.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"

namespace {

// 40 characters each.
constexpr const char* LATIN_LABEL = "Tap to play, then bounce every zombie!!!";
// Latin, Hebrew, Arabic, Thai and Japanese in one label, so a single layout has to handle both
// writing directions, joined letters and several scripts.
constexpr const char* MIXED_LABEL = "Score 1200 ניקוד صوّب เล็ง 狙って ok!!";

engine::TextSettings Settings() {
    // Static, so the store is made on the first call and every later benchmark takes its fonts
    // from the same one.
    static engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
    engine::TextSettings s;
    s.fonts = store.Load<engine::FontChain>("Fonts/Default");
    s.size = 48;
    s.outlineWidth = 2;
    return s;
}

// Returns the difference of a running counter, so nothing has to be reset: 12 before and 15 after
// gives 3. Counting is on only while f runs. Calls must not be nested, as the inner one would
// switch counting off for the rest of the outer one.
template <typename F>
long CountAllocations(F&& f) {
    const long before = g_allocations.load();
    g_counting = true;
    f();
    g_counting = false;
    return g_allocations.load() - before;
}

void BuildLabel(benchmark::State& state, const char* text) {
    const engine::TextSettings s = Settings();
    engine::TextMesh mesh;
    engine::BuildTextMesh(text, s, {600, 300}, mesh);  // glyphs rasterised once, outside the timing
    for (auto _ : state) {
        // Builds into the mesh that already holds this label, so the figure is for a rebuild and
        // not for a first build with an empty mesh.
        engine::BuildTextMesh(text, s, {600, 300}, mesh);
        benchmark::DoNotOptimize(mesh.batches.data());
    }
    state.counters["lines"] = mesh.lineCount;
}
void BM_BuildLatinLabel(benchmark::State& state) {
    BuildLabel(state, LATIN_LABEL);
}
void BM_BuildMixedScriptLabel(benchmark::State& state) {
    BuildLabel(state, MIXED_LABEL);
}
BENCHMARK(BM_BuildLatinLabel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMixedScriptLabel)->Unit(benchmark::kMicrosecond);

// A device that only adds up what it is given: the label's own cost of
// drawing, without any renderer's.
class TallyDevice : public engine::RenderDevice {
public:
    // Layout and output size are equal, so a scale worked out from the two is 1.
    engine::Vec2 LayoutSize() const override { return {1080, 1920}; }
    engine::Vec2 OutputSize() const override { return {1080, 1920}; }
    void SetCanvasSpace(engine::Vec2) override {}
    void SetLayoutSpace() override {}
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void BeginFrame(engine::Color) override {}
    void DrawQuad(const engine::RenderQuad&) override {}
    void DrawTriangles(const engine::Texture*, std::span<const engine::RenderVertex> vertices,
                       std::span<const int> indices) override {
        // The parameters hide the members of the same name, hence this->. The sums give each draw
        // a visible result without storing anything, so the device adds no allocations of its own
        // to the count.
        this->vertices += vertices.size();
        this->indices += indices.size();
    }
    void EndFrame() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string&) override { return false; }
    size_t vertices = 0, indices = 0;
};

// -1 means the benchmark did not run. Zero cannot stand for that, since it is the result hoped
// for.
long g_labelDrawAllocations = -1;
double g_labelDrawAverage = 0;

void BM_DrawUnchangedLabelOwnCost(benchmark::State& state) {
    TallyDevice device;
    const engine::TextSettings s = Settings();
    engine::TextMesh mesh;
    engine::BuildTextMesh(MIXED_LABEL, s, {600, 300}, mesh);
    mesh.Draw(device, {100, 400}, {1, 1, 1, 0.8f});  // the scratch buffer grows once
    long total = 0, draws = 0;
    for (auto _ : state) {
        // Only the draw is inside the counted call; the device, the mesh and the first draw above
        // are set up before it.
        total += CountAllocations([&] { mesh.Draw(device, {100, 400}, {1, 1, 1, 0.8f}); });
        ++draws;
    }
    benchmark::DoNotOptimize(device.vertices);
    // Assigned, not added: the library may call this function several times while it settles on an
    // iteration count, and the last call is the one main reports.
    g_labelDrawAllocations = total;
    // The total is kept beside the average because a rare allocation can vanish in rounding: 3 in
    // 10,000 draws prints as 0.000.
    g_labelDrawAverage = static_cast<double>(total) / static_cast<double>(draws);
    state.counters["allocs/draw"] = g_labelDrawAverage;
}
BENCHMARK(BM_DrawUnchangedLabelOwnCost);

long g_drawAllocations = -1;
double g_drawAverage = 0;

void BM_DrawUnchangedLabel(benchmark::State& state) {
    // Unlike the tally device, this one really renders, so its time and allocations include the
    // renderer's share of drawing the label.
    engine::HeadlessRenderDevice image(540, 960);
    const engine::TextSettings s = Settings();
    engine::TextMesh mesh;
    engine::BuildTextMesh(MIXED_LABEL, s, {600, 300}, mesh);
    // Plays one whole frame and returns the allocations of the label's draw alone, or 0 when not
    // counting. BeginFrame and EndFrame stay outside the count, but in the loop below they are
    // part of the measured time.
    auto frame = [&](bool count) {
        image.BeginFrame(engine::Color::Black());
        long n = 0;
        if (count) {
            n = CountAllocations([&] { mesh.Draw(image, {100, 400}, {1, 1, 1, 0.8f}); });
        } else {
            mesh.Draw(image, {100, 400}, {1, 1, 1, 0.8f});
        }
        image.EndFrame();
        return n;
    };
    for (int i = 0; i < 5; ++i) frame(false);  // atlas pages uploaded, scratch buffers grown
    long total = 0, draws = 0;
    for (auto _ : state) {
        total += frame(true);
        ++draws;
    }
    g_drawAllocations = total;
    g_drawAverage = static_cast<double>(total) / static_cast<double>(draws);
    state.counters["allocs/draw"] = g_drawAverage;
}
BENCHMARK(BM_DrawUnchangedLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_labelDrawAllocations >= 0) {
        std::printf(
            "allocations per draw of an unchanged label, the label's own = %.3f (target 0; %ld in all)\n",
            g_labelDrawAverage, g_labelDrawAllocations);
    }
    // Printed for information, without a target: allocations made by the renderer count here too.
    // The label's own count is the one that becomes a figure below.
    if (g_drawAllocations >= 0) {
        std::printf(
            "allocations per draw of an unchanged label into the headless image = %.3f (%ld in all)\n",
            g_drawAverage, g_drawAllocations);
    }
    // A label rebuilt in a frame (a counter ticking) should take under a tenth of its 3.3 ms budget.
    const double latin = reporter.Nanoseconds("BM_BuildLatinLabel");
    const double mixed = reporter.Nanoseconds("BM_BuildMixedScriptLabel");
    // Nanoseconds to microseconds: 45,000 becomes 45. A tenth of 3.3 ms is 330 us, so the bound of
    // 300 sits just under it. A benchmark without a positive time gets no figure.
    if (latin > 0) PrintFigure("build_latin_label_us", latin / 1e3, "<=300");
    if (mixed > 0) PrintFigure("build_mixed_script_label_us", mixed / 1e3, "<=300");
    if (g_labelDrawAllocations >= 0)
        PrintFigure("allocations_per_unchanged_label_draw", g_labelDrawAverage, "<=0");
    return 0;
}
