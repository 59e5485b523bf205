/*
 * Walks objects along paths of nodes frame by frame, and checks how a marker passes its facing,
 * weapon and path to a hero. A walker halts at the node it reaches and raises OnStopMovement;
 * StartMoving sends it on, after the wait listed for that node. Tests either restart it from that
 * signal to keep it going, or leave it standing to see that it stays. Nodes are offsets from where
 * the walker begins, so positions are compared with worldNode().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/HeroPosition.h"
#include "gameplay/IHeroSetup.h"
#include "support/TestApp.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

// Headless, one frame per physics step.
class PathWalk : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ApplicationConfig cfg = testing_support::FixtureConfig();
        // With this frame time Frames(n) is n physics steps, and distances can be counted: speed 5
        // covers 5 * 0.02 = 0.1 a frame.
        cfg.headlessFrameTime = 0.02f;
        app = std::make_unique<engine::Application>(cfg);
    }
    void TearDown() override { app.reset(); }

    // A walker on a kinematic body; `configure` sets its fields before it wakes.
    template <typename F>
    BetweenShotMovement* Walker(Vec2 at, F configure) {
        // The object is placed and given its body before the movement is added, because the
        // movement wakes at once and works from both.
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody2D>();
        return go->AddConfiguredComponent<BetweenShotMovement>(configure);
    }
    static Vec2 PositionOf(BetweenShotMovement* m) {
        return m->gameObject()->GetComponent<engine::Rigidbody2D>()->position();
    }
    void Frames(int n) { app->RunFrames(n); }

    std::unique_ptr<engine::Application> app;
};

// One path type and the node indexes it should reach. Node 0 is the starting point, so the lists
// begin with 1.
struct OrderCase {
    const char* name;
    BetweenShotMovement::MovingPlatformType type;
    std::vector<int> arrivals;  // nodes reached, in order
    bool finished;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeOrder : public PathWalk, public ::testing::WithParamInterface<OrderCase> {};

// Restarted at once at every node, as a zombie patrols.
TEST_P(NodeOrder, VisitsTheNodesInItsOrderStoppingAtEach) {
    const OrderCase& c = GetParam();
    BetweenShotMovement* walker = Walker({10, 5}, [&](BetweenShotMovement& m) {
        m.localNodes = {{0, 0}, {1, 0}, {2, 0}};
        m.waitTimes = {0, 0, 0};
        m.speed = 5.0f;
        m.platformType = c.type;
    });
    std::vector<int> arrivals;
    std::vector<Vec2> landedAt;
    // Runs inside the arrival itself: the node is noted first, then the walker is sent on, so a
    // path that goes on does not pause.
    walker->OnStopMovement.Connect([&] {
        arrivals.push_back(walker->CurrentNode());
        walker->StartMoving();
    });
    // Where the body is after each arrival's physics update.
    for (int frame = 0; frame < 100; ++frame) {  // time for nine legs
        const size_t before = arrivals.size();
        Frames(1);
        if (arrivals.size() != before) landedAt.push_back(PositionOf(walker));
    }
    // A finished path stops for good; the others go on, so compare their beginning.
    if (!c.finished && arrivals.size() > c.arrivals.size()) arrivals.resize(c.arrivals.size());
    EXPECT_EQ(arrivals, c.arrivals);
    EXPECT_EQ(walker->FinishedMoving(), c.finished);
    // Guards the indexing below, where an arrival's number picks a world node.
    ASSERT_EQ(walker->worldNode().size(), 3u);
    // landedAt keeps all arrivals while the list of an unfinished path may have been cut, so the
    // loop ends with the shorter one.
    for (size_t i = 0; i < landedAt.size() && i < arrivals.size(); ++i) {
        EXPECT_EQ(landedAt[i], walker->worldNode()[arrivals[i]])
            << "arrival " << i << " lands exactly on its node";
    }
}

// Neighbouring nodes are 1 apart, ten frames at speed 5. The loop takes longest, as its leg from
// node 2 back to 0 is twenty frames: six arrivals need about 80 of the 100.
INSTANTIATE_TEST_SUITE_P(
    Paths, NodeOrder,
    ::testing::Values(OrderCase{"BackAndForth", BetweenShotMovement::BACK_FORTH, {1, 2, 1, 0, 1, 2}, false},
                      OrderCase{"Loop", BetweenShotMovement::LOOP, {1, 2, 0, 1, 2, 0}, false},
                      OrderCase{"Once", BetweenShotMovement::ONCE, {1, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathWalk, ALegShorterThanOneStepArrivesInThatStepExactlyOnItsNode) {
    // 0.1 units a step; the node is 0.03 away.
    BetweenShotMovement* walker = Walker({1.5f, -2}, [](BetweenShotMovement& m) {
        m.localNodes = {{0, 0}, {0.03f, 0.01f}};
        m.speed = 5.0f;
    });
    int stops = 0;
    walker->OnStopMovement.Connect([&] { ++stops; });
    // The leg is about 0.032 long and a full step would be 0.1, so the step has to be cut short at
    // the node and not run past it.
    Frames(1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(PositionOf(walker), walker->worldNode()[1]);
    Frames(5);
    EXPECT_EQ(stops, 1) << "stopped until told to go on";
    EXPECT_EQ(PositionOf(walker), walker->worldNode()[1]);
}

TEST_F(PathWalk, WaitsAtANodeOnlyAfterBeingStartedAgain) {
    BetweenShotMovement* walker = Walker({0, 0}, [](BetweenShotMovement& m) {
        m.localNodes = {{0, 0}, {0.05f, 0}, {0.1f, 0}};
        m.waitTimes = {0, 0.1f};  // fewer entries than nodes: no wait at the last
        m.speed = 5.0f;
    });
    int stops = 0;
    walker->OnStopMovement.Connect([&] { ++stops; });
    Frames(1);
    ASSERT_EQ(stops, 1);
    // Ten frames are 0.2 s, twice the wait listed for node 1, so a wait that ran while halted
    // would be over by now.
    Frames(10);
    EXPECT_EQ(PositionOf(walker), walker->worldNode()[1]) << "the wait runs only while started";
    walker->StartMoving();
    Frames(5);  // 0.1 s of waiting
    EXPECT_EQ(PositionOf(walker), walker->worldNode()[1]);
    // The wait took five steps of 0.02 s; the sixth covers the whole 0.05 leg.
    Frames(1);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(PositionOf(walker), walker->worldNode()[2]);
}

TEST_F(PathWalk, AWalkerWaitingForVisibilityStartsItsFirstLegInTheStepAfterItIsSeen) {
    // The camera stays at the origin at first, which leaves the walker at x = 30 outside its view.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 8;

    BetweenShotMovement* walker = Walker({30, 0}, [](BetweenShotMovement& m) {
        m.localNodes = {{0, 0}, {1, 0}, {2, 0}};
        m.speed = 5.0f;
        m.startMovingOnlyWhenVisible = true;
    });
    // The walker draws nothing itself; the sprite on this child is what can be seen of it.
    GameObject* look = GameObject::Create("Sprite", walker->gameObject());
    look->AddComponent<engine::SpriteRenderer>()->sprite =
        app->resources().Load<engine::Sprite>("Sprites/Effects/bullet");
    walker->OnStopMovement.Connect([&] { walker->StartMoving(); });
    Frames(5);
    EXPECT_EQ(PositionOf(walker), Vec2(30, 0)) << "out of view";

    cameraObject->transform()->SetPosition({30, 0});
    Frames(1);  // seen in this frame's render
    EXPECT_EQ(PositionOf(walker), Vec2(30, 0));
    // Visibility is found out while rendering, after that frame's physics, so the first 0.1 is
    // walked one frame later.
    Frames(1);
    EXPECT_NEAR(PositionOf(walker).x, 30.1f, 1e-4f);

    // Later legs do not wait for the view.
    cameraObject->transform()->SetPosition({-30, 0});
    Frames(60);
    // Node 1 is at x = 31. Being past it takes a second leg, which began after the camera had
    // moved away.
    EXPECT_GT(walker->gameObject()->transform()->position().x, 31.0f);
}

// Records what a marker set up.
class FakeHero : public engine::Behaviour, public IHeroSetup {
public:
    Vec2 scale{};
    // Starts at -1 to mean not set, so a missing call shows up in the comparison with a real
    // weapon.
    int weapon = -1;
    int movementCalls = 0;
    BetweenShotMovement* movement = nullptr;
    void SetStartingScale(Vec2 s) override { scale = s; }
    void SetNewHeroWeapon(HeroWeapon w) override { weapon = w; }
    void SetMovement(BetweenShotMovement* m) override {
        ++movementCalls;
        movement = m;
    }
};

TEST_F(PathWalk, TheMarkerGivesTheHeroItsFacingWeaponAndACopyOfItsPath) {
    GameObject* marker = GameObject::Create("HeroPosition");
    marker->transform()->SetPosition({3, 1});
    auto* position = marker->AddComponent<HeroPosition>();
    position->m_flipHero = true;
    position->m_weapon = GRENADE_LAUNCHER;
    marker->AddConfiguredComponent<BetweenShotMovement>([](BetweenShotMovement& m) {
        m.localNodes = {{0, 0}, {2, 0}};
        m.waitTimes = {0, 0.5f};
        m.speed = 3.0f;
        m.platformType = BetweenShotMovement::ONCE;
        // The marker just holds the path: it has no body, and its own movement must not set off.
        m.isMovingAtStart = false;
        m.forceIsKinematicAtStart = false;
    });
    // The flip reaches the marker's own scale when a frame runs, not when the field is set.
    Frames(1);
    EXPECT_EQ(marker->transform()->localScale(), Vec2(-1, 1)) << "the marker previews its facing";

    GameObject* heroObject = GameObject::Create("Hero");
    heroObject->transform()->SetPosition({3, 1});
    heroObject->AddComponent<engine::Rigidbody2D>();
    auto* hero = heroObject->AddComponent<FakeHero>();
    // Adds a movement to the hero's own object and fills it from the marker's, so the hero does
    // not depend on the marker afterwards. Facing arrives as a scale with x = -1.
    position->SetHeroData(hero);
    EXPECT_EQ(hero->scale, Vec2(-1, 1));
    EXPECT_EQ(hero->weapon, GRENADE_LAUNCHER);
    ASSERT_EQ(hero->movementCalls, 1);
    ASSERT_TRUE(hero->movement);
    EXPECT_EQ(hero->movement->gameObject(), heroObject);
    EXPECT_EQ(hero->movement->localNodes, (std::vector<Vec2>{{0, 0}, {2, 0}}));
    EXPECT_EQ(hero->movement->waitTimes, (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(hero->movement->speed, 3.0f);
    EXPECT_EQ(hero->movement->platformType, BetweenShotMovement::ONCE);
    EXPECT_FALSE(hero->movement->isMovingAtStart);
    // The marker's false is not copied, since the hero does have a body, and a path walker needs
    // it kinematic; the check after the next frame sees that happen.
    EXPECT_TRUE(hero->movement->forceIsKinematicAtStart) << "keeps its default";

    // The marker goes; the hero's copy walks from where the hero stands.
    GameObject::Destroy(marker);
    Frames(1);
    EXPECT_TRUE(heroObject->GetComponent<engine::Rigidbody2D>()->isKinematic());
    hero->movement->StartMoving();
    // Speed 3 is 0.06 a step, so the 2 units take 34 steps and 40 are enough. The 0.5 s listed for
    // node 1 would take 25 more, but the path ends there without waiting.
    Frames(40);
    EXPECT_EQ(heroObject->GetComponent<engine::Rigidbody2D>()->position(), Vec2(5, 1));
    EXPECT_TRUE(hero->movement->FinishedMoving());
}

TEST_F(PathWalk, AMarkerPathOfOneNodeGivesTheHeroNoMovement) {
    GameObject* marker = GameObject::Create("HeroPosition");
    auto* position = marker->AddComponent<HeroPosition>();
    marker->AddComponent<BetweenShotMovement>();  // the default path: node 0 only
    GameObject* heroObject = GameObject::Create("Hero");
    auto* hero = heroObject->AddComponent<FakeHero>();

    position->SetHeroData(hero);
    EXPECT_EQ(hero->scale, Vec2(1, 1));
    EXPECT_EQ(hero->weapon, STANDARD_RIFLE);
    // With node 0 alone there is nowhere to walk, so no component is added and SetMovement is not
    // called. Facing and weapon are still passed on.
    EXPECT_EQ(hero->movementCalls, 0);
    EXPECT_EQ(heroObject->GetComponent<BetweenShotMovement>(), nullptr);
}

}  // namespace
}  // namespace Kestrune
