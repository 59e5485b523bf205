// Restarting a level and moving between levels many times in one process
// leaves memory and open files where they were after the first few rounds.
// bench/bench_soak.cpp runs the long version and prints the figures.
#include <gtest/gtest.h>

#include "flow/LevelSession.h"
#include "support/ProcessUsage.h"

namespace {

using testing_support::ProcessUsage;

TEST(Soak, RestartsAndLevelMovesHoldMemoryAndFilesFlat) {
    Kestrune::LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    auto round = [&](int restarts, int moves) {
        for (int i = 0; i < restarts; ++i) {
            ASSERT_TRUE(session.Restart(error)) << error;
            for (int frame = 0; frame < 3; ++frame) session.StepFrame();
        }
        for (int i = 0; i < moves; ++i) {
            const std::string next = "Graveyard/L0" + std::to_string(1 + (i + 1) % 9);
            ASSERT_TRUE(session.Load(next, error)) << error;
            for (int frame = 0; frame < 3; ++frame) session.StepFrame();
        }
    };
    round(20, 9);  // warm-up: caches, pools and the allocator's arenas fill
    const ProcessUsage before = ProcessUsage::Now();
    round(100, 18);
    const ProcessUsage after = ProcessUsage::Now();
    EXPECT_EQ(after.openFiles, before.openFiles);
    // A leak of one object per restart would show as far more than this.
    EXPECT_LT(static_cast<double>(after.heapBytes), before.heapBytes + 512.0 * 1024)
        << "heap grew from " << before.heapBytes << " to " << after.heapBytes << " bytes";
}

}  // namespace
