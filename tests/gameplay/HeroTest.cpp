/*
 * Plays the hero through a headless engine frame by frame and checks aiming, firing, walking,
 * weapon changes and looks. The fixture builds the application, rules, camera and hero; tests then
 * queue touches or keys for coming frames, step the engine so they are read, and inspect the hero,
 * its sprite and the bullet pool. The shot rules and the special-weapon variable are shared with
 * the hero, so tests steer it by writing to them. Input is timed relative to the current frame, so
 * it has to be queued before the steps that consume it. The closing tests drive the sprite and the
 * arc directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LimbSolver2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/IntVariable.h"
#include "gameplay/AimManager.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/Bullet.h"
#include "gameplay/CurvedAim.h"
#include "gameplay/Hero.h"
#include "gameplay/HeroPosition.h"
#include "gameplay/HeroSprite.h"
#include "gameplay/KeyboardAim.h"
#include "gameplay/LevelPlayState.h"
#include "progression/GameSettings.h"
#include "progression/HeroData.h"
#include "progression/HeroType.h"
#include "support/TempFolder.h"

namespace Kestrune {

// A bullet that counts the player's taps while it flies.
class CountingBullet : public Bullet {
public:
    // Nothing here sets the count back to zero, so it adds up for as long as the object exists.
    int secondaryCalls = 0;
    // Does not call the base version, so a tap on this bullet is counted and has no other effect.
    void SecondaryWeaponFired() override { ++secondaryCalls; }
};
// The fixture's rifle refers to this bullet from its resource data, so the type is registered
// together with its base. This sits outside the unnamed namespace below.
KESTRUNE_REGISTER_TYPE(CountingBullet, Bullet) {}

namespace {

using engine::GameObject;
using engine::InputTime;
using engine::Vec2;

constexpr float FRAME = 0.02f;          // one physics step per frame
constexpr float PIXELS_PER_UNIT = 120;  // a camera of half-height 8 on a 1920-pixel-high screen
const Vec2 HERO_AT{0, -4};

// A level without the level: the shipped hero base, the aiming input, a camera
// at the origin and the shipped rules, with the frame clock at one physics
// step per frame. The fixture root replaces the triple-shell weapon by a
// three-bullet rifle that fires CountingBullets.
class HeroFixture : public ::testing::Test {
protected:
    // The order matters: the application comes first because everything else is loaded from it or
    // created in its world, and the rules are installed before the hero and AimManager exist. A
    // failed ASSERT leaves this method at once, and gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        engine::ApplicationConfig cfg;
        cfg.headless = true;
        cfg.headlessFrameTime = FRAME;
        // The fixture folder is listed ahead of the default root, which is how its weapon takes
        // the place of the shipped one.
        cfg.resourceRoots = {std::string(KESTRUNE_FIXTURES_DIR) + "/hero",
                             engine::ResourceStore::DefaultRoot()};
        app = std::make_unique<engine::Application>(cfg);
        input = app->GetSystem<engine::ScriptedInputSystem>();
        ASSERT_TRUE(input);

        rules = app->resources().Load<LevelPlayState>(LevelPlayState::RESOURCE_PATH);
        ASSERT_TRUE(rules);
        LevelPlayState::SetInstance(rules);
        // The 10 is the number of shots, and ShotsUsed() subtracts from the same 10. Change one
        // and the other has to follow.
        rules->InitForLevel(nullptr, 10, 2, 3);
        specialMode =
            app->resources().Load<TamberHelper::Variables::IntVariable>("Variables/SpecialWeaponModeState");
        ASSERT_TRUE(specialMode);
        // Zero leaves the touches to the hero; a test that wants the special mode sets 1 itself.
        specialMode->SetCurrentValue(0);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
        cam->AddComponent<engine::Camera>()->orthographicSize = 8.0f;

        auto base = app->resources().Load<engine::Template>("Hero/_HeroBase");
        ASSERT_TRUE(base);
        GameObject* heroObject = engine::Instantiate(*base, HERO_AT, 0.0f);
        ASSERT_TRUE(heroObject);
        hero = heroObject->GetComponent<Hero>();
        ASSERT_TRUE(hero);
        GameObject::Create("AimManager")->AddComponent<AimManager>();
        // The rules let nobody aim in the first second of game time.
        Steps(60);
    }
    // Pooled objects are released while the application still exists, and the rules are
    // uninstalled before it goes. After the reset, the raw pointers hero and input no longer point
    // at anything valid.
    void TearDown() override {
        engine::ObjectPool::ReleaseAll();
        LevelPlayState::SetInstance(nullptr);
        app.reset();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) app->StepFrame();
    }
    // Steps until `done` or `limit` frames; false when it never came.
    template <typename F>
    bool StepUntil(F done, int limit = 500) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // it is tested once more for the result. It therefore has to be free of side effects. The
        // default limit of 500 frames is 10 s of game time.
        for (int i = 0; i < limit && !done(); ++i) app->StepFrame();
        return done();
    }
    // Turns world units into pixels of a 1080 by 1920 screen whose y runs downwards, with the
    // camera at the centre. The hero at (0, -4) lands on (540 + 0, 960 + 480) = (540, 1440). The
    // result holds only while the camera stays at the origin with half-height 8.
    static Vec2 Screen(Vec2 world) {
        return {540.0f + world.x * PIXELS_PER_UNIT, 960.0f - world.y * PIXELS_PER_UNIT};
    }
    // In(1) is the very next frame to be stepped. The number is taken from the frame count at the
    // moment of the call, so the same In(1) written after Steps(2) means two frames later.
    InputTime In(int frames) const { return InputTime::Frame(engine::Time::FrameCount() + frames); }

    // Press, drag to `to` over a few frames, release there; returns when the release has been read.
    void Shoot(Vec2 to, int finger = 0) {
        // The press lands one unit above the hero, not on it, and the aim is then set by the
        // moves. Four events on four frames need exactly the four steps below, so on return the
        // shot's first bullet has just left.
        input->Press(In(1), Screen(HERO_AT + Vec2{0, 1}), finger);
        input->Move(In(2), Screen(to), finger);
        input->Move(In(3), Screen(to), finger);
        input->Release(In(4), Screen(to), finger);
        Steps(4);
    }
    // The position is the centre of the box: a wall at x = 3 with width 0.5 has its near face at
    // 2.75. The size is assigned after the collider was added, so Rebuild() has to follow it.
    GameObject* Wall(Vec2 position, Vec2 size, const char* layer = "Wall") {
        GameObject* g = GameObject::Create(layer);
        g->SetLayer(engine::LayerMask::NameToLayer(layer));
        g->transform()->SetPosition(position);
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->size = size;
        box->Rebuild();
        return g;
    }
    // Counts shots, not bullets, so a three-bullet shot adds one. It is meaningful only while the
    // rules were set up with 10 shots.
    int ShotsUsed() const { return 10 - rules->CurrentShotCount(); }
    // Counts by the bullet of the current weapon, so the number refers to another bullet once the
    // weapon changes. Bullets that have hit but linger for their trail are still included.
    int BulletsSpawned() const { return engine::ObjectPool::SpawnedCount(hero->GetCurrentBullet()); }
    // A missing renderer counts as not shown, so a true result also proves that the reference is
    // set, while a false one does not.
    bool Shown(const engine::Ref<engine::SpriteRenderer>& r) const { return r && r->enabled(); }
    // Asked of the hero on each call, because taking another weapon can bring another sprite.
    // Don't keep the pointer across SetNewHeroWeapon().
    HeroSprite* Sprite() const { return hero->heroAimSprites.Get(); }

    std::unique_ptr<engine::Application> app;
    // Owned by the application, like the hero below; neither may be used after TearDown() resets
    // it.
    engine::ScriptedInputSystem* input = nullptr;
    std::shared_ptr<LevelPlayState> rules;
    std::shared_ptr<TamberHelper::Variables::IntVariable> specialMode;
    Hero* hero = nullptr;
};

TEST_F(HeroFixture, ShippedTemplatesLoadWithoutErrors) {
    // Capturing begins before the weapons and looks are loaded, so the two counts at the end cover
    // those loads. What SetUp() logged is not included.
    engine::LogCapture log;
    for (HeroWeapon weapon : {STANDARD_RIFLE, GRENADE_LAUNCHER, RIFLE_TRIPLE_GRENADES}) {
        hero->SetNewHeroWeapon(weapon);
        Steps(1);
        ASSERT_TRUE(Sprite()) << weapon;
        EXPECT_TRUE(Sprite()->firePoint && Sprite()->weaponTransform && Sprite()->animator) << weapon;
        EXPECT_TRUE(hero->GetCurrentBullet()) << weapon;
        // The arc belongs to the grenade launcher alone, so its presence has to match the weapon
        // in both directions.
        EXPECT_EQ(static_cast<bool>(Sprite()->curvedAim), weapon == GRENADE_LAUNCHER) << weapon;
    }
    for (const char* look : {"Hero/Data/Ranger", "Hero/Data/Scout"}) {
        auto data = app->resources().Load<HeroData>(look);
        ASSERT_TRUE(data && data->spriteLibrary && data->hand) << look;
        for (const char* part : {"Head", "Torso", "LegFront", "LegBack", "Arm"}) {
            EXPECT_TRUE(data->spriteLibrary->GetSprite(part, "Default")) << look << " " << part;
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(HeroFixture, DragAimsAndReleaseFiresOneShotTowardsTheFinger) {
    ASSERT_TRUE(hero->IsReadyToAim());
    // Equal offsets in x and y give an aim of 45 degrees, and the finger is sqrt(18), about 4.24
    // units, from the hero.
    const Vec2 target = HERO_AT + Vec2{3, 3};
    input->Press(In(1), Screen(HERO_AT + Vec2{0, 1}));
    input->Move(In(2), Screen(target));
    Steps(2);
    EXPECT_TRUE(hero->IsAiming());
    EXPECT_FALSE(hero->IsReadyToAim());
    EXPECT_TRUE(Shown(hero->aimLine));
    EXPECT_TRUE(Shown(hero->crossHair));
    EXPECT_NEAR(hero->aimLine->transform()->rotation(), 45.0f, 0.01f);
    // The cross-hair lies on the aim line, as far from the muzzle as the finger is from the hero.
    const Vec2 muzzle = Sprite()->firePoint->position();
    EXPECT_NEAR(Vec2::Distance(hero->crossHair->transform()->position(), muzzle),
                Vec2::Distance(target, HERO_AT), 1e-3f);

    // In(1) is now the third frame of the gesture, since two have been stepped. Splitting the drag
    // this way lets the aim be examined before the release ends it.
    input->Release(In(1), Screen(target));
    Steps(1);
    EXPECT_EQ(ShotsUsed(), 1);
    EXPECT_TRUE(hero->IsBulletActive());
    EXPECT_FALSE(Shown(hero->aimLine));
    ASSERT_EQ(BulletsSpawned(), 1);
    ASSERT_EQ(hero->LiveBulletCount(), 1);
}

TEST_F(HeroFixture, LosingFocusMidDragCancelsTheAimAndChargesNoShot) {
    const Vec2 target = HERO_AT + Vec2{3, 3};
    input->Press(In(1), Screen(HERO_AT + Vec2{0, 1}));
    input->Move(In(2), Screen(target));
    // Queued up front for frame 6. Focus is lost after frame 2, and the six steps that follow run
    // past the release, so a shot it caused would show up in the counts.
    input->Release(In(6), Screen(target));  // the finger lifts after the window lost focus
    Steps(2);
    ASSERT_TRUE(hero->IsAiming());
    app->PostEvent(engine::ApplicationEvent::FocusLost);
    Steps(6);
    EXPECT_EQ(ShotsUsed(), 0);
    EXPECT_EQ(BulletsSpawned(), 0);
    EXPECT_FALSE(hero->IsAiming());
    EXPECT_FALSE(Shown(hero->aimLine));
    EXPECT_FALSE(Shown(hero->crossHair));

    // Back in the window, the next drag fires as ever.
    app->PostEvent(engine::ApplicationEvent::FocusGained);
    Steps(1);
    EXPECT_TRUE(hero->IsReadyToAim());
    Shoot(target);
    EXPECT_EQ(ShotsUsed(), 1);
}

// Aim is measured from the hero's origin and the bullet leaves the muzzle, so
// the origin must be the weapon's pivot for the shot to pass under the finger.
TEST_F(HeroFixture, AShotPassesWithinAFifthOfAUnitOfTheFinger) {
    // Walls just inside the view's edges take every bullet.
    Wall({-4.4f, 0}, {0.2f, 16}, "DestroyBulletWall");
    Wall({4.4f, 0}, {0.2f, 16}, "DestroyBulletWall");
    Wall({0, 7.9f}, {9, 0.2f}, "DestroyBulletWall");
    Wall({0, -7.9f}, {9, 0.2f}, "DestroyBulletWall");
    // There are ten offsets and SetUp() grants ten shots, so this list uses them all; a longer one
    // needs a larger count in InitForLevel().
    for (Vec2 offset : {Vec2{3, 0}, Vec2{-3, 0}, Vec2{0, 3}, Vec2{2.2f, 2.2f}, Vec2{-2.2f, 2.2f}, Vec2{3, -3},
                        Vec2{-3, -2}, Vec2{0.5f, -3.5f}, Vec2{4, 6}, Vec2{-4, 10}}) {
        // Waiting for readiness also means the previous bullet is gone, which the check for
        // exactly one flying bullet below relies on.
        ASSERT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); }, 200)) << offset.x << "," << offset.y;
        const Vec2 target = hero->transform()->position() + offset;
        Shoot(target);
        std::vector<Bullet*> flying = engine::World::Current()->FindObjectsOfType<Bullet>();
        ASSERT_EQ(flying.size(), 1u) << offset.x << "," << offset.y;
        const Vec2 from = flying[0]->transform()->position();
        const Vec2 along = flying[0]->Velocity().Normalized();
        const Vec2 to = target - from;
        // The dot product makes sure the target lies ahead of the bullet and not behind it. The
        // cross product with the unit direction is then the distance from the target to the line
        // of flight, so 0.2 is in world units.
        EXPECT_GT(Vec2::Dot(to, along), 0.0f) << offset.x << "," << offset.y;
        EXPECT_LT(std::abs(to.x * along.y - to.y * along.x), 0.2f) << offset.x << "," << offset.y;
    }
}

// The keyboard aims as a finger would: the arrows turn the aim line (slowly
// at first, faster once held), Enter fires along it, and a drag's aim is where
// the keys carry on from.
TEST_F(HeroFixture, ArrowKeysTurnTheAimAndEnterFiresAlongIt) {
    // The same four walls at the edges of the view as in the test above, so each bullet ends and
    // the hero becomes ready again.
    for (float x : {-4.4f, 4.4f}) Wall({x, 0}, {0.2f, 16}, "DestroyBulletWall");
    for (float y : {-7.9f, 7.9f}) Wall({0, y}, {9, 0.2f}, "DestroyBulletWall");
    ASSERT_TRUE(hero->IsReadyToAim());
    const auto aimed = [&] { return hero->aimLine->transform()->rotation(); };
    input->KeyDown(In(1), engine::Key::Up);
    input->KeyUp(In(6), engine::Key::Up);
    Steps(6);
    ASSERT_TRUE(hero->IsAiming());
    const float afterTap = aimed();
    input->KeyDown(In(1), engine::Key::Down);
    // Held from frame 1 to frame 61, which is 60 frames or 1.2 s. At the slow rate throughout,
    // that would turn about 1.2 times SLOW_TURN, so passing twice SLOW_TURN takes the faster
    // turning.
    input->KeyUp(In(61), engine::Key::Down);
    Steps(61);
    const float afterHold = aimed();
    EXPECT_LT(afterHold, afterTap);
    // A second of holding turns more than twice as far as its first half-second would.
    EXPECT_GT(afterTap - afterHold, 2.0f * KeyboardAim::SLOW_TURN * 1.0f);
    EXPECT_EQ(ShotsUsed(), 0);

    input->KeyDown(In(1), engine::Key::Return);
    Steps(2);
    EXPECT_EQ(ShotsUsed(), 1);
    std::vector<Bullet*> flying = engine::World::Current()->FindObjectsOfType<Bullet>();
    ASSERT_EQ(flying.size(), 1u);
    const float radians = afterHold * 3.1415927f / 180.0f;
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(Vec2::Dot(flying[0]->Velocity().Normalized(), {std::cos(radians), std::sin(radians)}), 0.999f);

    // After a drag to straight up, one tap of Right starts just clockwise of it.
    ASSERT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); }, 300));
    Shoot(hero->transform()->position() + Vec2{0, 3});
    ASSERT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); }, 300));
    input->KeyDown(In(1), engine::Key::Right);
    input->KeyUp(In(3), engine::Key::Right);
    Steps(3);
    // Straight up is 90 degrees and clockwise lowers the angle. A tap of two frames may take off
    // less than 5 degrees, which rules out an aim that restarts from somewhere else.
    EXPECT_LT(aimed(), 90.0f);
    EXPECT_GT(aimed(), 85.0f);
}

TEST_F(HeroFixture, NextAimWaitsForTheBulletsAndAFullSecondAfterTheShot) {
    // The near face stands 1.75 units from the hero, so the bullet dies soon and what remains to
    // wait for is the delay, not the flight.
    Wall(HERO_AT + Vec2{2, 0}, {0.5f, 6}, "DestroyBulletWall");
    Shoot(HERO_AT + Vec2{5, 1});
    ASSERT_EQ(ShotsUsed(), 1);
    ASSERT_TRUE(StepUntil([&] { return !hero->IsBulletActive(); }));
    ASSERT_TRUE(StepUntil([&] { return Sprite()->ReadyToShoot(); }));

    // The firing routine ended 0.2 s after the shot; the next aim may start a second after that.
    const double firedAt = engine::Time::GameTime();
    EXPECT_FALSE(hero->IsReadyToAim());
    Shoot(HERO_AT + Vec2{5, 1});
    EXPECT_EQ(ShotsUsed(), 1) << "a release within the shot delay fires nothing";
    EXPECT_FALSE(hero->IsAiming());

    ASSERT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); }));
    EXPECT_GE(engine::Time::GameTime() - firedAt, 0.5);
    Shoot(HERO_AT + Vec2{5, 1});
    EXPECT_EQ(ShotsUsed(), 2);
}

TEST_F(HeroFixture, ThreeBulletShotIsOneShotWithBulletsApartByTheDelay) {
    hero->SetNewHeroWeapon(RIFLE_TRIPLE_GRENADES);
    Steps(1);
    ASSERT_EQ(hero->FireBulletCount(), 3);
    std::vector<double> spawnTimes;
    Shoot(HERO_AT + Vec2{0, 6});
    // Shoot() returns on the frame of the release, when the first bullet is out, so this is that
    // bullet's spawn time to the frame.
    spawnTimes.push_back(engine::Time::GameTime());
    for (int expected = 2; expected <= 3; ++expected) {
        ASSERT_TRUE(StepUntil([&] { return BulletsSpawned() == expected; }, 30));
        spawnTimes.push_back(engine::Time::GameTime());
    }
    EXPECT_EQ(ShotsUsed(), 1);
    // 0.2 s is ten frames. Spawns happen on whole frames, so the gap may be off by one frame, and
    // the extra 1% absorbs rounding.
    EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.2, FRAME * 1.01);
    EXPECT_NEAR(spawnTimes[2] - spawnTimes[1], 0.2, FRAME * 1.01);
}

TEST_F(HeroFixture, TapWhileBulletsFlyIsTheirSecondaryActionOnceEachAndNeverAnAim) {
    hero->SetNewHeroWeapon(RIFLE_TRIPLE_GRENADES);
    Steps(1);
    Shoot(HERO_AT + Vec2{0, 6});
    ASSERT_TRUE(StepUntil([&] { return hero->LiveBulletCount() == 3; }, 30));
    Steps(15);  // the firing routine is over; the bullets still climb
    ASSERT_TRUE(hero->IsBulletActive());
    ASSERT_FALSE(hero->IsAiming());

    // A full press, drag and release, not a bare touch: it has to count as one tap for each
    // bullet, and the drag in it must not turn into an aim.
    input->Press(In(1), Screen(HERO_AT + Vec2{-3, 0}));
    input->Move(In(2), Screen(HERO_AT + Vec2{-4, 0}));
    input->Release(In(3), Screen(HERO_AT + Vec2{-4, 0}));
    Steps(3);
    std::vector<CountingBullet*> live;
    // Live pooled bullets are found among the roots of the persistent scene. The activeSelf() test
    // leaves out those that are switched off.
    for (GameObject* root : app->world().scenes().PersistentScene().Roots()) {
        if (auto* b = root->GetComponent<CountingBullet>(); b && root->activeSelf()) live.push_back(b);
    }
    ASSERT_EQ(live.size(), 3u);
    for (CountingBullet* b : live) EXPECT_EQ(b->secondaryCalls, 1);
    EXPECT_FALSE(hero->IsAiming());
    EXPECT_FALSE(Shown(hero->aimLine));
    EXPECT_EQ(ShotsUsed(), 1);
}

TEST_F(HeroFixture, AShotStaysLiveUntilItsLastBulletIsOutAndGone) {
    hero->SetNewHeroWeapon(RIFLE_TRIPLE_GRENADES);
    Steps(1);
    Shoot(HERO_AT + Vec2{0, 6});
    ASSERT_EQ(hero->LiveBulletCount(), 1);
    // The first bullet dies before the second is out: the shot is not over.
    GameObject* first = app->world().FindObjectOfType<CountingBullet>()->gameObject();
    first->GetComponent<Bullet>()->DespawnBullet(true);
    // Checked with no frame in between, when the only bullet that was out has been despawned. The
    // shot still counts as active because two more bullets are due.
    EXPECT_TRUE(hero->IsBulletActive());
    ASSERT_TRUE(StepUntil([&] { return BulletsSpawned() == 2; }, 30));
    EXPECT_TRUE(hero->IsBulletActive());
}

TEST_F(HeroFixture, AmmoBlockAddsBulletsToEveryLaterShot) {
    Wall(HERO_AT + Vec2{2, 0}, {0.5f, 6}, "DestroyBulletWall");
    // The starting weapon fires one bullet, so two more make the 3 expected below. Running two
    // shots shows that the first does not use the extra bullets up.
    hero->AddAmmo(2);
    for (int shot = 1; shot <= 2; ++shot) {
        ASSERT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); })) << "shot " << shot;
        // Empties the pool so that the count below starts from zero and holds this shot's bullets
        // alone.
        engine::ObjectPool::ReleaseAll();
        Shoot(HERO_AT + Vec2{5, 0.5f});
        // Hit bullets linger hidden for their trail, so every bullet of the shot is still out after it.
        Steps(30);
        EXPECT_EQ(BulletsSpawned(), 3) << "shot " << shot;
        EXPECT_EQ(ShotsUsed(), shot);
    }
}

// Where the aim meets a wall: the rifle marks it and continues beyond; the grenade launcher never does.
struct WallMarkerCase {
    HeroWeapon weapon;
    bool marked;
};
class HeroWallMarker : public HeroFixture, public ::testing::WithParamInterface<WallMarkerCase> {};

TEST_P(HeroWallMarker, AimAtAWall) {
    hero->SetNewHeroWeapon(GetParam().weapon);
    // The box spans x from 2.75 to 3.25 relative to the hero and the finger is at 5, so the aim
    // crosses the wall before it reaches the finger.
    Wall(HERO_AT + Vec2{3, 0}, {0.5f, 8});
    Steps(2);
    input->Press(In(1), Screen(HERO_AT + Vec2{5, 0.5f}));
    input->Move(In(2), Screen(HERO_AT + Vec2{5, 0.5f}));
    Steps(2);
    ASSERT_TRUE(hero->IsAiming());
    EXPECT_EQ(Shown(hero->aimHitPoint), GetParam().marked);
    EXPECT_EQ(Shown(hero->aimLine2), GetParam().marked);
    if (GetParam().marked) {
        const Vec2 hit = hero->aimHitPoint->transform()->position();
        EXPECT_NEAR(hit.x, HERO_AT.x + 2.75f, 1e-3f);
        // With a marker the first line is cut to end at the hit point, and the second carries on
        // at full length. Without one the first line keeps its full length.
        EXPECT_NEAR(hero->aimLine->size.x, Vec2::Distance(hero->aimLine->transform()->position(), hit),
                    1e-3f);
        EXPECT_FLOAT_EQ(hero->aimLine2->size.x, Hero::AIMLINE_LENGTH);
    } else {
        EXPECT_FLOAT_EQ(hero->aimLine->size.x, Hero::AIMLINE_LENGTH);
    }
    // Dragging away from the wall takes the marker away.
    input->Move(In(1), Screen(HERO_AT + Vec2{-5, 0.5f}));
    Steps(1);
    EXPECT_FALSE(Shown(hero->aimHitPoint));
    EXPECT_FALSE(Shown(hero->aimLine2));
}
INSTANTIATE_TEST_SUITE_P(Weapons, HeroWallMarker,
                         ::testing::Values(WallMarkerCase{STANDARD_RIFLE, true},
                                           WallMarkerCase{RIFLE_TRIPLE_GRENADES, true},
                                           WallMarkerCase{GRENADE_LAUNCHER, false}));

TEST_F(HeroFixture, GrenadeLauncherShowsItsArcOnlyWhileAiming) {
    hero->SetNewHeroWeapon(GRENADE_LAUNCHER);
    Steps(2);
    GameObject* arc = Sprite()->curvedAim->gameObject();
    EXPECT_FALSE(arc->activeSelf());
    // Up and to the left, so the same drag that shows the arc also has to mirror the sprite.
    input->Press(In(1), Screen(HERO_AT + Vec2{-4, 4}));
    input->Move(In(2), Screen(HERO_AT + Vec2{-4, 4}));
    Steps(2);
    EXPECT_TRUE(arc->activeSelf());
    EXPECT_EQ(arc->GetComponent<engine::LineRenderer>()->positionCount(), CurvedAim::SEGMENT_COUNT);
    EXPECT_LT(Sprite()->transform()->localScale().x, 0.0f) << "faces left";
    input->Release(In(1), Screen(HERO_AT + Vec2{-4, 4}));
    StepUntil([&] { return !hero->IsAiming(); }, 30);
    EXPECT_FALSE(arc->activeSelf());
}

TEST_F(HeroFixture, SpecialWeaponModeOwnsTheTouches) {
    specialMode->SetCurrentValue(1);
    EXPECT_FALSE(hero->IsReadyToAim());
    Shoot(HERO_AT + Vec2{3, 3});
    EXPECT_FALSE(hero->IsAiming());
    EXPECT_EQ(ShotsUsed(), 0);

    // Switched on while aiming: the release does not fire, and the aim waits.
    specialMode->SetCurrentValue(0);
    input->Press(In(1), Screen(HERO_AT + Vec2{3, 3}));
    Steps(1);
    ASSERT_TRUE(hero->IsAiming());
    // Set between press and release, so the aim has begun under normal rules and the release is
    // read under the special ones. Nothing ends the aim, which is why it is still on afterwards.
    specialMode->SetCurrentValue(1);
    input->Release(In(1), Screen(HERO_AT + Vec2{3, 3}));
    Steps(1);
    EXPECT_EQ(ShotsUsed(), 0);
    EXPECT_TRUE(hero->IsAiming());
}

TEST_F(HeroFixture, ButtonsTakeTheirTouches) {
    // A button in the top-left corner of the screen.
    const engine::Rect button{0, 0, 300, 200};
    auto* system = engine::InputSystem::Current();
    // The query ignores the finger it is handed and goes by the pointer position. Left and top
    // edges belong to the button, right and bottom ones do not: x = 0 is inside, x = 300 is
    // outside. The system keeps the function, so the rectangle is captured by value.
    system->SetPointerOverUIQuery([system, button](int) {
        const Vec2 p = system->mousePosition();
        return p.x >= button.x && p.x < button.x + button.width && p.y >= button.y &&
               p.y < button.y + button.height;
    });
    const Vec2 onButton{100, 100};
    const Vec2 field = Screen(HERO_AT + Vec2{3, 3});

    input->Press(In(1), onButton);
    input->Release(In(2), onButton);
    Steps(2);
    EXPECT_FALSE(hero->IsAiming()) << "touching a button starts no aim";

    // Starts on the field, at pixel (900, 1080), and ends on the button, so it is the place of the
    // release that decides. The aim stays up, and the press that follows carries it on.
    input->Press(In(1), field);
    input->Move(In(2), onButton);
    input->Release(In(3), onButton);
    Steps(3);
    EXPECT_EQ(ShotsUsed(), 0) << "releasing over a button fires nothing";
    EXPECT_TRUE(hero->IsAiming());
    EXPECT_TRUE(Shown(hero->aimLine));

    input->Press(In(1), field);
    input->Release(In(2), field);
    Steps(2);
    EXPECT_EQ(ShotsUsed(), 1) << "the next release over the playfield fires";
}

TEST_F(HeroFixture, SecondFingerIsIgnored) {
    const Vec2 first = HERO_AT + Vec2{3, 3};
    input->Press(In(1), Screen(first), 0);
    input->Press(In(2), Screen(HERO_AT + Vec2{-3, 3}), 1);
    input->Move(In(3), Screen(HERO_AT + Vec2{-4, 3}), 1);
    input->Release(In(4), Screen(HERO_AT + Vec2{-4, 3}), 1);
    Steps(4);
    EXPECT_EQ(ShotsUsed(), 0);
    // If the second finger steered, the aim would be at about 143 degrees, the direction of (-4,
    // 3), and not at the 45 of the first.
    EXPECT_NEAR(hero->aimLine->transform()->rotation(), 45.0f, 0.01f);
    input->Release(In(1), Screen(first), 0);
    Steps(1);
    EXPECT_EQ(ShotsUsed(), 1);
}

TEST_F(HeroFixture, ReleaseOnTheHeroItselfKeepsTheAim) {
    input->Press(In(1), Screen(HERO_AT + Vec2{3, 3}));
    // The drag ends exactly on the hero's origin, where the offset has no length and so gives no
    // direction to fire in.
    input->Move(In(2), Screen(HERO_AT));
    input->Release(In(3), Screen(HERO_AT));
    Steps(3);
    EXPECT_EQ(ShotsUsed(), 0);
    EXPECT_TRUE(hero->IsAiming());
}

TEST_F(HeroFixture, OutOfAmmoEndsAimingButNotTheSecondaryAction) {
    // One shot in all. ShotsUsed() assumes ten, so this test reads CurrentShotCount() directly.
    rules->InitForLevel(nullptr, 1, 2, 3);
    hero->SetNewHeroWeapon(RIFLE_TRIPLE_GRENADES);
    Steps(1);
    Shoot(HERO_AT + Vec2{0, 6});
    ASSERT_EQ(rules->CurrentShotCount(), 0);
    // Only the first bullet is out at this point; the second leaves ten frames after it, later
    // than the tap below is read.
    auto* bullet = app->world().FindObjectOfType<CountingBullet>();
    ASSERT_TRUE(bullet);
    input->Press(In(1), Screen(HERO_AT + Vec2{3, 0}));
    input->Release(In(2), Screen(HERO_AT + Vec2{3, 0}));
    Steps(2);
    EXPECT_EQ(bullet->secondaryCalls, 1);

    Steps(30);  // the rest of the shot is out
    for (GameObject* root : app->world().scenes().PersistentScene().Roots()) {
        if (auto* b = root->GetComponent<Bullet>(); b && root->activeSelf()) b->DespawnBullet(true);
    }
    // Four seconds, well past the delay after a shot. A hero that is still not ready is held back
    // by the empty count and not by the clock.
    Steps(200);
    EXPECT_FALSE(hero->IsBulletActive());
    EXPECT_FALSE(hero->IsReadyToAim());
    Shoot(HERO_AT + Vec2{3, 3});
    EXPECT_FALSE(hero->IsAiming());
}

// A walk, whether the path starts it by itself or a shot does: the walking
// pose, facing the way it goes, no aiming until it has arrived.
TEST_F(HeroFixture, WalksItsPathAtStartAndAfterAShotFacingTheWayItGoes) {
    Wall(HERO_AT + Vec2{2, 0}, {0.5f, 6}, "DestroyBulletWall");
    for (bool atStart : {true, false}) {
        // The first round ends two units to the left and facing left, so position and facing are
        // put back. Starting out facing right is what makes the check for a left-facing walk mean
        // something.
        hero->transform()->SetPosition(HERO_AT);
        hero->heroAimSprites->SetStartingScale({1, 1});
        auto* path =
            hero->gameObject()->AddConfiguredComponent<BetweenShotMovement>([&](BetweenShotMovement& m) {
                // Two units at speed 4 take 0.5 s, or 25 frames, so the limit of 100 further down
                // leaves plenty of room.
                m.localNodes = {{0, 0}, {-2, 0}};
                m.speed = 4.0f;
                m.isMovingAtStart = atStart;
            });
        hero->SetMovement(path);
        Steps(2);
        if (!atStart) {
            EXPECT_FALSE(hero->IsMoving());
            // Fired to the right, against the direction of the path, so the hero has to turn round
            // for the walk.
            Shoot(HERO_AT + Vec2{5, 1});
        }
        ASSERT_TRUE(StepUntil([&] { return hero->IsMoving(); }, 30)) << atStart;
        EXPECT_FALSE(hero->IsReadyToAim()) << atStart;
        Steps(3);
        EXPECT_TRUE(Sprite()->animator->IsInState("Hero_Walk"))
            << atStart << " " << Sprite()->animator->CurrentStateName();
        EXPECT_LT(Sprite()->transform()->localScale().x, 0.0f) << atStart << ": walking left faces left";
        ASSERT_TRUE(StepUntil([&] { return !hero->IsMoving(); }, 100)) << atStart;
        EXPECT_NEAR(hero->transform()->position().x, HERO_AT.x - 2, 1e-3f) << atStart;
        EXPECT_TRUE(Sprite()->ReadyToShoot()) << atStart;
        EXPECT_TRUE(StepUntil([&] { return hero->IsReadyToAim(); }, 60)) << atStart;
        EXPECT_FALSE(Sprite()->animator->IsInState("Hero_Walk")) << atStart;
        // The hero lets go of the path before it is destroyed, so that it is not left pointing at
        // a dead component. The step then completes the change before the next round adds another
        // path.
        hero->SetMovement(nullptr);
        GameObject::Destroy(path);
        Steps(1);
    }
}

TEST_F(HeroFixture, TheMarkersFacingHoldsForEveryWeapon) {
    for (HeroWeapon weapon : {STANDARD_RIFLE, GRENADE_LAUNCHER, RIFLE_TRIPLE_GRENADES}) {
        // Flipped comes first, so the second round for each weapon also shows that a marker
        // without the flip turns the hero back.
        for (bool flip : {true, false}) {
            GameObject* marker = GameObject::Create("HeroPosition");
            auto* position = marker->AddComponent<HeroPosition>();
            position->m_flipHero = flip;
            position->m_weapon = weapon;
            position->SetHeroData(hero);
            // The marker goes before the frame is stepped, so the weapon and the facing have to
            // hold without it.
            GameObject::Destroy(marker);
            Steps(1);
            ASSERT_TRUE(Sprite()) << weapon;
            EXPECT_EQ(Sprite()->transform()->localScale(), flip ? Vec2(-1, 1) : Vec2(1, 1))
                << "weapon " << weapon << (flip ? ", flipped" : "");
        }
    }
}

TEST_F(HeroFixture, LookComesFromTheChosenHero) {
    testing_support::TempFolder folder;
    // Points the data folder at a temporary one before the settings are initialised, so the test
    // works on its own data. The TempFolder is declared first and thus outlives the resets at the
    // end.
    engine::DataFolder::Set(folder.Path());
    GameSettings::Init();
    ASSERT_TRUE(GameSettings::Instance());
    auto& store = app->resources();
    struct Case {
        const char* hero;
        const char* look;
    };
    for (Case c : {Case{"Hero/Types/Bruno", "Hero/Data/Ranger"}, Case{"Hero/Types/Nia", "Hero/Data/Scout"}}) {
        GameSettings::Instance()->SetCurrentHero(store.Load<HeroType>(c.hero));
        // The choice alone changes nothing that is checked here; Init() is what makes the hero
        // take up the look of the current choice.
        hero->Init(nullptr);
        Steps(1);
        auto look = store.Load<HeroData>(c.look);
        ASSERT_TRUE(look);
        EXPECT_EQ(Sprite()->heroSpriteLibrary->spriteLibraryAsset, look->spriteLibrary) << c.hero;
        EXPECT_EQ(Sprite()->handRenderer->sprite, look->hand) << c.hero;
        auto* head =
            Sprite()->transform()->Find("Head")->gameObject()->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(head->sprite, look->spriteLibrary->GetSprite("Head", "Default")) << c.hero;
    }
    // A weapon taken after the look keeps it.
    hero->SetNewHeroWeapon(GRENADE_LAUNCHER);
    // The loop ended with the second hero, so the launcher's new sprite has to carry that look,
    // not one of its own.
    EXPECT_EQ(Sprite()->heroSpriteLibrary->spriteLibraryAsset, Hero::LoadedHeroData()->spriteLibrary);
    GameSettings::Reset();
    engine::DataFolder::Reset();
}

// --- the sprite on its own --------------------------------------------------

struct PoseCase {
    float angle;
    // The clip runs from straight up at 0 to straight down at 1, so the time is (90 - elevation) /
    // 180. An angle of 45 gives 45 / 180 = 0.25, and 135 gives the same because it is 45 degrees
    // of elevation mirrored to the left.
    float clipTime;
    bool facingRight;
};
class HeroPose : public HeroFixture, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(HeroPose, AngleTurnsAndScrubsTheAimClip) {
    HeroSprite* sprite = Sprite();
    const float rad = GetParam().angle * 3.1415927f / 180.0f;
    sprite->SetAngleSprite(GetParam().angle, 3.0f, {std::cos(rad), std::sin(rad)});
    EXPECT_TRUE(sprite->animator->IsInState("Hero_Aim"));
    EXPECT_NEAR(sprite->animator->CurrentStateNormalizedTime(), GetParam().clipTime, 1e-4f);
    EXPECT_EQ(sprite->transform()->localScale().x > 0, GetParam().facingRight);
    EXPECT_FALSE(sprite->ReadyToShoot());
    // The arm points where the aim goes, whichever way the hero faces.
    const Vec2 arm = sprite->transform()->Find("Arm")->right();
    EXPECT_NEAR(arm.x, std::cos(rad), 1e-3f);
    EXPECT_NEAR(arm.y, std::sin(rad), 1e-3f);
}
// The far arm follows the aim: after the frame's solve its hand holds the fore-end, elbow down.
TEST_P(HeroPose, FarHandHoldsTheWeaponWhereverItAims) {
    HeroSprite* sprite = Sprite();
    const float rad = GetParam().angle * 3.1415927f / 180.0f;
    sprite->SetAngleSprite(GetParam().angle, 3.0f, {std::cos(rad), std::sin(rad)});
    Steps(1);
    // The pose is set again after the frame and solved by hand, so the hand and the grip are both
    // read from this pose with no frame in between.
    sprite->SetAngleSprite(GetParam().angle, 3.0f, {std::cos(rad), std::sin(rad)});
    auto* limb = sprite->gameObject()->GetComponent<engine::LimbSolver2D>();
    ASSERT_NE(limb, nullptr);
    limb->Solve();
    const Vec2 hand = limb->effector->position();
    const Vec2 grip = limb->target->position();
    EXPECT_NEAR(hand.x, grip.x, 0.02f);
    EXPECT_NEAR(hand.y, grip.y, 0.02f);
    // The elbow lies on the ground side of the line from the shoulder to the grip.
    const Vec2 shoulder = limb->upperBone->position();
    const Vec2 elbow = limb->lowerBone->position();
    const Vec2 line = grip - shoulder, toElbow = elbow - shoulder;
    // The sign tells on which side of the line the elbow lies. Facing right with line (1, 0) and
    // elbow (0.5, -0.2) gives -0.2; facing left with (-1, 0) and (-0.5, -0.2) gives +0.2, hence
    // the change of sign below.
    const float side = line.x * toElbow.y - line.y * toElbow.x;
    EXPECT_LT(side * (GetParam().facingRight ? 1.0f : -1.0f), 0.0f);
}

// Straight down belongs to the left-facing side. At 89 degrees the clip time is 1 / 180, about
// 0.0056, close to the start of the clip.
INSTANTIATE_TEST_SUITE_P(Angles, HeroPose,
                         ::testing::Values(PoseCase{45, 0.25f, true}, PoseCase{135, 0.25f, false},
                                           PoseCase{0, 0.5f, true}, PoseCase{180, 0.5f, false},
                                           PoseCase{-90, 1.0f, false}, PoseCase{89, 0.0056f, true}));

TEST_F(HeroFixture, RecoilsEndAtRestHoweverCloseTheShots) {
    HeroSprite* sprite = Sprite();
    // Taken once, before the first shot, and used for all the rounds, so a small drift left by one
    // recoil would add up and show in a later one.
    const Vec2 rest = sprite->weaponTransform->localPosition();
    // The second shot comes 0.2 s, 0.02 s and no time after the first; Steps(0) does nothing. A
    // recoil that took the kicked-back position for its rest would end in the wrong place in the
    // closest case.
    for (int gapFrames : {10, 1, 0}) {
        sprite->Shoot();
        EXPECT_LT(sprite->weaponTransform->localPosition().x, rest.x - 0.1f) << "kicked back";
        // The animator is off during the recoil and has to be on again once it ends, which the
        // last check of the round confirms.
        EXPECT_FALSE(sprite->animator->enabled());
        Steps(gapFrames);
        sprite->Shoot();
        ASSERT_TRUE(StepUntil([&] { return !sprite->IsRecoiling(); }, 30)) << gapFrames;
        EXPECT_NEAR(sprite->weaponTransform->localPosition().x, rest.x, 1e-5f) << gapFrames;
        EXPECT_NEAR(sprite->weaponTransform->localPosition().y, rest.y, 1e-5f) << gapFrames;
        EXPECT_TRUE(sprite->animator->enabled());
    }
}

TEST_F(HeroFixture, FlatArcIsAStraightLineOfEvenSteps) {
    GameObject* g = GameObject::Create("Arc");
    g->AddComponent<engine::LineRenderer>();
    auto* arc = g->AddConfiguredComponent<CurvedAim>([](CurvedAim& a) {
        a.speed = 10.0f;
        a.gravity = 0.0f;
    });
    // The direction has length one, so speed alone sets the spacing: 10 units a second over a 0.02
    // s physics step is 0.2 units per point.
    arc->DrawCurve({0.6f, 0.8f});
    auto* line = g->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), CurvedAim::SEGMENT_COUNT);
    const float step = 10.0f * engine::Time::FixedDeltaTime();
    for (int i = 0; i < CurvedAim::SEGMENT_COUNT; ++i) {
        // The factor is i + 1 because the first point lies one step out and not at the start: with
        // a 0.2 step, point 0 is at (0.12, 0.16).
        EXPECT_NEAR(line->GetPosition(i).x, 0.6f * step * (i + 1), 1e-4f);
        EXPECT_NEAR(line->GetPosition(i).y, 0.8f * step * (i + 1), 1e-4f);
    }
}

}  // namespace
}  // namespace Kestrune
