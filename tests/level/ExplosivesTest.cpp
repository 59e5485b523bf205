/*
 * These tests set off blasts and check who is reached, with what values and when. BlastProbe
 * stands in for a target and records its BulletEnter calls, so ExplosionHelper::Explosion can be
 * tested alone, without barrels. The barrel tests then light a fuse with a hit and step frames of
 * 0.02 s, first for one barrel and then for a row in which each blast must light the next. The
 * last test plays a level whose outcome hangs on a burning fuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "flow/LevelSession.h"
#include "gameplay/IBulletCollision.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieWorld.h"
#include "level/BarrelFlames.h"
#include "level/ExplodingBarrel.h"
#include "level/ExplosionHelper.h"
#include "level/FlameEffect.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

// A hit-able thing that remembers every blast that reached it.
class BlastProbe : public engine::Behaviour, public IBulletCollision {
public:
    struct Hit {
        GameObject* from;
        Vec2 point, direction, normal;
        int damage;
        float speed;
    };
    std::vector<Hit> hits;
    // Names another object as the owner of this probe, which lets a test make the probe count as
    // part of the blast's source. Left empty, the probe answers with its own object.
    engine::Ref<GameObject> baseObject;

    int BulletEnter(GameObject* from, Vec2 point, Vec2 direction, int damage, float speed,
                    Vec2 normal) override {
        // Hit keeps the normal beside the other vectors, while the call passes it last, so the
        // order here follows the struct and not the parameters.
        hits.push_back({from, point, direction, normal, damage, speed});
        return 1;
    }
    GameObject* GetCollisionBaseObject() override { return baseObject ? baseObject.Get() : gameObject(); }
};

class Explosives : public test::ZombieWorld {
protected:
    // The collider is a trigger, so probes can overlap each other and the scenery without being
    // pushed away from where the test put them.
    BlastProbe* Probe(Vec2 at, const char* layer = "Zombie", float radius = 0.25f) {
        GameObject* g = GameObject::Create("probe", level);
        g->SetLayer(engine::LayerMask::NameToLayer(layer));
        g->transform()->SetPosition(at);
        g->AddConfiguredComponent<engine::CircleCollider2D>([radius](auto& c) {
            c.radius = radius;
            c.isTrigger = true;
        });
        return g->AddComponent<BlastProbe>();
    }
    GameObject* Source(Vec2 at) {
        GameObject* g = GameObject::Create("source", level);
        g->transform()->SetPosition(at);
        return g;
    }
    // Sets one bit for each named layer: layers 8 and 9, for instance, would give 256 + 512 = 768.
    engine::LayerMask Mask(std::initializer_list<const char*> names) {
        engine::LayerMask mask;
        for (const char* n : names) mask.value |= 1u << engine::LayerMask::NameToLayer(n);
        return mask;
    }
    ExplodingBarrel* Barrel(Vec2 at) {
        GameObject* g = Instantiate("LevelObjects/ExplodingBarrel", at);
        return g ? g->GetComponent<ExplodingBarrel>() : nullptr;
    }
};

// Where a target stands relative to a blast of radius 2 at (0, 5), and what it gets.
struct BlastCase {
    const char* name;
    // Reach is measured to the target's edge, not its centre. With a blast radius of 2 and a probe
    // radius of 0.25 the limit is 2.25, so 2.2 is hit and 2.3 is not.
    Vec2 offset;        // from the blast
    const char* layer;  // of the target
    bool hit;
    Vec2 direction;  // told to the target when hit
};

class BlastReach : public Explosives, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastReach, FullDamageEverywhereInRangeNothingOutside) {
    const BlastCase& c = GetParam();
    const Vec2 centre{0, 5};
    GameObject* source = Source(centre);
    BlastProbe* probe = Probe(centre + c.offset, c.layer);
    Frames(1);
    ExplosionHelper::Explosion(source, source->transform(), 2.0f, Mask({"Zombie", "Wall"}), 3);
    ASSERT_EQ(probe->hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) return;
    const BlastProbe::Hit& h = probe->hits[0];
    EXPECT_EQ(h.from, source);
    EXPECT_EQ(h.damage, 3) << "no falloff with distance";
    EXPECT_EQ(h.speed, ExplosionHelper::BLAST_SPEED);
    // A blast strikes no surface, so it passes a zero normal; targets have to cope with that.
    EXPECT_EQ(h.normal, Vec2{});
    EXPECT_NEAR(h.point.x, centre.x + c.offset.x, 1e-5f);
    // The direction points from the blast to the target. At the very centre there is none to
    // compute, and straight up is expected instead.
    EXPECT_NEAR(h.direction.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(h.direction.y, c.direction.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Targets, BlastReach,
                         ::testing::Values(BlastCase{"AtTheCentreIsThrownUp", {0, 0}, "Zombie", true, {0, 1}},
                                           BlastCase{"CloseBy", {1, 0}, "Zombie", true, {1, 0}},
                                           BlastCase{"TouchingTheEdge", {0, -2.2f}, "Zombie", true, {0, -1}},
                                           BlastCase{"JustOutside", {0, 2.3f}, "Zombie", false, {}},
                                           BlastCase{"OnAWallLayer", {-1.5f, 0}, "Wall", true, {-1, 0}},
                                           BlastCase{"OnALayerNotSearched", {1, 0}, "Coin", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Explosives, TheBlastSparesItsSourceAndStopsAtSixtyFourColliders) {
    GameObject* source = Source({0, 5});
    BlastProbe* own = Probe({0, 5});
    own->baseObject = engine::Ref<GameObject>(source);
    std::vector<BlastProbe*> crowd;
    // The row runs from x = -1.5 to 1.26, half a unit above the blast. Its farthest probe is about
    // 1.58 away, so all 70 are in range and only the limit on colliders can leave some out.
    for (int i = 0; i < 70; ++i) crowd.push_back(Probe({-1.5f + 0.04f * i, 5.5f}, "Zombie", 0.05f));
    Frames(1);
    ExplosionHelper::Explosion(source, source->transform(), 2.0f, Mask({"Zombie"}), 1);
    EXPECT_TRUE(own->hits.empty());
    int reached = 0;
    for (BlastProbe* p : crowd) reached += static_cast<int>(p->hits.size());
    // The source's own collider is skipped but still takes up one of the 64 places, leaving 63
    // hits.
    EXPECT_EQ(reached, ExplosionHelper::MAX_TARGETS - 1) << "64 colliders, one of them the source's own";
}

TEST_F(Explosives, ABarrelBurnsForItsFuseWithTheDialRunningDownThenBlastsOnce) {
    ExplodingBarrel* barrel = Barrel({0, 1});
    ASSERT_TRUE(barrel);
    BlastProbe* near = Probe({1.5f, 1});
    Frames(2);
    engine::Transform* dial = barrel->barrelTimer.Get();
    ASSERT_TRUE(dial);
    // The dial turns 360 degrees in 4 s, or 90 a second, and shows the time left: 2 s stand at
    // -180 and 1 s at -90. The tolerance of 10 degrees used later is about 0.11 s.
    EXPECT_NEAR(dial->rotation(), -180.0f, 1e-3f) << "2 s of a 4 s dial";
    // This state is shared by the whole class, not held by one barrel, so it is checked before the
    // fuse is lit, while it burns and after the blast.
    EXPECT_FALSE(ExplodingBarrel::AnyBurning());

    EXPECT_EQ(barrel->BulletEnter(nullptr, {}, {}, 1, 20, {}), 1);
    EXPECT_TRUE(ExplodingBarrel::AnyBurning());
    EXPECT_TRUE(barrel->barrelFlames->flameEffects[0]->gameObject()->activeSelf())
        << "the first flame catches at once";
    Frames(50);  // 1 s
    EXPECT_NEAR(dial->rotation(), -90.0f, 10.0f);
    // If this hit restarted the fuse, the blast would come at 3 s and the checks at 2.1 s would
    // fail.
    EXPECT_EQ(barrel->BulletEnter(nullptr, {}, {}, 1, 20, {}), 1) << "a second hit keeps the first fuse";
    Frames(45);  // 1.9 s
    EXPECT_FALSE(barrel->HasExploded());
    EXPECT_TRUE(near->hits.empty());
    Frames(10);  // 2.1 s
    EXPECT_TRUE(barrel->HasExploded());
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].from, barrel->gameObject());
    EXPECT_FALSE(ExplodingBarrel::AnyBurning());
    EXPECT_FALSE(dial->gameObject()->activeSelf());
    // The spent barrel stays in the level, so its collider has to be switched off or it would go
    // on blocking things.
    EXPECT_FALSE(barrel->gameObject()->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_GE(Played("Blast"), 1);
    Frames(2);
    EXPECT_FALSE(barrel->barrelSprite->activeSelf());
    Frames(60);
    EXPECT_FALSE(barrel->bigExplosion) << "the blast look is gone once played";
    // Still one hit more than a second later: the barrel doesn't blast again.
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_TRUE(barrel->gameObject()->activeSelf()) << "the spent barrel stays, inert";
}

// A row of barrels 1.5 apart with a zombie past the last one: each lights the next.
struct ChainCase {
    const char* name;
    float fuse;  // seconds
    int barrels;
    // The zombie stands 2.1 units past the last barrel and 3.6 past the one before, so it should
    // fall to the last blast, after barrels * fuse seconds: 2 * 2 = 4, or 3 * 0.5 = 1.5.
    float zombieDiesBy;  // seconds after the first is lit
};

class Chain : public Explosives, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, EachBarrelBlastsItsOwnFuseAfterTheOneThatLitIt) {
    const ChainCase& c = GetParam();
    std::vector<ExplodingBarrel*> row;
    for (int i = 0; i < c.barrels; ++i) {
        row.push_back(Barrel({-3.0f + 1.5f * i, 0.5f}));
        ASSERT_TRUE(row.back());
        // Set before the barrel is lit, in place of the 2 s fuse that the single-barrel test
        // relies on.
        row.back()->explodeDelay = c.fuse;
    }
    // A handle: a dead zombie is taken away after its fall, and then counts as killed.
    const engine::Ref<ZombieController> zombie =
        Instantiate("Zombies/Zombie", {-3.0f + 1.5f * c.barrels + 0.6f, 0})->GetComponent<ZombieController>();
    Frames(2);
    // The test hits just this barrel; the others must be lit by their neighbour's blast.
    row[0]->BulletEnter(nullptr, {}, {}, 1, 20, {});
    // -1 means not yet seen; the first frame in which it is seen is kept.
    std::vector<int> explodedAt(row.size(), -1);
    int zombieDiedAt = -1;
    // 400 frames are 8 s, twice the longest chain. The state is read before the frame is stepped,
    // so something that happens during the hit itself counts as frame 0.
    for (int frame = 0; frame < 400; ++frame) {
        for (size_t i = 0; i < row.size(); ++i)
            if (explodedAt[i] < 0 && row[i]->HasExploded()) explodedAt[i] = frame;
        // The handle is tested first, because IsKilled can't be called on a zombie that has
        // already been removed.
        if (zombieDiedAt < 0 && (!zombie || zombie->IsKilled())) zombieDiedAt = frame;
        Frames(1);
    }
    for (size_t i = 0; i < row.size(); ++i) {
        ASSERT_GE(explodedAt[i], 0) << "barrel " << i;
        if (i > 0) {
            // The gap between neighbours is compared, not the time since the start, so small
            // delays don't add up along the row. The tolerance is about five frames.
            EXPECT_NEAR((explodedAt[i] - explodedAt[i - 1]) * 0.02f, std::max(c.fuse, 0.0f), 0.11f) << i;
        }
    }
    ASSERT_GE(zombieDiedAt, 0);
    EXPECT_NEAR(zombieDiedAt * 0.02f, c.zombieDiesBy, 0.11f);
}

INSTANTIATE_TEST_SUITE_P(
    Fuses, Chain,
    ::testing::Values(ChainCase{"TwoBarrelsTwoSecondsApart", 2.0f, 2, 4.0f},
                      ChainCase{"ThreeShortFuses", 0.5f, 3, 1.5f},
                      // A blast inside a blast: the inner one must not spoil the outer's list.
                      ChainCase{"NoFuseGoesOffAtOnce", 0.0f, 3, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune

namespace Kestrune {
namespace {

// The only shot lights a barrel by the sealed-in zombies and the bullet is gone
// long before the blast: the level waits for the fuse and is won, not lost.
TEST(ExplodingBarrelInALevel, ABurningFuseKeepsTheLastShotsLevelFromBeingLost) {
    LevelSession::Options options;
    options.resourceRoots = {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
    LevelSession session(options);
    std::string error;
    ASSERT_TRUE(session.Load("Junkyard/LastShotFuse", error)) << error;
    session.QueueShots({107.5f});
    EXPECT_EQ(session.PlayToEnd(30.0f), LevelSession::Outcome::Won) << session.ResultLine();
    // Confirms that the win came from the single queued shot.
    EXPECT_EQ(session.ShotsUsed(), 1);
}

}  // namespace
}  // namespace Kestrune
