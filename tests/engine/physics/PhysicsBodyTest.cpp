/*
 * Checks how rigid bodies answer kinematic moves, teleports and impulses, and how collider shapes
 * keep up with scale and with bodies added or removed above them. A request comes from Mover's
 * FixedUpdate or straight from the test body, Frames then advances the world in steps of 0.02 s,
 * and the outcome is read from the body, the transform or a Physics2D query. Where a value is read
 * with no frame in between, as with impulses, the engine has to apply the change at once.
 */
#include <cmath>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Issues a kinematic move in FixedUpdate and notes where the body was then.
class Mover : public Behaviour {
public:
    Vec2 target{};
    float turnTo = 0.0f;
    bool move = false;
    Vec2 seenInFixedUpdate{};
    void FixedUpdate() override {
        // A request is good for one step: the flag is cleared below, so later steps issue nothing
        // and the body has to stay put by itself.
        if (!move) return;
        auto* rb = gameObject()->GetComponent<Rigidbody2D>();
        seenInFixedUpdate = rb->position();
        rb->MovePosition(target);
        rb->MoveRotation(turnTo);
        move = false;
    }
};

TEST_F(PhysicsTest, KinematicMoveIsCarriedOutByTheNextPhysicsUpdate) {
    GameObject* g = DynamicBox("mover", {0, 0}, {1, 1});
    auto* rb = g->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* mover = g->AddComponent<Mover>();
    Frames(1);  // Start

    mover->target = {3.25f, -1.5f};
    mover->turnTo = 30.0f;
    mover->move = true;
    Frames(1);
    EXPECT_EQ(mover->seenInFixedUpdate, Vec2(0, 0));
    EXPECT_EQ(rb->position(), Vec2(3.25f, -1.5f));
    EXPECT_EQ(g->transform()->position(), Vec2(3.25f, -1.5f));
    EXPECT_NEAR(g->transform()->rotation(), 30.0f, 1e-4f);
    // The move borrowed the velocity for one step only.
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    // No new request in these steps, so velocity left over from the move would show up as drift
    // past the target.
    Frames(3);
    EXPECT_EQ(rb->position(), Vec2(3.25f, -1.5f));
    // The collider came along: queries find it there.
    EXPECT_EQ(Physics2D::OverlapPoint({3.25f, -1.5f}), g->GetComponent<BoxCollider2D>());
}

TEST_F(PhysicsTest, KinematicMoveSweepsAndPushesWhatItMeets) {
    Box("floor", {0, -0.5f}, {20, 1});
    GameObject* crate = DynamicBox("crate", {1.5f, 0.5f}, {1, 1});
    GameObject* pusher = DynamicBox("pusher", {0, 0.5f}, {1, 1});
    auto* rb = pusher->GetComponent<Rigidbody2D>();
    rb->SetKinematic(true);
    for (int i = 0; i < 50; ++i) {
        rb->MovePosition(rb->position() + Vec2{0.04f, 0});  // 2 units per second
        Frames(1);
    }
    // 50 steps of 0.04 bring the pusher's right face to 2.5. The crate reaches 0.5 to either side
    // of its centre, so that centre ends near 3.0.
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 2.9f);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBody) {
    GameObject* crate = DynamicBox("crate", {0, 0}, {1, 1});
    auto* rb = crate->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0.0f;
    rb->SetGravityScale(0.0f);
    rb->SetVelocity({1, 0});
    crate->transform()->SetPosition({10, 10});
    Frames(1);
    // The velocity survives the teleport and the step starts from the new place: 10 + 1 * 0.02 =
    // 10.02.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
    EXPECT_EQ(crate->transform()->position(), rb->position());
}

TEST_F(PhysicsTest, ImpulsesAtTheCentreAndAtAPoint) {
    physics->SetGravity({0, 0});
    GameObject* a = DynamicBox("a", {0, 0}, {1, 1});
    GameObject* b = DynamicBox("b", {5, 0}, {1, 1});
    auto* ra = a->GetComponent<Rigidbody2D>();
    auto* rb = b->GetComponent<Rigidbody2D>();
    ra->SetMass(2.0f);
    rb->SetMass(2.0f);
    ra->AddForce({4, 0}, ForceMode2D::Impulse);
    // The arm from the centre is (0, 0.5), so the turning impulse is 0 * 0 - 0.5 * 4 = -2, while
    // the linear part stays 4 / 2 = 2 as for the other box.
    rb->AddForceAtPosition({4, 0}, {5, 0.5f}, ForceMode2D::Impulse);
    EXPECT_NEAR(ra->velocity().x, 2.0f, 1e-5f);  // 4 N s on 2 kg
    EXPECT_NEAR(ra->angularVelocity(), 0.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    EXPECT_LT(rb->angularVelocity(), 0.0f);  // pushed above its centre: turns clockwise
}

TEST_F(PhysicsTest, CollidersFollowScaleMirroringAndOffset) {
    struct Case {
        const char* name;
        Vec2 parentScale;
        Vec2 scale;
        float rotation;
        Rect expected;
    };
    // A 1 x 1 box offset by (1, 0) on a child at (2, 0) of a parent at the origin.
    const Case cases[] = {
        {"plain", {1, 1}, {1, 1}, 0, {2.5f, -0.5f, 1, 1}},
        {"scaled", {1, 1}, {2, 3}, 0, {3.0f, -1.5f, 2, 3}},
        {"mirrored child", {1, 1}, {-1, 1}, 0, {0.5f, -0.5f, 1, 1}},
        {"mirrored parent", {-1, 1}, {1, 1}, 0, {-3.5f, -0.5f, 1, 1}},
        {"turned", {1, 1}, {1, 1}, 90, {1.5f, 0.5f, 1, 1}},
    };
    // With a mirrored parent, position 2 and offset 1 both flip: centre -3, left edge -3.5. Turned
    // by 90 degrees, the offset points up instead, so the centre is (2, 1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetLocalScale(c.parentScale);
        GameObject* child = GameObject::Create("child", parent);
        child->transform()->SetLocalPosition({2, 0});
        child->transform()->SetLocalScale(c.scale);
        child->transform()->SetLocalRotation(c.rotation);
        auto* box = child->AddComponent<BoxCollider2D>();
        box->offset = {1, 0};
        box->Rebuild();
        Rect r = box->bounds();
        // Box2D's bounds include the polygon radius on both sides, so the lower corner shifts by
        // one radius and the size grows by two.
        const float skin = 2 * b2_polygonRadius;
        EXPECT_NEAR(r.x, c.expected.x - skin / 2, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y - skin / 2, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width + skin, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height + skin, 1e-3f);
        EXPECT_EQ(box->attachedRigidbody(), nullptr);  // on a static body of its own
        GameObject::Destroy(parent);
        Frames(1);
    }
}

TEST_F(PhysicsTest, ScalingAtRunTimeRebuildsTheShape) {
    GameObject* g = Circle("ball", {0, 0}, 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
    g->transform()->SetLocalScale({2, 1});  // the larger axis sets the radius
    // Nobody calls Rebuild here; the frame itself has to notice the new scale.
    Frames(1);
    EXPECT_NE(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAboveThem) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", root);
    auto* box = arm->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // Only the component goes, not its object. The box must fall back to a static body, and the
    // point query at the end shows that its shape did not vanish with the old body.
    GameObject::Destroy(rb);
    Frames(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace engine::test
