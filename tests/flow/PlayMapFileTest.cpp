/*
 * Checks playing a map file that lies outside the catalogue: noticing a save, loading by path,
 * reloading, naming the map in the intro, and reporting what went wrong. WriteDraft makes a
 * playable copy of a shipped map in a temporary folder, and Touch moves its write time so that a
 * rewrite counts as a new save. LevelSession then loads the draft, and the shot budget written
 * into it shows which version is in play.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/InGameUI.h"
#include "flow/LevelSession.h"
#include "flow/MapWatcher.h"
#include "level/LevelManager.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path SHIPPED = engine::ResourceStore::DefaultRoot() / "Levels/Graveyard/L05.tmj";

// A shipped map copied out of the resource folder, its tilesets and object
// templates pointed back into it by absolute paths (as Tiled saves a map
// kept elsewhere) unless `keepRelative`, and with the shot budget `shots`.
void WriteDraft(const fs::path& file, int shots, bool keepRelative = false) {
    std::ifstream in(SHIPPED);
    json map = json::parse(in);
    const fs::path shippedDir = SHIPPED.parent_path();
    // Turns a path relative to the shipped map into an absolute one and folds the dots:
    // "../../LevelBlocks/Brick.tsj" seen from Levels/Graveyard becomes LevelBlocks/Brick.tsj under
    // the resource root. A holder without the key is left alone, such as an object that uses no
    // template.
    auto rebase = [&](json& holder, const char* key) {
        if (!keepRelative && holder.contains(key))
            holder[key] = (shippedDir / holder[key].get<std::string>()).lexically_normal().string();
    };
    for (auto& ts : map["tilesets"]) rebase(ts, "source");
    for (auto& layer : map["layers"]) {
        if (layer.contains("objects")) {
            for (auto& o : layer["objects"]) rebase(o, "template");
        }
    }
    for (auto& p : map["properties"]) {
        // Changes an existing property but adds none, so the shipped map has to carry a shot count
        // already.
        if (p["name"] == "LevelManager.shotCount") p["value"] = shots;
    }
    // The temporary stream closes at the end of the statement, so the whole map is on disk before
    // the caller loads it.
    std::ofstream(file) << map.dump(1);
}

// Two writes in quick succession may get the same time stamp on a coarse file clock; shifting it
// makes them differ without waiting.
void Touch(const fs::path& file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
}

TEST(MapWatcher, NoticesASaveOnceAndLooksAtMostOnceASecond) {
    testing_support::TempFolder folder;
    const fs::path file = folder.File("Draft.tmj");
    std::ofstream(file) << "{}";
    Kestrune::MapWatcher watcher(file);
    EXPECT_FALSE(watcher.Changed(0.0));
    Touch(file, 2);
    // The caller passes the time in seconds, so the test needs no sleeping. A look refused here
    // must not lose the save, which is reported at 1.1.
    EXPECT_FALSE(watcher.Changed(0.5)) << "looked again within the second";
    EXPECT_TRUE(watcher.Changed(1.1));
    EXPECT_FALSE(watcher.Changed(2.2)) << "the same save reported twice";
    fs::remove(file);
    // A missing file counts as no change and must not end the watching: the save that brings it
    // back is reported below.
    EXPECT_FALSE(watcher.Changed(3.3)) << "a file half-way through its save";
    std::ofstream(file) << "{}";
    Touch(file, 4);
    EXPECT_TRUE(watcher.Changed(4.4));
}

// A map kept outside the catalogue plays by its path; saved again it is read
// from disk, not from memory; saved broken, the level as it was plays on.
TEST(PlayMapFile, PlaysAMapByItsPathAndReloadsItFromDisk) {
    testing_support::TempFolder folder;
    const fs::path draft = folder.File("Tower.tmj");
    WriteDraft(draft, 7);
    Kestrune::LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.LoadMap(draft, error)) << error;
    ASSERT_TRUE(session.level());
    EXPECT_EQ(session.level()->shotCount, 7);

    WriteDraft(draft, 4);
    Touch(draft, 2);
    ASSERT_TRUE(session.ReloadFromDisk(error)) << error;
    ASSERT_TRUE(session.level());
    EXPECT_EQ(session.level()->shotCount, 4);

    // JSON cut off after its first entry, as if the save had stopped midway.
    std::ofstream(draft) << R"({"type": "map", )";
    Touch(draft, 4);
    engine::LogCapture log;
    EXPECT_FALSE(session.ReloadFromDisk(error));
    EXPECT_NE(error.find("Tower.tmj: malformed JSON"), std::string::npos) << error;
    EXPECT_NE(error.find("the level as it was keeps playing"), std::string::npos) << error;
    ASSERT_TRUE(session.level());
    // The budget of 4 comes from the last good load; a failed reload must neither drop the level
    // nor go back to the first 7.
    EXPECT_EQ(session.level()->shotCount, 4);
}

// Outside the catalogue a map has no level number; its intro names it instead of "Level 0".
TEST(PlayMapFile, IntroOfAnUnlistedMapNamesIt) {
    testing_support::TempFolder folder;
    const fs::path draft = folder.File("Tower.tmj");
    WriteDraft(draft, 7);
    Kestrune::LevelSession::Options options;
    options.withInterface = true;
    Kestrune::LevelSession session(options);
    std::string error;
    ASSERT_TRUE(session.LoadMap(draft, error)) << error;
    Kestrune::InGameUI* ui = nullptr;
    // The session does not hand out its interface here, so it is looked up among the root
    // canvases.
    for (engine::Canvas* c : engine::Canvas::Roots()) {
        if (auto* found = c->gameObject()->GetComponent<Kestrune::InGameUI>()) ui = found;
    }
    ASSERT_NE(ui, nullptr);
    // The intro text is read after one frame has run.
    session.StepFrame();
    EXPECT_EQ(ui->introLevelText->text, "Tower");
}

TEST(PlayMapFile, SaysWhatItCouldNotFind) {
    testing_support::TempFolder folder;
    const fs::path lost = folder.File("Lost.tmj");
    WriteDraft(lost, 10, /*keepRelative=*/true);  // its tilesets' relative paths now lead nowhere
    Kestrune::LevelSession session({});
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(session.LoadMap(lost, error));
    // The name of the missing tileset is looked for in the log, while the two cases below check
    // the returned error.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read '../../LevelBlocks/Brick.tsj'"))
        << (log.Entries().empty() ? std::string("nothing logged") : log.Entries()[0].message);
    EXPECT_FALSE(session.LoadMap(folder.File("Nowhere.tmj"), error));
    EXPECT_NE(error.find("no map file '"), std::string::npos) << error;
    // The file is really there, so the refusal comes from its format and not from a missing path.
    std::ofstream(folder.File("Level.tmx")) << "<map/>";
    EXPECT_FALSE(session.LoadMap(folder.File("Level.tmx"), error));
    EXPECT_NE(error.find("is not a Tiled map in JSON (.tmj)"), std::string::npos) << error;
}

}  // namespace
