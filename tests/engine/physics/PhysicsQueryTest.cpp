/*
 * Checks which colliders rays, points and circles find, in what order, and how filters and buffer
 * sizes limit the result. The buffer forms fill a caller's array and return the number written,
 * while the short forms return a single hit or collider. RayRowTest supplies a fixed row of boxes
 * for the ray cases, and the other tests build their own scene. Queries run straight after a scene
 * is built; only the box rotated through its transform is given a frame first.
 */
#include <array>
#include <functional>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Three unit boxes on the x axis at 2, 4 and 6; the ray runs from the origin along +x.
class RayRowTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The base class must start the application first, since the boxes are created in its
        // world.
        PhysicsTest::SetUp();
        near = Box("near", {2, 0}, {1, 1}, "Wall");
        middle = Box("middle", {4, 0}, {1, 1}, "Zombie");
        far = Box("far", {6, 0}, {1, 1}, "Wall");
    }
    GameObject* near = nullptr;
    GameObject* middle = nullptr;
    GameObject* far = nullptr;
};

struct RayCase {
    const char* name;
    // At most 8, the size of the array the span is cut from.
    int bufferSize;
    // Changes a default filter, so a case spells out only what differs from the defaults.
    std::function<void(ContactFilter2D&)> filter;
    bool middleIsTrigger;
    // In hit order; its size is also the expected return value.
    std::vector<const char*> expected;
};

TEST_F(RayRowTest, ReportsCollidersNearestFirstWithinBufferAndFilter) {
    const RayCase cases[] = {
        {"all three", 8, [](ContactFilter2D&) {}, false, {"near", "middle", "far"}},
        {"capped at the buffer", 2, [](ContactFilter2D&) {}, false, {"near", "middle"}},
        {"one slot: the nearest", 1, [](ContactFilter2D&) {}, false, {"near"}},
        {"layer mask",
         8,
         [](ContactFilter2D& f) { f.SetLayerMask(LayerMask::GetMask({"Zombie"})); },
         false,
         {"middle"}},
        {"triggers skipped by default", 8, [](ContactFilter2D&) {}, true, {"near", "far"}},
        {"triggers included",
         8,
         [](ContactFilter2D& f) { f.useTriggers = true; },
         true,
         {"near", "middle", "far"}},
        {"mask and triggers",
         8,
         [](ContactFilter2D& f) {
             f.SetLayerMask(LayerMask::GetMask({"Zombie"}));
             f.useTriggers = true;
         },
         true,
         {"middle"}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case because the same box serves them all, and a trigger flag left on would
        // leak into the next case.
        middle->GetComponent<BoxCollider2D>()->SetTrigger(c.middleIsTrigger);
        ContactFilter2D filter;
        c.filter(filter);
        std::array<RaycastHit2D, 8> hits{};
        const int n = Physics2D::Raycast({0, 0}, {1, 0}, filter, std::span(hits.data(), c.bufferSize), 20.0f);
        // Fatal, so that the loop below does not index past c.expected when the counts differ.
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(hits[i].collider->gameObject()->Name(), c.expected[i]);
            // The ray meets the left faces at 1.5, 3.5 and 5.5. For the nearest box the fraction
            // is 1.5 / 20 = 0.075, measured against the full ray length.
            const float x = hits[i].collider->transform()->position().x - 0.5f;
            EXPECT_NEAR(hits[i].point.x, x, 1e-4f);
            EXPECT_NEAR(hits[i].distance, x, 1e-4f);
            EXPECT_NEAR(hits[i].fraction, x / 20.0f, 1e-5f);
            EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-5f);
        }
    }
}

TEST_F(RayRowTest, RayLengthAndSingleHitForm) {
    std::array<RaycastHit2D, 8> hits{};
    // Length 3 passes the first face at 1.5 but stops short of the second at 3.5; length 1 reaches
    // neither.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, ContactFilter2D{}, hits, 3.0f), 1);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, ContactFilter2D{}, hits, 1.0f), 0);
    // Direction need not be unit length.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {10, 0}, ContactFilter2D{}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 20.0f));
    // The Wall box in front is masked out, so the ray passes it and reports the one behind.
    EXPECT_EQ(
        Physics2D::Raycast({0, 0}, {1, 0}, 20.0f, LayerMask::GetMask({"Zombie"})).collider->gameObject(),
        middle);
}

