/*
 * Flies the shipped bullet through hand-built walls in a headless world and compares its travel,
 * bounces, reflection, despawn, impacts and sounds with values worked out from speed and geometry.
 * The fixture owns the application and both templates, and collects ended flights from a static
 * despawn signal. A test places walls or recording probes, launches a bullet from the pool, steps
 * whole frames, then reads position, velocity and bounces left. The frame counts fit the fixture's
 * fixed step and the bullet's speed, so changing either one moves the contacts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "foundation/ObjectPoolSettings.h"
#include "gameplay/Bullet.h"
#include "gameplay/BulletEffect.h"
#include "gameplay/IBulletCollision.h"
#include "level/GameCamera.h"
#include "support/TestApp.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

// Something a bullet can hit that remembers what it was told.
class HitProbe : public engine::Behaviour, public IBulletCollision {
public:
    int cost = 1;                        // bounces a wall contact costs
    engine::Ref<GameObject> baseObject;  // the thing it belongs to; itself when none
    int enters = 0;
    std::vector<float> speeds;
    std::vector<int> damages;

    // The returned cost is what the bullet takes off its bounces left. Entry i of both lists
    // belongs to the same contact.
    int BulletEnter(GameObject*, Vec2, Vec2, int damage, float bulletSpeed, Vec2) override {
        ++enters;
        speeds.push_back(bulletSpeed);
        damages.push_back(damage);
        return cost;
    }
    GameObject* GetCollisionBaseObject() override { return baseObject ? baseObject.Get() : gameObject(); }
};

// The shipped bullet and impact templates, in a headless world where one frame is one physics step.
class BulletFlight : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ApplicationConfig cfg = testing_support::FixtureConfig();
        // At 20 units a second one frame moves the bullet 20 * 0.02 = 0.4 units. The frame counts
        // in the tests build on that step: a wall face 1.75 units away is reached in the fifth.
        cfg.headlessFrameTime = 0.02f;
        app = std::make_unique<engine::Application>(cfg);
        bulletTemplate = app->resources().Load<engine::Template>("Projectiles/Bullet");
        impactTemplate = app->resources().Load<engine::Template>("Projectiles/BulletImpact");
        ASSERT_TRUE(bulletTemplate);
        ASSERT_TRUE(impactTemplate);
        // The signal is static and the handler captures this, so the connection is kept for
        // TearDown to undo; otherwise later tests would call into a dead fixture.
        despawned = Bullet::onDespawned.Connect([this](Bullet* b) { despawns.push_back(b); });
    }
    void TearDown() override {
        // Comes before the app is destroyed, so nothing that happens while the world goes down can
        // add to the list.
        Bullet::onDespawned.Disconnect(despawned);
        app.reset();
    }

    // The position is the box's centre, so a wall at x = 2 and 0.5 wide has faces at 1.75 and
    // 2.25. Rebuild follows the new size, and tests that turn the wall afterwards call it again.
    // The layer decides what a contact does: the default one bounces the bullet, DestroyBulletWall
    // ends its flight.
    GameObject* Wall(const std::string& name, Vec2 position, Vec2 size, const char* layer = "Wall") {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(engine::LayerMask::NameToLayer(layer));
        g->transform()->SetPosition(position);
        g->AddComponent<engine::BoxCollider2D>()->size = size;
        g->GetComponent<engine::BoxCollider2D>()->Rebuild();
        return g;
    }
    HitProbe* ProbeWall(const std::string& name, Vec2 position, Vec2 size, int cost) {
        auto* probe = Wall(name, position, size)->AddComponent<HitProbe>();
        probe->cost = cost;
        return probe;
    }
    // Launches a pooled bullet without the shot sound. No frame runs in here, so the bullet is
    // still at its start on return and a test can change its settings before the first step.
    Bullet* Fire(Vec2 position, Vec2 direction) {
        GameObject* go = engine::ObjectPool::Spawn(bulletTemplate, position, 0.0f);
        EXPECT_TRUE(go);
        auto* bullet = go->GetComponent<Bullet>();
        bullet->FireBullet(direction, false);
        return bullet;
    }
    Vec2 PositionOf(Bullet* b) { return b->gameObject()->GetComponent<engine::Rigidbody2D>()->position(); }
    void Frames(int n) { app->RunFrames(n); }

    std::unique_ptr<engine::Application> app;
    std::shared_ptr<engine::Template> bulletTemplate;
    std::shared_ptr<engine::Template> impactTemplate;
    std::vector<Bullet*> despawns;
    engine::Signal<Bullet*>::Connection despawned = 0;
};

TEST_F(BulletFlight, ShippedTemplatesAreKinematicPooledAndWired) {
    auto settings = app->resources().Load<ObjectPoolSettings>("Settings/ObjectPoolSettings");
    ASSERT_TRUE(settings);
    settings->WarmUp();
    EXPECT_EQ(engine::ObjectPool::FreeCount(bulletTemplate), 10);
    EXPECT_EQ(engine::ObjectPool::FreeCount(impactTemplate), 10);

    Bullet* bullet = Fire({0, 0}, {1, 0});
    GameObject* go = bullet->gameObject();
    EXPECT_EQ(go->layer(), engine::LayerMask::NameToLayer("Bullet"));
    EXPECT_TRUE(go->GetComponent<engine::Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(go->GetComponent<engine::CircleCollider2D>()->isTrigger);
    EXPECT_EQ(bullet->speed, 20.0f);
    EXPECT_EQ(bullet->GetBouncesLeft(), 10);
    EXPECT_EQ(bullet->effectPrefab, impactTemplate);
    EXPECT_TRUE(bullet->layerMaskWall.Value().Contains(engine::LayerMask::NameToLayer("DestroyBulletWall")));
    EXPECT_TRUE(bullet->layerMaskZombie.Value().Contains(engine::LayerMask::NameToLayer("Zombie")));
    ASSERT_TRUE(bullet->spriteObject);
    EXPECT_EQ(bullet->spriteObject->Name(), "Sprite");
    EXPECT_TRUE(bullet->spriteObject->activeSelf());

    // Straight flight without gravity: one step's travel per frame, the sprite along it.
    Frames(5);
    EXPECT_NEAR(PositionOf(bullet).x, 5 * 20 * 0.02f, 1e-4f);
    EXPECT_NEAR(PositionOf(bullet).y, 0.0f, 1e-6f);
}

// Two walls 3.5 units apart; the bullet runs between them until its bounces are spent.
struct BounceCase {
    const char* name;
    int wallCost;  // -1: plain walls without IBulletCollision
    // The exact number of contacts when a despawn is expected, otherwise a lower bound.
    int expectedBouncesAtEnd;
    bool expectDespawn;
    // Ten at the start, less the wall's cost per contact; the last contact can take it below zero.
    int expectedBouncesLeft;
};

// GoogleTest picks this up by argument-dependent lookup and prints the case's name in its output
// instead of the struct's raw bytes.
void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.name;
}

class BounceBudget : public BulletFlight, public ::testing::WithParamInterface<BounceCase> {};

// Contacts are counted from outside, by the sign of the horizontal velocity, and compared with the
// bullet's own budget. With cost 3 the budget runs 10, 7, 4, 1, -2, so the fourth contact ends the
// flight; with cost 0 it stays at 10.
TEST_P(BounceBudget, EachWallContactCostsWhatTheWallSays) {
    const BounceCase& c = GetParam();
    if (c.wallCost < 0) {
        Wall("left", {-2, 0}, {0.5f, 4});
        Wall("right", {2, 0}, {0.5f, 4});
    } else {
        ProbeWall("left", {-2, 0}, {0.5f, 4}, c.wallCost);
        ProbeWall("right", {2, 0}, {0.5f, 4}, c.wallCost);
    }
    Bullet* bullet = Fire({0, 0}, {1, 0});

    int bounces = 0;
    int bouncesAtDespawn = -1;
    float lastVx = bullet->Velocity().x;
    // 300 steps are about 120 units, or some 34 crossings, well above the 20 asked of the free
    // walls. A tenth contact comes after roughly 83 steps, which leaves time for the return to the
    // pool.
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        const float vx = bullet->Velocity().x;
        // Zero velocity means the flight is over, not that it turned, so it is neither counted as
        // a flip nor kept as the last direction.
        if (vx != 0.0f && (vx > 0) != (lastVx > 0)) ++bounces;
        if (vx != 0.0f) lastVx = vx;
        if (!despawns.empty() && bouncesAtDespawn < 0) {
            bouncesAtDespawn = bounces + 1;  // the last bounce zeroes the velocity instead of flipping it
            EXPECT_LT(std::fabs(PositionOf(bullet).x), 1.76f) << "stayed between the walls";
        }
    }
    if (c.expectDespawn) {
        ASSERT_EQ(despawns.size(), 1u);
        EXPECT_EQ(despawns[0], bullet);
        EXPECT_EQ(bouncesAtDespawn, c.expectedBouncesAtEnd);
        EXPECT_EQ(bullet->GetBouncesLeft(), c.expectedBouncesLeft);
        // Hidden at once, back in the pool after the trail's wait.
        EXPECT_FALSE(bullet->spriteObject->activeSelf());
        EXPECT_FALSE(bullet->gameObject()->activeSelf());
    } else {
        EXPECT_TRUE(despawns.empty());
        EXPECT_GE(bounces, c.expectedBouncesAtEnd);
        EXPECT_EQ(bullet->GetBouncesLeft(), c.expectedBouncesLeft);
    }
}

// The lambda makes each case's name part of the test name, so the names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Walls, BounceBudget,
                         ::testing::Values(BounceCase{"PlainWallsEndItAtTheTenthBounce", -1, 10, true, 0},
                                           BounceCase{"FreeWallsNeverEndIt", 0, 20, false, 10},
                                           BounceCase{"CostlyWallsEndItEarly", 3, 4, true, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletFlight, AZombieIsHitOncePerCrossingWhateverPartsTheRayTouches) {
    // A zombie with a trigger head and a solid body, both answering for the zombie.
    GameObject* zombie = GameObject::Create("zombie");
    const int zombieLayer = engine::LayerMask::NameToLayer("Zombie");
    HitProbe* parts[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create(i == 0 ? "head" : "body", zombie);
        part->SetLayer(zombieLayer);
        // The parts overlap along the path: the head spans x = 0.4 to 1.6 and the body 0.7 to 1.9,
        // so several steps touch them. Sharing one base object is what makes them a single hit,
        // and the test accepts it on either part.
        part->transform()->SetPosition({1.0f + 0.3f * i, 0});
        auto* box = part->AddComponent<engine::BoxCollider2D>();
        box->size = {1.2f, 1.2f};
        box->isTrigger = i == 0;
        box->Rebuild();
        parts[i] = part->AddComponent<HitProbe>();
        parts[i]->baseObject = engine::Ref<GameObject>(zombie);
    }
    HitProbe* wall = ProbeWall("wall", {4, 0}, {0.5f, 4}, 1);
    Bullet* bullet = Fire({0, 0}, {1, 0});

    // Seven steps end at x = 2.8, past the body and short of the wall face at 3.75.
    Frames(7);  // through the zombie (several steps inside it) and on towards the wall
    EXPECT_EQ(parts[0]->enters + parts[1]->enters, 1);
    EXPECT_EQ(wall->enters, 0);
    EXPECT_EQ(bullet->GetBouncesLeft(), 10) << "zombies cost no bounces";
    const std::vector<float>& speeds = parts[0]->enters ? parts[0]->speeds : parts[1]->speeds;
    EXPECT_FLOAT_EQ(speeds[0], 20.0f);

    Frames(20);  // off the wall and back through the zombie: a new crossing
    EXPECT_EQ(wall->enters, 1);
    EXPECT_EQ(parts[0]->enters + parts[1]->enters, 2);
    EXPECT_EQ(bullet->GetBouncesLeft(), 9);
    EXPECT_LT(PositionOf(bullet).x, 0.0f) << "the bullet passed through both times";
}

TEST_F(BulletFlight, ADestroyBulletWallEndsTheFlightWithoutABounceOrAnImpact) {
    Wall("hazard", {2, 0}, {0.5f, 4}, "DestroyBulletWall");
    Bullet* bullet = Fire({0, 0}, {1, 0});

    // The wall is reached in the fifth step, so ten frames cover the end of the flight but not the
    // trail's wait, during which the object stays active with its sprite hidden.
    Frames(10);
    ASSERT_EQ(despawns.size(), 1u);
    EXPECT_EQ(bullet->GetBouncesLeft(), 10);
    EXPECT_EQ(bullet->Velocity(), Vec2(0, 0));
    EXPECT_LT(PositionOf(bullet).x, 1.75f);
    EXPECT_EQ(engine::ObjectPool::SpawnedCount(impactTemplate), 0);
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "kept for the trail";
    EXPECT_FALSE(bullet->spriteObject->activeSelf());

    Frames(35);  // 0.7 s
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(engine::ObjectPool::SpawnedCount(bulletTemplate), 0);
    EXPECT_EQ(despawns.size(), 1u);
}

// A wall turned by `degrees` about its centre, met on its left face by a bullet
// flying right: the bullet leaves along the mirror image of its path in the face.
TEST_F(BulletFlight, AngledWallsReflectTheFlightAboutTheirFace) {
    for (float degrees : {0.0f, 30.0f, -30.0f, 45.0f, -60.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        GameObject* wall = Wall("slant", {2, 0}, {0.5f, 8});
        wall->transform()->SetRotation(degrees);
        wall->GetComponent<engine::BoxCollider2D>()->Rebuild();
        Frames(1);
        Bullet* bullet = Fire({0, 0}, {1, 0});
        const int bounces = bullet->GetBouncesLeft();
        // Stops at the first contact, as another would turn the bullet again; the limit of 60 ends
        // the loop if the wall is missed.
        for (int frame = 0; frame < 60 && bullet->GetBouncesLeft() == bounces; ++frame) Frames(1);
        ASSERT_EQ(bullet->GetBouncesLeft(), bounces - 1);
        const float r = degrees * engine::math::DEG2RAD;
        // The left face's outward normal is (-1, 0) turned by the wall's angle. At 30 degrees it
        // is (-0.866, -0.5), its dot product with (1, 0) is -0.866, and the mirrored direction is
        // (-0.5, -0.866), down and to the left.
        const Vec2 normal{-std::cos(r), -std::sin(r)};
        const Vec2 in{1, 0};
        const Vec2 expected = in - normal * (2 * Vec2::Dot(in, normal));
        const Vec2 out = bullet->Velocity().Normalized();
        EXPECT_NEAR(out.x, expected.x, 0.02f);
        EXPECT_NEAR(out.y, expected.y, 0.02f);
        GameObject::Destroy(wall);
        // The bullet still has bounces left and would fly on into the next angle's run if it were
        // not returned here.
        engine::ObjectPool::Release(bullet->gameObject());
        Frames(1);
    }
}

TEST_F(BulletFlight, SlowdownHalvesTheSpeedButWallsAreToldTheLaunchSpeed) {
    GameObject* cameraObject = GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<GameCamera>();
    HitProbe* left = ProbeWall("left", {-2, 0}, {0.5f, 4}, 1);
    HitProbe* right = ProbeWall("right", {2, 0}, {0.5f, 4}, 1);
    Bullet* bullet = Fire({0, 0}, {1, 0});
    bullet->velocityBounceSlowdown = 0.5f;

    std::vector<float> speedsAfterBounce;
    int lastBounces = bullet->GetBouncesLeft();
    float strongestShake = 0.0f;
    for (int frame = 0; frame < 150 && speedsAfterBounce.size() < 3; ++frame) {
        Frames(1);
        // A change in the budget marks the frame of a contact, and speed, shake and impact count
        // are read in that same frame. A count of one also needs the previous impact to be back in
        // the pool by then.
        if (bullet->GetBouncesLeft() != lastBounces) {
            lastBounces = bullet->GetBouncesLeft();
            speedsAfterBounce.push_back(bullet->Velocity().Length());
            strongestShake = std::max(strongestShake, camera->AmplitudeGain());
            EXPECT_EQ(engine::ObjectPool::SpawnedCount(impactTemplate), 1) << "one impact per bounce";
        }
    }
    ASSERT_EQ(speedsAfterBounce.size(), 3u);
    EXPECT_FLOAT_EQ(speedsAfterBounce[0], 10.0f);
    EXPECT_FLOAT_EQ(speedsAfterBounce[1], 5.0f);
    EXPECT_FLOAT_EQ(speedsAfterBounce[2], 2.5f);
    std::vector<float> told = right->speeds;
    told.insert(told.end(), left->speeds.begin(), left->speeds.end());
    ASSERT_EQ(told.size(), 3u);
    for (float s : told) EXPECT_FLOAT_EQ(s, 20.0f);
    EXPECT_FLOAT_EQ(strongestShake, GameCamera::SHAKE_PROFILES[SMALL].amplitudeGain);
}

TEST_F(BulletFlight, AWallMovingOntoTheBulletMakesItStepBackAlongItsPath) {
    // Head on, and slanting up the screen: the steps back follow the path itself.
    for (Vec2 direction : {Vec2{1, 0}, Vec2{0.6f, 0.8f}}) {
        SCOPED_TRACE("flying along " + std::to_string(direction.x) + ", " + std::to_string(direction.y));
        Bullet* bullet = Fire({0, 0}, direction);
        bullet->speed = 5.0f;
        // The first launch already set a velocity from the template's speed, so a second one is
        // needed to apply the new value.
        bullet->FireBullet(direction, false);  // 0.1 units a step
        std::vector<Vec2> path;
        for (int i = 0; i < 8; ++i) {
            // Recorded before the step, so path[i] lies 0.1 * i along the direction and the bullet
            // ends the loop at 0.8.
            path.push_back(PositionOf(bullet));
            Frames(1);
        }
        const Vec2 now = PositionOf(bullet);  // path[7] + one step
        ASSERT_NEAR(Vec2::Distance(now, direction * 0.8f), 0.0f, 1e-4f);

        // A wall arrives over the bullet and its last three recorded positions, across the path.
        HitProbe* wall = ProbeWall("door", direction * 0.62f, {0.4f, 2}, 1);
        wall->transform()->SetRotation(std::atan2(direction.y, direction.x) * engine::math::RAD2DEG);
        wall->gameObject()->GetComponent<engine::BoxCollider2D>()->Rebuild();
        for (int back = 1; back <= 4; ++back) {
            Frames(1);
            EXPECT_NEAR(Vec2::Distance(PositionOf(bullet), path[8 - back]), 0.0f, 1e-4f) << "rewind " << back;
            // The velocity keeps pointing forwards while the position goes back, so the flight can
            // resume towards the wall once the bullet is clear.
            EXPECT_NEAR(Vec2::Distance(bullet->Velocity(), direction * 5.0f), 0.0f, 1e-4f);
        }
        EXPECT_EQ(wall->enters, 0) << "stepping back costs nothing";
        EXPECT_EQ(bullet->GetBouncesLeft(), 10);

        Frames(2);  // out of it now: the ray meets the wall and the bullet bounces straight back
        EXPECT_EQ(wall->enters, 1);
        EXPECT_NEAR(Vec2::Distance(bullet->Velocity().Normalized(), direction * -1.0f), 0.0f, 0.02f);
        GameObject::Destroy(wall->gameObject());
        engine::ObjectPool::Release(bullet->gameObject());
        Frames(1);
    }
}

// With no earlier position to go back to, the bullet stays put and pays one bounce per step: 3, 2,
// 1, then the end. The second charge comes without another BulletEnter call.
TEST_F(BulletFlight, StartingInsideAWallWithNoHistoryCostsABouncePerStep) {
    HitProbe* wall = ProbeWall("block", {0, 0}, {2, 2}, 1);
    Bullet* bullet = Fire({0, 0}, {1, 0});
    bullet->SetBouncesLeft(3);

    Frames(1);
    EXPECT_EQ(bullet->GetBouncesLeft(), 2);
    EXPECT_EQ(wall->enters, 1);
    Frames(1);
    EXPECT_EQ(bullet->GetBouncesLeft(), 1);
    EXPECT_EQ(wall->enters, 1) << "told once while the contact lasts";
    EXPECT_TRUE(despawns.empty());
    Frames(1);
    EXPECT_EQ(despawns.size(), 1u);
    EXPECT_EQ(PositionOf(bullet), Vec2(0, 0));
}

TEST_F(BulletFlight, TheHerosShotSoundsOnItsSourceAndEachBounceOnItsImpact) {
    auto* audio = app->GetSystem<engine::HeadlessAudioSystem>();
    ASSERT_TRUE(audio);
    GameObject* hero = GameObject::Create("hero");
    auto* heroSource = hero->AddComponent<engine::AudioSource>();
    heroSource->playOnAwake = false;
    // A static reference shared by all bullets, so it is cleared again at the end of the test.
    Bullet::shotAudioSource = engine::Ref<engine::AudioSource>(heroSource);
    Wall("right", {2, 0}, {0.5f, 4});

    auto countOf = [&](const std::string& clip) {
        int n = 0;
        for (const auto& played : audio->Played()) n += played.clip == clip;
        return n;
    };
    Fire({0, 0}, {1, 0});  // quiet: fired by another bullet or a bumper
    EXPECT_EQ(countOf("Shot"), 0);
    Bullet* shot = Fire({0, 0.5f}, {1, 0});
    shot->FireBullet({1, 0}, true);
    EXPECT_EQ(countOf("Shot"), 1);
    // Six steps are 2.4 units, enough for both bullets to meet the face at 1.75 once; there is no
    // left wall for a second contact.
    Frames(6);
    EXPECT_EQ(countOf("Ricochet"), 2);
    Bullet::shotAudioSource.Reset();
}

TEST_F(BulletFlight, StepsDoNotGrowTheirBuffersOnceWarm) {
    ProbeWall("left", {-2, 0}, {0.5f, 4}, 0);
    ProbeWall("right", {2, 0}, {0.5f, 4}, 0);
    Bullet* bullet = Fire({0, 0}, {1, 0});
    // 100 steps are 40 units, or around eleven contacts, so a pool that made a new impact for each
    // bounce would pass the limit of three below.
    Frames(100);  // every pool and buffer has seen a bounce
    EXPECT_TRUE(despawns.empty());
    EXPECT_EQ(bullet->GetBouncesLeft(), 10);
    // Impacts return themselves: the pool does not keep growing.
    EXPECT_LE(
        engine::ObjectPool::SpawnedCount(impactTemplate) + engine::ObjectPool::FreeCount(impactTemplate), 3);
}

}  // namespace
}  // namespace Kestrune
