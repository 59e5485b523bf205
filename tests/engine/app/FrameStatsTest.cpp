#include "engine/app/FrameStats.h"

#include <gtest/gtest.h>

#include "engine/app/FrameStatsOverlay.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "support/RenderWorld.h"

namespace engine {
namespace {

TEST(FrameStats, PercentilesSplitThePartsOfEveryFrame) {
    FrameStats stats;
    // 98 frames of 1 ms logic + 2 ms physics + 3 ms drawing, then two long ones.
    for (int i = 0; i < 98; ++i) stats.Record(6.0, 2.0, 3.0, 0);
    stats.Record(26.0, 2.0, 3.0, 4);   // a 21 ms logic spike, which allocated
    stats.Record(12.0, 10.0, 1.0, 0);  // a long physics step

    EXPECT_EQ(stats.Frames(), 100u);
    // Within the histogram's half-percent buckets.
    EXPECT_NEAR(stats.Median(FrameStats::LOGIC), 1.0, 0.005);
    EXPECT_NEAR(stats.Median(FrameStats::PHYSICS), 2.0, 0.01);
    EXPECT_NEAR(stats.Median(FrameStats::DRAWING), 3.0, 0.015);
    EXPECT_NEAR(stats.Median(FrameStats::TOTAL), 6.0, 0.03);
    EXPECT_NEAR(stats.Percentile(FrameStats::LOGIC, 0.99), 1.0, 0.005);  // one spike in a hundred
    EXPECT_NEAR(stats.Percentile(FrameStats::LOGIC, 1.0), 21.0, 0.1);
    EXPECT_DOUBLE_EQ(stats.Max(FrameStats::LOGIC), 21.0);
    EXPECT_DOUBLE_EQ(stats.Max(FrameStats::PHYSICS), 10.0);
    EXPECT_EQ(stats.Allocations(), 4u);
    EXPECT_EQ(stats.FramesThatAllocated(), 1u);
    // Newest first.
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::PHYSICS, 0), 10.0f);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::LOGIC, 1), 21.0f);
    EXPECT_FLOAT_EQ(stats.RecentAllocations(1), 4.0f);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::LOGIC, 2), 1.0f);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::LOGIC, 100), 0.0f);  // never played
}

TEST(FrameStats, HistoryKeepsTheLastFramesAndTheReportNamesEveryPart) {
    FrameStats stats;
    EXPECT_EQ(stats.Median(FrameStats::TOTAL), 0.0);
    for (int i = 0; i < FrameStats::HISTORY + 10; ++i) stats.Record(i, 0, 0, 0);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::TOTAL, 0), FrameStats::HISTORY + 9.0f);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::TOTAL, FrameStats::HISTORY - 1), 10.0f);
    EXPECT_FLOAT_EQ(stats.Recent(FrameStats::TOTAL, FrameStats::HISTORY), 0.0f);
    const std::string report = stats.Report();
    for (const char* part : {"frames: 250", "frame ", "logic ", "physics ", "drawing ", "allocations"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in\n" << report;
    }
}

// F2 shows the statistics over the frame and hides them again.
TEST(FrameStatsOverlay, F2TogglesItOverTheFrame) {
    render_test::RenderWorld world;
    world.camera->backgroundColor = Color::White();
    auto* input = world.app.GetSystem<ScriptedInputSystem>();
    auto* overlay = world.app.GetSystem<FrameStatsOverlay>();
    ASSERT_TRUE(input && overlay);
    const Vec2 insidePanel{24, 24};  // layout pixels: the panel's corner, clear of its text
    world.app.StepFrame();
    EXPECT_FALSE(overlay->Shown());
    EXPECT_TRUE(render_test::Near(world.image().PixelAt(insidePanel), Color::White()));

    input->KeyDown(InputTime::Frame(2), Key::F2);
    input->KeyUp(InputTime::Frame(3), Key::F2);
    world.app.RunFrames(3);
    EXPECT_TRUE(overlay->Shown());
    const Color shaded = world.image().PixelAt(insidePanel);
    EXPECT_LT(shaded.r, 0.5f) << "the panel's shade is not drawn";

    input->KeyDown(InputTime::Frame(5), Key::F2);
    world.app.RunFrames(2);
    EXPECT_FALSE(overlay->Shown());
    EXPECT_TRUE(render_test::Near(world.image().PixelAt(insidePanel), Color::White()));
}

// A simulating application keeps no frame times and its overlay ignores F2;
// both come back when it stops.
TEST(FrameStats, SimulatedFramesAreNotTimed) {
    render_test::RenderWorld world;
    auto* input = world.app.GetSystem<ScriptedInputSystem>();
    auto* overlay = world.app.GetSystem<FrameStatsOverlay>();
    ASSERT_TRUE(input && overlay);
    world.app.RunFrames(2);
    const uint64_t timed = world.app.frameStats().Frames();
    EXPECT_EQ(timed, 2u);

    world.app.SetSimulating(true);
    EXPECT_TRUE(world.app.world().Simulating());
    input->KeyDown(InputTime::Frame(4), Key::F2);
    world.app.RunFrames(3);
    EXPECT_EQ(world.app.frameStats().Frames(), timed);
    EXPECT_FALSE(overlay->Shown());

    world.app.SetSimulating(false);
    world.app.RunFrames(2);
    EXPECT_EQ(world.app.frameStats().Frames(), timed + 2);
}

}  // namespace
}  // namespace engine
