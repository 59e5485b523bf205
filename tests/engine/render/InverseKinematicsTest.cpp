/*
 * Checks the angles that bend a two-bone limb towards a target and turn a bone to look at one. The
 * solving functions are tested first with tables of plain numbers, then the solver components are
 * tested on small object hierarchies inside a headless application. The last two tests guard the
 * reuse of answers: they change one input at a time and demand that a solver which has been
 * running gives exactly what a newly made one gives. They set the animated pose before each solve,
 * because solving overwrites the rotations it reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/LimbSolver2D.h"
#include "engine/render/LookAtSolver2D.h"
#include "engine/render/TwoBoneIK.h"

namespace engine {
namespace {

// Rebuilds the tip from the two angles, with the root at the origin. The lower angle is measured
// from the same axis as the upper one, not from the upper bone: an upper bone of 2 pointing up and
// a lower bone of 1 pointing right end at (1, 2).
Vec2 Tip(const TwoBonePose& pose, float upper, float lower) {
    return math::Direction(pose.upperAngle) * upper + math::Direction(pose.lowerAngle) * lower;
}

struct ReachCase {
    const char* name;
    Vec2 target;
    bool flip;
    bool reached;
    // Equal to the target when it is reached, otherwise the nearest point the bones can get to.
    Vec2 tip;         // where the tip lands
    // Zero stands for a straight or fully folded limb, whose joint lies on the line itself.
    float jointSide;  // sign of the joint's side of the root-target line (+ counter-clockwise)
};

TEST(TwoBoneIK, PutsTheTipOnTheTargetBendingTheChosenWay) {
    // Unequal lengths give a ring of reachable points between 2 - 1 = 1 and 2 + 1 = 3 from the
    // root. The target at distance 5 therefore leaves the tip at 3, and the one at 0.5 leaves it
    // at 1, with the lower bone folded back over the upper.
    const float upper = 2.0f, lower = 1.0f;
    const ReachCase cases[] = {
        {"within reach", {2.0f, 1.0f}, false, true, {2.0f, 1.0f}, 1.0f},
        {"within reach, flipped", {2.0f, 1.0f}, true, true, {2.0f, 1.0f}, -1.0f},
        {"behind and below", {-1.5f, -1.2f}, false, true, {-1.5f, -1.2f}, 1.0f},
        {"out of reach: straight at it", {0.0f, 5.0f}, false, false, {0.0f, 3.0f}, 0.0f},
        {"too near to fold onto", {0.5f, 0.0f}, false, false, {1.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoBonePose pose = SolveTwoBone(upper, lower, c.target, c.flip);
        EXPECT_EQ(pose.reached, c.reached);
        const Vec2 tip = Tip(pose, upper, lower);
        EXPECT_NEAR(tip.x, c.tip.x, 1e-3f);
        EXPECT_NEAR(tip.y, c.tip.y, 1e-3f);
        const Vec2 joint = math::Direction(pose.upperAngle) * upper;
        // For the target (2, 1) the joint lands on (1.2, 1.6) and the product is 2, so it is on
        // the counter-clockwise side. Flipped, the joint is at (2, 0) and the product is -2;
        // multiplying by jointSide makes both cases positive.
        const float side = c.target.x * joint.y - c.target.y * joint.x;  // cross(target, joint)
        if (c.jointSide == 0.0f)
            EXPECT_NEAR(side, 0.0f, 1e-3f);
        else
            EXPECT_GT(side * c.jointSide, 0.0f);
    }
}

TEST(LookAtRotation, TurnsTowardsTheTargetWithinItsLimits) {
    struct Case {
        const char* name;
        Vec2 target;
        // rest is the rotation the animation gave the bone, and forward is the direction the bone
        // looks along when it is not rotated.
        float rest, forward, expected;
    } cases[] = {
        {"ahead and a little up", {1.0f, std::tan(20.0f * math::DEG2RAD)}, 0, 0, 20},
        {"straight up, held at the upper limit", {0, 1}, 0, 0, 40},
        {"below, held at the lower limit", {1, -1}, 0, 0, -25},
        {"limits count from the animated pose", {1, 1}, 30, 0, 45},
        {"a bone looking along +y", {-1, 1}, 0, 90, 40},
        {"behind and above: the short way, up", {-1, 0.1f}, 0, 0, 40},
        {"on the pivot: the animated pose", {0, 0}, 12, 0, 12},
    };
    // The limits -25 and 40 are applied to the turn away from rest. With rest 30 and a target at
    // 45 degrees the turn is 15 and the result 45; limits counted from zero would have held it at
    // 40. The target behind and above is about 174 degrees up or 186 down, so the shorter way ends
    // at the upper limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // forward is passed before rest, the reverse of their order in the table. Both are floats,
        // so the compiler would not notice a swap.
        EXPECT_NEAR(LookAtRotation({0, 0}, c.target, c.forward, c.rest, -25.0f, 40.0f), c.expected, 1e-3f);
    }
}

class SolverSceneTest : public ::testing::Test {
protected:
    // Each test gets its own application, built before any object is created, with a fixed frame
    // time so that the frames do not depend on the clock.
    void SetUp() override {
        ApplicationConfig cfg;
        cfg.headless = true;
        cfg.headlessFrameTime = 0.02f;
        app = std::make_unique<Application>(cfg);
    }
    void TearDown() override { app.reset(); }
    std::unique_ptr<Application> app;
};

// A shoulder with an upper arm 1 long and a forearm 1 long, a hand at the end,
// on a body that can be mirrored.
TEST_F(SolverSceneTest, LimbReachesTheTargetOnAMirroredFigureAndKeepsItsBend) {
    for (float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(mirror);
        GameObject* body = GameObject::Create("Body");
        // Away from the origin, so an answer that mixed up world and local positions would miss
        // the target.
        body->transform()->SetPosition({3, 0});
        // A negative x scale mirrors the whole arm; the target is mirrored with it, so both passes
        // pose the same figure facing opposite ways.
        body->transform()->SetLocalScale({mirror, 1});
        GameObject* upper = GameObject::Create("Upper", body);
        GameObject* lower = GameObject::Create("Lower", upper);
        lower->transform()->SetLocalPosition({1, 0});
        GameObject* hand = GameObject::Create("Hand", lower);
        hand->transform()->SetLocalPosition({1, 0});
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({3 + mirror * 1.2f, 1.0f});
        auto* solver = body->AddComponent<LimbSolver2D>();
        solver->upperBone = upper->transform();
        solver->lowerBone = lower->transform();
        solver->effector = hand->transform();
        solver->target = target->transform();

        // The target is about 1.56 from the shoulder, within the reach of 2. Bending
        // counter-clockwise puts the elbow 0.98 above the shoulder; bending the other way would
        // leave it at about 0.02, which the elbow check below would catch.
        EXPECT_TRUE(solver->Solve());
        const Vec2 tip = hand->transform()->position();
        EXPECT_NEAR(tip.x, 3 + mirror * 1.2f, 1e-3f);
        EXPECT_NEAR(tip.y, 1.0f, 1e-3f);
        // Counter-clockwise in the figure's own space: the elbow rises above the line on both facings.
        EXPECT_GT(lower->transform()->position().y, 0.5f);

        // Nine units away is out of reach: Solve reports false but still poses the arm, stretched
        // straight to its full length of 2 towards the target.
        target->transform()->SetPosition({3 + mirror * 9.0f, 0.0f});
        EXPECT_FALSE(solver->Solve());
        EXPECT_NEAR(hand->transform()->position().y, 0.0f, 1e-3f);
        EXPECT_NEAR(hand->transform()->position().x, 3 + mirror * 2.0f, 1e-3f);
        // The arm was created under the body, while the target stands on its own and has to be
        // destroyed separately.
        GameObject::Destroy(body);
        GameObject::Destroy(target);
        app->RunFrames(1);
    }
}

// A head that no animation poses turns from where it stood, not from where it last looked.
TEST_F(SolverSceneTest, LookAtWithoutAnAnimationDoesNotWanderPastItsLimits) {
    GameObject* neck = GameObject::Create("Neck");
    GameObject* head = GameObject::Create("Head", neck);
    GameObject* target = GameObject::Create("Target");
    // About 79 degrees up from the head, well past the maximum of 30. Were each frame to count its
    // limits from the last answer, the head would go on turning past 30 during the five frames.
    target->transform()->SetPosition({0.2f, 1.0f});
    auto* look = neck->AddComponent<LookAtSolver2D>();
    look->bone = head->transform();
    look->target = target->transform();
    look->minAngle = -20;
    look->maxAngle = 30;
    app->RunFrames(5);
    EXPECT_NEAR(head->transform()->localRotation(), 30.0f, 1e-3f);
    look->weight = 0.5f;
    app->RunFrames(5);
    // Half the weight gives half of the turn of 30, measured from the unposed rotation of 0 and
    // not from the 30 reached before.
    EXPECT_NEAR(head->transform()->localRotation(), 15.0f, 1e-3f);
}

// A solver reuses its last answer while nothing it reads has changed; any
// change of what it reads, anywhere up the hierarchy, solves again.
struct ChangeCase {
    const char* name;
    // The changes capture the test's local variables by reference, so they may run only while that
    // test is running.
    std::function<void()> change;
};

// Small enough that a solver comparing its inputs loosely would miss the change, yet large enough
// to alter the resulting angles.
float ALittleMore(float v) {
    return v + 1e-3f;
}

TEST_F(SolverSceneTest, LimbSolvesAgainWhenAnythingItReadsChanges) {
    GameObject* world = GameObject::Create("World");
    GameObject* body = GameObject::Create("Body", world);
    body->transform()->SetLocalPosition({0.3f, 0.1f});
    GameObject* upper = GameObject::Create("Upper", body);
    GameObject* lower = GameObject::Create("Lower", upper);
    lower->transform()->SetLocalPosition({1, 0});
    GameObject* hand = GameObject::Create("Hand", lower);
    hand->transform()->SetLocalPosition({1, 0});
    GameObject* holder = GameObject::Create("Holder");
    // Turned, so that the target's world position depends on its parent as well as on its own
    // local position.
    holder->transform()->SetLocalRotation(10.0f);
    GameObject* target = GameObject::Create("Target", holder);
    target->transform()->SetLocalPosition({1.2f, 0.9f});
    // Every solver made here drives the same bones towards the same target; a new one differs only
    // in having no earlier answer to reuse.
    auto makeSolver = [&] {
        auto* s = body->AddComponent<LimbSolver2D>();
        s->upperBone = upper->transform();
        s->lowerBone = lower->transform();
        s->effector = hand->transform();
        s->target = target->transform();
        return s;
    };
    LimbSolver2D* solver = makeSolver();
    // What the animation poses before each solve.
    float upperRest = 15.0f, lowerRest = -30.0f;
    // Puts the animated rotations back before solving. Otherwise the solver would read its own
    // last result as the pose, and two solvers run in turn would not start from the same input.
    auto pose = [&](LimbSolver2D* s) {
        upper->transform()->SetLocalRotation(upperRest);
        lower->transform()->SetLocalRotation(lowerRest);
        s->Solve();
        return std::pair{upper->transform()->localRotation(), lower->transform()->localRotation()};
    };
    auto nudge = [](GameObject* g) {
        const Vec2 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({ALittleMore(p.x), p.y});
    };
    // The order counts: the weight is lowered before the animated pose is changed, because at full
    // weight the pose would not show in the result and the check that the arm moved would fail.
    const ChangeCase cases[] = {
        {"the target", [&] { nudge(target); }},
        {"what holds the target", [&] { holder->transform()->SetLocalRotation(ALittleMore(10.0f)); }},
        {"what holds the figure", [&] { nudge(world); }},
        {"the shoulder", [&] { nudge(upper); }},
        {"the elbow", [&] { nudge(lower); }},
        {"the hand", [&] { nudge(hand); }},
        {"the weight", [&] { solver->weight = 0.75f; }},
        {"the animated pose", [&] { upperRest = ALittleMore(upperRest); }},
        {"the bend", [&] { solver->flip = !solver->flip; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);  // each change builds on the last: with weight below 1 the pose counts
        for (int i = 0; i < 3; ++i) pose(solver);  // long enough to reuse its answer
        const auto before = pose(solver);
        c.change();
        const auto reused = pose(solver);
        LimbSolver2D* fresh = makeSolver();
        // A new solver starts from its defaults, so the settings that the cases change are copied
        // over. A case that changes another setting needs its copy here too.
        fresh->weight = solver->weight;
        fresh->flip = solver->flip;
        const auto expected = pose(fresh);
        // Without this check a change with no effect would pass even if the solver had wrongly
        // kept its old answer.
        EXPECT_NE(expected, before) << "the change should move the arm";
        // Compared exactly, with no tolerance: a nudge of a thousandth moves the angles so little
        // that a tolerance could hide a stale answer.
        EXPECT_EQ(reused, expected);
        fresh->SetEnabled(false);
    }
}

TEST_F(SolverSceneTest, LookAtSolvesAgainWhenAnythingItReadsChanges) {
    GameObject* world = GameObject::Create("World");
    GameObject* neck = GameObject::Create("Neck", world);
    GameObject* head = GameObject::Create("Head", neck);
    head->transform()->SetLocalPosition({0.1f, 0.4f});
    GameObject* holder = GameObject::Create("Holder");
    GameObject* target = GameObject::Create("Target", holder);
    // Seen from the head this is about 20 degrees up, inside the limits of 40. At a limit the
    // result would stay the same however the target was nudged.
    target->transform()->SetLocalPosition({2.0f, 1.1f});
    auto makeSolver = [&] {
        auto* s = neck->AddComponent<LookAtSolver2D>();
        s->bone = head->transform();
        s->target = target->transform();
        s->minAngle = -40;
        s->maxAngle = 40;
        return s;
    };
    LookAtSolver2D* solver = makeSolver();
    float rest = 5.0f;  // what the animation poses before each solve
    auto pose = [&](LookAtSolver2D* s) {
        head->transform()->SetLocalRotation(rest);
        s->Solve();
        return head->transform()->localRotation();
    };
    // Nudges y because the target is mostly to the side, where a vertical shift turns the view
    // more than a horizontal one.
    auto nudge = [](GameObject* g) {
        const Vec2 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({p.x, ALittleMore(p.y)});
    };
    // The limits come last: by then the target still asks for a turn of about 14 degrees from the
    // pose, so a maximum of 2 really cuts it.
    const ChangeCase cases[] = {
        {"the target", [&] { nudge(target); }},
        {"what holds the target", [&] { nudge(holder); }},
        {"what holds the figure", [&] { world->transform()->SetLocalRotation(ALittleMore(0.5f)); }},
        {"the head's pivot", [&] { nudge(head); }},
        {"the weight", [&] { solver->weight = 0.5f; }},
        {"the animated pose", [&] { rest = ALittleMore(rest); }},
        {"the forward direction", [&] { solver->forwardAngle = 1; }},
        {"the limits", [&] { solver->maxAngle = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);  // each change builds on the last: with weight below 1 the pose counts
        for (int i = 0; i < 3; ++i) pose(solver);  // long enough to reuse its answer
        const float before = pose(solver);
        c.change();
        const float reused = pose(solver);
        LookAtSolver2D* fresh = makeSolver();
        fresh->weight = solver->weight;
        fresh->forwardAngle = solver->forwardAngle;
        fresh->minAngle = solver->minAngle;
        // All four settings are copied, since the cases alter three of them and the limits belong
        // together.
        fresh->maxAngle = solver->maxAngle;
        const float expected = pose(fresh);
        EXPECT_NE(expected, before) << "the change should turn the head";
        EXPECT_EQ(reused, expected);
        fresh->SetEnabled(false);
    }
}

}  // namespace
}  // namespace engine
