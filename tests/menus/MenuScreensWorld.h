/*
 * Base fixture for tests of whole menu screens: it starts a headless application on a temporary
 * folder and its own preference store, and puts the shared state back afterwards. Derived fixtures
 * call this SetUp first, then make their screen with Screen and step it with Frames. Star records
 * go in through Records, on the same group objects that the screens load.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelOrder.h"
#include "localization/Localization.h"
#include "progression/GameSettings.h"
#include "support/TempFolder.h"

namespace Kestrune::testing_menus {

// The real menu templates over a catalogue made for them
// (tests/fixtures/menus: "Hundred" with 100 levels in five sub-groups of 20,
// "Later" with 2 levels behind 10 stars, "Empty" with none yet), for a fresh
// player in a folder of its own.
class MenuScreensWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine::DataFolder::Set(folder.Path());
        // Set hands back the store in use until now, which is kept so that TearDown can install it
        // again.
        _previousPreferences = engine::PreferenceStore::Set(
            std::make_shared<engine::JsonPreferenceStore>(folder.File("preferences.json")));
        Localization::ForceLanguage(LanguageCode::EN_GB);
        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = false;
        // The fixture folder is listed ahead of the default root; the catalogue comes from the
        // former and the real templates from the latter.
        config.resourceRoots = {std::string(KESTRUNE_FIXTURES_DIR) + "/menus",
                                engine::ResourceStore::DefaultRoot()};
        app = std::make_unique<engine::Application>(config);
        GameSettings::Init();
        groups = app->resources().Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
        ASSERT_TRUE(groups);
    }
    void TearDown() override {
        // The application goes first, while the temporary folder and its preference store are
        // still in place, so whatever it does on the way out stays there.
        app.reset();
        ResetStatics();
        Localization::ForceLanguage(std::nullopt);
        engine::PreferenceStore::Set(_previousPreferences);
        engine::DataFolder::Reset();
    }
    static void ResetStatics() {
        GameManager::ResetStatics();
        GameSettings::Reset();
        LevelOrder::ResetInstance();
    }

    // A missing template is reported with its path and gives nullptr, which callers check before
    // using the screen.
    engine::GameObject* Screen(const std::string& path) {
        auto screen = app->resources().Load<engine::Template>(path);
        EXPECT_TRUE(screen) << path;
        return screen ? engine::Instantiate(*screen) : nullptr;
    }
    std::shared_ptr<LevelGroupType> Group(const std::string& name) {
        return app->resources().Load<LevelGroupType>("Levels/Groups/" + name);
    }
    // The first entry belongs to level 1, stored at index 0. Levels beyond the end of the list
    // keep the record they had, so a second call with a shorter list does not clear the rest.
    void Records(const std::string& group, std::vector<int> stars) {
        for (size_t i = 0; i < stars.size(); ++i) Group(group)->SetLevelData(static_cast<int>(i), {stars[i]});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame();
    }

    testing_support::TempFolder folder;
    std::unique_ptr<engine::Application> app;
    std::shared_ptr<LevelGroupManager> groups;

private:
    std::shared_ptr<engine::PreferenceStore> _previousPreferences;
};

}  // namespace Kestrune::testing_menus
