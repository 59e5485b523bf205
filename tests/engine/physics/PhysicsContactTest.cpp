/*
 * Drives collisions, triggers, layer filtering and hinges through whole simulated scenes and
 * checks what behaviours are told about them. ContactLog stores what its object's callbacks
 * receive, so a test can run many frames first and inspect the record afterwards; Shatter instead
 * changes the scene from inside a callback. Scenes are built with the fixture's helpers, and frame
 * counts are chosen so that the falling objects have time to arrive. Hinge fields are set after
 * the component is added, so the tests switch the hinge off and on to make it join again with
 * them.
 */
#include <cmath>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Notes every contact callback and the body's speed at each FixedUpdate.
class ContactLog : public Behaviour {
public:
    // Stored by value, since the reference passed to the callback need not outlive the call.
    std::vector<Collision2D> enters;
    std::vector<Collision2D> exits;
    std::vector<Collider2D*> triggerEnters;
    std::vector<Collider2D*> triggerExits;
    float lastSpeedBeforeContact = 0.0f;
    void FixedUpdate() override {
        // Stops updating once a contact is logged, which freezes the speed from the start of the
        // step that hit. On an object without a body, such as the floor, it stays 0.
        if (auto* rb = gameObject()->GetComponent<Rigidbody2D>(); rb && enters.empty()) {
            lastSpeedBeforeContact = rb->velocity().Length();
        }
    }
    void OnCollisionEnter2D(const Collision2D& c) override { enters.push_back(c); }
    void OnCollisionExit2D(const Collision2D& c) override { exits.push_back(c); }
    void OnTriggerEnter2D(Collider2D* c) override { triggerEnters.push_back(c); }
    void OnTriggerExit2D(Collider2D* c) override { triggerExits.push_back(c); }
};

TEST_F(PhysicsTest, DroppedBoxReportsItsImpactSpeed) {
    GameObject* floor = Box("floor", {0, -0.5f}, {20, 1}, "Wall");
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* crate = DynamicBox("crate", {0, 5.5f}, {1, 1}, "PhysicsObject");
    auto* crateLog = crate->AddComponent<ContactLog>();
    Frames(100);

    ASSERT_EQ(crateLog->enters.size(), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);
    const Collision2D& hit = crateLog->enters[0];
    // The crate's underside starts at 5.5 - 0.5 = 5, so it falls 5 units and arrives at about 9.9
    // units per second, after roughly half of the 100 frames.
    const float freeFall = std::sqrt(2.0f * 9.81f * 5.0f);
    // Taken before the solver stopped the crate: the speed it arrived with.
    EXPECT_NEAR(hit.relativeVelocity.Length(), freeFall, 0.35f);
    // FixedUpdate sees the speed before gravity acts in that step, so the two may differ by one
    // step of gravity, about 0.196.
    EXPECT_NEAR(hit.relativeVelocity.Length(), crateLog->lastSpeedBeforeContact, 9.81f * 0.02f + 1e-3f);
    EXPECT_GT(hit.relativeVelocity.y, 0.0f);  // the floor's velocity minus the falling crate's
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.otherCollider, crate->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, crate->GetComponent<Rigidbody2D>());
    // A box landing flat on a face touches at the two ends of that face.
    ASSERT_EQ(hit.contactCount, 2);
    EXPECT_NEAR(hit.normal().y, 1.0f, 1e-4f);  // pushes the crate up
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);

    // The floor sees the same contact from its side.
    const Collision2D& seen = floorLog->enters[0];
    EXPECT_EQ(seen.gameObject, crate);
    EXPECT_EQ(seen.relativeVelocity, -hit.relativeVelocity);
    EXPECT_NEAR(seen.normal().y, -1.0f, 1e-4f);
    // Resting on the floor: no more enters, no exit.
    EXPECT_TRUE(crateLog->exits.empty());
}

