#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "support/TestApp.h"

namespace testing_support {

// A resource file that must not load: its name, its text, and a piece of the
// one error it must log.
struct RefusedFile {
    const char* name;
    std::string json;
    const char* message;
};

// Writes each file as "Hostile/<name>.json" into `folder` (under the build
// tree, emptied first) and expects its load to fail with its message, a short one.
inline void ExpectEachRefused(const std::string& folder, std::span<const RefusedFile> files) {
    const std::filesystem::path dir = std::filesystem::path(KESTRUNE_BINARY_DIR) / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Hostile");
    engine::ApplicationConfig config = FixtureConfig();
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    for (const RefusedFile& f : files) {
        std::ofstream(dir / "Hostile" / (std::string(f.name) + ".json")) << f.json;
        engine::LogCapture log;
        EXPECT_FALSE(app.resources().Load<engine::Asset>(std::string("Hostile/") + f.name)) << f.name;
        ASSERT_FALSE(log.Entries().empty()) << f.name << ": nothing logged";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, f.message))
            << f.name << ": " << log.Entries()[0].message;
        EXPECT_LT(log.Entries()[0].message.size(), 400u) << f.name;
    }
}

}  // namespace testing_support
