// Loading a busy level (map import, instantiate, set-up) as the game does it,
// against a raw baseline measured in the same run: the same .tmj parsed with
// nlohmann::json and one bare Box2D body per map object and wall tile.
//
// Warm: the level loaded again, as a restart does (the store still holds what
// the level used). Cold: every asset the level alone needs released first, as
// the return to the menus leaves it, so its files are read and decoded again.
// The old level's tear-down is not timed in either.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "flow/GameManager.h"
#include "flow/LevelSession.h"
#include "level/LevelManager.h"

namespace {

// The most objects of any shipped map: a rotating platform with a weight, a
// switch, a balloon, a zombie and two tile layers.
constexpr const char* LEVEL = "Junkyard/L20";

using Clock = std::chrono::steady_clock;

// A session in the play scene whose level this benchmark loads and unloads itself.
class LevelHarness {
public:
    LevelHarness() {
        std::string error;
        if (!_session.Load(LEVEL, error)) {
            _error = error;
            return;
        }
        _level = _session.level() ? _session.level()->gameObject() : nullptr;
    }
    const std::string& error() const { return _error; }
    engine::ResourceStore& store() { return _session.app().resources(); }

    void Unload() {
        if (!_level) return;
        if (auto* manager = _level->GetComponent<Kestrune::LevelManager>()) manager->CleanUpLevel();
        engine::GameObject::Destroy(_level);
        _session.app().world().TearDownDestroyed();
        _level = nullptr;
        // A frame passes between one level and the next, as in the game: the
        // physics step settles the broad-phase after the bodies came and went.
        _session.app().StepFrame();
    }
    // As the game manager does: the template by path, a live copy, the set-up.
    bool Load() {
        auto tmpl = store().Load<engine::Template>(std::string("Levels/") + LEVEL);
        _level = tmpl ? engine::Instantiate(*tmpl) : nullptr;
        auto* manager = _level ? _level->GetComponent<Kestrune::LevelManager>() : nullptr;
        return manager && manager->InitLevel(Kestrune::GameManager::CurrentLevelSubGroup());
    }

private:
    Kestrune::LevelSession _session{Kestrune::LevelSession::Options{}};
    engine::GameObject* _level = nullptr;
    std::string _error;
};

// Made in main and gone before the program's statics are.
std::unique_ptr<LevelHarness> harnessInstance;
LevelHarness& Harness() {
    return *harnessInstance;
}

void TimeLoads(benchmark::State& state, bool cold) {
    LevelHarness& harness = Harness();
    if (!harness.error().empty()) {
        state.SkipWithError(harness.error().c_str());
        return;
    }
    const size_t filesBefore = harness.store().FilesRead();
    for (auto _ : state) {
        harness.Unload();
        if (cold) harness.store().UnloadUnusedAssets();
        const auto start = Clock::now();
        const bool ok = harness.Load();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("the level did not load");
            return;
        }
    }
    state.counters["files/load"] = benchmark::Counter(
        static_cast<double>(harness.store().FilesRead() - filesBefore), benchmark::Counter::kAvgIterations);
}

void BM_LevelLoadWarm(benchmark::State& state) {
    TimeLoads(state, false);
}
BENCHMARK(BM_LevelLoadWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LevelLoadCold(benchmark::State& state) {
    TimeLoads(state, true);
}
BENCHMARK(BM_LevelLoadCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the raw baseline -------------------------------------------------------

std::string MapText() {
    std::ifstream in(engine::ResourceStore::DefaultRoot() / "Levels" / (std::string(LEVEL) + ".tmj"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void AddBox(b2World& world, b2BodyType type, float x, float y, float halfW, float halfH) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfW, halfH);
    body->CreateFixture(&box, 1.0f);
}

// Every object becomes a dynamic box and every wall tile a static one.
void CreateBodies(const nlohmann::json& map, b2World& world) {
    const float tile = map.at("tilewidth").get<float>();
    for (const auto& layer : map.at("layers")) {
        if (layer.at("type") == "tilelayer") {
            const int columns = layer.at("width").get<int>();
            const auto& data = layer.at("data");
            for (size_t i = 0; i < data.size(); ++i) {
                if (data[i].get<uint32_t>() == 0) continue;
                AddBox(world, b2_staticBody, static_cast<float>(i % columns),
                       -static_cast<float>(i / columns), 0.5f, 0.5f);
            }
        } else if (layer.at("type") == "objectgroup") {
            for (const auto& o : layer.at("objects")) {
                const float w = std::max(o.value("width", 0.0f), tile) / tile;
                const float h = std::max(o.value("height", 0.0f), tile) / tile;
                AddBox(world, b2_dynamicBody, o.value("x", 0.0f) / tile, -o.value("y", 0.0f) / tile, w / 2,
                       h / 2);
            }
        }
    }
}

void BM_RawParseAndBodies(benchmark::State& state) {
    const std::string text = MapText();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
        const nlohmann::json map = nlohmann::json::parse(text);
        CreateBodies(map, *world);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(world->GetBodyCount());
    }
}
BENCHMARK(BM_RawParseAndBodies)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The usual table, then the figures once every benchmark has run.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                _ns[r.run_name.function_name] =
                    r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double raw = _ns["BM_RawParseAndBodies"];
        if (raw > 0 && _ns.count("BM_LevelLoadWarm"))
            std::printf("figure: level_load_warm_ratio %.2f target 3\n", _ns["BM_LevelLoadWarm"] / raw);
        if (_ns.count("BM_LevelLoadCold"))
            std::printf("figure: level_load_cold_ms %.2f target 30\n", _ns["BM_LevelLoadCold"] / 1e6);
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> _ns;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    harnessInstance = std::make_unique<LevelHarness>();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    harnessInstance.reset();
    benchmark::Shutdown();
    return 0;
}