TEST_F(RayRowTest, RayStartingInsideReportsThatColliderAtItsOrigin) {
    // Covers y from 2 to 4 above the middle box, so the downward ray from (4, 3.5) starts inside
    // it and then meets the box top at 0.5.
    Circle("ring", {4, 3}, 1.0f);
    struct Case {
        const char* name;
        Vec2 origin;
        Vec2 direction;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"inside a box", {4.2f, 0.1f}, {1, 0}, {"middle", "far"}},
        {"inside a box, going back", {4.2f, 0.1f}, {-1, 0}, {"middle", "near"}},
        {"inside a circle", {4.0f, 3.5f}, {0, -1}, {"ring", "middle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<RaycastHit2D, 8> hits{};
        const int n = Physics2D::Raycast(c.origin, c.direction, ContactFilter2D{}, hits, 20.0f);
        // Two hits per case: the collider around the origin counts once, and leaving it adds no
        // further hit.
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) EXPECT_EQ(hits[i].collider->gameObject()->Name(), c.expected[i]);
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_EQ(hits[0].point, c.origin);
        // There is no surface at the origin, so the normal simply faces back along the ray. The
        // directions used here have unit length, which allows the direct comparison.
        EXPECT_EQ(hits[0].normal, -c.direction);
        EXPECT_GT(hits[1].distance, 0.0f);
    }
}

TEST_F(PhysicsTest, CircleOverlapIsShapeAccurateAndCappedAtTheBuffer) {
    for (int i = 0; i < 20; ++i)
        Circle("pebble" + std::to_string(i), {0.3f * (i % 5) - 0.6f, 0.3f * (i / 5) - 0.45f}, 0.1f);
    // Its bounding box reaches into the circle, its shape (a diamond) does not.
    GameObject* diamond = Box("diamond", {1.9f, 1.9f}, {1, 1});
    // The corner of its bounding box lies about 1.69 from the origin, inside the radius of 2, but
    // the nearest edge of the turned box is about 2.19 away.
    diamond->transform()->SetRotation(45.0f);
    Frames(1);

    std::array<Collider2D*, 32> found{};
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.0f, ContactFilter2D{}, found), 20);
    for (int i = 0; i < 20; ++i) EXPECT_NE(found[i]->gameObject(), diamond);

    std::array<Collider2D*, 8> few{};
    // 20 pebbles match but only 8 fit; the loops below make sure that no slot repeats a collider.
    ASSERT_EQ(Physics2D::OverlapCircle({0, 0}, 2.0f, ContactFilter2D{}, few), 8);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < i; ++j) EXPECT_NE(few[i], few[j]);
    }
    // Reaching the diamond's corner does count.
    EXPECT_EQ(Physics2D::OverlapCircle({1.9f - 0.70f, 1.9f}, 0.05f, LayerMask::Everything())->gameObject(),
              diamond);
}

TEST_F(PhysicsTest, PointOverlapHonoursTriggersAndLayers) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Spikes");
    zone->GetComponent<BoxCollider2D>()->SetTrigger(true);
    Box("wall", {0.5f, 0}, {1, 1}, "Wall");
    std::array<Collider2D*, 4> found{};
    // The point lies in both boxes. The default filter skips the trigger zone, and NoFilter counts
    // it too.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, ContactFilter2D{}, found), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, ContactFilter2D::NoFilter(), found), 2);
    // Only the zone covers this point, so the result depends on whether the mask contains its
    // layer.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0},
                                      ContactFilter2D::ForMask(LayerMask::GetMask({"Spikes"}), true), found),
              1);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0},
                                      ContactFilter2D::ForMask(LayerMask::GetMask({"Wall"}), true), found),
              0);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}, ContactFilter2D::NoFilter(), found), 0);
}

TEST_F(PhysicsTest, DisabledCollidersAreNotFound) {
    GameObject* wall = Box("wall", {2, 0}, {1, 1});
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 5.0f));
    // No frame runs between these switches and the queries, so a change has to reach the world at
    // once.
    wall->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5.0f));
    // Enabled again first, so that the next miss is due to the inactive object alone.
    wall->GetComponent<BoxCollider2D>()->SetEnabled(true);
    wall->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5.0f));
    wall->SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 5.0f));
}

}  // namespace
}  // namespace engine::test
