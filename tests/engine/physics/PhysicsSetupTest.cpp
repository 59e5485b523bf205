/*
 * Checks how physics is configured from data: project settings, components built from JSON
 * templates, outlines cut into convex pieces, moving platforms and debug drawing. Template tests
 * parse a description, call Instantiate and compare the component fields, and in places the live
 * Box2D objects behind them. Settings and polygon cutting are also tested without an application,
 * as plain TEST cases. Rider works with MovingPlatform to show that the displacement announced for
 * a step is the one the platform then makes.
 */
#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MovingPlatform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/TilemapCollider2D.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, ProjectSettingsNameTheLayersTheGameUsesByNumber) {
    EXPECT_EQ(physics->settings().ResourcePath(), "Settings/PhysicsSettings");
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::LayerToName(PhysicsSettings::MOVING_PLATFORM_LAYER), "MovingPlatform");
    EXPECT_EQ(LayerMask::LayerToName(PhysicsSettings::PHYSICS_OBJECT_LAYER), "PhysicsObject");
    for (const char* name : {"DestroyBulletWall", "Wall", "Zombie", "Bullet", "Hero", "Coin", "Balloon"}) {
        EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
    }
    // The file and the built-in fallback agree.
    PhysicsSettings builtIn;
    // 32 is the number of layers, one bit for each in a collision mask.
    for (int a = 0; a < 32; ++a) {
        EXPECT_EQ(physics->settings().layerNames[a], builtIn.layerNames[a]);
        EXPECT_EQ(physics->settings().CollisionMask(a), builtIn.CollisionMask(a)) << a;
    }
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
}

TEST(PhysicsSettingsTest, BadEntriesAreNamedAndSkipped) {
    // Created before OnAfterLoad runs, because the messages are logged during that call.
    LogCapture log;
    PhysicsSettings s;
    s.SetResourcePath("Settings/Broken");
    // The second Wall, at index 2, loses its name, while the first keeps its own and stays usable.
    s.layerNames = {"Default", "Wall", "Wall", "Coin"};
    // The first pair has a misspelt layer and is dropped; the second makes Coin ignore itself.
    s.ignoredCollisions = {{"Coin", "Wal"}, {"Coin", "Coin"}};
    s.OnAfterLoad();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Settings/Broken: layer name 'Wall' is used by layers 1 and 2"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Settings/Broken: ignoredCollisions names unknown layer 'Wal'"));
    EXPECT_EQ(s.layerNames[2], "");
    // Coin is layer 3, so its own bit 3 must be clear. Bit 1, for Wall, stays set because the pair
    // with the unknown name changed nothing.
    EXPECT_FALSE((s.CollisionMask(3) >> 3) & 1u);  // the good pair still applies
    EXPECT_TRUE((s.CollisionMask(3) >> 1) & 1u);
}

TEST_F(PhysicsTest, TemplatesSetTheAuthoredFields) {
    Template t;
    t.data = nlohmann::json::parse(R"({
      "name": "Crate", "layer": "PhysicsObject", "position": [1, 2],
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5, "freezeRotation": true},
        {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true, "friction": 0.1},
        {"type": "CircleCollider2D", "radius": 0.25},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "EdgeCollider2D", "points": [[0, 0], [3, 0]]},
        {"type": "TilemapCollider2D", "rows": ["#."], "cellSize": [0.5, 0.5]},
        {"type": "MovingPlatform", "waypoints": [[0, 0], [0, 3]], "speed": 2, "mode": "LOOP", "waitTime": 0.5},
        {"type": "HingeJoint2D", "anchor": [0, 1], "useLimits": true, "lowerAngle": -10, "upperAngle": 10}
      ]})");
    GameObject* g = Instantiate(t);
    ASSERT_NE(g, nullptr);
    auto* rb = g->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    // Asks the Box2D body as well as the field, with no frame run since Instantiate: the authored
    // value must already have reached the simulation.
    EXPECT_EQ(rb->body()->GetType(), b2_kinematicBody);
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_EQ(rb->body()->GetGravityScale(), 0.5f);
    auto* box = g->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size, Vec2(2, 1));
    EXPECT_TRUE(box->fixtures()[0]->IsSensor());
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(g->GetComponent<CircleCollider2D>()->radius, 0.25f);
    EXPECT_EQ(g->GetComponent<PolygonCollider2D>()->points.size(), 3u);
    // Two points make one segment and so one fixture.
    EXPECT_EQ(g->GetComponent<EdgeCollider2D>()->fixtures().size(), 1u);
    // The single solid cell in the row gives one closed outline.
    EXPECT_EQ(g->GetComponent<TilemapCollider2D>()->outlines().size(), 1u);
    auto* platform = g->GetComponent<MovingPlatform>();
    EXPECT_EQ(platform->mode, MovingPlatform::LOOP);
    EXPECT_EQ(platform->waitTime, 0.5f);
    EXPECT_TRUE(g->GetComponent<HingeJoint2D>()->useLimits);
    EXPECT_EQ(g->layer(), LayerMask::NameToLayer("PhysicsObject"));
}

