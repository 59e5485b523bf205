/*
 * Checks how menu items follow the sign-in state of a games service, and when a run of wins leads
 * to a request for a review. The ServicesMenu fixture installs a local service client, and its
 * tests change the sign-in state directly, then step simulated time to see when the items notice.
 * Items learn of a change in two ways: by a timed check while their canvas is enabled, or at once
 * when one of their own handlers is called. The review test stands apart from the fixture and
 * manages its own preference store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/AppVersion.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "menus/MenusWorld.h"
#include "services/AskForReview.h"
#include "services/GooglePlaySignOutButton.h"
#include "services/GooglePlayTopBar.h"
#include "services/UI_LeaderboardButton.h"
#include "support/TempFolder.h"

namespace Kestrune {
namespace {

// MenusWorld supplies the canvases, the time stepping and `visibleSet` used below; this class adds
// the games service.
class ServicesMenu : public testing_menus::MenusWorld {
protected:
    void SetUp() override {
        MenusWorld::SetUp();
        games = std::make_shared<engine::LocalGamesServiceClient>(folder.File("games_service.json"));
        // Set returns the client it displaced, which TearDown needs in order to put it back.
        previous = engine::GamesServiceClient::Set(games);
        games->Configure({});
    }
    void TearDown() override {
        // The world is taken down first, so whatever still runs during that step finds the test's
        // client and not the restored one.
        MenusWorld::TearDown();
        engine::GamesServiceClient::Set(previous);
    }
    // Signs in without a prompt and with an empty callback. No menu item is told, so an item has
    // to find out by its own check.
    void SignIn() { games->Authenticate(engine::GamesServiceClient::Interactivity::NO_PROMPT, {}); }

    testing_support::TempFolder folder;
    std::shared_ptr<engine::LocalGamesServiceClient> games;
    std::shared_ptr<engine::GamesServiceClient> previous;
};

// Each menu item that follows the sign-in on its own: the object it shows
// only while signed in, and (for the top bar) the one it shows only while signed out.
struct Item {
    const char* name;
    engine::GameObject* signedInOnly = nullptr;
    // Stays null for an item with no signed-out counterpart, such as the leaderboard button.
    engine::GameObject* signedOutOnly = nullptr;
};

TEST_F(ServicesMenu, ButtonsFollowTheSignInOnceASecondAndOnlyWhileTheirScreenIsVisible) {
    using Build = std::function<Item(engine::Canvas*)>;
    // Each builder hangs its item below the given canvas, so disabling or destroying the canvas
    // affects the whole item.
    const Build builders[] = {
        [this](engine::Canvas* canvas) {
            Item item{"GooglePlayTopBar"};
            auto* bar = engine::GameObject::Create("TopBar", canvas->gameObject());
            item.signedOutOnly = engine::GameObject::Create("SignIn", bar);
            item.signedInOnly = engine::GameObject::Create("Achievements", bar);
            bar->AddConfiguredComponent<GooglePlayTopBar>([&](GooglePlayTopBar& b) {
                b.RuntimeSet = visibleSet;
                b.canvas = engine::Ref<engine::Canvas>(canvas);
                b.signInbuton = engine::Ref<engine::GameObject>(item.signedOutOnly);
                b.achievementsButton = engine::Ref<engine::GameObject>(item.signedInOnly);
            });
            return item;
        },
        [this](engine::Canvas* canvas) {
            Item item{"UI_LeaderboardButton"};
            auto* holder = engine::GameObject::Create("Leaderboard", canvas->gameObject());
            item.signedInOnly = engine::GameObject::Create("Button", holder);
            holder->AddConfiguredComponent<UI_LeaderboardButton>([&](UI_LeaderboardButton& b) {
                b.RuntimeSet = visibleSet;
                b.canvas = engine::Ref<engine::Canvas>(canvas);
                b.button = engine::Ref<engine::GameObject>(item.signedInOnly);
            });
            return item;
        },
    };
    for (const Build& build : builders) {
        // The client outlives the loop's rounds, so each item is put into the same signed-out
        // state before it is built.
        games->SignOut();
        engine::Canvas* canvas = MakeCanvas("Menu");
        const Item item = build(canvas);
        // Both halves must agree with the expected state; the second passes by itself when there
        // is no signed-out object.
        auto shows = [&](bool signedIn) {
            return item.signedInOnly->activeSelf() == signedIn &&
                   (!item.signedOutOnly || item.signedOutOnly->activeSelf() == !signedIn);
        };
        EXPECT_TRUE(shows(false)) << item.name << ": at start";

        // Signed in behind the menu's back: seen at the next check, not before.
        SignIn();
        // At 0.02 s a frame this is 45 frames, five short of the fifty that make a second. The
        // next step adds six, which makes 51 and gets past the check.
        Seconds(0.9f);
        EXPECT_TRUE(shows(false)) << item.name << ": checked before a second passed";
        Seconds(0.12f);  // a frame of slack: fifty 0.02 s frames add up to a hair under 1 s in floats
        EXPECT_TRUE(shows(true)) << item.name << ": not checked after a second";

        // A hidden screen does not check; showing it again checks within a second.
        canvas->SetEnabled(false);
        games->SignOut();
        // Three seconds would hold several checks, so an item that still shows the old state has
        // made none of them.
        Seconds(3.0f);
        EXPECT_TRUE(shows(true)) << item.name << ": checked while hidden";
        canvas->SetEnabled(true);
        Seconds(1.02f);
        EXPECT_TRUE(shows(false)) << item.name << ": not checked once visible again";
        // The item goes with the canvas's object. The frame that follows lets the removal take
        // effect before the next item is built.
        engine::GameObject::Destroy(canvas->gameObject());
        Frames(1);
    }
}

TEST_F(ServicesMenu, SigningInFromTheBarAndOutFromTheSettings) {
    engine::Canvas* canvas = MakeCanvas("Menu");
    auto* bar = engine::GameObject::Create("TopBar", canvas->gameObject());
    auto* signIn = engine::GameObject::Create("SignIn", bar);
    auto* achievements = engine::GameObject::Create("Achievements", bar);
    auto* topBar = bar->AddConfiguredComponent<GooglePlayTopBar>([&](GooglePlayTopBar& b) {
        b.RuntimeSet = visibleSet;
        b.canvas = engine::Ref<engine::Canvas>(canvas);
        b.signInbuton = engine::Ref<engine::GameObject>(signIn);
        b.achievementsButton = engine::Ref<engine::GameObject>(achievements);
    });
    auto* settings = engine::GameObject::Create("Settings");
    auto* signOutButton = engine::GameObject::Create("SignOut", settings);
    // This button is given no canvas; the test refreshes it through UpdateButton and SignOut
    // instead of waiting for a timed check.
    auto* signOut = settings->AddConfiguredComponent<GooglePlaySignOutButton>(
        [&](GooglePlaySignOutButton& b) { b.button = engine::Ref<engine::GameObject>(signOutButton); });
    EXPECT_FALSE(signOutButton->activeSelf());

    games->SetRefuseSignIn(true);
    topBar->SignInButtonClick();  // refused: only the log knows
    // The event is delivered although the sign-in was refused. The bar must still offer the
    // sign-in, which shows that it goes by the client's state and not by the event alone.
    topBar->GoogleSignedInEvent();
    EXPECT_TRUE(signIn->activeSelf());

    games->SetRefuseSignIn(false);
    topBar->SignInButtonClick();
    topBar->GoogleSignedInEvent();  // the manager's event, wired in the template
    EXPECT_TRUE(achievements->activeSelf());
    EXPECT_FALSE(signIn->activeSelf());
    // No simulated time has passed since the sign-in, so the button is brought up to date by this
    // direct call.
    signOut->UpdateButton();
    EXPECT_TRUE(signOutButton->activeSelf());

    signOut->SignOut();
    EXPECT_FALSE(games->IsAuthenticated());
    EXPECT_FALSE(signOutButton->activeSelf()) << "hidden at once";
    // Nothing tells the bar about the sign-out; it takes a timed check, and 1.02 s is just enough
    // for one.
    Seconds(1.02f);
    EXPECT_TRUE(signIn->activeSelf()) << "the bar sees it within a second";
}

TEST(AskForReview, AsksOnTheSixteenthWinOfARunAndNeverAgainOnThisDevice) {
    // The record of having asked is looked up under this key. It is pinned because, under a
    // changed key, a device that was already asked would look as if it never had been.
    EXPECT_EQ(AskForReview::REVIEW_ASKED_VERSION(), "a83d4e81181cc47a34bbda76619e71d4");
    testing_support::TempFolder folder;
    const std::string file = folder.File("preferences.json");
    auto previous = engine::PreferenceStore::Set(std::make_shared<engine::JsonPreferenceStore>(file));
    engine::AppVersion::Override("2.3.0");

    // The count is static, so it is cleared before the run. Calls 1 to 15 return false and call 16
    // returns true; call 17 is false again because checking has stopped for the run.
    AskForReview::Reset();
    for (int win = 1; win <= 15; ++win) EXPECT_FALSE(AskForReview::CheckAskForReview()) << "win " << win;
    EXPECT_TRUE(AskForReview::CheckAskForReview());
    EXPECT_FALSE(AskForReview::CheckAskForReview());
    EXPECT_FALSE(AskForReview::IsChecking());

    // Later runs on the same device, from what is on disk: the first check stops them.
    for (int run = 0; run < 2; ++run) {
        // A new store over the same file has to read from disk, so the version string found next
        // proves that the request was saved and not just remembered.
        engine::PreferenceStore::Set(std::make_shared<engine::JsonPreferenceStore>(file));
        EXPECT_EQ(engine::PreferenceStore::Current().GetString(AskForReview::REVIEW_ASKED_VERSION()),
                  "2.3.0");
        AskForReview::Reset();
        for (int win = 1; win <= 20; ++win) EXPECT_FALSE(AskForReview::CheckAskForReview());
        // The first call counts to 1, finds the stored record and stops the checking, so the other
        // nineteen calls leave the counter alone.
        EXPECT_EQ(AskForReview::Counter(), 1);
    }

    // The counter, the version override and the store are all global, so they are put back for the
    // tests that follow.
    AskForReview::Reset();
    engine::AppVersion::Reset();
    engine::PreferenceStore::Set(previous);
}

}  // namespace
}  // namespace Kestrune
