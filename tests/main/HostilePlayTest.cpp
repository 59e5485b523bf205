// Playing a level over a damaged copy of the resources: a lost sound costs only
// the sound, a broken file the game needs stops it with one clear error, and a
// bad angle on the command line is refused before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/RunKestrune.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The search moves on by one character after a match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(HostilePlay, DamagedResourcesCostOnlyWhatIsDamagedOrStopThePlay) {
    // A null result means the play is expected to stop before it has one, and the check for it is
    // skipped.
    struct Case {
        const char* name;
        const char* file;  // replaced inside the copy
        const char* bytes;
        int exitCode;
        const char* message;  // said exactly once
        const char* result;
    };
    // Only the sound case exits with 0 and still wins. The others each fail at a different depth:
    // JSON that ends too early, a number out of range (10000000 against a limit of 1000), and a
    // number where a list belongs. Their messages must name the file and, once the JSON parses,
    // the place inside it.
    const Case cases[] = {
        {"DamagedSound", "Sounds/Shot.wav", "RIFF....not a wave", 0, "Sounds/Shot.wav", "result: won"},
        {"BrokenPhysicsSettings", "Settings/PhysicsSettings.json", "{\"type\": \"PhysicsSettings\", ", 1,
         "Settings/PhysicsSettings.json: malformed JSON", nullptr},
        {"BrokenPoolSettings", "Settings/ObjectPoolSettings.json",
         R"({"type": "ObjectPoolSettings", "objectPool": [{"prefab": null, "poolSize": 10000000}]})", 1,
         "Settings/ObjectPoolSettings.json: at objectPool[0].poolSize: expected poolSize from 0 to 1000",
         nullptr},
        {"BrokenLevelOrder", "Levels/_LevelOrder.json", R"({"type": "LevelOrder", "_levelDataGroup": 5})", 1,
         "Levels/_LevelOrder.json: at _levelDataGroup: expected a list", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder copy;
        const fs::path root = fs::path(copy.Path()) / "resources";
        // Each case starts from a fresh copy, so damage from one cannot leak into the next and the
        // source resources stay untouched.
        fs::copy(fs::path(KESTRUNE_SOURCE_DIR) / "resources", root, fs::copy_options::recursive);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the program runs.
        std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
        ::setenv("KESTRUNE_RESOURCES", root.c_str(), 1);
        // Runs while KESTRUNE_RESOURCES points at the damaged copy; the variable is cleared
        // straight afterwards so that later runs do not look there. The shot of -16 is the one
        // that wins when only the sound is damaged.
        const auto run = testing_support::RunKestrune("play --level Graveyard/L01 --headless --shot -16");
        ::unsetenv("KESTRUNE_RESOURCES");
        EXPECT_EQ(run.code, c.exitCode) << run.output;
        // Exactly once: an error repeated on each attempt to use the file would fail here.
        EXPECT_EQ(Occurrences(run.output, c.message), 1u) << run.output;
        if (c.result) {
            EXPECT_NE(run.output.find(c.result), std::string::npos) << run.output;
        }
        // A cap on the whole output, which catches a flood of other messages that the count above
        // would miss.
        EXPECT_LT(run.output.size(), 4000u) << run.output;
    }
}

TEST(HostilePlay, NonFiniteAnglesAreRefused) {
    // 1e99 is finite as a double but far beyond the largest float, about 3.4e38, so it would turn
    // infinite when narrowed.
    for (const char* angle : {"nan", "inf", "-inf", "1e99"}) {
        const auto run = testing_support::RunKestrune(
            std::string("play --level Graveyard/L01 --headless --shot ") + angle);
        // Code 2 marks a bad command line, while the damaged files above end with 1.
        EXPECT_EQ(run.code, 2) << angle << ": " << run.output;
        EXPECT_NE(run.output.find("--shot needs an angle in degrees, not '" + std::string(angle) + "'"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
