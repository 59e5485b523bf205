/*
 * Runs the moving level objects (balloons, ropes, spikes, platform, switch and fan) from their
 * templates in the physics world that ZombieWorld provides, with frames of 0.02 s. The usual
 * pattern is to instantiate a template, step some frames so that it settles or registers, act on
 * it with BulletEnter, SniperPop or a start call, and step again before reading positions and
 * sets. Red balloons share a runtime set with the zombies, which is how the win rule comes to wait
 * for them. Parts are looked up by child name, so renaming a child in a template breaks these
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "gameplay/ZombieWorld.h"
#include "level/BalloonBlock.h"
#include "level/BalloonRope.h"
#include "level/BalloonString.h"
#include "level/ISniperTarget.h"
#include "level/RotatingPlatform.h"
#include "level/Switch.h"

namespace Kestrune::test {
namespace {

class MechanismsTest : public ZombieWorld {
protected:
    // Searches anew on each call and gives null once the balloon is gone, which is how tests tell
    // that it has popped. Where a balloon may have popped, call this again instead of keeping the
    // old pointer.
    BalloonBlock* BalloonOf(engine::GameObject* root) {
        engine::Transform* t = root->transform()->Find("Balloon");
        return t ? t->gameObject()->GetComponent<BalloonBlock>() : nullptr;
    }
    // Segments count from 0 at the top, next to the balloon or the hook. A missing segment gives
    // null.
    BalloonString* SegmentOf(engine::GameObject* root, int i) {
        engine::Transform* t = root->transform()->Find("String/Segment_" + std::to_string(i));
        return t ? t->gameObject()->GetComponent<BalloonString>() : nullptr;
    }
    int LiveCoins() const { return static_cast<int>(coins->Items.size()); }
    // Counts zombies and red balloons together, since both enter the same set.
    int Targets() const { return static_cast<int>(zombies->Items.size()); }
    // Made on first use and then shared by all hits of a test. It is an empty object under the
    // level, enough to pass as the bullet of a BulletEnter call.
    engine::GameObject* bullet() {
        if (!_bullet) _bullet = engine::GameObject::Create("Bullet", level);
        return _bullet;
    }
    engine::GameObject* _bullet = nullptr;
};

// What each balloon template leaves behind when shot: coins, a place in the zombie set, the load.
TEST_F(MechanismsTest, ShotBalloonsPopForFreeAndCountAsTargetsOnlyWhenRed) {
    struct Case {
        const char* path;
        bool target;
        int minCoins, maxCoins;
    } cases[] = {
        {"LevelObjects/Balloons/RedBalloon2", true, 1, 2},
        {"LevelObjects/Balloons/BlueBalloonWeight2", false, 0, 0},
        {"LevelObjects/Balloons/RedBalloonWeight1", true, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* root = Instantiate(c.path, {0, 1});
        ASSERT_NE(root, nullptr);
        Frames(2);
        BalloonBlock* balloon = BalloonOf(root);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(Targets(), c.target ? 1 : 0);
        // Set on the live balloon so that the number of coins is no longer random: the range 1 to
        // 2 excludes its upper end and yields one coin, and 0 to 0 yields none.
        balloon->minCoins = c.minCoins;
        balloon->maxCoins = c.maxCoins;
        const int coinsBefore = LiveCoins();
        // A result of 0 means the hit costs the bullet nothing and it flies on; the flipped switch
        // further down returns 1.
        EXPECT_EQ(balloon->BulletEnter(bullet(), balloon->transform()->position(), {1, 0}, 1, 20, {-1, 0}),
                  0);
        Frames(1);
        EXPECT_EQ(LiveCoins() - coinsBefore, c.minCoins);  // [min, max) with max = min + 1: exactly min
        EXPECT_EQ(BalloonOf(root), nullptr);
        EXPECT_EQ(Targets(), 0);
        // Takes away the string and the load as well, so the next case starts with no balloon in
        // the world. Coins may stay behind, which is why each case compares with its own
        // coinsBefore.
        engine::GameObject::Destroy(root);
        Frames(1);
    }
}

// The level rules wait for red balloons as for zombies, and never for blue ones.
TEST_F(MechanismsTest, LevelIsWonOnceTheZombieAndEveryRedBalloonAreGone) {
    auto rules = Store().Load<LevelPlayState>(LevelPlayState::RESOURCE_PATH);
    ASSERT_TRUE(rules);
    // The instance is global, so it is set back to null at the end of the test to keep these rules
    // out of later tests.
    LevelPlayState::SetInstance(rules);
    rules->InitForLevel(nullptr, 10, 2, 3);
    auto* zombie = Instantiate("Zombies/Zombie", {-3, 0})->GetComponent<ZombieController>();
    engine::GameObject* red = Instantiate("LevelObjects/Balloons/RedBalloon1", {0, 0});
    Instantiate("LevelObjects/Balloons/BlueBalloonWeight1", {3, 5});
    Frames(2);
    // Three objects were placed but only two count: the zombie and the red balloon.
    EXPECT_EQ(Targets(), 2);
    zombie->BodyShot(nullptr, {-3, 1}, {1, 0}, 1, 20, ZombieEffectType::Splat);
    Frames(1);
    EXPECT_FALSE(rules->CheckForWin()) << "a red balloon is still up";
    // The special weapons reach it as a target that is not a zombie.
    ISniperTarget* target = BalloonOf(red)->gameObject()->GetComponent<ISniperTarget>();
    ASSERT_NE(target, nullptr);
    // Pops the balloon through the interface alone, without a bullet, and the win check must
    // accept that like any other pop.
    target->SniperPop(BalloonOf(red)->transform()->position(), {1, 0});
    Frames(1);
    EXPECT_TRUE(rules->CheckForWin()) << "the blue balloon is no target";
    LevelPlayState::SetInstance(nullptr);
}

TEST_F(MechanismsTest, BalloonHoldsItsWeightUntilPoppedThenTheStringFadesAndTheWeightFalls) {
    engine::GameObject* root = Instantiate("LevelObjects/Balloons/BlueBalloonWeight2", {0, 6});
    engine::Transform* weight = root->transform()->Find("Weight");
    ASSERT_NE(weight, nullptr);
    // One second for the string to stop swinging. The height measured then is the reference for
    // both later checks, first that it holds for two more seconds and then that it drops.
    Frames(50);
    const float held = weight->position().y;
    EXPECT_NEAR(held, 6.0f - 0.5f - 2.0f, 0.1f) << "it hangs two units under the knot";
    Frames(100);
    EXPECT_NEAR(weight->position().y, held, 0.05f) << "a held weight stays where it is";

    BalloonBlock* balloon = BalloonOf(root);
    balloon->SniperPop(balloon->transform()->position(), {0, 0});
    Frames(2);  // the next frame, segment 0 finds its balloon gone
    auto* rope = root->transform()->Find("String")->gameObject()->GetComponent<BalloonRope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->ropeCut);
    // Together with the two frames above this is 0.64 s after the pop, so the fall is measured
    // before the string has to be gone. The last 25 frames bring the total to 57, or 1.14 s.
    Frames(30);
    EXPECT_LT(weight->position().y, held - 1.0f) << "the weight falls";
    Frames(25);  // past a second since the pop
    EXPECT_EQ(root->transform()->Find("String"), nullptr) << "the string has faded away";
}

TEST_F(MechanismsTest, ShootingARopeCutsItThereTheBulletFliesOnAndWhatHangsFalls) {
    engine::GameObject* root = Instantiate("LevelObjects/Ropes/RopeWeight2", {0, 8});
    Frames(20);
    engine::Transform* weight = root->transform()->Find("Weight");
    const float hanging = weight->position().y;
    EXPECT_NEAR(hanging, 8.0f - 2.0f, 0.3f);
    // A segment part of the way down, so that there is rope on both sides of the cut to check.
    BalloonString* segment = SegmentOf(root, 3);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->BulletEnter(bullet(), segment->transform()->position(), {1, 0}, 1, 20, {-1, 0}), 0);
    // Checked without stepping a frame: the joint has to be off as soon as BulletEnter returns.
    EXPECT_FALSE(segment->theHingeJoint->enabled());
    // 0.6 s is long enough for the weight to drop by more than a unit but short enough that the
    // fading upper part still exists, which the lookup of segment 0 below relies on.
    Frames(30);
    EXPECT_LT(weight->position().y, hanging - 1.0f);
    // The part above the cut still hangs from the hook while it fades.
    EXPECT_GT(SegmentOf(root, 0)->transform()->position().y, 7.5f);
}

TEST_F(MechanismsTest, ATetheredBalloonShotFreeFloatsAwayAndStillCounts) {
    engine::GameObject* root = Instantiate("LevelObjects/Balloons/RedBalloon2", {0, 0});
    Frames(20);
    BalloonBlock* balloon = BalloonOf(root);
    const float tied = balloon->transform()->position().y;
    // Cutting the topmost segment frees the balloon from the rest of its string, so it rises
    // without the load.
    SegmentOf(root, 0)->BulletEnter(bullet(), {}, {1, 0}, 1, 20, {});
    Frames(40);
    EXPECT_GT(BalloonOf(root)->transform()->position().y, tied + 1.0f);
    EXPECT_EQ(Targets(), 1) << "a balloon floating free is still to be popped";
}

TEST_F(MechanismsTest, SpikesPopABalloonThatTouchesThem) {
    engine::GameObject* spikes = Instantiate("LevelObjects/Spikes", {0, 4});
    // Turned upside down above the balloon, so that it meets the spikes as it floats up from
    // below.
    spikes->transform()->SetRotation(180);
    engine::GameObject* root = Instantiate("LevelObjects/Balloons/RedBalloon2", {0, 0});
    // Nothing pops the balloon here; the cut only releases it. The three seconds that follow leave
    // time for it to rise four units and touch the spikes.
    SegmentOf(root, 0)->BulletEnter(bullet(), {}, {1, 0}, 1, 20, {});
    Frames(150);
    EXPECT_EQ(BalloonOf(root), nullptr);
    EXPECT_EQ(Targets(), 0);
}

TEST_F(MechanismsTest, RotatingPlatformTurnsAQuarterInALittleOverASecondAndStopsExactly) {
    engine::GameObject* platform = Instantiate("LevelObjects/RotatingPlatform", {0, 5});
    auto* rotating = platform->GetComponent<RotatingPlatform>();
    Frames(1);
    EXPECT_FLOAT_EQ(rotating->EndAngle(), 90.0f);
    // After its first frame the platform knows its end angle and the child of that name has been
    // removed.
    EXPECT_EQ(platform->transform()->Find("EndAngle"), nullptr);
    Frames(10);
    EXPECT_FLOAT_EQ(platform->transform()->rotation(), 0.0f) << "it rests until started";
    rotating->StartMoving();
    int steps = 0;
    // The limit of 500 steps, ten seconds, ends the loop if the platform never stops; the upper
    // bound below then fails the test.
    while (rotating->IsMoving() && steps < 500) {
        Frames(1);
        ++steps;
    }
    Frames(1);
    EXPECT_GT(steps * 0.02f, 1.0f);
    // The two bounds allow 51 to 62 steps, so a change of the template's speed can break this test
    // even if the platform still stops at the right angle.
    EXPECT_LT(steps * 0.02f, 1.25f);
    EXPECT_NEAR(platform->GetComponent<engine::Rigidbody2D>()->rotation(), 90.0f, 1e-3f);
}

TEST_F(MechanismsTest, ATurnThatLandsExactlyOnTheEndAngleStillStops) {
    // 90 degrees at 150 a second is exactly 30 steps of 3 degrees.
    engine::GameObject* platform = Instantiate("LevelObjects/RotatingPlatform", {0, 5});
    auto* rotating = platform->GetComponent<RotatingPlatform>();
    // Set before the first frame and before the start, so the whole turn runs at this speed.
    rotating->rotationSpeed = 150.0f;
    Frames(1);
    rotating->StartMoving();
    // Well over the 30 steps needed. A platform that stopped only after passing its end angle, and
    // not on reaching it, could miss the stop and still be turning here.
    Frames(80);
    EXPECT_FALSE(rotating->IsMoving());
    EXPECT_NEAR(platform->GetComponent<engine::Rigidbody2D>()->rotation(), 90.0f, 1e-3f);
}

TEST_F(MechanismsTest, SwitchBlinksUntilFlippedThenRaisesItsEventOnce) {
    engine::GameObject* platform = Instantiate("LevelObjects/RotatingPlatform", {0, 8});
    engine::GameObject* object = Instantiate("LevelObjects/Switch", {0, 0});
    auto* sw = object->GetComponent<Switch>();
    // The event gets two receivers: a call bound by target and method name, as a level map does
    // it, and a plain listener that counts how often it is raised.
    sw->OnSwitch.AddCall(platform->GetComponent<RotatingPlatform>(), "StartMoving");
    int raised = 0;
    sw->OnSwitch.AddListener([&raised] { ++raised; });
    auto* look = object->GetComponent<engine::SpriteRenderer>();
    Frames(1);
    ASSERT_EQ(look->sprite, sw->blinkOnImage);
    // delayTime 0.5 s: a new frame every 25 frames of 0.02 s, off first.
    std::vector<int> swaps;
    std::shared_ptr<engine::Sprite> shown = look->sprite;
    // 80 frames are 1.6 s, room for the three swaps at about 0.5, 1.0 and 1.5 s but not for a
    // fourth.
    for (int frame = 1; frame <= 80; ++frame) {
        Frames(1);
        if (look->sprite != shown) {
            swaps.push_back(frame);
            shown = look->sprite;
        }
    }
    ASSERT_EQ(swaps.size(), 3u);
    // Each wait ends in the frame that passes its half second.
    EXPECT_NEAR(swaps[0], 25, 1);
    EXPECT_NEAR(swaps[1] - swaps[0], 25, 1);
    EXPECT_NEAR(swaps[2] - swaps[1], 25, 1);
    // Starting from the on image, three swaps go off, on, off.
    EXPECT_EQ(shown, sw->blinkOffImage);
    EXPECT_FALSE(object->transform()->Find("Down")->gameObject()->activeSelf());

    // A weight dropped on it flips it as a bullet would.
    engine::GameObject* weight = Instantiate("LevelObjects/Weight", {0, 1.5f});
    ASSERT_NE(weight, nullptr);
    // 0.8 s for the weight to fall 1.5 units and land on the switch.
    Frames(40);
    EXPECT_TRUE(sw->IsFlipped());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(platform->GetComponent<RotatingPlatform>()->IsMoving());
    EXPECT_TRUE(object->transform()->Find("Down")->gameObject()->activeSelf());
    // Flipping hides the switch's own sprite and shows the "Down" child in its place.
    EXPECT_FALSE(look->enabled());
    // A second hit still stops the bullet, with a result of 1, but must not raise the event again.
    EXPECT_EQ(sw->BulletEnter(bullet(), {}, {1, 0}, 1, 20, {}), 1);
    EXPECT_EQ(raised, 1);
}

// A level map wires its switch to its platform with one call in a class property.
TEST_F(MechanismsTest, ASwitchInAMapStartsThePlatformItNames) {
    engine::GameObject* map = Instantiate("Levels/Junkyard/L15", {0, 0});
    ASSERT_NE(map, nullptr);
    auto* sw = map->GetComponentInChildren<Switch>();
    auto* platform = map->GetComponentInChildren<RotatingPlatform>();
    ASSERT_TRUE(sw && platform);
    ASSERT_EQ(sw->OnSwitch.Calls().size(), 1u);
    // The target has to be the very platform in this map, not just one of the same type, or the
    // switch would start something else.
    EXPECT_EQ(sw->OnSwitch.Calls()[0].target.Get(), platform);
    Frames(1);
    // Angles are kept positive: a turn of -90 degrees is reported as 270.
    EXPECT_FLOAT_EQ(platform->EndAngle(), 270.0f) << "a quarter turn clockwise";
    // Flipped directly, with no bullet or weight, so only the wiring from the map is under test.
    // The platform must be moving without another frame.
    sw->FlipSwitch();
    EXPECT_TRUE(platform->IsMoving());
}

TEST_F(MechanismsTest, FanBlowsBalloonsAndLightThingsUpAndLeavesOthersAlone) {
    engine::GameObject* fan = Instantiate("LevelObjects/Fan", {0, 0.5f});
    ASSERT_NE(fan, nullptr);
    auto* wind = fan->transform()->Find("Wind")->gameObject()->GetComponent<engine::AreaEffector2D>();
    ASSERT_NE(wind, nullptr);
    EXPECT_NEAR(wind->ForceDirection().y, 1.0f, 1e-5f);
    // The two weights come from one template and start at the same height; only the one over the
    // fan is in the wind, so any difference comes from the fan.
    engine::GameObject* weight = Instantiate("LevelObjects/Weight", {0, 3});
    engine::GameObject* outside = Instantiate("LevelObjects/Weight", {3, 3});
    // A light box on a layer the fan ignores falls through the wind.
    engine::GameObject* ignored = engine::GameObject::Create("Ignored", level);
    ignored->SetLayer(engine::LayerMask::NameToLayer("Default"));
    ignored->transform()->SetPosition({0, 1.6f});
    // The same 0.4 kg that the wind lifts as a weight, so it is the layer and not the mass that
    // lets this box fall.
    ignored->AddConfiguredComponent<engine::Rigidbody2D>([](auto& b) { b.mass = 0.4f; });
    ignored->AddConfiguredComponent<engine::BoxCollider2D>([](auto& b) { b.size = {0.2f, 0.2f}; });
    // 0.3 s is enough to tell rising from falling: the weight in the wind must be above its start,
    // and the other two must have dropped by more than 0.3 units.
    Frames(15);
    EXPECT_GT(weight->transform()->position().y, 3.0f) << "12 N lifts 0.4 kg";
    EXPECT_LT(outside->transform()->position().y, 2.7f);
    EXPECT_LT(ignored->transform()->position().y, 1.3f) << "it drops onto the fan";
}

}  // namespace
}  // namespace Kestrune::test
