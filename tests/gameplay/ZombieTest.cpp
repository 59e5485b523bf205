/*
 * Spawns zombies from their templates in the headless level of ZombieWorld and checks how they
 * stand, look, walk and die. Tests hit them through BulletEnter on a body part, call the
 * controller's shot methods directly, or let physics and animation run for some frames. Words,
 * blood, coins and the ragdoll are checked right after the killing call, while the zombie's own
 * removal and the loss of the head joint are checked a frame later. Whatever a test needs after
 * that frame must therefore be fetched before the kill. Two parameterised suites cover the looks
 * of each kind of death and the speed at which a falling object crushes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LookAtSolver2D.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/ZombieBody.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieHead.h"
#include "gameplay/ZombieSpriteSwitch.h"
#include "gameplay/ZombieWalkAnimHelper.h"
#include "gameplay/ZombieWorld.h"
#include "level/CoinRuntimeItem.h"
#include "level/IHitEffect.h"

namespace Kestrune::test {

// A comic word that remembers how it was started.
class RecordingWord : public engine::Behaviour, public IHitEffect {
public:
    RecordingWord() : engine::Behaviour(false) {}
    void EffectStart(engine::Vec2 pos, engine::Vec2 direction) override {
        // Counting instead of setting a flag lets a test notice a word that was started twice by
        // one death.
        ++starts;
        position = pos;
        // The parameter hides the member of the same name, so the member needs this->.
        this->direction = direction;
    }
    int starts = 0;
    engine::Vec2 position{}, direction{};
};
// No test adds this component by hand; the zombie's word objects already carry it when spawned, so
// the type has to be registered under this name.
KESTRUNE_REGISTER_TYPE(RecordingWord, engine::Behaviour) {}

namespace {

// A missing word gives -1, which fails a check for 0 starts as well as one for 1.
int Starts(engine::GameObject* word) {
    return word ? word->GetComponent<RecordingWord>()->starts : -1;
}
// Reads the object's own switch, not its parents', and treats null as not shown.
bool Shown(engine::GameObject* g) {
    return g && g->activeSelf();
}

class ZombieTest : public ZombieWorld {
protected:
    // Health is overwritten after the spawn, so the tests don't depend on the template's value.
    // The result is null if the template can't be loaded; Instantiate has then already recorded a
    // failure.
    ZombieController* Spawn(engine::Vec2 at = {0, 0}, int health = 1) {
        engine::GameObject* g = Instantiate("Zombies/TestZombie", at);
        if (!g) return nullptr;
        auto* zombie = g->GetComponent<ZombieController>();
        zombie->health = health;
        return zombie;
    }
    // The part scripts sit on the collider objects. Hitting them there, instead of calling the
    // controller, also tests the way from the part to its zombie.
    static ZombieHead* Head(ZombieController* z) { return z->headCollider->GetComponent<ZombieHead>(); }
    static ZombieBody* Body(ZombieController* z) { return z->bodyCollider[0]->GetComponent<ZombieBody>(); }
};

TEST_F(ZombieTest, ShippedZombieStandsRegisteredWithItsRagdollPutAway) {
    ZombieController* z = Spawn({1, 0});
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(zombies->Items.size(), 1u);
    EXPECT_FALSE(z->ragdollZombie->activeSelf());
    EXPECT_TRUE(z->animatedZombie->activeSelf());
    for (engine::GameObject* hidden :
         {z->SplatEffect(), z->CrunchEffect(), z->BloodSplat(), z->BloodWide()}) {
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->activeSelf());
        // The effects hang from the level and not from the zombie, so they don't vanish with it
        // when it is removed.
        EXPECT_EQ(hidden->parent(), level);
    }
    // The neck blood is the exception: it stays attached to the neck so that it moves along with
    // it.
    EXPECT_EQ(z->NeckBlood()->parent(), z->neckBloodPosition->gameObject());
    // 30 frames are 0.6 seconds, enough to settle on the floor and reach the standing animation.
    Frames(30);
    EXPECT_TRUE(z->IsGrounded());
    EXPECT_EQ(z->CurrentAnimation(), "Zombie_stand");
    EXPECT_NEAR(z->transform()->position().y, 0.0f, 0.05f);  // stands on the floor
    // Head and body both name the zombie's root object, so hits on different colliders can be
    // recognised as hits on one zombie.
    EXPECT_EQ(Head(z)->GetCollisionBaseObject(), z->gameObject());
    EXPECT_EQ(Body(z)->GetCollisionBaseObject(), z->gameObject());
}

TEST_F(ZombieTest, HealthThreeTakesThreeHits) {
    ZombieController* z = Spawn({0, 0}, 3);
    for (int hit = 1; hit <= 2; ++hit) {
        // Each hit does 1 damage, so health goes 3, 2, 1 in this loop and the hit after it brings
        // 0. Until then only the hit sound plays, once for each hit.
        EXPECT_EQ(Body(z)->BulletEnter(nullptr, {0, 1}, {1, 0}, 1, 20, {-1, 0}), 1);
        EXPECT_FALSE(z->IsKilled()) << hit;
        EXPECT_EQ(Played("ZombieHit"), hit);
        EXPECT_FALSE(Shown(z->SplatEffect()));
        EXPECT_FALSE(z->ragdollZombie->activeSelf());
    }
    Body(z)->BulletEnter(nullptr, {0, 1}, {1, 0}, 1, 20, {-1, 0});
    EXPECT_TRUE(z->IsKilled());
    EXPECT_TRUE(Shown(z->SplatEffect()));
}

TEST_F(ZombieTest, HeadAndBodyInOneStepKillOnce) {
    ZombieController* z = Spawn();
    engine::GameObject* word = z->SplatEffect();
    // No frame runs between the two hits, so the zombie still exists for the second one. The first
    // hit decides the kind of death: one word, one head shot sound and no body coins on top.
    Head(z)->BulletEnter(nullptr, {0, 1.6f}, {1, 0}, 1, 20, {-1, 0});
    Body(z)->BulletEnter(nullptr, {0, 0.8f}, {1, 0}, 1, 20, {-1, 0});
    EXPECT_EQ(Starts(word), 1);
    EXPECT_EQ(Played("HeadShot"), 1);
    EXPECT_EQ(coins->Items.size(), 5u);  // the head kill's coins only
}

TEST_F(ZombieTest, DeathLeavesTheSetAtTheEndOfTheFrameAndARagdollInTheLevel) {
    ZombieController* z = Spawn({2, 0});
    Frames(5);
    // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
    // a raw pointer would dangle.
    engine::Ref<engine::GameObject> zombieObject(z->gameObject());
    engine::Ref<engine::GameObject> ragdoll(z->ragdollZombie.Get());
    engine::Transform* animatedArm = z->animatedZombie->Find("Torso/ArmFrontUpper")->transform();
    // The pose is read before the hit, while the animated figure is still the one shown, to
    // compare the ragdoll with it.
    float armRotation = animatedArm->rotation();
    engine::Vec2 armPosition = animatedArm->position();

    Body(z)->BulletEnter(nullptr, {2, 0.8f}, {1, 0}, 1, 20, {-1, 0});
    EXPECT_EQ(zombies->Items.size(), 1u);  // still counted in the frame it dies
    EXPECT_EQ(ragdoll->parent(), level);
    EXPECT_TRUE(ragdoll->activeSelf());
    engine::Transform* ragdollArm = ragdoll->Find("Torso/ArmFrontUpper")->transform();
    // Compared before any frame runs, so physics has not yet moved the ragdoll away from the pose
    // it took over. A small tolerance covers the rounding of the transforms.
    EXPECT_NEAR(ragdollArm->rotation(), armRotation, 1e-3f);
    EXPECT_NEAR(engine::Vec2::Distance(ragdollArm->position(), armPosition), 0.0f, 1e-4f);
    // The head collider is switched off at once, not when the zombie is removed.
    EXPECT_FALSE(z->headCollider->activeSelf());

    // The zombie object is destroyed at the end of this frame and only then leaves the set. From
    // here on z must not be used.
    Frames(1);
    EXPECT_FALSE(zombieObject);
    EXPECT_TRUE(zombies->Items.empty());
    ASSERT_TRUE(ragdoll);
    EXPECT_NE(ragdoll->Find("Audio"), nullptr);  // its sounds finish on the ragdoll
    // A body kill keeps the head on.
    EXPECT_TRUE(ragdoll->Find("Torso/Head")->GetComponent<engine::HingeJoint2D>());
}

TEST_F(ZombieTest, ABodyKillSpillsTheBodyShotCoinsOnly) {
    ZombieController* z = Spawn();
    // Two different amounts, so that 7 coins, or 11 for both together, would show up as an error.
    z->coinsPerBodyshot = 4;
    z->coinsPerHeadshot = 7;
    Body(z)->BulletEnter(nullptr, {0, 0.8f}, {1, 0}, 1, 20, {-1, 0});
    ASSERT_TRUE(z->IsKilled());
    EXPECT_EQ(coins->Items.size(), 4u);
    Body(z)->BulletEnter(nullptr, {0, 0.8f}, {1, 0}, 1, 20, {-1, 0});  // a dead zombie spills nothing more
    EXPECT_EQ(coins->Items.size(), 4u);
}

TEST_F(ZombieTest, HeadshotTakesTheHeadOffAndSpillsItsCoinsUpwards) {
    ZombieController* z = Spawn();
    z->coinsPerHeadshot = 3;
    engine::Ref<engine::GameObject> ragdoll(z->ragdollZombie.Get());
    // The neck position has to be read before the shot, which takes the head off there.
    engine::Vec2 neck = z->ragdollHeadJoint->transform()->position();
    z->Headshot(nullptr, {0, 1.6f}, {1, 0}, 1, 20, ZombieEffectType::Splat);
    ASSERT_EQ(coins->Items.size(), 3u);
    // No frame has run yet, so gravity has not changed the launch speeds: straight up, between 3
    // and 10 units per second, starting at the neck.
    for (auto* item : coins->Items) {
        auto* body = item->gameObject()->GetComponent<engine::Rigidbody2D>();
        EXPECT_NEAR(engine::Vec2::Distance(item->transform()->position(), neck), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
        EXPECT_GE(body->velocity().y, 3.0f);
        EXPECT_LE(body->velocity().y, 10.0f);
    }
    // The joint is removed with the end of the frame, so its absence can be checked only now.
    Frames(1);
    EXPECT_FALSE(ragdoll->Find("Torso/Head")->GetComponent<engine::HingeJoint2D>());
}

// How each kind of death looks, with blood on and off.
struct DeathCase {
    const char* name;
    bool headshot;
    ZombieEffectType effect;
    bool blood;
    // What should be visible after the kill. The word depends on the effect alone, Splat or
    // Crunch. With blood on, Splat adds the splat and Crunch the wide blood, and the neck bleeds
    // only for a Splat headshot. None and Pop show nothing.
    bool splatWord, crunchWord, bloodSplat, bloodWide, neckBlood;
};

class ZombieDeathLooks : public ZombieTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(ZombieDeathLooks, ShowTheirWordAndBlood) {
    const DeathCase& c = GetParam();
    SetBlood(c.blood);
    ZombieController* z = Spawn();
    engine::GameObject *splat = z->SplatEffect(), *crunch = z->CrunchEffect();
    engine::GameObject *bloodSplat = z->BloodSplat(), *bloodWide = z->BloodWide(), *neck = z->NeckBlood();
    // A shot straight up has an angle of 90 degrees, so an effect left unturned at 0 would fail.
    const engine::Vec2 hit{0.1f, 1.0f}, direction{0, 1};
    // Damage of 10000 against a health of 1 kills with one call whatever the part.
    z->DamageZombie(nullptr, hit, direction, 10000, 20, c.headshot, c.effect);
    ASSERT_TRUE(z->IsKilled());
    EXPECT_EQ(Shown(splat), c.splatWord);
    EXPECT_EQ(Shown(crunch), c.crunchWord);
    EXPECT_EQ(Starts(splat), c.splatWord ? 1 : 0);
    EXPECT_EQ(Starts(crunch), c.crunchWord ? 1 : 0);
    EXPECT_EQ(Shown(bloodSplat), c.bloodSplat);
    EXPECT_EQ(Shown(bloodWide), c.bloodWide);
    EXPECT_EQ(Shown(neck), c.neckBlood);
    for (engine::GameObject* blood : {bloodSplat, bloodWide}) {
        // Position and angle matter only for blood that is shown; a hidden one may lie anywhere.
        if (!Shown(blood)) continue;
        EXPECT_EQ(blood->transform()->position(), hit);
        EXPECT_NEAR(blood->transform()->rotation(), 90.0f, 1e-3f);  // turned along the shot
    }
    if (c.splatWord) {
        EXPECT_EQ(splat->GetComponent<RecordingWord>()->position, hit);
    }
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ZombieDeathLooks,
    ::testing::Values(
        DeathCase{"HeadSplatBlood", true, ZombieEffectType::Splat, true, true, false, true, false, true},
        DeathCase{"HeadSplatNoBlood", true, ZombieEffectType::Splat, false, true, false, false, false, false},
        DeathCase{"BodySplatBlood", false, ZombieEffectType::Splat, true, true, false, true, false, false},
        DeathCase{"CrunchBlood", false, ZombieEffectType::Crunch, true, false, true, false, true, false},
        DeathCase{"CrunchNoBlood", false, ZombieEffectType::Crunch, false, false, true, false, false, false},
        DeathCase{"SniperNone", true, ZombieEffectType::None, true, false, false, false, false, false},
        DeathCase{"AirstrikeNone", false, ZombieEffectType::None, true, false, false, false, false, false},
        DeathCase{"Pop", false, ZombieEffectType::Pop, true, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieTest, DeathKnocksTheRagdollAlongTheShot) {
    ZombieController* z = Spawn();
    engine::Ref<engine::GameObject> ragdoll(z->ragdollZombie.Get());
    // A point slightly below the torso's origin, worked out from the ragdoll itself so that it
    // stays on the figure if the template's proportions change.
    engine::Vec2 hit = ragdoll->Find("Torso")->transform()->TransformPoint({0, -0.3f});
    z->BodyShot(nullptr, hit, {1, 0}, 1, 20, ZombieEffectType::Splat);
    // At most two parts near the hit take the push; the rest stay still until the joints pull.
    int pushed = 0;
    // Velocities are read before a physics step, so they hold the push alone. More than 1 unit per
    // second along x counts as pushed, and no part may move against the shot.
    for (auto* body : ragdoll->GetComponentsInChildren<engine::Rigidbody2D>()) {
        pushed += body->velocity().x > 1.0f ? 1 : 0;
        EXPECT_GE(body->velocity().x, 0.0f);
    }
    EXPECT_EQ(pushed, 2);
}

// A heavy object (a crate) dropped onto a standing zombie, without gravity, so
// the relative speed at the contact is the one it was thrown with.
struct CrushCase {
    float speed;
    const char* layer;
    bool crushed;
};

class ZombieCrush : public ZombieTest, public ::testing::WithParamInterface<CrushCase> {};

// The limit is 4 and includes it: 3.9 leaves the zombie standing, 4.0 crushes it. The layer counts
// too, as 8.0 on Default does nothing.
TEST_P(ZombieCrush, OnlyHeavyObjectsAtDeathSpeedCrush) {
    const CrushCase& c = GetParam();
    engine::Physics2D::SetGravity({0, 0});
    ZombieController* z = Spawn({0, 0});
    engine::Ref<ZombieController> alive(z);  // a crushed zombie is taken down
    // The word belongs to the level, so it can still be checked after the zombie is gone.
    engine::GameObject* word = z->CrunchEffect();
    engine::GameObject* crate = engine::GameObject::Create("Crate", level);
    crate->SetLayer(engine::LayerMask::NameToLayer(c.layer));
    crate->transform()->SetPosition({0, 2.5f});
    auto* body = crate->AddComponent<engine::Rigidbody2D>();
    crate->AddConfiguredComponent<engine::BoxCollider2D>([](auto& box) { box.size = {0.8f, 0.8f}; });
    body->SetVelocity({0, -c.speed});
    // 25 frames are 0.5 seconds. Even the slowest crate could cover 3.9 * 0.5 = 1.95 units, and
    // its underside starts at 2.5 - 0.4 = 2.1, so it surely meets a head at about 1.6.
    Frames(25);
    // A crushed zombie may be gone by now. The empty Ref then counts as crushed, and the short
    // circuit keeps it from being dereferenced.
    EXPECT_EQ(!alive || alive->IsKilled(), c.crushed);
    EXPECT_EQ(Shown(word), c.crushed);
    if (c.crushed) {
        EXPECT_EQ(Played("ZombieHit"), 1);  // the impact sound
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ZombieCrush,
                         ::testing::Values(CrushCase{3.9f, "PhysicsObject", false},
                                           CrushCase{4.0f, "PhysicsObject", true},
                                           CrushCase{8.0f, "Default", false}),
                         [](const auto& info) {
                             // Test names can't hold a decimal point, so the speed is multiplied
                             // by ten: 3.9 on PhysicsObject gives PhysicsObjectAt39.
                             return std::string(info.param.layer) + "At" +
                                    std::to_string(int(info.param.speed * 10));
                         });

TEST_F(ZombieTest, SkinGoesToTheLivingFigureNowAndTheRagdollAtDeath) {
    ZombieController* z = Spawn();
    auto* skins = z->spriteSwitch.Get();
    // Before death the skin reaches only the living figure; the ragdoll gets it in the killing
    // shot below, without a frame in between.
    z->SetZombieSkin("Pale");
    EXPECT_EQ(skins->HeroSkin(), "Pale");
    EXPECT_EQ(skins->RagdollSkin(), "");
    z->BodyShot(nullptr, {0, 1}, {1, 0}, 1, 20, ZombieEffectType::Splat);
    EXPECT_EQ(skins->RagdollSkin(), "Pale");
}

TEST_F(ZombieTest, TurnsItsHeadOnlyTowardsBulletsOnItsLookingSide) {
    ZombieController* z = Spawn({0, 0});
    Frames(2);
    engine::Vec2 start = z->ikTarget->localPosition();
    // A motionless trigger box on the Bullet layer is enough to be noticed, and as a trigger it
    // can't push the zombie.
    auto bullet = [&](engine::Vec2 at) {
        engine::GameObject* b = engine::GameObject::Create("Bullet", level);
        b->SetLayer(engine::LayerMask::NameToLayer("Bullet"));
        b->transform()->SetPosition(at);
        b->AddConfiguredComponent<engine::BoxCollider2D>([](auto& box) {
            box.size = {0.2f, 0.2f};
            box.isTrigger = true;
        });
        return b;
    };
    engine::GameObject* behind = bullet({4, 1.6f});
    Frames(3);
    EXPECT_EQ(z->ikTarget->localPosition(), start);
    // The first bullet is removed so that any movement of the target afterwards comes from the
    // second one alone.
    engine::GameObject::Destroy(behind);
    bullet({-4, 1.6f});
    Frames(3);
    EXPECT_LT(z->ikTarget->localPosition().x, start.x);
}

// The head bone follows the look target after the animation, up to its limit.
TEST_F(ZombieTest, HeadTurnsUpTowardsABulletPassingAboveWithinItsLimit) {
    engine::GameObject* g = Instantiate("Zombies/ZombieFacingLeft", {0, 0});
    auto* look = g->GetComponentInChildren<engine::LookAtSolver2D>();
    auto* animator = g->GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(look && animator);
    engine::Transform* head = look->bone.Get();
    ASSERT_NE(head, nullptr);
    // Measures how far the solver turns the head from the animated pose. Update with zero time
    // writes that pose again without moving the clip on; otherwise the last solve would count as
    // rest. DeltaAngle takes the short way round, so 350 to 10 is 20 and not -340.
    auto turn = [&] {
        animator->Update(0.0f);  // the animated pose of this moment
        const float rest = head->localRotation();
        look->Solve();
        return engine::math::DeltaAngle(rest, head->localRotation());
    };
    Frames(2);
    EXPECT_NEAR(turn(), 0.0f, 8.0f) << "at rest it looks ahead as animated";
    engine::GameObject* b = engine::GameObject::Create("Bullet", level);
    b->SetLayer(engine::LayerMask::NameToLayer("Bullet"));
    // Taking the head at about 1.6, the bullet is 3.4 up and 1.5 ahead, roughly 66 degrees above
    // level, which asks for a clear turn.
    b->transform()->SetPosition({-1.5f, 5.0f});
    b->AddConfiguredComponent<engine::BoxCollider2D>([](auto& box) {
        box.size = {0.2f, 0.2f};
        box.isTrigger = true;
    });
    // 1.2 seconds give the look target time to reach the bullet.
    Frames(60);
    const float up = turn();
    EXPECT_GT(up, 20.0f);
    EXPECT_LE(up, look->maxAngle + 1e-3f);
}

TEST_F(ZombieTest, PatrolsItsPathFacingTheWayItWalks) {
    engine::GameObject* g = Instantiate("Zombies/WalkingZombie", {0, 0});
    auto* z = g->GetComponent<ZombieController>();
    auto* body = g->GetComponent<engine::Rigidbody2D>();
    Frames(1);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(z->IsMoving());
    EXPECT_EQ(z->CurrentAnimation(), "Zombie_walk");
    // The walk cycle stops the zombie at every foot plant, so count steps instead of timing the leg.
    auto framesUntilFacing = [&](engine::Vec2 scale) {
        for (int n = 1; n <= 300; ++n) {
            Frames(1);
            if (g->transform()->localScale() == scale) return n;
        }
        return -1;
    };
    ASSERT_GT(framesUntilFacing({-1, 1}), 50);  // a leg of 2 units at 2 units per second: 50 steps at least
    // The turn happens at the end of the leg, so the position at that moment shows which node was
    // reached: 2 here, 0 after the way back.
    EXPECT_NEAR(g->transform()->position().x, 2.0f, 0.1f);
    ASSERT_GT(framesUntilFacing({1, 1}), 50);
    EXPECT_NEAR(g->transform()->position().x, 0.0f, 0.1f);

    // With the walk cycle held, the helper alone halts the zombie where it is and lets it go on.
    z->zombieAnimator->SetEnabled(false);
    auto* helper = z->animatedZombie->GetComponent<ZombieWalkAnimHelper>();
    helper->PauseMovement();
    engine::Vec2 held = g->transform()->position();
    Frames(10);
    // An exact comparison, since a paused zombie must not creep at all.
    EXPECT_EQ(g->transform()->position(), held);
    helper->ResumeMovement();
    Frames(2);
    EXPECT_NE(g->transform()->position(), held);
}

TEST_F(ZombieTest, APathOfOneNodeIsDroppedAndTheZombieStands) {
    engine::GameObject* g = Instantiate("Zombies/StandingZombie", {0, 0});
    auto* z = g->GetComponent<ZombieController>();
    // The path component is destroyed and not just switched off, so it takes a frame before
    // GetComponent stops finding it.
    Frames(2);
    EXPECT_FALSE(z->IsMoving());
    EXPECT_EQ(z->CurrentAnimation(), "Zombie_stand");
    EXPECT_EQ(g->GetComponent<BetweenShotMovement>(), nullptr);
}

}  // namespace
}  // namespace Kestrune::test