// A behaviour with an authored query filter, as aiming and bullets keep them.
class AimProbe : public Behaviour {
public:
    // A nested value: its JSON object is read field by field, with the layer mask written as a
    // list of layer names.
    ContactFilter2D wallContactFilter;
};
// Registration lets a template create the component by its type name. The string given to Field is
// the JSON key, so renaming it would break templates that use it.
KESTRUNE_REGISTER_TYPE(AimProbe, Behaviour) {
    type.Field("wallContactFilter", &AimProbe::wallContactFilter);
}

TEST_F(PhysicsTest, TemplatesWireJointsAndFilters) {
    Template t;
    t.data = nlohmann::json::parse(R"({
      "name": "Weight",
      "components": [
        {"type": "Rigidbody2D"},
        {"type": "CircleCollider2D", "radius": 0.2},
        {"type": "HingeJoint2D", "connectedBody": "#Balloon:Rigidbody2D", "anchor": [0, 0.5]},
        {"type": "AimProbe", "wallContactFilter": {"useLayerMask": true, "layerMask": ["Wall"], "useTriggers": true}}
      ],
      "children": [{"name": "Balloon", "position": [0, 1],
                    "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                                   {"type": "CircleCollider2D", "radius": 0.4}]}]})");
    GameObject* g = Instantiate(t);
    ASSERT_NE(g, nullptr);
    auto* hinge = g->GetComponent<HingeJoint2D>();
    auto* balloon = g->Find("Balloon")->GetComponent<Rigidbody2D>();
    // The hinge names the balloon before the child that holds it appears in the data, so the
    // reference can only be bound once the whole tree exists.
    EXPECT_EQ(hinge->connectedBody.Get(), balloon);
    // The joint is checked after a frame, when both bodies and the bound reference are in place.
    Frames(1);
    ASSERT_TRUE(hinge->IsJoined());
    const ContactFilter2D& f = g->GetComponent<AimProbe>()->wallContactFilter;
    EXPECT_TRUE(f.useLayerMask && f.useTriggers);
    EXPECT_EQ(f.layerMask, LayerMask::GetMask({"Wall"}));
}

TEST_F(PhysicsTest, BadShapesAreSkippedWithAWarning) {
    LogCapture log;
    GameObject* g = GameObject::Create("flat");
    auto* box = g->AddComponent<BoxCollider2D>();
    // Zero height leaves no area to simulate, and the two points below cannot enclose any either.
    box->size = {1, 0};
    box->Rebuild();
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {1, 0}};
    poly->Rebuild();
    // The components stay on the object; they just own no fixtures.
    EXPECT_TRUE(box->fixtures().empty());
    EXPECT_TRUE(poly->fixtures().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'flat': shape is too small or flat to simulate"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'flat': points do not make a simple polygon"));
    Frames(2);  // and nothing else minds
}

TEST(PolygonDecompositionTest, ConcaveOutlinesBecomeConvexPiecesOfTheSameArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        // An upper bound, not an exact count. The L has one inward corner and needs two pieces;
        // the twelve-gon is convex but has more corners than the 8 allowed in a piece.
        size_t maxPieces;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"star of ten corners", {}, 5},
        {"twelve-gon", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> outline = c.outline;
        if (std::string(c.name) == "star of ten corners") {
            // The radius alternates between 1 and 0.4 every 36 degrees, which gives five points
            // with five inward corners between them.
            for (int i = 0; i < 10; ++i)
                outline.push_back(math::Direction(36.0f * i) * (i % 2 ? 0.4f : 1.0f));
        } else if (outline.empty()) {
            for (int i = 0; i < 12; ++i) outline.push_back(math::Direction(30.0f * i));
        }
        std::vector<std::vector<Vec2>> pieces;
        ASSERT_TRUE(DecomposeConvex(outline, pieces));
        EXPECT_LE(pieces.size(), c.maxPieces);
        // Both sums hold twice the area, so they compare without halving: the unit square gives 2
        // on either side. The clockwise outline sums to a negative value, hence the fabs at the
        // end.
        float area = 0, want = 0;
        for (size_t i = 0; i < outline.size(); ++i)
            want += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            for (size_t i = 0; i < p.size(); ++i) {
                const Vec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
                // The small tolerance admits corners that lie on a straight line and come out
                // slightly negative through rounding.
                EXPECT_GE(Vec2::Cross(b - a, d - b), -1e-6f);  // convex, counter-clockwise
                area += Vec2::Cross(a, b);
            }
        }
        EXPECT_NEAR(area, std::fabs(want), 1e-4f);
    }
    std::vector<std::vector<Vec2>> pieces;
    // Points on one line enclose no area, so the function reports failure.
    EXPECT_FALSE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}, pieces));
}

