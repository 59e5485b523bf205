/*
 * Buys the sniper, the airstrike and the hint through simulated taps on a running level, then
 * checks the token balance, the mode variable, the visible controls, the target set and the
 * recorded analytics. A test builds an Armed, which loads a level, finds its InGameUI and steps
 * frames until the intro is over. Taps are queued as scripted input and take effect only as frames
 * are stepped, so state is read after Tap returns. The token balance and the analytics client are
 * shared by the whole process: tests that buy set the balance first, and Armed puts the earlier
 * client back when it goes.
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
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/WorldToCanvas.h"
#include "flow/GameManager.h"
#include "flow/InGameUI.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSession.h"
#include "flow/UI_HintControl.h"
#include "foundation/IntVariable.h"
#include "foundation/VoidEvent.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/BalloonBlock.h"
#include "level/HintLine.h"
#include "level/LevelManager.h"
#include "level/SniperTargetButton.h"
#include "level/SpecialWeaponType.h"
#include "level/UI_AirstrikeSubCanvas.h"
#include "level/UI_SniperSubCanvas.h"
#include "level/UI_SpecialWeaponSubCanvas.h"
#include "progression/GameSettings.h"
#include "support/RecordedAnalytics.h"

namespace Kestrune {
namespace {

using testing_support::RecordedAnalytics;

// Counts raises instead of keeping a flag, so a refusal announced twice can be told from one
// announced once.
struct RaisedCount : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    int raised = 0;
    void OnEventRaised(TamberHelper::Events::Void) override { ++raised; }
};

// A catalogued level with the in-level screen, played past its intro; taps go
// through the touch input at the control's place on screen.
struct Armed {
    std::shared_ptr<RecordedAnalytics> analytics = std::make_shared<RecordedAnalytics>();
    // Members are initialised in declaration order, so the recording client is already installed
    // when the session below is constructed. Declared after session, it would miss whatever is
    // reported during that construction.
    std::shared_ptr<engine::AnalyticsClient> previousAnalytics = engine::AnalyticsClient::Set(analytics);
    LevelSession session{Options()};
    InGameUI* ui = nullptr;
    RaisedCount notEnough;
    std::shared_ptr<TamberHelper::Events::VoidEvent> notEnoughEvent;

    static LevelSession::Options Options() {
        LevelSession::Options o;
        o.withInterface = true;
        return o;
    }
    explicit Armed(const char* level) {
        std::string error;
        EXPECT_TRUE(session.Load(level, error)) << error;
        for (engine::Canvas* c : engine::Canvas::Roots()) {
            if (auto* found = c->gameObject()->GetComponent<InGameUI>()) ui = found;
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the enclosing
        // function and do not compile in a constructor.
        EXPECT_NE(ui, nullptr);
        notEnoughEvent =
            session.app().resources().Load<TamberHelper::Events::VoidEvent>("Events/NotEnoughTokens");
        // The listener is registered by address, so the destructor has to take it off the event
        // before notEnough is destroyed.
        notEnoughEvent->RegisterListener(&notEnough);
        StepFor(2.0f);  // the intro has faded
    }
    // The body runs before the members are destroyed, so the listener leaves the event while both
    // still exist. The earlier client is back in place by the time the session itself goes.
    ~Armed() {
        notEnoughEvent->UnregisterListener(&notEnough);
        engine::AnalyticsClient::Set(previousAnalytics);
    }

    static int Tokens() { return GameSettings::Instance()->tokens.Value(); }
    // Shifts the balance by the difference, so whatever an earlier test left behind does not
    // matter: with 7 tokens held, SetTokens(5) passes -2.
    static void SetTokens(int n) { GameSettings::Instance()->IncrementTokens(n - Tokens()); }
    // Reads the shared mode variable. The tests expect 1 while the sniper or the airstrike is
    // under way, and 0 once it has ended, been given up or been refused.
    static int Mode() {
        return engine::ResourceStore::Current()
            ->Load<TamberHelper::Variables::IntVariable>("Variables/SpecialWeaponModeState")
            ->CurrentValue();
    }
    // Returns a copy, so a list taken early keeps its length and order after the live set shrinks.
    // Its raw pointers do not keep the items alive; tests that outlast a target hold an
    // engine::Ref to it.
    std::vector<ZombieRuntimeItem*> Targets() const { return ui->sniperSubCanvas->zombieRuntimeSet->Items; }

    // Steps whole frames until the game clock reaches the target, so it can overrun by part of a
    // frame. It ends only because stepping advances game time.
    void StepFor(float seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < until) session.StepFrame();
    }
    static engine::Vec2 Centre(const engine::Rect& r) {
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // A finger down and up at a point of the screen's canvas.
    void TapCanvasPoint(engine::Vec2 canvasPoint) {
        auto* device = engine::RenderSystem::Current()->device();
        // The canvas scale factor turns canvas units into output pixels, and the device turns
        // those into the layout coordinates the touch input is given in.
        const engine::Vec2 at = device->OutputToLayout(canvasPoint * ui->mainInGameCanvas->scaleFactor());
        auto* input = session.app().GetSystem<engine::ScriptedInputSystem>();
        const uint64_t now = engine::Time::FrameCount();
        // Both events lie in the future and are played back by the steps below. At frame count 100
        // the press is due at frame 101 and the release at 103; five steps pass both and leave the
        // interface time to react.
        input->Press(engine::InputTime::Frame(now + 1), at);
        input->Release(engine::InputTime::Frame(now + 3), at);
        for (int i = 0; i < 5; ++i) session.StepFrame();
    }
    // The path is looked up below the InGameUI object. A missing or hidden control fails the test
    // but returns from this method only, so the caller carries on without the tap having happened.
    void Tap(const std::string& path) {
        engine::GameObject* button = ui->gameObject()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        TapCanvasPoint(Centre(button->GetComponent<engine::RectTransform>()->CanvasRect()));
    }
    bool PopupOpen() const { return ui->specialWeaponsCanvas->IsOpen(); }
    // A path that does not exist counts as not shown, the same as an object that is inactive or
    // has an inactive parent.
    bool Shown(const std::string& path) const {
        engine::GameObject* object = ui->gameObject()->Find(path);
        return object && object->activeInHierarchy();
    }
};

// Where the camera shows a world point on the in-level screen's canvas.
engine::Vec2 OnCanvas(const Armed& a, engine::Vec2 world) {
    return engine::WorldToCanvasPoint(*engine::Camera::main(), *a.ui->mainInGameCanvas,
                                      engine::RenderSystem::Current()->device(), world);
}

void ExpectNear(engine::Vec2 a, engine::Vec2 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

// Follows one sniper purchase from the HUD control to the charge. Yes only arms the sniper; the
// price is taken when a target is tapped. In between, one target is moved and another killed, to
// check that the buttons keep up with the zombies.
TEST(SpecialWeapons, SniperTargetsSitOnTheHeadsFollowThemAndGoWithTheirZombie) {
    Armed a("Graveyard/L09");
    Armed::SetTokens(5);
    a.Tap("SafeArea/HUD/Sniper");
    ASSERT_TRUE(a.PopupOpen());
    EXPECT_EQ(a.ui->specialWeaponsCanvas->amountText->text,
              "x" + std::to_string(a.ui->sniperInfo->tokenPrice));
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    EXPECT_FALSE(a.PopupOpen());
    ASSERT_TRUE(a.ui->sniperSubCanvas->IsActive());
    EXPECT_EQ(Armed::Mode(), 1);
    EXPECT_EQ(Armed::Tokens(), 5);  // charged only when a target is picked
    EXPECT_FALSE(a.Shown("SafeArea/HUD/Skip"));
    EXPECT_FALSE(a.Shown("SafeArea/HUD/Hint"));

    // The buttons are expected in the order of this copy, so index i names the same target in both
    // lists for the rest of the test, even after the set itself has shrunk.
    const std::vector<ZombieRuntimeItem*> targets = a.Targets();
    const auto& buttons = a.ui->sniperSubCanvas->Buttons();
    ASSERT_EQ(targets.size(), 3u);
    ASSERT_EQ(buttons.size(), 3u);
    // Looks the head up again at each call, so it gives the present position after a move. It goes
    // through the raw pointer in targets, so it must not be called for a zombie that is already
    // gone.
    auto head = [&](size_t i) {
        return targets[i]->gameObject()->GetComponent<ZombieController>()->headCollider->transform();
    };
    auto buttonCentre = [&](size_t i) {
        return Armed::Centre(buttons[i]->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect());
    };
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(buttons[i]);
        EXPECT_EQ(buttons[i]->Target(), targets[i]);
        ExpectNear(buttonCentre(i), OnCanvas(a, head(i)->position()), 1.0f, "target " + std::to_string(i));
    }

    // A zombie moved by something (a blast, a platform): its button goes with its head.
    engine::Transform* moved = targets[0]->transform();
    moved->SetPosition(moved->position() + engine::Vec2{1.5f, 0.5f});
    a.session.StepFrame();
    ExpectNear(buttonCentre(0), OnCanvas(a, head(0)->position()), 1.0f, "moved target");

    // A zombie killed by something else: its button leaves with it, the others stay.
    auto* other = targets[1]->gameObject()->GetComponent<ZombieController>();
    other->DamageZombie(nullptr, head(1)->position(), {0, 1}, 10, 1, true, ZombieEffectType::None);
    a.session.StepFrame();
    a.session.StepFrame();
    // The entry of the lost target reads as null but keeps its place, so the other indices do not
    // shift and buttons[2] still belongs to targets[2].
    EXPECT_FALSE(buttons[1]);
    EXPECT_TRUE(buttons[0] && buttons[2]);

    // Picking one takes the headshot, charges once and brings the controls back.
    ZombieController* picked = targets[2]->gameObject()->GetComponent<ZombieController>();
    // Taken before the tap, because a Ref reads as false once its object is destroyed, while the
    // raw pointer would show nothing.
    engine::Ref<engine::GameObject> pickedObject(picked->gameObject());
    a.TapCanvasPoint(buttonCentre(2));
    EXPECT_FALSE(pickedObject);
    EXPECT_EQ(Armed::Tokens(), 5 - a.ui->sniperInfo->tokenPrice);
    EXPECT_FALSE(a.ui->sniperSubCanvas->IsActive());
    EXPECT_TRUE(a.ui->sniperSubCanvas->Buttons().empty());
    EXPECT_EQ(Armed::Mode(), 0);
    EXPECT_TRUE(a.Shown("SafeArea/HUD/Skip") && a.Shown("SafeArea/HUD/Sniper") &&
                a.Shown("SafeArea/HUD/Hint"));
    EXPECT_NE(LevelPlayState::Instance()->GetStarCount(), -1);  // a sniper shot is no skip

    const auto spent = a.analytics->Named("item_spent");
    const auto acquired = a.analytics->Named("item_acquired");
    ASSERT_EQ(spent.size(), 1u);
    ASSERT_EQ(acquired.size(), 1u);
    EXPECT_EQ(spent[0]["itemId"], "Token");
    EXPECT_EQ(spent[0]["amount"], static_cast<float>(a.ui->sniperInfo->tokenPrice));
    EXPECT_EQ(acquired[0]["itemId"], "Sniper");
    EXPECT_EQ(acquired[0]["itemType"], "Resource");
    const std::string id = spent[0]["transactionId"];
    // The id joins the item, the level group, the level number without its leading zero and one to
    // seven digits. regex_match has to cover the whole string, so stray characters at either end
    // fail.
    EXPECT_TRUE(std::regex_match(id, std::regex("Sniper_Graveyard_9_[0-9]{1,7}"))) << id;
    // The spend and the acquisition carry the same id, which ties the two events to one purchase.
    EXPECT_EQ(acquired[0]["transactionId"], id);
    EXPECT_EQ(GameSettings::Instance()->tokens.Value(), Armed::Tokens());
}

TEST(SpecialWeapons, AirstrikeStrikesFromTheEndOfTheSetAndMarksTheLevelSkipped) {
    Armed a("Graveyard/L09");
    const int price = a.ui->airstrikeInfo->tokenPrice;
    Armed::SetTokens(price);  // exactly the price is enough
    LevelPlayState* state = LevelPlayState::Instance();
    // Level data is indexed from zero while level numbers start at one, so level 9 is entry 8.
    // Three stars are stored first so that the skip has a better result to replace.
    state->CurrentLevelGroupType()->SetLevelData(GameManager::CurrentLevelNumber() - 1, {3});

    const std::vector<ZombieRuntimeItem*> targets = a.Targets();
    ASSERT_EQ(targets.size(), 3u);
    // The strikes destroy these zombies while the loop below is still looking at them, so they are
    // held as Refs rather than as raw pointers.
    std::vector<engine::Ref<ZombieController>> zombies;
    for (auto* t : targets) zombies.emplace_back(t->gameObject()->GetComponent<ZombieController>());

    a.Tap("SafeArea/HUD/Skip");
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    // Read after Tap has stepped its five frames, and the purchase happened within them. Times
    // measured from here therefore come out slightly short, which tapLag corrects.
    const double started = engine::Time::GameTime();
    ASSERT_TRUE(a.ui->airstrikeSubCanvas->IsActive());
    EXPECT_EQ(Armed::Tokens(), 0);  // charged at once
    EXPECT_EQ(state->GetStarCount(), -1);
    EXPECT_EQ(Armed::Mode(), 1);

    // -1 means not seen yet. A time is written only while it is negative, so it keeps the first
    // frame in which the kill showed.
    std::vector<double> killedAt(3, -1);
    double closedAt = -1;
    size_t liveExplosions = 0;
    // The window has to outlast three strikes and the end delay. If those constants grew beyond
    // three seconds, closedAt would stay at -1.
    while (engine::Time::GameTime() - started < 3.0) {
        a.session.StepFrame();
        for (size_t i = 0; i < 3; ++i) {
            // The Ref is tested first because IsKilled can be asked only of a zombie that still
            // exists; one already destroyed counts as killed.
            if (killedAt[i] < 0 && (!zombies[i] || zombies[i]->IsKilled()))
                killedAt[i] = engine::Time::GameTime() - started;
        }
        size_t live = 0;
        for (const auto& e : a.ui->airstrikeSubCanvas->Explosions()) live += e ? 1 : 0;
        // Keeps the highest number alive in one frame. Reaching 3 shows that the first explosion
        // is still there when the last one appears.
        liveExplosions = std::max(liveExplosions, live);
        if (closedAt < 0 && !a.ui->airstrikeSubCanvas->IsActive())
            closedAt = engine::Time::GameTime() - started;
    }
    // Last entry first, STRIKE_INTERVAL apart; the set order is the registration order.
    constexpr float step = UI_AirstrikeSubCanvas::STRIKE_INTERVAL;
    const double tapLag = 3.0 / 60.0;  // the tap's release came this long before `started`
    EXPECT_NEAR(killedAt[2], step - tapLag, 0.05);
    // Both times are measured from the same start, so tapLag cancels out in the difference.
    EXPECT_NEAR(killedAt[1] - killedAt[2], step, 0.04);
    EXPECT_NEAR(killedAt[0] - killedAt[1], step, 0.04);
    EXPECT_EQ(liveExplosions, 3u);
    // The third strike comes at 3 * step and the canvas closes STRIKE_END_DELAY after it, both
    // counted from the purchase.
    EXPECT_NEAR(closedAt, 3 * step + UI_AirstrikeSubCanvas::STRIKE_END_DELAY - tapLag, 0.05);
    EXPECT_TRUE(a.ui->airstrikeSubCanvas->Explosions().empty());
    EXPECT_EQ(Armed::Mode(), 0);

    // Won, recorded as skipped over the three stars it held.
    EXPECT_EQ(a.session.outcome(), LevelSession::Outcome::Won);
    EXPECT_EQ(state->CurrentLevelGroupType()->GetLevelData(GameManager::CurrentLevelNumber() - 1).s, -1);
    const auto acquired = a.analytics->Named("item_acquired");
    ASSERT_FALSE(acquired.empty());
    EXPECT_EQ(acquired[0]["itemId"], "AirStrike");
    const std::string id = acquired[0]["transactionId"];
    EXPECT_TRUE(std::regex_match(id, std::regex("AirStrike_Graveyard_9_[0-9]{1,7}"))) << id;
    // Three strikes make one purchase, so a single spend is reported with the full price.
    ASSERT_EQ(a.analytics->Named("item_spent").size(), 1u);
    EXPECT_EQ(a.analytics->Named("item_spent")[0]["amount"], static_cast<float>(price));
}

// A balloon the level waits for is a target too: the sniper pops it.
TEST(SpecialWeapons, SniperPopsABalloonTargetAndChargesForIt) {
    Armed a("Balloon/L01");
    // The test ends with a balance of zero, so it holds only while the sniper costs exactly one
    // token.
    Armed::SetTokens(1);
    const std::vector<ZombieRuntimeItem*> targets = a.Targets();
    ASSERT_EQ(targets.size(), 1u);
    engine::Ref<BalloonBlock> balloon(targets[0]->gameObject()->GetComponent<BalloonBlock>());
    ASSERT_TRUE(balloon);
    a.Tap("SafeArea/HUD/Sniper");
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    const auto& buttons = a.ui->sniperSubCanvas->Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(buttons[0]);
    // A balloon has no head collider to sit on, so the button follows the balloon's own transform.
    EXPECT_EQ(buttons[0]->Followed(), balloon->transform());
    a.TapCanvasPoint(
        Armed::Centre(buttons[0]->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect()));
    EXPECT_TRUE(!balloon || balloon->IsPopped());  // popped, and gone by now
    EXPECT_TRUE(a.Targets().empty());
    EXPECT_EQ(Armed::Tokens(), 0);
    EXPECT_FALSE(a.ui->sniperSubCanvas->IsActive());
}

// Cancels after Yes but before a pick. Since only the pick charges, the 2 tokens and all three
// targets must still be there.
TEST(SpecialWeapons, GivingUpTheSniperChargesNothingAndGivesTheControlsBack) {
    Armed a("Graveyard/L09");
    Armed::SetTokens(2);
    a.Tap("SafeArea/HUD/Sniper");
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    ASSERT_TRUE(a.ui->sniperSubCanvas->IsActive());
    a.Tap("Sniper/SafeArea/Cancel");
    EXPECT_FALSE(a.ui->sniperSubCanvas->IsActive());
    EXPECT_TRUE(a.ui->sniperSubCanvas->Buttons().empty());
    EXPECT_EQ(Armed::Mode(), 0);
    EXPECT_EQ(Armed::Tokens(), 2);
    EXPECT_EQ(a.Targets().size(), 3u);
    for (const char* control : {"Skip", "Sniper", "Hint", "Replay", "Home"})
        EXPECT_TRUE(a.Shown(std::string("SafeArea/HUD/") + control)) << control;
}

// One zombie falling on another can take two out of the set between strikes:
// the strike whose entry is gone is skipped and the rest still come.
TEST(SpecialWeapons, AirstrikeSkipsAStrikePastTheShrunkSetAndStillEnds) {
    Armed a("Graveyard/L09");
    Armed::SetTokens(a.ui->airstrikeInfo->tokenPrice);
    const std::vector<ZombieRuntimeItem*> targets = a.Targets();
    ASSERT_EQ(targets.size(), 3u);
    engine::Ref<ZombieController> last(targets[1]->gameObject()->GetComponent<ZombieController>());
    a.Tap("SafeArea/HUD/Skip");
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    // The purchase already happened during Tap's frames, so one full interval from here lies past
    // the first strike.
    a.StepFor(UI_AirstrikeSubCanvas::STRIKE_INTERVAL);  // the first strike (entry 2) has landed
    // With entry 2 struck, killing entry 0 leaves one zombie, which moves from entry 1 to entry 0.
    // The next strike aims at entry 1, now past the end, and hits nothing; the one after it aims
    // at entry 0 and finds the survivor.
    targets[0]->gameObject()->GetComponent<ZombieController>()->DamageZombie(
        nullptr, targets[0]->transform()->position(), {0, 1}, 10, 1, false, ZombieEffectType::None);
    a.session.StepFrame();
    ASSERT_EQ(a.Targets().size(), 1u);  // only the zombie at entry 1 is left, now at entry 0
    // Two intervals cover both remaining strikes, the skipped one included, with 0.05 seconds of
    // slack for whole frames.
    a.StepFor(2 * UI_AirstrikeSubCanvas::STRIKE_INTERVAL + 0.05f);
    EXPECT_FALSE(last);  // struck by the strike at entry 0
    a.StepFor(UI_AirstrikeSubCanvas::STRIKE_END_DELAY);
    EXPECT_FALSE(a.ui->airstrikeSubCanvas->IsActive());
    EXPECT_EQ(Armed::Mode(), 0);
    EXPECT_EQ(a.session.outcome(), LevelSession::Outcome::Won);
}

// Yes with one token too few must change nothing: the popup stays open with its notice, the event
// is raised once, and no weapon, hint, charge or skip follows.
TEST(SpecialWeapons, OneTokenShortOfAnyPurchaseIsRefusedAndSaidSo) {
    struct Case {
        const char* control;
        // A pointer to member lets a table row name the field that holds the price before any
        // InGameUI exists; it is applied to the live screen below.
        const std::shared_ptr<SpecialWeaponType> InGameUI::*info;
    };
    const Case cases[] = {{"SafeArea/HUD/Sniper", &InGameUI::sniperInfo},
                          {"SafeArea/HUD/Skip", &InGameUI::airstrikeInfo},
                          {"SafeArea/HUD/Hint", &InGameUI::hintInfo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Built anew for each row, so the raise count starts at zero and the recorded analytics
        // are empty. A shared one would show 2 raises on the second row.
        Armed a("Graveyard/L10");
        const int price = (a.ui->*c.info)->tokenPrice;
        Armed::SetTokens(price - 1);
        a.Tap(c.control);
        ASSERT_TRUE(a.PopupOpen());
        EXPECT_FALSE(a.Shown("SafeArea/SpecialWeapon/Panel/NotEnough"));
        a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
        EXPECT_EQ(a.notEnough.raised, 1);
        EXPECT_TRUE(a.PopupOpen());
        EXPECT_TRUE(a.Shown("SafeArea/SpecialWeapon/Panel/NotEnough"));
        EXPECT_EQ(Armed::Tokens(), price - 1);
        EXPECT_EQ(Armed::Mode(), 0);
        EXPECT_FALSE(a.ui->sniperSubCanvas->IsActive() || a.ui->airstrikeSubCanvas->IsActive());
        EXPECT_FALSE(a.ui->hintControl->LineShown());
        EXPECT_NE(LevelPlayState::Instance()->GetStarCount(), -1);
        EXPECT_TRUE(a.analytics->Named("item_spent").empty());
        a.Tap("SafeArea/SpecialWeapon/Panel/No");
        EXPECT_FALSE(a.PopupOpen());
    }
}

TEST(SpecialWeapons, AHintShowsTheNextStoredShotIsPaidOncePerShotAndOwnsUpToAStray) {
    Armed a("Graveyard/L10");  // stored solution: 32, then 149
    // Each hint costs one token: 3 falls to 2 with the first shot's hint and to 1 with the
    // second's. Hiding, showing again, replaying and straying leave the balance alone.
    Armed::SetTokens(3);
    UI_HintControl* hint = a.ui->hintControl.Get();
    // Searches the level again at each call and gives null while no line is shown, so no pointer
    // is kept across a shot or a replay.
    auto line = [&]() -> HintLine* {
        return hint->LineShown() ? a.session.level()->gameObject()->GetComponentInChildren<HintLine>()
                                 : nullptr;
    };

    a.Tap("SafeArea/HUD/Hint");
    ASSERT_TRUE(a.PopupOpen());
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    EXPECT_EQ(Armed::Tokens(), 2);
    ASSERT_NE(line(), nullptr);
    EXPECT_FLOAT_EQ(line()->Degrees(), 32.0f);
    EXPECT_FLOAT_EQ(line()->transform()->rotation(), 32.0f);
    EXPECT_TRUE(a.Shown("SafeArea/HUD/Hint/Bought"));

    // Bought: the control puts the line away and shows it again for nothing.
    a.Tap("SafeArea/HUD/Hint");
    EXPECT_FALSE(hint->LineShown());
    a.Tap("SafeArea/HUD/Hint");
    EXPECT_TRUE(hint->LineShown());
    EXPECT_FALSE(a.PopupOpen());
    EXPECT_EQ(Armed::Tokens(), 2);

    // The stored first shot fired: the line goes, the second shot's hint is a new purchase.
    a.session.QueueShots({32});
    a.session.PlayToEnd(4.0f);
    EXPECT_FALSE(hint->LineShown());
    EXPECT_EQ(hint->Path().NextShot(), 1);
    EXPECT_FALSE(a.Shown("SafeArea/HUD/Hint/Bought"));
    a.Tap("SafeArea/HUD/Hint");
    a.Tap("SafeArea/SpecialWeapon/Panel/Yes");
    EXPECT_EQ(Armed::Tokens(), 1);
    ASSERT_NE(line(), nullptr);
    EXPECT_FLOAT_EQ(line()->Degrees(), 149.0f);
    const auto acquired = a.analytics->Named("item_acquired");
    ASSERT_EQ(acquired.size(), 2u);
    EXPECT_EQ(acquired[1]["itemId"], "Hint");
    EXPECT_NE(acquired[0]["transactionId"], acquired[1]["transactionId"]);

    // A replay starts the path again; the first shot's hint stays paid for.
    a.ui->ReplayLevelButton();
    a.StepFor(2.0f);
    // The path returns to the first shot, but purchases are remembered apart from it, so the next
    // tap shows the line at 32 degrees without opening the popup.
    EXPECT_EQ(hint->Path().NextShot(), 0);
    a.Tap("SafeArea/HUD/Hint");
    EXPECT_FALSE(a.PopupOpen());
    ASSERT_NE(line(), nullptr);
    EXPECT_FLOAT_EQ(line()->Degrees(), 32.0f);
    EXPECT_EQ(Armed::Tokens(), 1);

    // A shot off the solution: no line is shown after it, only the message, and nothing is charged.
    a.session.QueueShots({90});
    a.session.PlayToEnd(4.0f);
    // After the replay the path expects 32 again, so the 90 just fired leaves it.
    EXPECT_TRUE(hint->Path().Strayed());
    a.Tap("SafeArea/HUD/Hint");
    EXPECT_FALSE(a.PopupOpen());
    EXPECT_FALSE(hint->LineShown());
    EXPECT_TRUE(hint->MessageShown());
    EXPECT_EQ(Armed::Tokens(), 1);
    a.StepFor(UI_HintControl::MESSAGE_SECONDS + 0.1f);
    EXPECT_FALSE(hint->MessageShown());
}

}  // namespace
}  // namespace Kestrune
