/*
 * Checks the hero grid, the panel that sells a random hero, the popup that spins for it and the
 * win screen's shortcut. The fixture runs a headless application on a fixed frame time and builds
 * grid, popup and panel over one hero list and one coin balance. Clicks and unlocks go through the
 * cells; a purchase goes through the panel, which takes the coins and starts the popup, and the
 * spin then advances as frames are stepped. Two counters listen for the selection and refusal
 * events and must be unregistered before the fixture goes.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/VoidEvent.h"
#include "menus/HeroButton.h"
#include "menus/HeroButtonRuntimeItem.h"
#include "menus/HeroGridLoader.h"
#include "menus/UI_HeroCanvas.h"
#include "menus/UI_RandomHeroUnlock.h"
#include "menus/UI_WinSubCanvasUnlockHeroButton.h"
#include "progression/HeroList.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

struct Counter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    int raised = 0;
    void OnEventRaised(TamberHelper::Events::Void) override { ++raised; }
};

// The fixture roster (Free 1, Coin 2-5, Token 6, DailyReward 7, AwardChip 8)
// in the game's own hero grid, cell template and hero panel.
class HeroScreenTest : public ::testing::Test {
protected:
    // Both the application's frame time and the length used by Seconds, so steps and simulated
    // time agree: 50 steps make one second.
    static constexpr float FRAME = 0.02f;

    void SetUp() override {
        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessFrameTime = FRAME;
        config.headlessDrawEveryFrame = false;
        // Two roots are given: the fixture folder with the test's roster and the default root of
        // the game's resources.
        config.resourceRoots = {std::string(KESTRUNE_FIXTURES_DIR) + "/progression",
                                engine::ResourceStore::DefaultRoot()};
        app = std::make_unique<engine::Application>(config);
        GameSettings::Init();
        settings = GameSettings::Instance();
        ASSERT_NE(settings, nullptr);
        heroes = settings->heroList;
        set = app->resources().Load<HeroButtonRuntimeSet>("Sets/HeroButtonRuntimeSet");
        selectedEvent = app->resources().Load<TamberHelper::Events::VoidEvent>("Events/HeroSelected");
        notEnough = app->resources().Load<TamberHelper::Events::VoidEvent>("Events/NotEnoughCoins");
        // The events are given the addresses of fixture members, so TearDown has to take them out
        // again.
        selectedEvent->RegisterListener(&selected);
        notEnough->RegisterListener(&refused);

        engine::GameObject* content = engine::GameObject::Create("Content");
        content->AddComponent<engine::RectTransform>();
        auto* layout =
            content->AddConfiguredComponent<engine::GridLayoutGroup>([](engine::GridLayoutGroup& g) {
                // The height expected in the grid test is worked out from this cell height, the
                // spacing and the three columns.
                g.cellSize = {300, 360};
                g.spacing = {24, 24};
                g.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
                g.constraintCount = 3;
            });
        grid = content->AddConfiguredComponent<HeroGridLoader>([&](HeroGridLoader& g) {
            g.heroList = heroes;
            g.heroButtonPrefab = app->resources().Load<engine::Template>("UI/HeroButton");
            g.contentRectTransform =
                engine::Ref<engine::RectTransform>(content->GetComponent<engine::RectTransform>());
            g.gridLayout = engine::Ref<engine::GridLayoutGroup>(layout);
            g.adSpaceOffset.UseConstant = true;
            // Stands in for the space kept free for an ad, and comes back as the 40 in the
            // expected height.
            g.adSpaceOffset.ConstantValue = 40;
        });
        engine::GameObject* popupObject = engine::GameObject::Create("Popup");
        // Made before the panel, which needs a reference to it.
        popup = popupObject->AddConfiguredComponent<UI_RandomHeroUnlock>(
            [&](UI_RandomHeroUnlock& p) { p.heroButtonRuntimeSet = set; });
        panel =
            engine::GameObject::Create("Panel")->AddConfiguredComponent<UI_HeroCanvas>([&](UI_HeroCanvas& c) {
                c.heroList = heroes;
                c.heroUnlockPopup = engine::Ref<UI_RandomHeroUnlock>(popup);
                c.playCoinAmount = settings->coins;
                c.notEnoughCoinsEvent = notEnough;
            });
        // One frame lets the new components start before a test looks at them.
        app->StepFrame();
    }
    void TearDown() override {
        // The counters leave the events while both still exist, and the application is dropped
        // last.
        selectedEvent->UnregisterListener(&selected);
        notEnough->UnregisterListener(&refused);
        app.reset();
    }
    HeroButton* Cell(const char* key) {
        // Slots without a cell are skipped. A key that has no cell gives null, which the tests use
        // without checking, so they must ask for heroes that the grid shows.
        for (const auto& b : grid->HeroButtons())
            if (b && b->hero->heroNameKey == key) return b.Get();
        return nullptr;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest step. 4.2 / 0.02 may come out slightly under 210, and a
        // plain cast would then lose a frame.
        for (int i = 0; i < static_cast<int>(s / FRAME + 0.5f); ++i) app->StepFrame();
    }

    // Declared first, so it is built before the application and destroyed after it.
    testing_support::ProgressionWorld world;  // the data folder, clock and analytics
    std::unique_ptr<engine::Application> app;
    GameSettings* settings = nullptr;
    std::shared_ptr<HeroList> heroes;
    std::shared_ptr<HeroButtonRuntimeSet> set;
    std::shared_ptr<TamberHelper::Events::VoidEvent> selectedEvent, notEnough;
    Counter selected, refused;
    HeroGridLoader* grid = nullptr;
    UI_RandomHeroUnlock* popup = nullptr;
    UI_HeroCanvas* panel = nullptr;
};

TEST_F(HeroScreenTest, TheGridShowsFreeCoinAndDailyHeroesInRosterOrder) {
    std::vector<std::string> shown;
    // Heroes without a cell keep an empty slot, shown as "-". Slots 6 and 8, Token and AwardChip,
    // are empty, which leaves six items in the set.
    for (const auto& b : grid->HeroButtons()) shown.push_back(b ? b->hero->heroNameKey : "-");
    EXPECT_EQ(shown, (std::vector<std::string>{"FREE_1", "COIN_A", "COIN_B", "COIN_C", "COIN_D", "-",
                                               "DAILY_HERO", "-"}));
    EXPECT_EQ(set->Items.size(), 6u);
    // 8 heroes in 3 columns: two full rows, the spacing above and below, and the third row.
    EXPECT_FLOAT_EQ(grid->contentRectTransform->sizeDelta.y, 40 + 2 * (360 + 24) + 2 * 24 + 360);
    // Nine heroes fill three rows exactly, so no part row is added: 40 + 1152 + 48 = 1240.
    EXPECT_FLOAT_EQ(HeroGridLoader::ContentHeight(9, 3, 360, 24, 40), 40 + 3 * (360 + 24) + 2 * 24);

    HeroButton* coin = Cell("COIN_A");
    auto* coinButton = coin->gameObject()->GetComponent<engine::Button>();
    EXPECT_TRUE(coin->IsLocked());
    EXPECT_FALSE(coinButton->interactable);
    EXPECT_FALSE(coin->coinAmountText->gameObject()->activeSelf());
    EXPECT_FALSE(coin->currencyImage->gameObject()->activeSelf());
    EXPECT_TRUE(coin->lockImage->gameObject()->activeSelf());
    EXPECT_EQ(coin->heroImage->color, engine::Color::Black());

    HeroButton* daily = Cell("DAILY_HERO");
    // The text that would hold a coin amount serves as the place for the hint on this cell.
    EXPECT_TRUE(daily->coinAmountText->gameObject()->activeSelf());
    EXPECT_FALSE(daily->coinAmountText->text.empty());  // the daily-reward hint

    HeroButton* free = Cell("FREE_1");
    EXPECT_FALSE(free->IsLocked());
    EXPECT_TRUE(free->checkImage->gameObject()->activeSelf());  // the default hero is selected
    EXPECT_EQ(free->heroImage->color, engine::Color::White());
}

TEST_F(HeroScreenTest, OnlyAnOwnedHeroIsSelectedAndTheChoiceIsKept) {
    Cell("COIN_A")->ButtonClicked();  // locked: nothing happens
    EXPECT_EQ(selected.raised, 0);
    EXPECT_EQ(settings->CurrentHero()->heroNameKey, "FREE_1");

    settings->IncrementCoins(500, false);
    Cell("COIN_B")->UnlockHero(false, true);
    // Fatal, because a click on a cell that is still locked does nothing and the checks below
    // would mislead.
    ASSERT_FALSE(Cell("COIN_B")->IsLocked());
    Cell("COIN_B")->ButtonClicked();
    EXPECT_EQ(selected.raised, 1);
    EXPECT_EQ(settings->CurrentHero()->heroNameKey, "COIN_B");
    // Goes through the whole grid, so it also catches a check mark left behind on the hero
    // selected before.
    for (const auto& b : grid->HeroButtons()) {
        if (b) {
            EXPECT_EQ(b->checkImage->gameObject()->activeSelf(), b.Get() == Cell("COIN_B"))
                << b->hero->heroNameKey;
        }
    }
    // Kept at once, not only at the next pause.
    GameSettings::Reset();
    // Builds the settings again from what was stored. The fixture's own pointer dates from before
    // the reset, so the next line asks for the new instance.
    GameSettings::Init();
    EXPECT_EQ(GameSettings::Instance()->CurrentHero()->heroNameKey, "COIN_B");
}

TEST_F(HeroScreenTest, TheSpinWinsOnlyLockedCoinHeroesAtTheRisingPricesThenTheButtonGoes) {
    // Exactly the sum of the three prices, 500 + 1000 + 2000, so the balance goes 3000, 2000, 0.
    settings->IncrementCoins(3500, false);
    panel->UpdateHeroCanvas();
    EXPECT_TRUE(panel->UnlockButtonShining());
    std::set<std::string> won;
    const int prices[] = {500, 1000, 2000};
    int coins = 3500;
    for (int price : prices) {
        ASSERT_EQ(heroes->GetCurrentCoinCost(), price);
        panel->UnlockNewHero();
        ASSERT_TRUE(popup->Spinning());
        HeroButton* winner = popup->NewHero();
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner->hero->purchaseType, PurchaseType::Coin);
        // Inserting reports false for a key already in the set, which is how a hero won twice
        // would show.
        EXPECT_TRUE(won.insert(winner->hero->heroNameKey).second)
            << "won twice: " << winner->hero->heroNameKey;
        coins -= price;
        EXPECT_EQ(settings->coins.Value(), coins);  // paid before the spin
        // The hero is already unlocked while the popup still spins: the winner is settled at the
        // purchase, and the spin only shows it.
        EXPECT_FALSE(winner->IsLocked());
        // The spin takes the 4.3 s of waiting plus about a frame for each of the 26 steps, roughly
        // 4.8 s. It is therefore still running at 4.2 s and over by 5.2 s.
        Seconds(4.2f);
        EXPECT_TRUE(popup->Spinning());  // 26 steps wait 4.3 s, each resumed on the frame after
        Seconds(1.0f);
        EXPECT_FALSE(popup->Spinning());
        // Closed before the next round buys again.
        panel->ClosePopup();
    }
    // With -1 there is no further price, and the unlock button stops shining.
    EXPECT_EQ(heroes->GetCurrentCoinCost(), -1);
    EXPECT_FALSE(panel->UnlockButtonShining());
    // Analytics hears what each unlock really cost.
    std::vector<double> spent;
    for (const auto& e : world.AnalyticsEvents()) {
        // Other events, such as coins being granted, are left out; the purchases stay in the order
        // they were made.
        if (e["event"] == "item_spent" && e["transactionContext"] == "HeroPanel")
            spent.push_back(e["amount"]);
    }
    EXPECT_EQ(spent, (std::vector<double>{500, 1000, 2000}));
    EXPECT_EQ(refused.raised, 0);
}

TEST_F(HeroScreenTest, TooFewCoinsRaiseTheRefusalAndOpenNoSpin) {
    // One coin below the first price of 500.
    settings->IncrementCoins(499, false);
    panel->UpdateHeroCanvas();
    EXPECT_FALSE(panel->UnlockButtonShining());
    panel->UnlockNewHero();
    EXPECT_EQ(refused.raised, 1);
    EXPECT_FALSE(popup->Spinning());
    // The refusal comes before any payment, so the balance is untouched.
    EXPECT_EQ(settings->coins.Value(), 499);

    // The win screen's shortcut follows the same price.
    auto* shortcut = engine::GameObject::Create("Shortcut")
                         ->AddConfiguredComponent<UI_WinSubCanvasUnlockHeroButton>(
                             [&](UI_WinSubCanvasUnlockHeroButton& s) {
                                 s.heroList = heroes;
                                 s.playCoinAmount = settings->coins;
                             });
    shortcut->UpdateButton();
    EXPECT_FALSE(shortcut->gameObject()->activeSelf());
    // Added after the shortcut was given the balance: 499 + 1 reaches the price, and the shortcut
    // has to see it.
    settings->IncrementCoins(1, false);
    // The shortcut switched its own object off in the first call, so this call has to work on an
    // inactive object and bring it back.
    shortcut->UpdateButton();
    EXPECT_TRUE(shortcut->gameObject()->activeSelf());
}

TEST_F(HeroScreenTest, ADailyRewardHeroIsUnlockedThroughItsCell) {
    HeroButton* daily = Cell("DAILY_HERO");
    daily->UnlockHero(false, true);
    EXPECT_FALSE(daily->IsLocked());
    // Once the hero is owned the hint goes and the name is shown.
    EXPECT_FALSE(daily->coinAmountText->gameObject()->activeSelf());
    EXPECT_TRUE(daily->heroNameText->gameObject()->activeSelf());
}

}  // namespace