// Rides a platform by adding its displacement for the coming step to its own move.
class Rider : public Behaviour {
public:
    // Must be set before the first FixedUpdate, which uses it without a check.
    MovingPlatform* platform = nullptr;
    Vec2 expected{};
    int checked = 0;
    float worst = 0;
    void FixedUpdate() override {
        auto* rb = gameObject()->GetComponent<Rigidbody2D>();
        // Compares the platform's place with the forecast made one step earlier; the first call
        // has no forecast yet.
        if (checked++ > 0)
            worst = std::max(worst, Vec2::Distance(platform->transform()->position(), expected));
        // Read before the step is simulated, so StepDisplacement has to describe the step about to
        // run, including short steps and waits.
        expected = platform->transform()->position() + platform->StepDisplacement();
        rb->MovePosition(rb->position() + platform->StepDisplacement());
    }
};

TEST_F(PhysicsTest, MovingPlatformMovesByTheDisplacementItAnnounces) {
    GameObject* p = DynamicBox("platform", {0, 0}, {2, 0.25f}, "MovingPlatform");
    auto* platform = p->AddComponent<MovingPlatform>();
    // A step covers 2 * 0.02 = 0.04, and 1.01 is not a multiple of that: after 25 steps the
    // platform is at 1.00 and the last one must be cut to 0.01.
    platform->waypoints = {{0, 0}, {1.01f, 0}};
    platform->speed = 2.0f;
    platform->waitTime = 0.1f;
    GameObject* r = DynamicBox("rider", {0, 1}, {0.5f, 0.5f}, "Zombie");
    r->GetComponent<Rigidbody2D>()->SetKinematic(true);
    auto* rider = r->AddComponent<Rider>();
    rider->platform = platform;

    std::vector<float> xs;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        xs.push_back(p->transform()->position().x);
    }
    EXPECT_LT(rider->worst, 1e-5f);
    // There and back again, landing exactly on the far waypoint and resting
    // there for its wait (0.1 s, 5 steps) before turning.
    const float maxX = *std::max_element(xs.begin(), xs.end());
    // Compared exactly, because stopping near the waypoint or overshooting it would both be wrong.
    EXPECT_EQ(maxX, 1.01f);
    EXPECT_GE(std::count(xs.begin(), xs.end(), maxX), 5);
    // The search for 0 begins at the peak, since the platform also started at 0 and would match
    // there.
    const auto peak = std::find(xs.begin(), xs.end(), maxX);
    EXPECT_NE(std::find(peak, xs.end(), 0.0f), xs.end());  // and back onto the first
    // No step may be longer than the speed allows, not even at a turn.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(std::fabs(xs[i] - xs[i - 1]), 0.04f + 1e-5f);
    // The rider kept its place on the platform.
    EXPECT_NEAR(r->transform()->position().x - p->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(platform->CurrentVelocity().Length(), platform->StepDisplacement().Length() / 0.02f, 1e-3f);
}

TEST_F(PhysicsTest, DebugSegmentsOutlineCollidersAndRecentRays) {
    Box("wall", {2, 0}, {1, 1});
    Circle("ball", {0, 3}, 0.5f);
    // Cast only to be recorded. It hits the wall at x = 1.5, so it is drawn as one segment up to
    // there and another on to 5.
    Physics2D::Raycast({0, 0}, {1, 0}, 5.0f);
    std::vector<DebugSegment> segments;
    physics->CollectDebugSegments(segments);
    EXPECT_EQ(segments.size(), 4u + 16u + 2u);  // box, circle, ray to the hit and beyond
}

}  // namespace
}  // namespace engine::test
