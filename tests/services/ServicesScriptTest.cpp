#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunKestrune.h"
#include "support/TempFolder.h"

namespace {

const std::string SERVICES = std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/Services.script";

// The services' play-through on its stand-in page: sign in, the achievements
// list, a leaderboard, sign out, through the real input, in two languages.
TEST(ServicesScript, TapsThroughTheGamesServiceScreens) {
    for (const char* language : {"EN_GB", "DE"}) {
        SCOPED_TRACE(language);
        testing_support::TempFolder pictures;
        const auto run = testing_support::RunKestrune("script '" + SERVICES +
                                                      "' --scene Scenes/Services --headless --language " +
                                                      language + " --screenshots '" + pictures.Path() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        for (const char* shot : {"signed-out", "services-row", "achievements", "leaderboard"})
            EXPECT_TRUE(std::filesystem::exists(pictures.File(std::string(shot) + ".png"))) << shot;
    }
}

}  // namespace
