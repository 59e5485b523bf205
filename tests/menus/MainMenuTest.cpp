/*
 * Runs the main menu over the fixture catalogue and checks which group banners are open and what
 * tapping them raises. Two hooks listen to the play and the level select events, so a test can
 * tell the two outcomes apart by the group names each has collected. Star records are written
 * straight to the groups, and the menu shows them only after UpdateMainMenuUI is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "flow/LevelGroupTypeEvent.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuScreensWorld.h"
#include "menus/UI_LevelGroupBanner.h"
#include "menus/UI_StarCountText.h"

namespace Kestrune {
namespace {

// Keeps the names of the groups an event was raised for, in order, so that repeated or unexpected
// events show up in the comparison.
struct GroupHook : TamberHelper::Events::IGameEventListener<std::shared_ptr<LevelGroupType>> {
    std::vector<std::string> groups;
    void OnEventRaised(std::shared_ptr<LevelGroupType> group) override { groups.push_back(group->groupName); }
};

class MainMenu : public testing_menus::MenuScreensWorld {
protected:
    void SetUp() override {
        MenuScreensWorld::SetUp();
        play = app->resources().Load<LevelGroupTypeEvent>("Events/PlayGroup");
        levels = app->resources().Load<LevelGroupTypeEvent>("Events/ShowLevelSelect");
        play->RegisterListener(&played);
        levels->RegisterListener(&opened);
        engine::GameObject* screen = Screen("UI/MainMenu");
        ASSERT_TRUE(screen);
        menu = screen->GetComponent<MainMenuUI>();
        Frames(1);
    }
    // The hooks are destroyed before the shared event pointers, as they are declared after them,
    // so both are unregistered here while everything is still alive.
    void TearDown() override {
        play->UnregisterListener(&played);
        levels->UnregisterListener(&opened);
        MenuScreensWorld::TearDown();
    }
    // Banners without a group are skipped; the result is nullptr when no banner carries the name.
    UI_LevelGroupBanner* Banner(const std::string& group) {
        for (auto* b : app->world().FindObjectsOfType<UI_LevelGroupBanner>(true))
            if (b->levelGroupType && b->levelGroupType->groupName == group) return b;
        return nullptr;
    }

    MainMenuUI* menu = nullptr;
    std::shared_ptr<LevelGroupTypeEvent> play, levels;
    GroupHook played, opened;
};

TEST_F(MainMenu, BannersFollowTheCatalogueAndOpenByTotalStars) {
    std::vector<std::string> names;
    for (const auto& g : menu->BannerGroups()) names.push_back(g->groupName);
    EXPECT_EQ(names, (std::vector<std::string>{"Hundred", "Later", "Empty"}));

    UI_LevelGroupBanner* later = Banner("Later");
    ASSERT_TRUE(later);
    Records("Hundred", {3, 3, 3});  // 9 stars: one short
    menu->UpdateMainMenuUI();
    EXPECT_TRUE(later->IsLocked());
    EXPECT_EQ(later->starsNeededToUnlockText->text, "10") << "the threshold itself";
    EXPECT_FALSE(later->bannerButton->interactable);
    EXPECT_FALSE(later->activeOnUnlocked[0]->activeSelf());
    later->Play();
    EXPECT_TRUE(played.groups.empty()) << "a locked banner plays nothing";

    // Level indices start at 0, so this gives the fourth level one star and brings the total from
    // 9 to 10, exactly the threshold.
    Group("Hundred")->SetLevelData(3, {1});
    menu->UpdateMainMenuUI();
    EXPECT_FALSE(later->IsLocked());
    EXPECT_TRUE(later->bannerButton->interactable);
    EXPECT_TRUE(later->activeOnLocked[0] && !later->activeOnLocked[0]->activeSelf());

    // Once open it stays open while the banner lives.
    Records("Hundred", {0, 0, 0, 0});
    menu->UpdateMainMenuUI();
    EXPECT_FALSE(later->IsLocked());

    auto* count = Banner("Hundred")->gameObject()->GetComponentInChildren<UI_StarCountText>(true);
    ASSERT_TRUE(count);
    // The records are all 0 by now, and 100 levels with three stars each make the 300.
    EXPECT_EQ(count->starCountLabel->text, "0/300");
}

TEST_F(MainMenu, PlayingAGroupWithoutLevelsOpensItsLevelSelectInstead) {
    Banner("Hundred")->Play();
    Banner("Empty")->Play();
    // A fresh player has no stars, so this banner is still locked and must add nothing to either
    // list.
    Banner("Later")->OpenLevelSelect();  // locked
    EXPECT_EQ(played.groups, std::vector<std::string>{"Hundred"});
    EXPECT_EQ(opened.groups, std::vector<std::string>{"Empty"});
}

}  // namespace
}  // namespace Kestrune
