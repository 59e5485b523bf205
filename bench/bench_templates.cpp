// Instantiating a 500-object template against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include "Figure.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// A root with 499 descendants in rows of ten, each with a component and a few settings.
nlohmann::json MakeTemplate() {
    nlohmann::json root = {{"name", "Crowd"}, {"children", nlohmann::json::array()}};
    for (int row = 0; row < 50; ++row) {
        nlohmann::json r = {{"name", "Row" + std::to_string(row)},
                            {"position", {0, row}},
                            {"children", nlohmann::json::array()}};
        // The last row is one short to make the total exact: 1 root + 50 rows + 49 * 9 + 8 items =
        // 500 objects.
        for (int i = 0; i < (row == 49 ? 8 : 9); ++i) {
            // Braces decide the JSON type: a list of pairs that each start with a string becomes
            // an object, anything else an array. So position is an array of two numbers, and
            // components is an array holding one object.
            r["children"].push_back(
                {{"name", "Item" + std::to_string(i)},
                 {"position", {i, 0}},
                 {"rotation", i * 10},
                 {"components", {{{"type", "Text"}, {"text", "hello"}, {"fontSize", 20 + i}}}}});
        }
        root["children"].push_back(r);
    }
    return root;
}

struct Setup {
    // Initialised before the constructor body runs, which already needs the path.
    fs::path dir = fs::temp_directory_path() / "kestrune_bench_templates";
    std::string text;
    Setup() {
        fs::create_directories(dir / "Bench");
        text = MakeTemplate().dump();
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before a benchmark loads it.
        std::ofstream(dir / "Bench" / "Crowd.json") << text;
    }
};

// Built on the first call and shared afterwards, so both benchmarks work from the same JSON: one
// parses the text in memory, the other loads the file. Both call it before their timed loop.
Setup& Files() {
    static Setup s;
    return s;
}

void BM_ParseJsonOnly(benchmark::State& state) {
    const std::string& text = Files().text;
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMicrosecond);

void BM_Instantiate500(benchmark::State& state) {
    engine::ApplicationConfig config;
    config.resourceRoots = {Files().dir};
    engine::Application app(config);
    // Loaded once, ahead of the loop, so reading the file is not part of the instantiate time.
    auto tmpl = app.resources().Load<engine::Template>("Bench/Crowd");
    if (!tmpl) {
        state.SkipWithError("template failed to load");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* go = engine::Instantiate(*tmpl);
        benchmark::DoNotOptimize(go);
        // Removing the objects is kept out of the timing. It still has to happen every iteration,
        // or each one would leave another 500 objects in the world.
        state.PauseTiming();
        engine::GameObject::Destroy(go);
        app.world().TearDownDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate500)->Unit(benchmark::kMicrosecond);

// Prints instantiate time over parse time once the two have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // Adjusted times come in each benchmark's own unit. Both are registered in
            // microseconds, so they can be divided directly: 2,000 over 800 gives 2.5. A change of
            // unit must be made to both.
            if (r.benchmark_name() == "BM_ParseJsonOnly") parse = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_Instantiate500") instantiate = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark that was filtered out or failed to load leaves its time at zero; the check
        // then drops the line and avoids dividing by zero.
        if (parse > 0 && instantiate > 0) {
            std::printf("instantiate 500 objects / parse the same JSON: %.2f\n", instantiate / parse);
        }
    }
    double parse = 0, instantiate = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The same bound a level load has against a raw parse of its map.
    if (reporter.parse > 0 && reporter.instantiate > 0)
        PrintFigure("instantiate_500_over_parse_json", reporter.instantiate / reporter.parse, "<=3");
    return 0;
}
