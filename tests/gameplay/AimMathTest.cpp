/*
 * Checks the aiming arithmetic against numbers worked by hand: the angle of a direction, the pose
 * for an angle, and the points along a shot's arc.
 */
#include <gtest/gtest.h>

#include "gameplay/AimMath.h"

namespace {

using namespace Kestrune;

// clipTime runs from 0 straight up to 1 straight down: 45 gives (90 - 45) / 180 = 0.25, and its
// mirror image 135 gives the same, facing left.
struct PoseCase {
    float angle;
    float clipTime;
    bool facingRight;
};

TEST(AimMath, PoseFollowsTheAimAngle) {
    // Straight down (-90) sits on the left-facing side of the fold, like straight up.
    const PoseCase cases[] = {
        {45, 0.25f, true},   {135, 0.25f, false},  {0, 0.5f, true},   {180, 0.5f, false},
        {-180, 0.5f, false}, {-90, 1.0f, false},   {90, 0.0f, false}, {89, 1.0f / 180.0f, true},
        {-45, 0.75f, true},  {-135, 0.75f, false},
    };
    for (const auto& c : cases) {
        AimMath::Pose p = AimMath::PoseForAngle(c.angle);
        EXPECT_NEAR(p.clipTime, c.clipTime, 1e-4) << "angle " << c.angle;
        EXPECT_EQ(p.facingRight, c.facingRight) << "angle " << c.angle;
    }
}

TEST(AimMath, AnglesFromTheHero) {
    EXPECT_NEAR(AimMath::AimAngle({0, 3}), 90, 1e-4);
    // Straight left is both 180 and -180, so the sign is left out.
    EXPECT_NEAR(std::fabs(AimMath::AimAngle({-2, 0})), 180, 1e-4);
    EXPECT_NEAR(AimMath::AimAngle({1, -1}), -45, 1e-4);
}

TEST(AimMath, ArcWithoutGravityIsAStraightLineOfEvenSteps) {
    std::vector<engine::Vec2> points;
    AimMath::ArcPoints({1, 0}, 10, 0, 0.02f, 50, points);
    ASSERT_EQ(points.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        // Speed 10 over 0.02 s is 0.2 a step, and the first point lies one step out.
        EXPECT_NEAR(points[i].x, 0.2f * (i + 1), 1e-4);
        EXPECT_EQ(points[i].y, 0.0f);
    }
    // Gravity acts before the first move, as in the bullet's own step.
    AimMath::ArcPoints({1, 0}, 10, 10, 0.02f, 2, points);
    // The vertical speed is -0.2 after one step and -0.4 after two.
    EXPECT_NEAR(points[0].y, -0.2f * 0.02f, 1e-6);
    EXPECT_NEAR(points[1].y, -0.2f * 0.02f - 0.4f * 0.02f, 1e-6);
}

}  // namespace
