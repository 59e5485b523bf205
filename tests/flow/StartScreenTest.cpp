/*
 * Runs the start screen, its links and the main menu inside the flow test world, checking scene
 * changes, opened addresses and the analytics file. The fixture swaps the system's address opener
 * for one that records, so a link can be followed without leaving the process. Loads and menu
 * changes advance only as frames are stepped. The address filter is also tested by itself, without
 * a world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "flow/GameFlowWorld.h"
#include "flow/StartGame.h"
#include "flow/WebPageSettings.h"
#include "menus/MainMenuUI.h"
#include "menus/UI_LevelGroupBanner.h"

namespace Kestrune {
namespace {

using testing_flow::GameFlowWorld;

// The recording handler goes in after the base world is up and comes out before it is torn down.
class StartScreen : public GameFlowWorld {
protected:
    void SetUp() override {
        GameFlowWorld::SetUp();
        // Returning true reports the address as opened. The handler captures this fixture, so it
        // must not stay installed after the test.
        engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::UrlOpener::SetHandler({});
        GameFlowWorld::TearDown();
    }
    // Reads the whole file as it stands at the call, so it has to be called after the action under
    // test. A file that cannot be opened gives an empty string.
    std::string Analytics() {
        std::ifstream in(folder.File("analytics.jsonl"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> opened;
};

TEST_F(StartScreen, PlayLoadsTheGameInTheBackgroundWithTheBarFilling) {
    ASSERT_TRUE(app->LoadScene("StartGame"));
    Frames(1);
    auto starts = app->world().FindObjectsOfType<StartGame>();
    ASSERT_EQ(starts.size(), 1u);
    StartGame* start = starts.front();
    EXPECT_TRUE(GameSettings::Instance());
    EXPECT_TRUE(start->playControl->activeSelf());
    EXPECT_FALSE(start->loadingPanel->activeSelf());

    start->LoadGame();
    start->LoadGame();  // a second tap while loading starts nothing more
    EXPECT_TRUE(start->loadingPanel->activeSelf());
    EXPECT_FALSE(start->playControl->activeSelf());
    float lastFill = 0;
    // The bar is sampled before each frame because it goes with the start scene once GameManager
    // appears. Ten frames bound the wait if the load never finishes.
    for (int i = 0; i < 10 && !GameManager::Instance(); ++i) {
        if (start && start->progressFill) lastFill = start->progressFill->fillAmount;
        Frames(1);
    }
    EXPECT_GT(lastFill, 0.0f) << "the bar followed the load";
    ASSERT_TRUE(GameManager::Instance());
    EXPECT_TRUE(app->world().FindObjectsOfType<StartGame>().empty()) << "the start scene was replaced";
    const std::string events = Analytics();
    EXPECT_NE(events.find("\"action\":\"Play\""), std::string::npos) << events;
    // The first and the last occurrence are at the same position only when there is exactly one,
    // so the second LoadGame reported nothing.
    EXPECT_EQ(events.find("\"action\":\"Play\""), events.rfind("\"action\":\"Play\"")) << "reported once";
}

TEST_F(StartScreen, LinksOpenTheAddressesOfTheSettingsAndReportTheInteraction) {
    ASSERT_TRUE(app->LoadScene("StartGame"));
    Frames(1);
    StartGame* start = app->world().FindObjectsOfType<StartGame>().front();
    start->OpenPrivacyPolicy();
    start->OpenTOS();
    start->OpenHowToLimitAdTracking();
    const WebPageSettings& pages = *start->webPages;
    EXPECT_EQ(opened, (std::vector<std::string>{pages.privacyPolicyUrl, pages.termsOfServiceUrl,
                                                pages.limitAdTrackingUrl}));
    const std::string events = Analytics();
    for (const char* action : {"PrivacyPolicy", "TOS", "LimitAdTracking"}) {
        EXPECT_NE(events.find(std::string("\"action\":\"") + action + "\""), std::string::npos) << action;
    }

    // An address from data that is not a web page is never handed to the system.
    engine::LogCapture log;
    auto damaged = std::make_shared<WebPageSettings>();
    damaged->privacyPolicyUrl = "file:///etc/passwd";
    start->webPages = damaged;
    start->OpenPrivacyPolicy();
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Refused to open 'file:///etc/passwd'"));
}

TEST(UrlOpener, OpensOnlyWebAddressesWithAHost) {
    struct Case {
        const char* url;
        bool web;
    };
    for (const Case& c : {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true},
                          Case{"http://example.org/a?b=c#d", true}, Case{"https://", false},
                          Case{"https:///etc/passwd", false}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"market://details?id=x", false},
                          Case{"https://example.org/a b", false}, Case{"https://example.org/\n", false},
                          Case{"", false}, Case{"example.org", false}}) {
        EXPECT_EQ(engine::UrlOpener::IsWebAddress(c.url), c.web) << c.url;
    }
}

TEST_F(StartScreen, TheMainMenuHasABannerPerGroupLockedByStarsThatPlaysTheCurrentLevel) {
    RunGameScene();
    auto menus = app->world().FindObjectsOfType<MainMenuUI>();
    ASSERT_EQ(menus.size(), 1u);
    MainMenuUI* menu = menus.front();
    std::vector<std::string> names;
    for (const auto& g : menu->BannerGroups()) names.push_back(g->groupName);
    EXPECT_EQ(names, (std::vector<std::string>{"Short", "Locked"})) << "VIP has its own entry";

    // Finds a banner by its group's name and gives null when there is none, which the assertion
    // below checks before the banners are used.
    auto banner = [&](const std::string& group) -> UI_LevelGroupBanner* {
        for (auto* b : app->world().FindObjectsOfType<UI_LevelGroupBanner>(true))
            if (b->levelGroupType && b->levelGroupType->groupName == group) return b;
        return nullptr;
    };
    ASSERT_TRUE(banner("Short") && banner("Locked"));
    EXPECT_FALSE(banner("Short")->IsLocked());
    EXPECT_TRUE(banner("Locked")->IsLocked()) << "Locked needs 6 stars";
    EXPECT_FALSE(banner("Locked")->bannerButton->interactable);

    // The play control goes through the wipe and loads the first level not yet won.
    Group("Short")->SetLevelData(0, {3});
    // Only the first level has stars, so the level to play is the second one, S2.
    banner("Short")->Play();
    Frames(90);
    ASSERT_TRUE(GameManager::LoadedLevel());
    EXPECT_EQ(GameManager::CurrentLevelName(), "S2");
    // The menu object survives the level load; only its canvas is switched off, so menu can still
    // be used below.
    EXPECT_FALSE(menu->gameObject()->GetComponent<engine::Canvas>()->enabled());

    // Three more stars bring the total to 3 + 3 = 6, exactly the number the Locked group needs.
    Group("Short")->SetLevelData(1, {3});
    // The stars were written straight into the group's data, so the menu is refreshed by hand
    // before the lock is read again.
    menu->UpdateMainMenuUI();
    EXPECT_FALSE(banner("Locked")->IsLocked()) << "6 stars open it";
}

}  // namespace
}  // namespace Kestrune
