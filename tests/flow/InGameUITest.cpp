#include <gtest/gtest.h>

#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/InGameUI.h"
#include "flow/LevelSession.h"
#include "flow/UI_WinSubCanvas.h"
#include "gameplay/LevelPlayState.h"
#include "progression/GameSettings.h"

namespace Kestrune {
namespace {

// The real level, the real screen template, the game manager loading it.
struct Played {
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
        for (engine::Canvas* c : engine::Canvas::Roots()) {
            if (auto* found = c->gameObject()->GetComponent<InGameUI>()) ui = found;
        }
        EXPECT_NE(ui, nullptr);
    }
    void StepFor(float seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < until) session.StepFrame();
    }
    static bool On(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->IsLive(); }
};

TEST(InGameUI, IntroShowsTheLevelNumberFromTheEndOfTheFirstFrameAndFadesAway) {
    Played p;
    EXPECT_TRUE(Played::On(p.ui->introCanvas));
    EXPECT_TRUE(Played::On(p.ui->ingameCanvas));
    EXPECT_EQ(p.ui->introLevelText->text, "");
    p.session.StepFrame();
    EXPECT_NE(p.ui->introLevelText->text.find("10"), std::string::npos) << p.ui->introLevelText->text;
    p.StepFor(1.4f);
    EXPECT_TRUE(Played::On(p.ui->introCanvas));
    p.StepFor(0.5f);
    EXPECT_FALSE(Played::On(p.ui->introCanvas));
    EXPECT_TRUE(p.ui->GrowlsRunning());  // a Graveyard level growls
}

TEST(InGameUI, WinScreenOpensTwoSecondsAfterTheWinAndCreditsCoinsAndTheEqualBonusOnce) {
    Played p;
    const int before = GameSettings::Instance()->coins.Value();
    p.session.QueueShots({32, 149});
    ASSERT_EQ(p.session.PlayToEnd(), LevelSession::Outcome::Won);
    const int levelCoins = p.session.Coins();
    EXPECT_FALSE(p.ui->skipButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->sniperButton->gameObject()->activeSelf());
    EXPECT_FALSE(p.ui->GrowlsRunning());
    p.StepFor(1.9f);
    EXPECT_FALSE(Played::On(p.ui->winCanvas));
    p.StepFor(0.2f);
    ASSERT_TRUE(Played::On(p.ui->winCanvas));
    EXPECT_FALSE(p.ui->bulletGrid->activeSelf());

    UI_WinSubCanvas* win = p.ui->winSubCanvas.Get();
    EXPECT_EQ(win->StartLevelStars(), 0);
    EXPECT_EQ(win->NewLevelStars(), 3);
    p.StepFor(6.0f);
    const int awards = 5 + 10 + 15;  // the three slots of the template
    EXPECT_EQ(win->TotalCoinCount(), levelCoins + awards);
    EXPECT_EQ(GameSettings::Instance()->coins.Value(), before + 2 * (levelCoins + awards));
    EXPECT_EQ(win->coinText->text, "+" + std::to_string(2 * (levelCoins + awards)));
    EXPECT_EQ(win->FlyingCoins(), 0);
    EXPECT_EQ(win->AnalyticsTransactionId().rfind("Graveyard_10_", 0), 0u) << win->AnalyticsTransactionId();
}

TEST(InGameUI, ATapOnTheHudReplayButtonRestartsTheLevel) {
    Played p;
    p.session.QueueShots({90});
    p.session.PlayToEnd(1.5f);
    LevelPlayState* state = LevelPlayState::Instance();
    ASSERT_LT(state->CurrentShotCount(), state->StartShotCount());
    LevelManager* first = p.session.level();

    // Where a finger lands on the button: its canvas rectangle back to layout pixels.
    auto* replay = p.ui->ingameCanvas->gameObject()->Find("Replay")->GetComponent<engine::RectTransform>();
    const engine::Rect r = replay->CanvasRect();
    const engine::Canvas* canvas = p.ui->mainInGameCanvas.Get();
    auto* device = engine::RenderSystem::Current()->device();
    const engine::Vec2 at = device->OutputToLayout(engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f} *
                                                   canvas->scaleFactor());
    auto* input = p.session.app().GetSystem<engine::ScriptedInputSystem>();
    const uint64_t now = engine::Time::FrameCount();
    input->Press(engine::InputTime::Frame(now + 1), at);
    input->Release(engine::InputTime::Frame(now + 3), at);
    for (int i = 0; i < 5; ++i) p.session.StepFrame();

    EXPECT_NE(p.session.level(), first);
    EXPECT_EQ(state->CurrentShotCount(), state->StartShotCount());
    EXPECT_TRUE(Played::On(p.ui->introCanvas));  // the replayed level starts with its intro
}

}  // namespace
}  // namespace Kestrune
