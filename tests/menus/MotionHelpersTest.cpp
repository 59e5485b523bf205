/*
 * Checks the timed motions of the menus frame by frame at 0.02 s each: the slide of an element,
 * the fade of a canvas group and the pulse of the play button. Slides and fades are started by the
 * test and report their end through an event or a callback, whose time is compared with the
 * expected length. The pulse starts by itself after random waits, so its tests watch the button's
 * scale instead. Time tolerances allow for events that can only fall on whole frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/IGameEventListener.h"
#include "foundation/VoidEvent.h"
#include "menus/MenusWorld.h"
#include "menus/UI_Ease_AnchoredPosition.h"
#include "menus/UI_Effects.h"
#include "menus/UI_PlayButtonPulse.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

class MotionHelpers : public testing_menus::MenusWorld {};

// Notes where the element stood each time the end event was raised.
struct ArrivalWatcher : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    // Listens from construction to destruction and keeps only references, so the event and the
    // element must outlive the watcher.
    ArrivalWatcher(TamberHelper::Events::VoidEvent& e, engine::RectTransform& r) : event(e), rect(r) {
        event.RegisterListener(this);
    }
    ~ArrivalWatcher() override { event.UnregisterListener(this); }
    void OnEventRaised(TamberHelper::Events::Void) override {
        // Position and time are taken inside the callback, which shows where the element stood
        // when the event was raised and not where it was after the frame.
        arrivals.push_back({rect.anchoredPosition, engine::Time::GameTime()});
    }
    struct Arrival {
        Vec2 position;
        double time;
    };
    TamberHelper::Events::VoidEvent& event;
    engine::RectTransform& rect;
    std::vector<Arrival> arrivals;
};

TEST_F(MotionHelpers, ASlideAtTheDefaultSpeedTakesHalfASecondAndEndsExactlyOnTarget) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<engine::RectTransform>();
    auto finished = std::make_shared<TamberHelper::Events::VoidEvent>();
    auto* slide = panel->AddConfiguredComponent<UI_Ease_AnchoredPosition>([&](UI_Ease_AnchoredPosition& s) {
        s.xEase = engine::EaseType::QuadOut;
        s.yEase = engine::EaseType::BackOut;  // overshoots on the way, must still land exactly
        s.onFinishedEvent = finished;
    });
    ArrivalWatcher watcher(*finished, *rect);

    const double start = engine::Time::GameTime();
    // With fractions such as 0.3 and -250.1, adding the travelled distance to the start can miss
    // the target by a rounding error, so the exact comparisons below hold only if the slide really
    // ends on the target value.
    slide->StartMovement({-1080.0f, 13.7f}, {0.3f, -250.1f});
    EXPECT_EQ(rect->anchoredPosition, Vec2(-1080.0f, 13.7f)) << "placed at the start at once";

    // This is 23 frames, just short of the half second; the five frames after it lead to 0.56 s,
    // past the end.
    Seconds(0.46f);
    EXPECT_TRUE(slide->IsMoving());
    EXPECT_TRUE(watcher.arrivals.empty());
    Seconds(0.1f);
    ASSERT_EQ(watcher.arrivals.size(), 1u);
    EXPECT_FALSE(slide->IsMoving());
    EXPECT_NEAR(watcher.arrivals[0].time - start, 0.5, 0.021);
    EXPECT_EQ(watcher.arrivals[0].position, Vec2(0.3f, -250.1f)) << "exactly, in the frame of the event";
    // Further frames must neither move the element nor raise the event again.
    Frames(3);
    EXPECT_EQ(rect->anchoredPosition, Vec2(0.3f, -250.1f));
    EXPECT_EQ(watcher.arrivals.size(), 1u);
}

TEST_F(MotionHelpers, RestartingASlideReplacesTheRunningOne) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<engine::RectTransform>();
    auto finished = std::make_shared<TamberHelper::Events::VoidEvent>();
    auto* slide = panel->AddConfiguredComponent<UI_Ease_AnchoredPosition>(
        [&](UI_Ease_AnchoredPosition& s) { s.onFinishedEvent = finished; });
    ArrivalWatcher watcher(*finished, *rect);

    slide->StartMovement({0, 0}, {100, 0});
    Seconds(0.2f);
    slide->StartMovement({0, 0}, {0, 100});
    // The first slide would have ended by now, 0.6 s after its start, while the second has run for
    // only 0.4 s of its 0.5 s. The next 0.2 s take it past its end, and the single arrival shows
    // that the first one never reported.
    Seconds(0.4f);
    EXPECT_TRUE(watcher.arrivals.empty()) << "one slide at normal speed, not two stepping the same clock";
    Seconds(0.2f);
    ASSERT_EQ(watcher.arrivals.size(), 1u);
    EXPECT_EQ(rect->anchoredPosition, Vec2(0, 100));
}

// Runs a fade on its own object, as the in-level screen does.
class FadeHost : public engine::Behaviour {};

TEST_F(MotionHelpers, TheIntroFadeHoldsForItsDelayThenFallsToZeroAndCallsBack) {
    GameObject* intro = GameObject::Create("Intro");
    auto* group = intro->AddComponent<engine::CanvasGroup>();
    auto* host = intro->AddComponent<FadeHost>();
    int calls = 0;
    double calledAt = -1;
    // Differs from the fade's start alpha, so the check right after the start can tell that the
    // value was set before any frame ran.
    group->alpha = 0.3f;
    const double start = engine::Time::GameTime();
    // The numbers are the delay, the start alpha, the end alpha and the length: 1.5 s of holding
    // and 0.25 s of fading put the callback at about 1.75 s.
    host->StartRoutine(UI_Effects::FadeCanvas(group, 1.5f, 1.0f, 0.0f, 0.25f, [&] {
        ++calls;
        calledAt = engine::Time::GameTime();
    }));

    EXPECT_EQ(group->alpha, 1.0f) << "the start alpha is set at once";
    // The last pass begins at about 1.48 s and so checks the frame at 1.50 s, where the alpha has
    // not moved yet. Six more frames then land about halfway through the fade.
    while (engine::Time::GameTime() - start < 1.49) {
        Frames(1);
        ASSERT_EQ(group->alpha, 1.0f) << "at " << engine::Time::GameTime() - start;
    }
    Seconds(0.12f);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_EQ(calls, 0);
    Seconds(0.2f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt - start, 1.75, 0.05);
}

TEST_F(MotionHelpers, AFadeBetweenAnyTwoAlphasRunsStraightIntoItsEnd) {
    GameObject* popup = GameObject::Create("Popup");
    auto* group = popup->AddComponent<engine::CanvasGroup>();
    auto* host = popup->AddComponent<FadeHost>();
    bool done = false;
    host->StartRoutine(UI_Effects::FadeCanvas(group, 0.0f, 1.0f, 0.5f, 0.5f, [&] { done = true; }));
    // Both start at the fade's first alpha, so the very first frame is already held to the rule
    // that the alpha never rises.
    float lowest = 1.0f, previous = 1.0f;
    while (!done) {
        Frames(1);
        lowest = std::min(lowest, group->alpha);
        EXPECT_LE(group->alpha, previous) << "never climbs back";
        previous = group->alpha;
    }
    EXPECT_GE(lowest, 0.5f) << "no overshoot below the end alpha";
    EXPECT_EQ(group->alpha, 0.5f);
}

TEST_F(MotionHelpers, AFadeWhoseGroupIsDestroyedEndsWithoutTheCallback) {
    GameObject* host = GameObject::Create("Host");
    GameObject* screen = GameObject::Create("Screen");
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    int calls = 0;
    // The routine runs on an object of its own that survives, so it goes on after the screen is
    // gone and has to notice the missing group itself.
    host->AddComponent<FadeHost>()->StartRoutine(
        UI_Effects::FadeCanvas(group, 0.1f, 0.0f, 1.0f, 0.2f, [&] { ++calls; }));
    GameObject::Destroy(screen);
    // Delay and length add up to 0.3 s, so a callback that was still coming would have arrived
    // within this time.
    Seconds(0.5f);
    EXPECT_EQ(calls, 0);
}

class ButtonPulse : public testing_menus::MenusWorld {
protected:
    void SetUp() override {
        MenusWorld::SetUp();
        // A fixed seed makes the random waits the same on each run.
        engine::Random::InitState(7);
        screen = MakeCanvas("Menu");
        button = GameObject::Create("Play", screen->gameObject())->AddComponent<engine::RectTransform>();
        pulse =
            screen->gameObject()->AddConfiguredComponent<UI_PlayButtonPulse>([this](UI_PlayButtonPulse& p) {
                // The fixture's driver updates the items of this set once per frame, which is what
                // moves the pulse.
                p.RuntimeSet = visibleSet;
                p.canvas = screen;
                p.buttonTransforms = {button};
                p.curve.keys = {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}};
                p.animScaleFactor = 0.5f;
            });
    }
    // Seconds from now until the button next grows, stepping at most `limit`.
    double UntilNextPulse(double limit) {
        // A pulse is recognised by the scale leaving exactly 1. When none comes, the result is
        // about the limit, and the 20 s passed by the tests then fail their upper bound of 8 s.
        const double start = engine::Time::GameTime();
        while (button->scale.x == 1.0f && engine::Time::GameTime() - start < limit) Frames(1);
        return engine::Time::GameTime() - start;
    }
    void UntilPulseEnds() {
        while (button->scale.x != 1.0f) Frames(1);
    }

    engine::Canvas* screen = nullptr;
    engine::RectTransform* button = nullptr;
    UI_PlayButtonPulse* pulse = nullptr;
};

TEST_F(ButtonPulse, PulsesComeFourToEightSecondsApartAndFollowTheCurve) {
    for (int i = 0; i < 6; ++i) {
        const double wait = UntilNextPulse(20);
        EXPECT_GE(wait, 4.0 - 0.03) << "pulse " << i;
        EXPECT_LE(wait, 8.0 + 0.03) << "pulse " << i;
        float peak = 1.0f;
        // Following the pulse to its end also means that the next wait is measured from the moment
        // the scale is back at 1.
        while (button->scale.x != 1.0f) {
            peak = std::max(peak, button->scale.x);
            EXPECT_EQ(button->scale.x, button->scale.y) << "uniform";
            Frames(1);
        }
        // The scale is read only once per frame and can step over the exact top of the curve,
        // hence the small tolerance.
        EXPECT_NEAR(peak, 1.1f, 0.005f) << "1 + curve peak 0.2 x factor 0.5";
    }
}

TEST_F(ButtonPulse, TimeOnAHiddenScreenDoesNotCount) {
    const double firstWait = UntilNextPulse(20);
    UntilPulseEnds();

    screen->SetEnabled(false);
    // Hidden for longer than the longest wait of 8 s: had the pause kept running, a pulse would be
    // due as soon as the screen is back and the second wait would be close to 0.
    Seconds(20.0f);
    EXPECT_EQ(button->scale.x, 1.0f) << "no pulse while hidden";
    screen->SetEnabled(true);
    const double secondWait = UntilNextPulse(20);
    EXPECT_GE(secondWait, 4.0 - 0.03) << "the hidden 20 s did not use up the pause";
    EXPECT_LE(secondWait, 8.0 + 0.03);
    EXPECT_GE(firstWait, 4.0 - 0.03);
}

}  // namespace
}  // namespace Kestrune
