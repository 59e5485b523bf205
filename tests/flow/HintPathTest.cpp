/*
 * These tests feed fired angles to a HintPath and check which shot of the stored solution it
 * suggests next. The path advances while shots match, and straying, finishing or a changed level
 * leaves no suggestion.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/HintPath.h"

namespace Kestrune {
namespace {

TEST(HintPath, TheNextShotFollowsOnlyShotsThatMatchedTheSolution) {
    struct Case {
        const char* name;
        std::vector<float> fired;
        std::optional<float> next;  // none: strayed or past the solution's end
    };
    const std::vector<float> solution{32.0f, 149.0f, -16.0f};
    // The tolerance itself still counts as a match, and a tenth of a degree beyond it does not.
    const Case cases[] = {
        {"nothing fired yet", {}, 32.0f},
        {"first shot exact", {32.0f}, 149.0f},
        {"first shot within the tolerance", {32.0f + HintPath::MATCH_DEGREES}, 149.0f},
        {"first shot just past the tolerance", {32.0f - HintPath::MATCH_DEGREES - 0.1f}, std::nullopt},
        {"second shot strayed", {32.0f, 120.0f}, std::nullopt},
        {"a later match does not undo a stray", {10.0f, 149.0f}, std::nullopt},
        {"the last shot's angle across the -180/180 seam", {32.0f, 149.0f}, -16.0f},
        {"every shot matched: nothing left", {32.0f, 149.0f, -16.0f}, std::nullopt},
        {"more shots than the solution", {32.0f, 149.0f, -16.0f, 5.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintPath path(solution);
        for (float a : c.fired) path.ShotFired(a);
        EXPECT_EQ(path.NextAngle(), c.next);
        // Strayed and surplus shots are counted as well, so the number fired can exceed the length
        // of the solution.
        EXPECT_EQ(path.ShotsFired(), static_cast<int>(c.fired.size()));
    }
}

TEST(HintPath, AnglesCompareAsDirectionsAndALevelChangeEndsThePath) {
    // The plain difference here is 358 degrees; measured the short way round the circle it is 360
    // - 358 = 2. Likewise -16 and 344 name the same direction.
    EXPECT_FLOAT_EQ(HintPath::AngleBetween(179.0f, -179.0f), 2.0f);
    EXPECT_FLOAT_EQ(HintPath::AngleBetween(-16.0f, 344.0f), 0.0f);
    EXPECT_FLOAT_EQ(HintPath::AngleBetween(0.0f, 180.0f), 180.0f);

    HintPath seam({179.5f});
    EXPECT_EQ(seam.NextShot(), 0);
    seam.ShotFired(-179.5f);  // one degree away, through the seam
    EXPECT_FALSE(seam.Strayed());

    HintPath changed({32.0f, 149.0f});
    changed.ShotFired(32.0f);
    changed.LevelChanged();  // a sniper kill: the stored shots no longer hold
    EXPECT_TRUE(changed.Strayed());
    EXPECT_EQ(changed.NextAngle(), std::nullopt);

    // A path built without a solution suggests nothing from the start.
    EXPECT_FALSE(HintPath().HasSolution());
    EXPECT_EQ(HintPath().NextShot(), std::nullopt);
}

}  // namespace
}  // namespace Kestrune