TEST_F(PhysicsTest, CollisionMatrixDecidesWhichLayersMeet) {
    struct Case {
        const char* falling;
        const char* floor;
        bool meet;
    };
    const Case cases[] = {
        {"PhysicsObject", "Wall", true},   {"Coin", "Wall", true},
        {"Coin", "Zombie", false},         {"Bullet", "Wall", false},
        {"Zombie", "PhysicsObject", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.falling) + " on " + c.floor);
        // The getter answers whether the pair is ignored, hence the negation against c.meet.
        EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(Layer(c.falling), Layer(c.floor)), c.meet);
        GameObject* floor = Box("floor", {0, -0.5f}, {20, 1}, c.floor);
        GameObject* thing = DynamicBox("thing", {0, 1.0f}, {0.5f, 0.5f}, c.falling);
        auto* log = thing->AddComponent<ContactLog>();
        Frames(40);
        EXPECT_EQ(log->enters.size(), c.meet ? 1u : 0u);
        // Resting on the floor leaves the centre at about 0.25. Without contact, 40 steps of free
        // fall take it some 3.2 units down, to about -2.2, so the sign of y tells the two outcomes
        // apart.
        EXPECT_EQ(thing->transform()->position().y > 0.0f, c.meet);
        GameObject::Destroy(floor);
        GameObject::Destroy(thing);
        Frames(1);
    }
}

TEST_F(PhysicsTest, MatrixChangesAtRunTimeAndLayerChangesApply) {
    Box("floor", {0, -0.5f}, {20, 1}, "Wall");
    GameObject* thing = DynamicBox("thing", {0, 1.0f}, {0.5f, 0.5f}, "Coin");
    // Coin and Wall meet under the project's settings, so this call is what lets the box sink into
    // the floor.
    Physics2D::IgnoreLayerCollision(Layer("Coin"), Layer("Wall"));
    Frames(20);
    EXPECT_LT(thing->transform()->position().y, 0.5f);
    thing->SetLayer(Layer("PhysicsObject"));  // is inside the floor now; leaves it upwards
    Physics2D::IgnoreLayerCollision(Layer("Coin"), Layer("Wall"), false);
    thing->transform()->SetPosition({0, 1.0f});
    Frames(40);
    // Free fall would have taken it more than 3 units down by now, so staying above 0 means the
    // layer set at run time is in force on the existing collider.
    EXPECT_GT(thing->transform()->position().y, 0.0f);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnce) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Spikes");
    zone->GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 2});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    auto* ballLog = ball->AddComponent<ContactLog>();
    // The zone spans y from -1 to 1. 60 steps of free fall cover about 7 units, so a ball starting
    // at 2 has entered and left it.
    Frames(60);  // falls through
    ASSERT_EQ(zoneLog->triggerEnters.size(), 1u);
    EXPECT_EQ(zoneLog->triggerEnters[0]->gameObject(), ball);
    ASSERT_EQ(ballLog->triggerEnters.size(), 1u);
    EXPECT_EQ(ballLog->triggerEnters[0], zone->GetComponent<BoxCollider2D>());
    EXPECT_EQ(zoneLog->triggerExits.size(), 1u);
    EXPECT_EQ(ballLog->triggerExits.size(), 1u);
    // A trigger reports through the trigger callbacks only, even though a body passed right
    // through it.
    EXPECT_TRUE(zoneLog->enters.empty());
}

// Destroys its own object on the first contact and spawns a replacement above.
class Shatter : public Behaviour {
public:
    // Static because the instances die with their crates; the test resets it before use.
    static inline int spawned = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        GameObject::Destroy(gameObject());
        // c.otherCollider is this crate's own collider, already doomed by the line above, so the
        // engine must cope with overlapping destroy requests.
        if (c.gameObject->Name() == "floor") GameObject::Destroy(c.otherCollider);  // twice over
        // Box2D forbids creating bodies from within its own contact callbacks, so the engine has
        // to make this legal for behaviours. The piece carries no Shatter, which ends the chain
        // after one generation.
        GameObject* piece = GameObject::Create("piece");
        piece->transform()->SetPosition(transform()->position() + Vec2{0, 2});
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<CircleCollider2D>()->radius = 0.2f;
        ++spawned;
    }
};

