#include <gtest/gtest.h>

#include "engine/platform/Easing.h"

namespace {

using engine::EaseType;
using engine::Easing;

TEST(Easing, EveryCurveRunsFromItsStartToItsEnd) {
    for (int i = 0; i <= static_cast<int>(EaseType::Spring); ++i) {
        const auto type = static_cast<EaseType>(i);
        EXPECT_NEAR(Easing::Factor(type, 0.0f), 0.0f, 1e-4) << Easing::Name(type);
        EXPECT_NEAR(Easing::Factor(type, 1.0f), 1.0f, 1e-4) << Easing::Name(type);
        EXPECT_NEAR(Easing::Evaluate(type, 3.0f, 7.0f, 1.0f), 7.0f, 1e-3) << Easing::Name(type);
        EaseType back;
        ASSERT_TRUE(Easing::FromName(Easing::Name(type), back));
        EXPECT_EQ(back, type);
    }
}

TEST(Easing, ShapesOfTheFamilies) {
    // In starts slow, out starts fast, in-out passes the middle at half time.
    EXPECT_LT(Easing::Factor(EaseType::QuadIn, 0.5f), 0.5f);
    EXPECT_GT(Easing::Factor(EaseType::QuadOut, 0.5f), 0.5f);
    EXPECT_NEAR(Easing::Factor(EaseType::CubicInOut, 0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(Easing::Factor(EaseType::QuadIn, 0.5f), 0.25f, 1e-6);
    // Back dips below the start, elastic and spring overshoot the end.
    EXPECT_LT(Easing::Factor(EaseType::BackIn, 0.2f), 0.0f);
    EXPECT_GT(Easing::Factor(EaseType::BackOut, 0.8f), 1.0f);
    EXPECT_GT(Easing::Factor(EaseType::Spring, 0.5f), 1.0f);
    // Bounce out touches the end before it settles there.
    EXPECT_NEAR(Easing::Factor(EaseType::BounceOut, 1.0f / 2.75f), 1.0f, 1e-4);
    // Progress outside 0..1 is held at the ends.
    EXPECT_EQ(Easing::Factor(EaseType::Linear, 1.5f), 1.0f);
    EXPECT_EQ(Easing::Factor(EaseType::Linear, -0.5f), 0.0f);
    EaseType unknown;
    EXPECT_FALSE(Easing::FromName("Wobbly", unknown));
}

}  // namespace
