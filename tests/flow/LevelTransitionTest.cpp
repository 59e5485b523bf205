/*
 * Plays the level transition headless, frame by frame, and checks the timing of closing, holding
 * and opening against the durations set on the component. Wipe instantiates the UI template, swaps
 * its events for ones with recording listeners, and samples scale, blocker and animation state
 * after each frame. A test starts a transition, calls Run, and then searches the recorded frames
 * and events. Times are measured from the end of the set-up frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"
#include "flow/UI_LevelTransition.h"
#include "foundation/VoidEvent.h"
#include "support/TestApp.h"

namespace Kestrune {
namespace {

constexpr float FRAME = 0.02f;  // seconds
// Allows three frames, 0.06 seconds, since an animation or delay can end only on a frame boundary.
constexpr float SLACK = 3 * FRAME;

// The wipe's own template, with a change event that notes when it comes and
// what the screen looks like at that moment.
struct Wipe {
    struct Sample {
        float time, scale;
        bool blocking, running;
    };
    // Samples the screen inside the event call itself, because the frame samples are taken only
    // after a step and could miss the state at that moment. Both pointers must be set before the
    // event is raised.
    struct ChangeHook : TamberHelper::Events::IGameEventListener<std::shared_ptr<LevelGroupType>> {
        Wipe* wipe = nullptr;
        std::vector<Sample>* into = nullptr;
        void OnEventRaised(std::shared_ptr<LevelGroupType>) override {
            into->push_back({wipe->Elapsed(), wipe->Scale(), wipe->blocker->activeSelf(),
                             wipe->transition->AnimationRunning()});
        }
    };

    // Declared first, so it exists before anything is loaded and is destroyed after the hooks and
    // sample lists.
    engine::Application app{Config()};
    UI_LevelTransition* transition = nullptr;
    engine::GameObject* blocker = nullptr;
    std::shared_ptr<LevelGroupTypeEvent> change = std::make_shared<LevelGroupTypeEvent>();
    // `override` is a keyword only in certain places of a declaration, so it may serve as a member
    // name.
    std::shared_ptr<LevelGroupTypeEvent> override = std::make_shared<LevelGroupTypeEvent>();
    ChangeHook changeHook, overrideHook;
    std::vector<Sample> changes, overrides, frames;
    double start = 0;

    static engine::ApplicationConfig Config() {
        engine::ApplicationConfig config = testing_support::FixtureConfig();
        config.headlessFrameTime = FRAME;
        config.headlessDrawEveryFrame = false;
        return config;
    }
    Wipe() {
        auto tmpl = app.resources().Load<engine::Template>("UI/LevelTransition");
        engine::GameObject* root = tmpl ? engine::Instantiate(*tmpl) : nullptr;
        transition = root ? root->GetComponent<UI_LevelTransition>() : nullptr;
        if (!transition) {
            // ASSERT macros cannot return from a constructor, so this records a failure and leaves
            // `transition` null. Tests must check it before calling Scale or Run.
            ADD_FAILURE() << "UI/LevelTransition has no UI_LevelTransition";
            return;
        }
        blocker = transition->blockingImage.Get();
        changeHook.wipe = overrideHook.wipe = this;
        changeHook.into = &changes;
        overrideHook.into = &overrides;
        change->RegisterListener(&changeHook);
        override->RegisterListener(&overrideHook);
        // Both routes into a level share one event, so `changes` records either; going to the
        // level select is counted apart in `overrides`.
        transition->goToSelectedLevelEvent = transition->goToCurrentLevelEvent = change;
        transition->overrideCurrentLevelToGoToLevelSelect = override;
        app.StepFrame();
        start = engine::Time::GameTime();
    }
    ~Wipe() {
        // The events were given the addresses of hooks that live inside this object, and the
        // transition was handed the same events, so they must let go before the hooks are gone.
        change->UnregisterListener(&changeHook);
        override->UnregisterListener(&overrideHook);
    }
    float Elapsed() const { return static_cast<float>(engine::Time::GameTime() - start); }
    float Scale() const { return transition->scaleRectTransform->scale.x; }
    void Run(float seconds) {
        // `seconds` is a point on the Elapsed clock, not a further duration: Run(3) after Run(1)
        // adds about two seconds.
        while (Elapsed() < seconds) {
            app.StepFrame();
            frames.push_back({Elapsed(), Scale(), blocker->activeSelf(), transition->AnimationRunning()});
        }
    }
    // The first moment after `from` when no scale animation runs.
    std::optional<float> FirstIdle(float from) const {
        for (const Sample& s : frames) {
            if (s.time > from && !s.running) return s.time;
        }
        return std::nullopt;
    }
    // The first moment at or after `from` when the shape sits at `scale`.
    std::optional<float> FirstAt(float scale, float from) const {
        for (const Sample& s : frames) {
            // Exact comparison is meant: the animation has to land on its target value, not just
            // near it.
            if (s.time >= from && s.scale == scale) return s.time;
        }
        return std::nullopt;
    }
};

// Closes, holds, changes what lies behind at the middle of the hold, opens.
TEST(LevelTransition, ClosesChangesTheLevelWhileClosedThenOpens) {
    struct Case {
        const char* name;
        bool toMain;  // the in-level home button's wipe, through its event
        float openDuration;
    };
    for (const Case& c : {Case{"a chosen level", false, 1.0f}, Case{"back to the main menu", true, 0.6f}}) {
        SCOPED_TRACE(c.name);
        Wipe w;
        ASSERT_TRUE(w.transition);
        EXPECT_FALSE(w.blocker->activeSelf());
        EXPECT_EQ(w.Scale(), w.transition->openScale);
        if (c.toMain) {
            auto toMain = w.app.resources().Load<TamberHelper::Events::VoidEvent>("Events/TransitionToMain");
            ASSERT_TRUE(toMain);
            toMain->Raise();
        } else {
            w.transition->PlayCloseThenOpenSelectedLevelTransition(std::make_shared<LevelGroupType>());
        }
        w.Run(3.0f);

        const std::optional<float> closed = w.FirstAt(w.transition->closedScale, 0);
        ASSERT_TRUE(closed);
        EXPECT_NEAR(*closed, w.transition->closeDuration, SLACK);
        // Timed from the moment the closing animation says it has ended.
        const std::optional<float> closeEnded = w.FirstIdle(*closed);
        ASSERT_TRUE(closeEnded);
        // The hold is split in two halves. If closing ended at 1.0 with a delay of 0.4, the change
        // would be due at 1.2 and the opening at 1.4.
        const float changeAt = *closeEnded + w.transition->fullyClosedDelay * 0.5f;
        if (c.toMain) {
            // This way out raises no level change.
            EXPECT_TRUE(w.changes.empty());
        } else {
            ASSERT_EQ(w.changes.size(), 1u);
            EXPECT_NEAR(w.changes[0].time, changeAt, SLACK);
            EXPECT_EQ(w.changes[0].scale, w.transition->closedScale);
            EXPECT_TRUE(w.changes[0].blocking);
        }
        const float openFrom = changeAt + w.transition->fullyClosedDelay * 0.5f;
        // The shape also starts out at the open scale, so the search begins at the closed moment;
        // from 0 it would find a frame before the wipe.
        const std::optional<float> open = w.FirstAt(w.transition->openScale, *closed);
        ASSERT_TRUE(open);
        // Twice the slack, as both the start and the end of the opening may be off by some frames.
        EXPECT_NEAR(*open - openFrom, c.openDuration, 2 * SLACK);
        for (const Wipe::Sample& s : w.frames) {
            // Frames within the slack of the opening moment are not judged on either side, since
            // the blocker may switch in any of them.
            if (s.time < openFrom - SLACK) {
                EXPECT_TRUE(s.blocking) << "taps pass at " << s.time;
            }
            if (s.time >= *closed && s.time < openFrom - SLACK) {
                EXPECT_EQ(s.scale, w.transition->closedScale) << "not closed at " << s.time;
            }
            if (s.time > openFrom + SLACK) {
                EXPECT_FALSE(s.blocking) << "still blocking at " << s.time;
            }
        }
        EXPECT_FALSE(w.transition->AnimationRunning());
        EXPECT_EQ(w.Scale(), w.transition->openScale);
    }
}

TEST(LevelTransition, AGroupWithNoLevelLeftToPlayGoesToItsLevelSelectWithoutAWipe) {
    Wipe w;
    ASSERT_TRUE(w.transition);
    auto played = std::make_shared<LevelGroupType>();
    played->groupName = "NotInTheCatalogue";  // no levels: its current level is past the end
    ASSERT_GE(played->GetCurrentLevel(), played->GetLevelCount());
    w.transition->PlayCloseThenOpenCurrentLevelTransition(played);
    w.Run(0.5f);
    EXPECT_EQ(w.overrides.size(), 1u);
    EXPECT_TRUE(w.changes.empty());
    EXPECT_FALSE(w.transition->AnimationRunning());
    EXPECT_FALSE(w.blocker->activeSelf());
    // Looks at each recorded frame, as a short wipe that had already ended would pass the checks
    // on the final state.
    for (const Wipe::Sample& s : w.frames) EXPECT_EQ(s.scale, w.transition->openScale);
}

}  // namespace
}  // namespace Kestrune
