/*
 * Drives an Animator through a fixture controller and reads the results from what it writes:
 * position, rotation, colour, sprite and calls to a listener. Most tests call Update with chosen
 * seconds, so poses and events can be worked out by hand; the walk moves x by 10 units per
 * one-second cycle. Objects, animator and log capture are shared through one world struct, built
 * anew for each test that uses it. The last test goes through the frame loop instead, because
 * being disabled matters there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderWorld.h"

namespace {

using engine::Animator;

// Answers the events of the Step clip.
class EventListener : public engine::Behaviour {
public:
    int pings = 0;
    int added = 0;
    std::function<void()> onPing;
    void Ping() {
        // Counted before the callback, so a callback that switches state cannot hide the call.
        ++pings;
        if (onPing) onPing();
    }
    void Add(int amount) { added += amount; }
};

}  // namespace

// Animation events find their target by these registered names, so the strings must match the ones
// in the clip.
KESTRUNE_REGISTER_TYPE(EventListener, engine::Behaviour) {
    type.Method("Ping", &EventListener::Ping).Method("Add", &EventListener::Add);
}

namespace {

struct AnimatorWorld : render_test::RenderWorld {
    engine::GameObject* root = nullptr;
    engine::SpriteRenderer* child = nullptr;
    EventListener* listener = nullptr;
    Animator* animator = nullptr;
    // Members are built before the constructor body runs, so this also captures what is logged
    // while the controller loads.
    engine::LogCapture log;

    AnimatorWorld() {
        root = engine::GameObject::Create("Walker");
        child = engine::GameObject::Create("Child", root)->AddComponent<engine::SpriteRenderer>();
        listener = root->AddComponent<EventListener>();
        animator = root->AddComponent<Animator>();
        animator->controller = app.resources().Load<engine::AnimatorController>("Render/Controller");
        // No frame runs unless a test steps one, so Update(seconds) alone moves the animator.
    }
    float x() const { return root->transform()->localPosition().x; }
};

TEST(Animator, ControllerDropsTransitionsToMissingStatesWithAMessage) {
    // Must exist before the load, since the message about the dropped transition is logged then.
    engine::LogCapture log;
    render_test::RenderWorld w;
    auto controller = w.app.resources().Load<engine::AnimatorController>("Render/Controller");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->transitions.size(), 3u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Render/Controller.json: transition Walk -> Nowhere ignored"));
}

TEST(Animator, StepsThePoseAndWrapsALoopingState) {
    AnimatorWorld w;
    EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
    // A quarter of the one-second cycle: x is 0.25 * 10 = 2.5 and alpha has gone from 1 to 0.75.
    w.animator->Update(0.25f);
    EXPECT_NEAR(w.x(), 2.5f, 1e-4f);
    EXPECT_NEAR(w.child->color.a, 0.75f, 1e-4f);
    EXPECT_EQ(w.child->sprite->ResourcePath(), "Render/Quad");
    w.animator->Update(0.5f);
    EXPECT_EQ(w.child->sprite->ResourcePath(), "Render/Quad_Left");
    w.animator->Update(0.75f);  // 1.5 s: half way through the second cycle
    EXPECT_NEAR(w.animator->CurrentStateNormalizedTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(w.x(), 5.0f, 1e-4f);
}

TEST(Animator, AnimatesAChildThatReplacedTheOneItWasBoundTo) {
    AnimatorWorld w;
    w.animator->Update(0.25f);
    engine::GameObject::Destroy(w.child->gameObject());
    // Destroy alone only marks the object; this carries it out without stepping a frame, which
    // would move the animator too. The old child pointer must not be used afterwards.
    w.app.world().TearDownDestroyed();
    auto* replacement = engine::GameObject::Create("Child", w.root)->AddComponent<engine::SpriteRenderer>();
    // 0.75 s in total, so alpha on the new child is 1 - 0.75 = 0.25.
    w.animator->Update(0.5f);
    EXPECT_NEAR(replacement->color.a, 0.25f, 1e-4f);
    EXPECT_EQ(replacement->sprite->ResourcePath(), "Render/Quad_Left");
}

TEST(Animator, TriggersTakeTheirTransitionOnceAndCanBeReset) {
    AnimatorWorld w;
    w.animator->SetTrigger("Go");
    w.animator->ResetTrigger("Go");
    w.animator->Update(0.1f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Walk");

    w.animator->SetTrigger("Go");
    // The transition is taken before time advances, so the whole 0.1 s is spent in Fast: 0.1 * 2 =
    // 0.2 of its one-second clip.
    w.animator->Update(0.1f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Fast");
    EXPECT_FALSE(w.animator->IsTriggerSet("Go"));
    // The state plays at twice the speed, so it takes half the clip's length.
    EXPECT_NEAR(w.animator->CurrentStateNormalizedTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(w.animator->CurrentStateLength(), 0.5f, 1e-4f);

    // From any state; a one-shot state then moves on at its end.
    w.animator->SetTrigger("Turn");
    w.animator->Update(0.25f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Turn");
    EXPECT_NEAR(w.root->transform()->localRotation(), 45.0f, 1e-3f);
    // 0.25 + 0.3 = 0.55 s runs past the end of Turn. Rest leaves the rotation at the 90 degrees
    // Turn finished on.
    w.animator->Update(0.3f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Rest");
    EXPECT_NEAR(w.root->transform()->localRotation(), 90.0f, 1e-3f);
}

// Transitions are looked up once per controller: a new controller, its states
// and triggers in another order, is looked up again.
TEST(Animator, TriggersFollowTheControllerInPlay) {
    AnimatorWorld w;
    w.animator->SetTrigger("Go");
    w.animator->Update(0.1f);
    ASSERT_EQ(w.animator->CurrentStateName(), "Fast");

    auto swapped = std::make_shared<engine::AnimatorController>();
    swapped->states = w.animator->controller->states;
    std::swap(swapped->states[0], swapped->states[1]);  // Fast, Walk, Turn, Rest
    swapped->triggers = {"Stop", "Go", "Turn"};
    // Under the old controller "Go" led from Walk to Fast, here it leads to Turn, so the final
    // state shows which table was used.
    swapped->transitions = {{"Fast", "Walk", "Stop"}, {"Walk", "Turn", "Go"}};
    w.animator->controller = swapped;
    w.animator->Play("Fast");
    w.animator->SetTrigger("Stop");
    w.animator->Update(0.1f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
    w.animator->SetTrigger("Go");
    w.animator->Update(0.1f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Turn");
    EXPECT_FALSE(w.animator->IsTriggerSet("Go"));
}

TEST(Animator, SpeedZeroHoldsThePoseThatPlayChose) {
    AnimatorWorld w;
    w.animator->speed = 0;
    w.animator->Play("Walk", 0, 0.3f);
    // Time stands still, yet the step still has to show the pose at 0.3 of the cycle, x = 3. Once
    // the speed is back at 1, 0.2 s more gives 0.5 and x = 5.
    w.animator->Update(1.0f / 60);
    EXPECT_NEAR(w.x(), 3.0f, 1e-4f);
    w.animator->Update(5.0f);
    EXPECT_NEAR(w.x(), 3.0f, 1e-4f);
    EXPECT_NEAR(w.animator->CurrentStateNormalizedTime(), 0.3f, 1e-4f);
    w.animator->speed = 1;
    w.animator->Update(0.2f);
    EXPECT_NEAR(w.x(), 5.0f, 1e-4f);

    engine::LogCapture log;
    // An unknown name leaves the current state playing and is reported as a warning.
    w.animator->Play("Missing");
    EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no state 'Missing'"));
}

TEST(Animator, EventsCallRegisteredMethodsOncePerPass) {
    AnimatorWorld w;
    w.animator->Update(0.4f);
    EXPECT_EQ(w.listener->pings, 0);
    w.animator->Update(0.2f);  // passes 0.5
    EXPECT_EQ(w.listener->pings, 1);
    w.animator->Update(0.2f);  // passes 0.75 with its int parameter
    EXPECT_EQ(w.listener->added, 3);
    // From 0.8 to 2.8 the clip passes 1.5, 1.75, 2.5 and 2.75: two more pings, and two more adds
    // of 3 each.
    w.animator->Update(2.0f);  // two more cycles at once
    EXPECT_EQ(w.listener->pings, 3);
    EXPECT_EQ(w.listener->added, 9);

    // An event that plays another state ends the step there.
    w.listener->onPing = [&] { w.animator->Play("Turn"); };
    w.animator->Play("Walk", 0, 0.4f);
    // Without the switch, the step from 0.4 to 0.9 would also pass 0.75 and raise the sum to 12.
    w.animator->Update(0.5f);
    EXPECT_EQ(w.animator->CurrentStateName(), "Turn");
    EXPECT_EQ(w.listener->added, 9);
}

TEST(Animator, AnEventNobodyAnswersWarnsOnce) {
    AnimatorWorld w;
    engine::GameObject::Destroy(w.listener);
    // The frame carries out the destruction. The 3 s that follow pass the Ping event three times,
    // with nobody left to answer.
    w.app.StepFrame();
    w.animator->Update(3.0f);
    int warnings = 0;
    for (const auto& e : w.log.Entries())
        warnings += e.message.find("animation event 'Ping'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(Animator, ADisabledAnimatorIsFrozenInTheFrameLoop) {
    AnimatorWorld w;
    w.app.RunFrames(6);  // 0.1 s
    EXPECT_NEAR(w.x(), 1.0f, 1e-3f);
    w.animator->SetEnabled(false);
    // Were it still running, x would reach 2.0 after these six frames.
    w.app.RunFrames(6);
    EXPECT_NEAR(w.x(), 1.0f, 1e-3f);
}

}  // namespace
