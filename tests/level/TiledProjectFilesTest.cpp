/*
 * Regenerates the level-editor files and the level docs from the component types and templates,
 * then checks them against the copies in the repository. The first test writes into a temporary
 * folder and compares byte for byte, the second inspects the list of classes in memory, and the
 * third splices fresh text into the committed page and expects no change. The generators read
 * types and templates through an application, so the tests construct one before they call them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "level/LevelDesignReference.h"
#include "level/TiledProjectFiles.h"
#include "progression/GameSettings.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, so a comparison sees the exact bytes. A file
// that cannot be opened reads as empty text, not as an error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Write draws the object pictures through this application, so it must render even without a
// visible window, at the frame size TiledProjectFiles declares.
engine::ApplicationConfig PictureConfig() {
    engine::ApplicationConfig config;
    config.headless = true;
    config.headlessDrawEveryFrame = true;
    config.windowWidth = Kestrune::TiledProjectFiles::PICTURE_FRAME_WIDTH;
    config.windowHeight = Kestrune::TiledProjectFiles::PICTURE_FRAME_HEIGHT;
    return config;
}

// The project, object types, tileset and object templates a designer opens
// are the ones the game's types and templates make now. (Pictures are drawn
// by the renderer; their sizes are in the tileset, compared here.)
TEST(TiledProjectFiles, CommittedFilesAreCurrent) {
    testing_support::TempFolder folder;
    engine::Application app(PictureConfig());
    Kestrune::GameSettings::Init();
    std::string error;
    const auto written = Kestrune::TiledProjectFiles::Write(app, folder.Path(), error);
    // An empty list means failure, with the reason in error. Going on would let the loop below
    // pass without comparing anything.
    ASSERT_FALSE(written.empty()) << error;
    const fs::path committed = engine::ResourceStore::DefaultRoot();
    // The names are relative, so the same name is looked up under the committed root and under the
    // temporary folder.
    for (const std::string& name : written) {
        const bool picture = fs::path(name).extension() == ".png";
        ASSERT_TRUE(fs::exists(committed / name))
            << "resources/" << name << " is missing: run `build/kestrune tiled-project` and commit it";
        // A picture only has to exist; its bytes are not compared.
        if (picture) continue;
        EXPECT_EQ(Read(committed / name), Read(fs::path(folder.Path()) / name))
            << "resources/" << name << " is out of date: run `build/kestrune tiled-project`";
    }
}

TEST(TiledProjectFiles, ZombiesAreClassesWithTheirFieldsAndDefaults) {
    engine::Application app;
    std::vector<engine::TiledClass> classes;
    std::string error;
    ASSERT_TRUE(Kestrune::TiledProjectFiles::Classes(app.resources(), classes, error)) << error;
    // Both pointers lead into classes, so the vector must not change while they are in use.
    const engine::TiledClass* tough = nullptr;
    const engine::TiledClass* hero = nullptr;
    for (const auto& c : classes) {
        if (c.name == "Zombies/ZombieFacingLeft") tough = &c;
        if (c.name == "Level/HeroPosition") hero = &c;
        EXPECT_NE(c.name, "Level/GameCamera") << "the camera is the scene's, not a map's";
    }
    ASSERT_TRUE(tough && hero);
    // Gives null when the class has no such member, which the groundChecker check relies on.
    // Member names join component and field with a dot.
    auto member = [](const engine::TiledClass& c, const std::string& name) -> const engine::TiledMember* {
        for (const auto& m : c.members) {
            if (m.name == name) return &m;
        }
        return nullptr;
    };
    const engine::TiledMember* health = member(*tough, "ZombieController.health");
    ASSERT_TRUE(health);  // from the template it builds on
    EXPECT_EQ(health->type, "int");
    EXPECT_EQ(health->value, 1);
    EXPECT_FALSE(member(*tough, "ZombieController.groundChecker")) << "wired inside the template";
    const engine::TiledMember* weapon = member(*hero, "HeroPosition.m_weapon");
    ASSERT_TRUE(weapon);
    // An enum field travels as a string, with a named property type and the list of its allowed
    // values.
    EXPECT_EQ(weapon->type, "string");
    EXPECT_FALSE(weapon->propertyType.empty());
    EXPECT_FALSE(weapon->enumValues.empty());
}

TEST(LevelDesignReference, CommittedDocsAreCurrent) {
    engine::Application app;
    std::string error;
    auto generated = Kestrune::LevelDesignReference::Generate(app.resources(), error);
    ASSERT_TRUE(generated) << error;
    const std::string committed = Read(fs::path(KESTRUNE_SOURCE_DIR) / "docs/levels.md");
    // The text around the markers comes from the committed page itself, so the comparison can only
    // fail over the generated part.
    auto spliced = Kestrune::LevelDesignReference::Splice(committed, *generated);
    ASSERT_TRUE(spliced) << "docs/levels.md lacks the markers of its generated part";
    EXPECT_EQ(*spliced, committed) << "docs/levels.md is out of date: run `build/kestrune docs levels`";
}

}  // namespace
