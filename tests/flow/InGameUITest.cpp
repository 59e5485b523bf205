/*
 * These tests play real levels with their interface and check what the in-level screens show,
 * credit and report. Played loads a level through a LevelSession and finds its InGameUI; a test
 * then queues shots by angle, plays to the outcome and steps frames until the screen of interest
 * is up. In Graveyard/L10 the shots 32 and 149 win with three stars, while shots at 90 go straight
 * up, which loses Graveyard/L01. Analytics go to a recorder for as long as a Played lives.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/InGameUI.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupBannerRuntimeSet.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSession.h"
#include "flow/UI_BulletGrid.h"
#include "flow/UI_StarImage.h"
#include "flow/UI_WinSubCanvas.h"
#include "gameplay/LevelPlayState.h"
#include "level/LevelManager.h"
#include "menus/UI_NewLevelsPopup.h"
#include "progression/GameSettings.h"
#include "services/AskForReview.h"
#include "services/UI_AskForRating.h"
#include "support/RecordedAnalytics.h"
#include "support/TempFolder.h"

namespace Kestrune {
namespace {

using testing_support::RecordedAnalytics;

// The real level, the real screen template, the game manager loading it.
struct Played {
    // Members are initialised in this order, so the recorder is installed before the session
    // exists and catches what it reports. The destructor puts the previous client back.
    std::shared_ptr<RecordedAnalytics> analytics = std::make_shared<RecordedAnalytics>();
    std::shared_ptr<engine::AnalyticsClient> previousAnalytics = engine::AnalyticsClient::Set(analytics);
    LevelSession session{Options()};
    InGameUI* ui = nullptr;

    static LevelSession::Options Options() {
        LevelSession::Options o;
        o.withInterface = true;
        return o;
    }
    explicit Played(const char* level = "Graveyard/L10") {
        std::string error;
        EXPECT_TRUE(session.Load(level, error)) << error;
        // The in-level UI sits on the object of a root canvas, so the roots are searched for the
        // component.
        for (engine::Canvas* c : engine::Canvas::Roots()) {
            if (auto* found = c->gameObject()->GetComponent<InGameUI>()) ui = found;
        }
        EXPECT_NE(ui, nullptr);
    }
    ~Played() { engine::AnalyticsClient::Set(previousAnalytics); }

    // Counts game time in whole frames, so it can overshoot by up to a frame. Checks around a
    // deadline therefore leave a margin on both sides.
    void StepFor(float seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < until) session.StepFrame();
    }
    // Frames until the win screen opens; the moment it did.
    double UntilWinScreen() {
        // The limit of 600 frames turns a screen that does not open into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 600 && !On(ui->winCanvas); ++i) session.StepFrame();
        EXPECT_TRUE(On(ui->winCanvas));
        return engine::Time::GameTime();
    }
    // A finger down and up on the middle of `path` (under the screen's root).
    void Tap(const std::string& path) {
        engine::GameObject* button = ui->gameObject()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Canvas* canvas = ui->mainInGameCanvas.Get();
        auto* device = engine::RenderSystem::Current()->device();
        // The middle of the button is in canvas units. The scale factor turns it into output
        // pixels and the device maps those to the layout coordinates the input takes. With x 100,
        // width 40 and scale 2 the middle is 120, which becomes 240 before the mapping.
        const engine::Vec2 at = device->OutputToLayout(
            engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f} * canvas->scaleFactor());
        auto* input = session.app().GetSystem<engine::ScriptedInputSystem>();
        const uint64_t now = engine::Time::FrameCount();
        // The press is set for the next frame and the release two frames after it. The five steps
        // below run past both and leave the button time to act.
        input->Press(engine::InputTime::Frame(now + 1), at);
        input->Release(engine::InputTime::Frame(now + 3), at);
        for (int i = 0; i < 5; ++i) session.StepFrame();
    }
    // A canvas that has been destroyed leaves its Ref empty and so counts as not showing.
    static bool On(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->IsLive(); }
};

TEST(InGameUI, IntroShowsTheLevelNumberFromTheEndOfTheFirstFrameAndFadesAway) {
    Played p;
    EXPECT_TRUE(Played::On(p.ui->introCanvas));
    EXPECT_TRUE(Played::On(p.ui->ingameCanvas));
    // Right after the load the label is still empty; the first frame fills it in.
    EXPECT_EQ(p.ui->introLevelText->text, "");
    p.session.StepFrame();
    EXPECT_NE(p.ui->introLevelText->text.find("10"), std::string::npos) << p.ui->introLevelText->text;
    // The two waits bracket the fade: the intro is still up about 1.4 seconds in and gone by about
    // 1.9.
    p.StepFor(1.4f);
    EXPECT_TRUE(Played::On(p.ui->introCanvas));
    p.StepFor(0.5f);
    EXPECT_FALSE(Played::On(p.ui->introCanvas));
    EXPECT_TRUE(p.ui->GrowlsRunning());  // a Graveyard level growls
}

TEST(InGameUI, WinScreenOpensTwoSecondsAfterTheWinAndCreditsCoinsAndTheEqualBonusOnce) {
    Played p;
    // The balance is taken before the win, so that the check below measures only what this win
    // credits.
    const int before = GameSettings::Instance()->coins.Value();
    p.session.QueueShots({32, 149});
    ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
    const int levelCoins = p.session.Coins();
    EXPECT_FALSE(p.ui->skipButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->sniperButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->GrowlsRunning());
    // 1.9 seconds is just short of the two-second delay, and the further 0.2 takes the clock to
    // 2.1, just past it.
    p.StepFor(1.9f);
    EXPECT_FALSE(Played::On(p.ui->winCanvas));
    p.StepFor(0.2f);
    ASSERT_TRUE(Played::On(p.ui->winCanvas));
    EXPECT_FALSE(p.ui->bulletGrid->activeSelf());

    UI_WinSubCanvas* win = p.ui->winSubCanvas.Get();
    EXPECT_EQ(win->StartLevelStars(), 0);
    EXPECT_EQ(win->NewLevelStars(), 3);
    // Long enough for all three stars to pay out and for the flying coins to land, which the last
    // checks rely on.
    p.StepFor(6.0f);
    const int awards = 5 + 10 + 15;  // the three slots of the template
    EXPECT_EQ(win->TotalCoinCount(), levelCoins + awards);
    // The total is credited twice, once for the win and once as the equal bonus. With 4 coins from
    // the level and 30 from the stars, the balance would rise by 2 * 34 = 68.
    EXPECT_EQ(GameSettings::Instance()->coins.Value(), before + 2 * (levelCoins + awards));
    EXPECT_EQ(win->coinText->text, "+" + std::to_string(2 * (levelCoins + awards)));
    EXPECT_EQ(win->FlyingCoins(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the id varies.
    EXPECT_EQ(win->AnalyticsTransactionId().rfind("Graveyard_10_", 0), 0u) << win->AnalyticsTransactionId();
}

TEST(InGameUI, ATapOnTheHudReplayButtonRestartsTheLevel) {
    Played p;
    p.session.QueueShots({90});
    p.session.PlayToEnd(1.5f);
    LevelPlayState* state = LevelPlayState::Instance();
    // At least one shot must be spent, or a full count after the replay would prove nothing.
    ASSERT_LT(state->CurrentShotCount(), state->StartShotCount());
    LevelManager* first = p.session.level();

    p.Tap("SafeArea/HUD/Replay");

    EXPECT_NE(p.session.level(), first);
    EXPECT_EQ(state->CurrentShotCount(), state->StartShotCount());
    EXPECT_TRUE(Played::On(p.ui->introCanvas));  // the replayed level starts with its intro
}

// Each control of the win screen is named for what it does.
TEST(InGameUI, TheWinScreensNextReplayAndHomeDoWhatTheyAreCalled) {
    const struct {
        const char* control;
        const char* levelAfter;  // empty: back in the menus
    } cases[] = {{"Next", "L11"}, {"Replay", "L10"}, {"Home", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // Every control gets a session of its own, because each one leaves the win screen for
        // good.
        Played p;
        p.session.QueueShots({32, 149});
        ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
        p.UntilWinScreen();
        // Next and Replay must bring in a different level object; for Replay the name alone could
        // not tell, since it stays L10.
        LevelManager* won = p.session.level();
        p.Tap(std::string("SafeArea/Win/Panel/") + c.control);
        p.StepFor(1.0f);  // past the wipe home
        // Tests the first character, which is the terminator in the empty string used for Home.
        if (*c.levelAfter) {
            ASSERT_NE(GameManager::LoadedLevel(), nullptr);
            EXPECT_NE(GameManager::LoadedLevel(), won) << "a level loaded anew";
            EXPECT_EQ(GameManager::CurrentLevelName(), c.levelAfter);
        } else {
            EXPECT_EQ(GameManager::LoadedLevel(), nullptr);
        }
    }
}

TEST(InGameUI, LoseScreenOpensTwoSecondsAfterTheLossAndItsRetryPlaysTheLevelAgain) {
    Played p("Graveyard/L01");
    p.session.QueueShots(std::vector<float>(10, 90.0f));  // straight up: no zombie is hit
    ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Lost);
    EXPECT_FALSE(p.ui->skipButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->sniperButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->GrowlsRunning());
    p.StepFor(1.9f);
    EXPECT_FALSE(Played::On(p.ui->loseCanvas));
    // The loss is reported together with its screen, so nothing has been sent during the delay.
    EXPECT_TRUE(p.analytics->Named("level_fail").empty());
    p.StepFor(0.2f);
    ASSERT_TRUE(Played::On(p.ui->loseCanvas));
    // The in-game canvas stays live while the lose screen is up.
    EXPECT_TRUE(Played::On(p.ui->ingameCanvas));
    EXPECT_FALSE(Played::On(p.ui->winCanvas));
    const auto fails = p.analytics->Named("level_fail");
    ASSERT_EQ(fails.size(), 1u);
    // The analytics name joins the group and the level number, so L01 is reported as Graveyard_1.
    EXPECT_EQ(fails[0]["levelName"], "Graveyard_1");

    LevelManager* lost = p.session.level();
    p.Tap("SafeArea/Lose/Panel/Retry");
    EXPECT_NE(p.session.level(), lost);
    LevelPlayState* state = LevelPlayState::Instance();
    EXPECT_EQ(state->CurrentShotCount(), state->StartShotCount());
    EXPECT_FALSE(Played::On(p.ui->loseCanvas));
    EXPECT_TRUE(Played::On(p.ui->introCanvas));
    // The skip button, hidden when the level was lost, has to come back for the new attempt.
    EXPECT_TRUE(p.ui->skipButton->gameObject()->activeSelf());
    // The loss was reported when its screen opened; the retry does not count it twice.
    EXPECT_EQ(p.analytics->Named("level_fail").size(), 1u);
}

TEST(InGameUI, ShotsIndicatorShowsTheShotsLeftInTheLookOfTheirStarBudget) {
    Played p("Graveyard/L01");
    const LevelPlayState* state = LevelPlayState::Instance();
    auto* grid = p.ui->bulletGrid->GetComponent<UI_BulletGrid>();
    ASSERT_NE(grid, nullptr);
    // The checks below need an icon for each shot of a full count.
    ASSERT_GE(grid->bulletObjects.size(), static_cast<size_t>(state->StartShotCount()));
    // Each pass after the first fires one more shot that hits nothing, so the grid is checked at a
    // full count and then one, two and three shots down.
    for (int fired = 0; fired <= 3; ++fired) {
        SCOPED_TRACE(std::to_string(fired) + " shots fired");
        if (fired > 0) {
            p.session.QueueShots({90.0f});
            p.session.PlayToEnd();
        }
        // Gives the grid a frame to follow the new shot count.
        p.session.StepFrame();
        const int left = state->CurrentShotCount();
        ASSERT_EQ(left, state->StartShotCount() - fired);
        for (size_t n = 0; n < grid->bulletObjects.size(); ++n) {
            const int i = static_cast<int>(n);
            engine::Image* bullet = grid->bulletObjects[n].Get();
            EXPECT_EQ(bullet->gameObject()->activeSelf(), i < left) << "bullet " << i;
            if (i >= left) continue;
            // The icon's index is held against the remaining star budgets, the strictest first.
            // With 3 shots left and counts of 1 for three stars and 2 for two, icon 0 takes the
            // star3 look, icon 1 the star2 look and icon 2 the star1 look.
            const auto& look = i < state->CurrentStar3Count()   ? grid->star3Bullet
                               : i < state->CurrentStar2Count() ? grid->star2Bullet
                                                                : grid->star1Bullet;
            EXPECT_EQ(bullet->sprite, look) << "bullet " << i;
        }
    }
    EXPECT_NE(grid->star3Bullet, grid->star1Bullet);  // the looks differ at all
}

TEST(InGameUI, WinScreenFillsTheNewlyEarnedStarsInTurnAndKeepsTheOneHeldBefore) {
    Played p;
    LevelPlayState* state = LevelPlayState::Instance();
    // Stores one star for this level before it is played; results are kept by an index from 0, so
    // level 10 goes to index 9. The restart then begins a fresh attempt with that star already
    // held.
    state->CurrentLevelGroupType()->SetLevelData(GameManager::CurrentLevelNumber() - 1, {1});
    std::string error;
    ASSERT_TRUE(p.session.Restart(error)) << error;
    p.session.QueueShots({32, 149});
    ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
    const int levelCoins = p.session.Coins();
    const double opened = p.UntilWinScreen();
    UI_WinSubCanvas* win = p.ui->winSubCanvas.Get();
    ASSERT_EQ(win->stars.size(), 3u);
    EXPECT_EQ(win->StartLevelStars(), 1);
    EXPECT_EQ(win->NewLevelStars(), 3);

    // When each slot first plays its pop, in seconds after the screen opened.
    std::vector<double> earnedAt(3, -1);
    while (engine::Time::GameTime() - opened < 1.5) {
        for (size_t i = 0; i < 3; ++i) {
            if (earnedAt[i] < 0 && win->stars[i]->CurrentState() == UI_StarImage::STAR_EARNED)
                earnedAt[i] = engine::Time::GameTime() - opened;
        }
        p.session.StepFrame();
    }
    // Still -1: the star held before is shown full without ever playing its pop.
    EXPECT_LT(earnedAt[0], 0);
    EXPECT_EQ(win->stars[0]->CurrentState(), UI_StarImage::STAR_FULL);
    // The state is sampled once per frame, so the times can only match the constants to within a
    // small tolerance.
    EXPECT_NEAR(earnedAt[1], UI_WinSubCanvas::ANIMATION_START_DELAY, 0.05);
    EXPECT_NEAR(earnedAt[2] - earnedAt[1], UI_WinSubCanvas::STAR_INTERVAL, 0.05);

    // Only the two new stars pay. The first slot's award is left out, unlike in a first win, where
    // all three slots count.
    const int awards = win->stars[1]->starAwardAmount.Value() + win->stars[2]->starAwardAmount.Value();
    EXPECT_EQ(win->TotalCoinCount(), levelCoins + awards);
}

TEST(InGameUI, AWinReportsItsStarsAndBothCoinCreditsUnderOneTransactionId) {
    Played p;
    p.session.QueueShots({32, 149});
    ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
    p.UntilWinScreen();
    p.StepFor(1.0f);
    UI_WinSubCanvas* win = p.ui->winSubCanvas.Get();

    ASSERT_EQ(p.analytics->Named("level_start").size(), 1u);
    EXPECT_EQ(p.analytics->Named("level_start")[0]["levelName"], "Graveyard_10");
    const auto complete = p.analytics->Named("level_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["levelName"], "Graveyard_10");
    EXPECT_EQ(complete[0]["stars"], 3);

    // Level name, the player's stars over every group with this win's, a random part.
    const std::string id = win->AnalyticsTransactionId();
    // The 3 in the id is the total over all groups; it equals this win's stars because no other
    // level has any here.
    EXPECT_TRUE(std::regex_match(id, std::regex("Graveyard_10_3_[0-9]{1,8}"))) << id;
    const auto acquired = p.analytics->Named("item_acquired");
    // The win and its bonus are reported apart, each with the full total and not the doubled sum;
    // the shared id ties them together.
    ASSERT_EQ(acquired.size(), 2u);
    const char* contexts[] = {"LevelWin", "LevelWinAd"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(contexts[i]);
        EXPECT_EQ(acquired[i]["transactionContext"], contexts[i]);
        EXPECT_EQ(acquired[i]["amount"], static_cast<float>(win->TotalCoinCount()));
        EXPECT_EQ(acquired[i]["itemId"], "Coin");
        EXPECT_EQ(acquired[i]["currencyType"], "soft");
        EXPECT_EQ(acquired[i]["level"], "Graveyard_10");
        EXPECT_EQ(acquired[i]["transactionId"], id);
    }
    EXPECT_TRUE(p.analytics->Named("level_fail").empty());
}

// A locked group of our own on a banner of the main menu, opening at `threshold` total stars.
TEST(InGameUI, NewGroupPopupFollowsOnlyTheWinThatOpensAGroup) {
    // The win lifts the total from 0 to 3 stars, so a threshold of 3 is reached by it and one of 4
    // is missed by a single star.
    for (const int threshold : {3, 4}) {
        SCOPED_TRACE("group opening at " + std::to_string(threshold) + " stars");
        Played p;
        engine::ResourceStore& store = p.session.app().resources();
        // The banner and the placement below share this set of the test's own; through it the
        // announced group brings its name and picture to the popup.
        auto banners = std::make_shared<LevelGroupBannerRuntimeSet>();
        auto crypt = std::make_shared<LevelGroupType>();
        crypt->groupName = "Crypt";
        crypt->starsToUnlock = threshold;
        auto picture = engine::Sprite::WholeImage(engine::Texture::Solid(8, 8, engine::Color::White()));
        engine::GameObject::Create("Crypt banner")
            ->AddConfiguredComponent<LevelGroupBannerRuntimeItem>([&](LevelGroupBannerRuntimeItem& b) {
                b.RuntimeSet = banners;
                b.levelGroupType = crypt;
                b.bannerImage = picture;
            });
        LevelCompletePlacement* placement =
            engine::GameObject::Create("Placement")
                ->AddConfiguredComponent<LevelCompletePlacement>([&](LevelCompletePlacement& pl) {
                    pl.levelGroupManager = store.Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
                    pl.levelGroupBannerRuntimeSet = banners;
                });
        // The popup depends on the current placement instance, so the one configured here has to
        // be it.
        ASSERT_EQ(LevelCompletePlacement::instance(), placement);

        p.session.QueueShots({32, 149});  // 0 stars before, 3 after
        ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
        p.UntilWinScreen();
        UI_NewLevelsPopup* popup = p.ui->newLevelsAvailableSubCanvas.Get();
        if (threshold > 3) {
            EXPECT_FALSE(Played::On(popup->canvas));
            continue;
        }
        ASSERT_TRUE(Played::On(popup->canvas));
        EXPECT_NE(popup->newGameModeText->text.find("Crypt"), std::string::npos)
            << popup->newGameModeText->text;
        // The popup shows the very sprite given to the banner, not a copy.
        EXPECT_EQ(popup->bannerImage->sprite, picture);

        p.ui->ReplayLevelButton();  // any level load forgets the announcement
        EXPECT_FALSE(Played::On(popup->canvas));
        // With the announcement forgotten, the placement falls back to its ad type.
        EXPECT_EQ(placement->GetNextPlacementType().PlacementType, LevelCompletePlacementType::PLACEMENT_AD);
    }
}

// Returns the rating popup among the root canvases, or null. One already asked to be destroyed may
// still be listed as a root, so it is skipped and counts as closed.
UI_AskForRating* OpenRatingPopup() {
    for (engine::Canvas* c : engine::Canvas::Roots()) {
        if (auto* popup = c->gameObject()->GetComponent<UI_AskForRating>();
            popup && !c->gameObject()->IsDestroyRequested())
            return popup;
    }
    return nullptr;
}

TEST(InGameUI, TheSixteenthWinOfARunOpensTheRatingPopupWhoseButtonOpensTheStorePage) {
    testing_support::TempFolder folder;
    // A store in a temporary folder keeps the preferences of this test apart from the others; the
    // previous store is put back at the end.
    auto previous = engine::PreferenceStore::Set(
        std::make_shared<engine::JsonPreferenceStore>(folder.File("preferences.json")));
    std::vector<std::string> opened;
    // Records the address instead of opening a browser. The handler refers to the local vector, so
    // it has to be removed before the test returns.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The count of wins outlasts a single session, so it is cleared before the test and again
    // after it.
    AskForReview::Reset();
    for (int win = 1; win <= 14; ++win) AskForReview::CheckAskForReview();  // earlier wins of this run

    // 14 wins are counted above, so the first pass plays win 15, which must stay quiet, and the
    // second plays win 16, which must ask.
    for (const bool sixteenth : {false, true}) {
        Played p;
        p.session.QueueShots({32, 149});
        ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
        p.UntilWinScreen();
        p.session.StepFrame();
        UI_AskForRating* popup = OpenRatingPopup();
        ASSERT_EQ(popup != nullptr, sixteenth) << (sixteenth ? "win 16" : "win 15");
        if (!popup) continue;
        EXPECT_GT(popup->gameObject()->GetComponent<engine::Canvas>()->sortOrder, p.ui->winCanvas->sortOrder)
            << "the popup covers the win screen";
        popup->OpenRateURL();
        p.session.StepFrame();
        EXPECT_EQ(OpenRatingPopup(), nullptr);
        ASSERT_EQ(opened.size(), 1u);
        // Only the start of the address is fixed here; the app id after it is left open.
        EXPECT_EQ(opened[0].rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << opened[0];
    }
    AskForReview::Reset();
    engine::UrlOpener::SetHandler({});
    engine::PreferenceStore::Set(previous);
}

}  // namespace
}  // namespace Kestrune
