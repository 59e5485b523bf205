#include <gtest/gtest.h>

#include "flow/LevelSession.h"

namespace {

using namespace Kestrune;

// Every frame of a level drawn headless through the wall bounces' camera
// shakes: the shaken background quad reaches far outside the image.
TEST(ShakenLevelDrawing, EveryFrameOfAShotWithBouncesIsDrawn) {
    LevelSession::Options options;
    options.drawEveryFrame = true;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    LevelSession session(options);
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    session.QueueShots({-16});
    EXPECT_EQ(session.PlayToEnd(), LevelSession::Outcome::Won) << session.ResultLine();
}

}  // namespace
