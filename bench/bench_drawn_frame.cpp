// What a drawn frame of play costs: the busiest level of the catalogue (the
// most live renderers once set up) headless at 540x960, with the
// in-level interface and the first shot of its stored solution in flight, so
// bullets, particles, lines, text and the HUD all draw. Each timed frame is a
// logic step and the world drawn by the headless rasterizer; the level is
// restarted and the shot fired again whenever the flight window is spent.
//
// Reports the median frame (target <= 3.0 ms), its p99 against the median
// (target <= 2), and the heap allocations the drawing makes per frame once
// warm (target 0), those made inside SDL included (told apart by the library
// on the call stack, and printed apart: nothing in the headless path should
// reach SDL while drawing). The logic step's own allocations belong to the
// undrawn frame and are printed apart too.
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations to stderr, to find where they come from.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/assets/Template.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "flow/LevelSession.h"
#include "flow/LevelSolver.h"
#include "localization/LanguageCode.h"
#include "localization/Localization.h"

namespace {

// Past the intro's fade, before the first shot.
constexpr int INTRO_FRAMES = 3 * 60;
// Frames timed from the release of the shot on: the bullet, its ricochets and what it hits.
constexpr int FLIGHT_FRAMES = 150;

Kestrune::LevelSession::Options SessionOptions(bool interface) {
    Kestrune::LevelSession::Options o;
    o.withInterface = interface;
    o.drawEveryFrame = false;  // the benchmark draws each frame itself, to time and count it apart
    o.windowWidth = 540;       // the headless image `play` draws
    o.windowHeight = 960;
    return o;
}

// Every "Group/Level" of the catalogue's maps.
std::vector<std::string> AllLevels() {
    std::vector<std::string> out;
    const std::filesystem::path root = std::filesystem::path(KESTRUNE_SOURCE_DIR) / "resources" / "Levels";
    for (const auto& group : std::filesystem::directory_iterator(root)) {
        if (!group.is_directory()) continue;
        for (const auto& map : std::filesystem::directory_iterator(group.path())) {
            if (map.path().extension() != ".tmj") continue;
            out.push_back(group.path().filename().string() + "/" + map.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Busiest {
    std::string level;
    size_t renderers = 0;
};

Busiest FindBusiest() {
    Busiest best;
    for (const std::string& level : AllLevels()) {
        Kestrune::LevelSession session(SessionOptions(false));
        std::string error;
        if (!session.Load(level, error)) continue;
        session.StepFrame();
        const size_t live = engine::Renderer::All().size();
        if (live > best.renderers) best = {level, live};
    }
    return best;
}

float FirstSolutionAngle(Kestrune::LevelSession& session, const std::string& level) {
    auto map = session.app().resources().Load<engine::Template>("Levels/" + level);
    std::vector<float> angles;
    uint32_t seed = 0;
    if (map && map->properties.contains("solution") && map->properties["solution"].is_string() &&
        Kestrune::LevelSolver::Parse(map->properties["solution"].get<std::string>(), angles, seed) &&
        !angles.empty()) {
        return angles.front();
    }
    return 45.0f;
}

class DrawnPlay {
public:
    explicit DrawnPlay(const std::string& level) : _session(SessionOptions(true)), _level(level) {
        Kestrune::Localization::ForceLanguage(Kestrune::LanguageCode::EN_GB);
        std::string error;
        loaded = _session.Load(level, error);
        if (!loaded) {
            std::fprintf(stderr, "%s: %s\n", level.c_str(), error.c_str());
            return;
        }
        _angle = FirstSolutionAngle(_session, level);
        BeginFlight();
    }

    // The shot fired after the intro; returns once it has left the hero.
    // Drawn as in play (untimed), so every renderer has been drawn before the timed frames.
    void BeginFlight() {
        for (int i = 0; i < INTRO_FRAMES; ++i) StepAndDraw();
        _session.QueueShots({_angle});
        for (int i = 0; i < 10 * 60 && _session.ShotsFired() == 0; ++i) StepAndDraw();
        _flightLeft = FLIGHT_FRAMES;
    }
    void StepAndDraw() {
        _session.StepFrame();
        Draw();
    }
    bool FlightSpent() const { return _flightLeft <= 0; }
    void Restart() {
        std::string error;
        if (!_session.Restart(error)) std::fprintf(stderr, "restart: %s\n", error.c_str());
        BeginFlight();
    }

    void Step() {
        _session.StepFrame();
        --_flightLeft;
    }
    void Draw() {
        engine::RenderSystem* system = engine::RenderSystem::Current();
        system->DrawWorld(*system->device());
    }

    bool loaded = false;

private:
    Kestrune::LevelSession _session;
    std::string _level;
    float _angle = 45.0f;
    int _flightLeft = 0;
};

Busiest g_busiest;
std::vector<double> g_frameMs;
double g_drawAllocs = -1, g_drawSdlAllocs = 0, g_stepAllocs = 0, g_rectangles = 0, g_triangles = 0,
       g_pixels = 0, g_repeatedPixels = 0;

const engine::SoftwareRasterizer* Rasterizer() {
    auto* headless = dynamic_cast<engine::HeadlessRenderDevice*>(engine::RenderSystem::Current()->device());
    return headless ? &headless->rasterizer() : nullptr;
}

void BM_DrawnFrame(benchmark::State& state) {
    DrawnPlay play(g_busiest.level);
    if (!play.loaded) {
        state.SkipWithError("the level did not load");
        return;
    }
    // One whole flight drawn first: every texture uploaded, every buffer grown.
    while (!play.FlightSpent()) {
        play.Step();
        play.Draw();
    }
    play.Restart();

    std::vector<double> times;
    for (auto _ : state) {
        if (play.FlightSpent()) {
            state.PauseTiming();
            play.Restart();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        play.Step();
        play.Draw();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    g_frameMs.insert(g_frameMs.end(), times.begin(), times.end());

    // Counted apart over one whole flight after the warm-up.
    play.Restart();
    long frames = 0;
    const engine::SoftwareRasterizer* raster = Rasterizer();
    const uint64_t rectanglesBefore = raster ? raster->RectanglesDrawn() : 0;
    const uint64_t trianglesBefore = raster ? raster->TrianglesDrawn() : 0;
    const uint64_t pixelsBefore = raster ? raster->PixelsShaded() : 0;
    const uint64_t repeatedBefore = raster ? raster->PixelsRepeated() : 0;
    AttributedAllocations drawing, stepping;
    while (!play.FlightSpent()) {
        const AttributedAllocations step = CountAttributed([&] { play.Step(); });
        const AttributedAllocations draw = CountAttributed([&] { play.Draw(); });
        stepping.all += step.all;
        drawing.all += draw.all;
        drawing.inSdl += draw.inSdl;
        ++frames;
    }
    g_drawAllocs = static_cast<double>(drawing.all) / frames;
    g_drawSdlAllocs = static_cast<double>(drawing.inSdl) / frames;
    g_stepAllocs = static_cast<double>(stepping.all) / frames;
    if (raster) {
        g_rectangles = static_cast<double>(raster->RectanglesDrawn() - rectanglesBefore) / frames;
        g_triangles = static_cast<double>(raster->TrianglesDrawn() - trianglesBefore) / frames;
        g_pixels = static_cast<double>(raster->PixelsShaded() - pixelsBefore) / frames;
        g_repeatedPixels = static_cast<double>(raster->PixelsRepeated() - repeatedBefore) / frames;
    }
    state.counters["draw allocs/frame"] = g_drawAllocs;
    state.counters["step allocs/frame"] = g_stepAllocs;
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TraceFromEnvironment();
    g_busiest = FindBusiest();
    std::printf("busiest level: %s with %zu live renderers\n", g_busiest.level.c_str(), g_busiest.renderers);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double median = Percentile(g_frameMs, 0.5), p99 = Percentile(g_frameMs, 0.99);
    std::printf("drawn frames timed: %zu, median %.3f ms, p99 %.3f ms\n", g_frameMs.size(), median, p99);
    if (g_drawAllocs >= 0) {
        std::printf("allocations per frame: drawing %.3f (of which inside SDL %.3f), logic step %.3f\n",
                    g_drawAllocs, g_drawSdlAllocs, g_stepAllocs);
        std::printf(
            "per drawn frame: %.1f rectangles, %.1f other triangles rasterized, %.0f pixels shaded, "
            "%.0f copied from a still picture drawn as the frame before\n",
            g_rectangles, g_triangles, g_pixels, g_repeatedPixels);
    }
    std::printf("figure: drawn_frame_median_ms %.3f target 3.0\n", median);
    std::printf("figure: drawn_frame_p99_over_median %.3f target 2.0\n", median > 0 ? p99 / median : 0.0);
    std::printf("figure: allocations_per_drawn_frame %.3f target 0\n", g_drawAllocs);
    return 0;
}
