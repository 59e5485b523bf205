// Game settings with no natural bound get one: counts that would hang the game
// or exhaust its memory, and negative counts, fail their load naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;

TEST(HostileSettings, UnboundedCountsAreRefused) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"HugePool",
         R"({"type": "ObjectPoolSettings", "objectPool": [{"prefab": null, "poolSize": 10000000}]})",
         "at objectPool[0].poolSize: expected poolSize from 0 to 1000, got 10000000"},
        {"NegativePool",
         R"({"type": "ObjectPoolSettings", "objectPool": [{"prefab": null, "poolSize": -5}]})",
         "expected poolSize from 0 to 1000, got -5"},
        {"NegativeShots", R"({"name": "L", "components": [{"type": "LevelManager", "shotCount": -1}]})",
         "at components[0].shotCount: expected shotCount from 0 to 100, got -1"},
        {"EndlessStars", R"({"name": "L", "components": [{"type": "LevelManager", "stars3": 1e9}]})",
         "expected stars3 from 0 to 100"},
    };
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "hostile-settings";
    fs::remove_all(dir);
    fs::create_directories(dir / "Hostile");
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    for (const Case& c : cases) {
        std::ofstream(dir / "Hostile" / (std::string(c.name) + ".json")) << c.json;
        engine::LogCapture log;
        EXPECT_FALSE(app.resources().Load<engine::Asset>(std::string("Hostile/") + c.name)) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message))
            << c.name << ": " << (log.Entries().empty() ? "nothing logged" : log.Entries()[0].message);
    }
}

}  // namespace