TEST_F(PhysicsTest, ContactCallbacksMayDestroyAndSpawn) {
    Shatter::spawned = 0;
    Box("floor", {0, -0.5f}, {20, 1}, "Wall");
    // Ref turns false once its object is destroyed, whereas a raw pointer could not be tested
    // after the frames below.
    std::vector<Ref<GameObject>> crates;
    for (int i = 0; i < 5; ++i) {
        // Spacing of 2 keeps the crates apart, and the rising start heights make them land in
        // different steps.
        GameObject* crate = DynamicBox("crate", {i * 2.0f, 1.0f + i * 0.3f}, {1, 1}, "PhysicsObject");
        crate->AddComponent<Shatter>();
        crates.emplace_back(crate);
    }
    Frames(100);
    EXPECT_EQ(Shatter::spawned, 5);
    for (const auto& c : crates) EXPECT_FALSE(c);
    // The pieces live on with bodies of their own and have landed on the floor.
    std::array<Collider2D*, 16> found{};
    // The circle reaches from x = -2 to 10 and so covers the pieces at 0, 2, 4, 6 and 8. The floor
    // is found as well, which is why names are checked below.
    const int n = Physics2D::OverlapCircle({4, 0.2f}, 6.0f, ContactFilter2D{}, found);
    int pieces = 0;
    for (int i = 0; i < n; ++i) {
        if (found[i]->gameObject()->Name() != "piece") continue;
        ++pieces;
        EXPECT_NEAR(found[i]->transform()->position().y, 0.2f, 0.05f);
    }
    EXPECT_EQ(pieces, 5);
}

TEST_F(PhysicsTest, HingeWhoseConnectedBodyIsDestroyedLetsGo) {
    // A balloon that floats up, holding a weight on a hinge.
    GameObject* balloon = DynamicBox("balloon", {0, 2}, {0.5f, 0.5f}, "Balloon");
    auto* balloonBody = balloon->GetComponent<Rigidbody2D>();
    balloonBody->SetKinematic(true);
    GameObject* weight = DynamicBox("weight", {0, 1}, {0.2f, 0.2f}, "PhysicsObject");
    auto* hinge = weight->AddComponent<HingeJoint2D>();
    hinge->connectedBody = balloonBody;
    // In the weight's own space: its centre is at y = 1, so the pivot sits at y = 1.5, between the
    // two boxes.
    hinge->anchor = {0, 0.5f};
    hinge->SetEnabled(false);
    hinge->SetEnabled(true);  // rejoin with the fields set
    ASSERT_TRUE(hinge->IsJoined());
    Frames(30);
    // Held: the weight hangs under the still balloon, the anchors together.
    EXPECT_NEAR(weight->transform()->position().y, 1.0f, 0.05f);
    EXPECT_FALSE(hinge->ConnectedBodyGone());

    GameObject::Destroy(balloon);
    Frames(1);
    EXPECT_FALSE(hinge->connectedBody);
    // A hinge with no connected body pins to the world, as the bar in the next test does. The
    // hinge must therefore remember that its body was destroyed, or enabling it again would pin
    // the weight in mid-air.
    EXPECT_TRUE(hinge->ConnectedBodyGone());
    EXPECT_FALSE(hinge->IsJoined());
    const float y = weight->transform()->position().y;
    Frames(30);
    EXPECT_LT(weight->transform()->position().y, y - 1.0f);  // falls freely
    // Turning it off and on does not hang it in the air.
    hinge->SetEnabled(false);
    hinge->SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(hinge->IsJoined());
}

TEST_F(PhysicsTest, HingeLimitsAndBreakForce) {
    GameObject* bar = DynamicBox("bar", {0.5f, 0}, {1, 0.1f});
    auto* hinge = bar->AddComponent<HingeJoint2D>();
    // The bar's centre is at x = 0.5, which puts the pivot at the origin; gravity then swings the
    // free end down to the lower limit.
    hinge->anchor = {-0.5f, 0};  // pinned to the world at its left end
    hinge->useLimits = true;
    hinge->lowerAngle = -30.0f;
    hinge->upperAngle = 30.0f;
    hinge->SetEnabled(false);
    hinge->SetEnabled(true);
    Frames(100);
    EXPECT_NEAR(bar->transform()->rotation(), -30.0f, 1.5f);
    EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.5f);

    int broke = 0;
    hinge->onBreak.Connect([&](HingeJoint2D*) { ++broke; });
    hinge->breakForce = 1.0f;  // the bar's weight alone is 9.81 N
    Frames(2);
    // Breaking is reported once although two frames ran, and it leaves the hinge disabled.
    EXPECT_EQ(broke, 1);
    EXPECT_FALSE(hinge->enabled());
    EXPECT_FALSE(hinge->IsJoined());
}

}  // namespace
}  // namespace engine::test
