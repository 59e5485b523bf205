/*
 * Plays out grenades, shells that burst into grenades, and bumpers that split bullets, inside
 * loaded levels. The main fixture loads a test room, takes the hero from it and registers launched
 * bullets with him, so his live count shows splits and endings, while a static despawn signal
 * fills a list of ended flights. Tests either trigger a tap, a last bounce or a bumper strike
 * directly, or step frames at 60 a second until a flight is over. One test instead plays a whole
 * shot through the hero's aiming.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/LevelSession.h"
#include "foundation/VoidEvent.h"
#include "gameplay/Bullet.h"
#include "gameplay/BulletTripleGrenade.h"
#include "gameplay/BulletWithExplosion.h"
#include "gameplay/BumperBulletSplit.h"
#include "gameplay/CurvedAim.h"
#include "gameplay/Hero.h"
#include "gameplay/HeroSprite.h"
#include "gameplay/IBulletCollision.h"
#include "level/ExplosionEffect.h"
#include "level/LevelManager.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

// Counts the blasts (and bullets) that reach it.
class Target : public engine::Behaviour, public IBulletCollision {
public:
    int hits = 0;
    int BulletEnter(GameObject*, Vec2, Vec2, int, float, Vec2) override {
        ++hits;
        return 1;
    }
    GameObject* GetCollisionBaseObject() override { return gameObject(); }
};

// The test room of the Junkyard: walls all round (inside from -3.5 to 3.5
// across, -6 to 7 up), the level's hero low on the left. Objects are placed in
// it by hand.
class BulletVariants : public ::testing::Test {
protected:
    void SetUp() override {
        LevelSession::Options options;
        options.resourceRoots = {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
        session = std::make_unique<LevelSession>(options);
        std::string error;
        ASSERT_TRUE(session->Load("Junkyard/Workbench", error)) << error;
        // The hero comes with the level, so he can be asked for only after the load has succeeded.
        hero = LevelManager::GetHero();
        ASSERT_TRUE(hero);
        despawned = Bullet::onDespawned.Connect([this](Bullet* b) { despawns.push_back(b); });
    }
    void TearDown() override {
        // The handler captures this and the signal is static, so the connection is undone first,
        // before the session takes its bullets down.
        Bullet::onDespawned.Disconnect(despawned);
        session.reset();
    }

    engine::ResourceStore& Store() { return session->app().resources(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->StepFrame();
    }
    // AddBullet comes before FireBullet, so the hero counts the bullet from its first step and
    // LiveBulletCount and IsBulletActive can be trusted to include it. A failed spawn, or a
    // template without a T, fails the test and returns null.
    template <typename T>
    T* Fire(const std::string& path, Vec2 at, Vec2 direction) {
        auto tmpl = Store().Load<engine::Template>(path);
        GameObject* go = engine::ObjectPool::Spawn(tmpl, at, 0.0f);
        T* bullet = go ? go->GetComponent<T>() : nullptr;
        EXPECT_TRUE(bullet) << path;
        if (!bullet) return nullptr;
        hero->AddBullet(bullet);
        bullet->FireBullet(direction, false);
        return bullet;
    }
    // A small trigger on the Zombie layer, parented to the level. A blast reaches it through
    // BulletEnter just as a bullet does.
    Target* PlaceTarget(Vec2 at) {
        GameObject* g = GameObject::Create("target", session->level()->gameObject());
        g->SetLayer(engine::LayerMask::NameToLayer("Zombie"));
        g->transform()->SetPosition(at);
        g->AddConfiguredComponent<engine::CircleCollider2D>([](auto& c) {
            c.radius = 0.2f;
            c.isTrigger = true;
        });
        return g->AddComponent<Target>();
    }
    int BlastsShown() {
        int n = 0;
        // An effect can still be found in the world after its destruction was requested, so those
        // are left out of the count.
        for (auto* effect : engine::World::Current()->FindObjectsOfType<ExplosionEffect>())
            n += effect->gameObject()->IsDestroyRequested() ? 0 : 1;
        return n;
    }
    Vec2 PositionOf(Bullet* b) { return b->gameObject()->GetComponent<engine::Rigidbody2D>()->position(); }

    std::unique_ptr<LevelSession> session;
    Hero* hero = nullptr;
    std::vector<Bullet*> despawns;
    engine::Signal<Bullet*>::Connection despawned = 0;
};

// A grenade thrown up the middle of the room; the target sits where it will be.
struct GrenadeCase {
    const char* name;
    bool explodeOnFinalBounce, explodeOnSecondary;
    bool tap;             // the player taps (twice) in flight
    bool blastAtTheTap;   // the target next to it then is hit
    bool blastLookShown;  // an explosion is shown at all
};

class Grenades : public BulletVariants, public ::testing::WithParamInterface<GrenadeCase> {};

// Each case sets the two switches, taps or not, and then lets ten seconds pass, long enough for
// the flight, the trail and a blast look to end. The despawn list, the target's hits and the blast
// count then show what happened and how often.
TEST_P(Grenades, ExplodeAtMostOnceOnTapOrLastBounce) {
    const GrenadeCase& c = GetParam();
    auto* grenade = Fire<BulletWithExplosion>("Projectiles/Grenade", {2, 3}, {0, 1});
    ASSERT_TRUE(grenade);
    grenade->explodeOnFinalBounce = c.explodeOnFinalBounce;
    grenade->explodeOnSecondary = c.explodeOnSecondary;
    Frames(10);
    // The grenade goes straight up and down at x = 2 while the target's circle spans 2.3 to 2.7. A
    // hit therefore comes from a blast at the tap, not from the grenade passing by or from a blast
    // at the end of its flight.
    Target* target = PlaceTarget(PositionOf(grenade) + Vec2{0.5f, 0});
    if (c.tap) {
        // The hero passes a tap during flight on to every live bullet; twice here.
        grenade->SecondaryWeaponFired();
        // The second tap must not set off a second blast. It is skipped when the first one has
        // already sent the grenade back to the pool.
        if (grenade->gameObject()->activeSelf()) grenade->SecondaryWeaponFired();
    }
    int blastFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        // Adds up blasts over frames, so one blast counts many times and only zero or more than
        // zero has a meaning.
        blastFrames += BlastsShown();
    }
    // A quiet grenade keeps falling, hidden, until its trail has faded, but its flight ends once.
    EXPECT_EQ(std::count(despawns.begin(), despawns.end(), grenade), 1);
    EXPECT_FALSE(grenade->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(target->hits, c.blastAtTheTap ? 1 : 0) << "the blast where it was tapped";
    EXPECT_EQ(blastFrames > 0, c.blastLookShown);
    EXPECT_EQ(BlastsShown(), 0) << "blast looks remove themselves";
    EXPECT_FALSE(hero->IsBulletActive());
}

// The two switches work separately: in the third case the tap does nothing, yet the grenade still
// blasts at its last bounce, away from the target, so a look is shown and no hit is counted.
INSTANTIATE_TEST_SUITE_P(
    Settings, Grenades,
    ::testing::Values(GrenadeCase{"TapExplodesIt", true, true, true, true, true},
                      GrenadeCase{"WithoutATapItExplodesAtItsLastBounce", true, true, false, false, true},
                      GrenadeCase{"TapIgnoredWhenNotArmedForIt", true, false, true, false, true},
                      GrenadeCase{"QuietEndWhenNotArmedAtAll", false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletVariants, AGrenadeThatRunsOutOfBouncesBlastsWhereItLies) {
    auto* grenade = Fire<BulletWithExplosion>("Projectiles/Grenade", {2, 3}, {1, 0});
    ASSERT_TRUE(grenade);
    int frame = 0;
    Vec2 last = PositionOf(grenade);
    while (despawns.empty() && frame++ < 900) {
        // Taken before the step, so after the loop it holds the place one frame before the end.
        // Less than a unit from there shows that the grenade did not jump as it went off.
        last = PositionOf(grenade);
        Frames(1);
    }
    ASSERT_EQ(despawns.size(), 1u);
    EXPECT_EQ(BlastsShown(), 1) << "its blast look is playing";
    EXPECT_LT(Vec2::Distance(last, PositionOf(grenade)), 1.0f);
    Frames(120);
    EXPECT_EQ(BlastsShown(), 0);
}

TEST_F(BulletVariants, ATappedShellSplitsIntoGrenadesTurnedFromItsPath) {
    auto* shell = Fire<BulletTripleGrenade>("Projectiles/TripleShell", {-2, 0}, {1, 0});
    ASSERT_TRUE(shell);
    Frames(5);
    const size_t before = despawns.size();
    const int flyingBefore = hero->LiveBulletCount();
    // No frame runs between the tap and the checks below, so gravity has not yet bent the
    // grenades' paths and their velocities still show the launch directions.
    shell->SecondaryWeaponFired();
    EXPECT_EQ(despawns.size(), before + 1) << "the shell is gone";
    // The shell leaves the count and one grenade per angle joins it: with three angles, 1 becomes
    // 1 - 1 + 3 = 3.
    EXPECT_EQ(hero->LiveBulletCount(), flyingBefore - 1 + static_cast<int>(shell->spreadAngle.size()));
    // Each grenade leaves along the shell's path turned by its angle.
    std::vector<Vec2> velocities;
    for (auto* g : engine::World::Current()->FindObjectsOfType<BulletWithExplosion>()) {
        // A grenade at rest has no direction to compare.
        if (g->Velocity() != Vec2{}) velocities.push_back(g->Velocity().Normalized());
    }
    ASSERT_EQ(velocities.size(), shell->spreadAngle.size());
    for (float angle : shell->spreadAngle) {
        const Vec2 expected = BulletTripleGrenade::Rotate({1, 0}, angle);
        bool found = false;
        // The velocities come in whatever order the world lists the grenades, so each angle
        // searches through all of them.
        for (Vec2 v : velocities) found = found || Vec2::Distance(v, expected) < 0.02f;
        EXPECT_TRUE(found) << angle;
    }
}

// How a shell ends, and whether it leaves grenades behind.
struct ShellEndCase {
    const char* name;
    int bouncesLeftAtEnd;
    int grenades;
};

class ShellEnds : public BulletVariants, public ::testing::WithParamInterface<ShellEndCase> {};

// Sets the budget and calls OnFinalBounce by hand. Zero left means the bounces simply ran out, and
// three grenades follow. 1 - SPLIT_COST is what a shell on its last bounce has after a bumper's
// charge, and then it must leave nothing behind.
TEST_P(ShellEnds, OnlyAnExactLastBounceReleasesGrenades) {
    const ShellEndCase& c = GetParam();
    auto* shell = Fire<BulletTripleGrenade>("Projectiles/TripleShell", {2, 3}, {1, 0});
    ASSERT_TRUE(shell);
    Frames(3);
    const int flying = hero->LiveBulletCount();
    shell->SetBouncesLeft(c.bouncesLeftAtEnd);
    shell->OnFinalBounce();
    EXPECT_EQ(hero->LiveBulletCount(), flying - 1 + c.grenades);
}

INSTANTIATE_TEST_SUITE_P(Ends, ShellEnds,
                         ::testing::Values(ShellEndCase{"BouncesRunOutExactly", 0, 3},
                                           ShellEndCase{"TakenByABumper", 1 - BumperBulletSplit::SPLIT_COST,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the raises of one event asset.
struct RaiseCounter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    std::shared_ptr<TamberHelper::Events::VoidEvent> event;
    int raised = 0;
    // Registers its own address, so the counter must stay in place until its destructor takes it
    // off again. The shared pointer keeps the event alive that long; a null event is skipped here
    // and caught by the test's own assertion.
    explicit RaiseCounter(std::shared_ptr<TamberHelper::Events::VoidEvent> e) : event(std::move(e)) {
        if (event) event->RegisterListener(this);
    }
    ~RaiseCounter() override {
        if (event) event->UnregisterListener(this);
    }
    void OnEventRaised(TamberHelper::Events::Void) override { ++raised; }
};

// A shot of the triple shell shows the split control once and hides it once,
// however its shell ends, and the hero's turn ends once, after the grenades.
TEST(TripleShellShot, ShowsAndHidesTheSplitControlOnceAndEndsTheTurnOnce) {
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "split by a tap" : "split at its bounce");
        LevelSession session({});
        std::string error;
        ASSERT_TRUE(session.Load("Junkyard/L12", error)) << error;
        auto& store = session.app().resources();
        // Declared after the session, so both counters are destroyed, and unregister, before it
        // is.
        RaiseCounter shown(store.Load<TamberHelper::Events::VoidEvent>("Events/ShowTripleUI"));
        RaiseCounter hidden(store.Load<TamberHelper::Events::VoidEvent>("Events/HideTripleUI"));
        ASSERT_TRUE(shown.event && hidden.event);
        Hero* hero = LevelManager::GetHero();
        for (int frame = 0; frame < 300 && !hero->IsReadyToAim(); ++frame) session.StepFrame();
        ASSERT_TRUE(hero->IsReadyToAim());
        hero->AimTouchStarted();
        hero->AimTouchEnded(engine::math::Direction(56.75f));  // up and to the right, at a wall
        int turnsEnded = 0, shellsSeen = 0;
        // Read right after the shot, so the loop can count a turn's end as a change from busy to
        // not busy.
        bool busy = hero->IsBulletActive(), tapDone = false;
        for (int frame = 0; frame < 900; ++frame) {
            session.StepFrame();
            shellsSeen = std::max(shellsSeen, BulletTripleGrenade::ShellsInFlight());
            if (tapped && !tapDone && BulletTripleGrenade::ShellsInFlight() > 0) {
                // In flight the same call that begins an aim acts as a tap. It must split the
                // shell without using up a second shot, which ShotsUsed checks at the end.
                hero->AimTouchStarted();  // a tap while the shell flies
                tapDone = true;
            }
            if (busy && !hero->IsBulletActive()) ++turnsEnded;
            busy = hero->IsBulletActive();
            if (!busy && turnsEnded > 0) break;
        }
        EXPECT_EQ(shellsSeen, 1);
        EXPECT_EQ(shown.raised, 1);
        EXPECT_EQ(hidden.raised, 1);
        EXPECT_EQ(BulletTripleGrenade::ShellsInFlight(), 0);
        EXPECT_EQ(turnsEnded, 1);
        EXPECT_EQ(session.ShotsUsed(), 1);
    }
}

class Bumpers : public BulletVariants {
protected:
    BumperBulletSplit* PlaceBumper(Vec2 at) {
        auto tmpl = Store().Load<engine::Template>("LevelObjects/Bumper");
        GameObject* g = engine::Instantiate(*tmpl, at, 0.0f, session->level()->gameObject());
        return g ? g->GetComponent<BumperBulletSplit>() : nullptr;
    }
    // The budget is set after the launch and replaces the one the shipped bullet starts with.
    Bullet* Incoming(int bouncesLeft) {
        auto* b = Fire<Bullet>("Projectiles/Bullet", {-2, 2}, {1, 0});
        b->SetBouncesLeft(bouncesLeft);
        return b;
    }
};

// What a bumper does with the bullet that struck it, by that bullet's state.
struct SplitCase {
    const char* name;
    int bouncesLeft;
    bool ignoreBumpers;
    int expectedCost;
    int newBullets;
};

class BumperSplits : public Bumpers, public ::testing::WithParamInterface<SplitCase> {};

// Calls BulletEnter by hand with a point left of the bumper's centre instead of waiting for the
// flight. The cost is only returned, not charged, so the incoming bullet stays in the live count
// and the total grows by just the new bullets.
TEST_P(BumperSplits, SplitIntoBulletsWithTheBouncesLeft) {
    const SplitCase& c = GetParam();
    BumperBulletSplit* bumper = PlaceBumper({1, 2});
    ASSERT_TRUE(bumper);
    Frames(1);
    Bullet* incoming = Incoming(c.bouncesLeft);
    incoming->ignoreBumpers = c.ignoreBumpers;
    const int flying = hero->LiveBulletCount();
    const int cost = bumper->BulletEnter(incoming->gameObject(), {0.55f, 2}, {1, 0}, 1, 20, {-1, 0});
    incoming->ignoreBumpers = false;
    EXPECT_EQ(cost, c.expectedCost);
    EXPECT_EQ(hero->LiveBulletCount(), flying + c.newBullets);
    EXPECT_EQ(bumper->ignoreBullets.size(), static_cast<size_t>(c.newBullets));
    for (const auto& entry : bumper->ignoreBullets) {
        auto* b = entry.bullet->GetComponent<Bullet>();
        // The split itself uses up one bounce: 10 gives 9, and 1 gives bullets with none left.
        EXPECT_EQ(b->GetBouncesLeft(), c.bouncesLeft - 1);
        EXPECT_LT(b->Velocity().x, 0.0f) << "reflected back off the bumper";
        // A new bullet meeting the bumper again at once bounces off it for free.
        EXPECT_EQ(bumper->BulletEnter(entry.bullet.Get(), {0.55f, 2}, {1, 0}, 1, 20, {-1, 0}), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bullets, BumperSplits,
                         ::testing::Values(SplitCase{"FreshBulletSplitsInTwo", 10, false,
                                                     BumperBulletSplit::SPLIT_COST, 2},
                                           SplitCase{"LastBounceGivesBulletsWithNoneLeft", 1, false,
                                                     BumperBulletSplit::SPLIT_COST, 2},
                                           SplitCase{"NoBouncesLeftBouncesOffUnchanged", 0, false, 0, 0},
                                           SplitCase{"BulletsThatIgnoreBumpersBounceOff", 10, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bumpers, NewBulletsIgnoreTheBumperForAMomentAndTheHitLookFades) {
    BumperBulletSplit* bumper = PlaceBumper({1, 2});
    ASSERT_TRUE(bumper);
    Frames(1);
    Bullet* incoming = Incoming(10);
    bumper->BulletEnter(incoming->gameObject(), {0.55f, 2}, {1, 0}, 1, 20, {-1, 0});
    // Left in flight, it would reach the bumper during the frames below, strike it again and spoil
    // the timing of the hit look.
    incoming->DespawnBullet(true);  // what the split's cost does to it in flight
    engine::SpriteRenderer* look = bumper->spriteRenderer.Get();
    EXPECT_EQ(look->sprite, bumper->hitSprite);
    ASSERT_EQ(bumper->ignoreBullets.size(), 2u);
    // Copied out of the list, since the entry is expected to be gone by the last check.
    const engine::Ref<GameObject> child = bumper->ignoreBullets[0].bullet;
    Frames(9);  // 0.15 s at 60 frames a second
    EXPECT_EQ(look->sprite, bumper->normalSprite);
    EXPECT_TRUE(bumper->IgnoreBulletsContains(child.Get()));
    // Thirteen frames in all are about 0.217 s, so the two checks place the end of the ignoring
    // between 0.15 s and that.
    Frames(4);  // past 0.2 s
    EXPECT_FALSE(bumper->IgnoreBulletsContains(child.Get()));
}

// Two bumpers facing each other, their new bullets sent straight back: the
// cool-down a bumper gives a bullet holds for the bullets split from it, so a
// pair goes back and forth for free instead of doubling at every pass.
TEST_F(Bumpers, FacingBumpersSplitALineageOnceEachPerCoolDown) {
    BumperBulletSplit* left = PlaceBumper({-0.6f, 2});
    BumperBulletSplit* right = PlaceBumper({0.6f, 2});
    ASSERT_TRUE(left && right);
    // With both angles zero the two new bullets leave along the same line, straight at the other
    // bumper.
    left->spreadAngle = right->spreadAngle = {0, 0};
    Frames(1);
    ASSERT_TRUE(Fire<Bullet>("Projectiles/Bullet", {0, 2}, {1, 0}));
    int most = 0;
    // One frame less than the cool-down, so the window closes before a bumper may split the same
    // line of bullets again.
    const int coolDownFrames = static_cast<int>(right->DeactivateTime() * 60.0f) - 1;
    for (int frame = 0; frame < coolDownFrames; ++frame) {
        Frames(1);
        // One bullet becomes two at the right bumper and those become four at the left one; passes
        // after that are free, so four is the peak.
        most = std::max(most, hero->LiveBulletCount());
    }
    EXPECT_EQ(most, 4) << "split once by each bumper";
    // At most twenty seconds for the remaining bounces to be used up once the cool-downs no longer
    // hold.
    for (int frame = 0; frame < 1200 && hero->LiveBulletCount() > 0; ++frame) Frames(1);
    EXPECT_EQ(hero->LiveBulletCount(), 0) << "every bullet ends as its bounces run out";
}

TEST_F(BulletVariants, TheLobbedAimShowsTheGrenadesOwnFlight) {
    // The arc preview integrates like the bullet; it is only true with the bullet's numbers.
    auto aim = Store().Load<engine::Template>("Hero/Hero_Grenade");
    GameObject* sprite = engine::Instantiate(*aim, session->level()->gameObject());
    auto* heroSprite = sprite->GetComponent<HeroSprite>();
    ASSERT_TRUE(heroSprite && heroSprite->curvedAim);
    // Launched from the path the sprite itself names, so the preview is compared with the bullet
    // that belongs to it.
    auto* grenade = Fire<BulletWithExplosion>(heroSprite->bulletPath, {2, 3}, {1, 0});
    ASSERT_TRUE(grenade);
    EXPECT_EQ(heroSprite->curvedAim->speed, grenade->speed);
    EXPECT_EQ(heroSprite->curvedAim->gravity, grenade->gravity);
    // Rules out a match between two zero gravities, where the preview would be a straight line.
    EXPECT_GT(grenade->gravity, 0.0f);
}

}  // namespace
}  // namespace Kestrune
