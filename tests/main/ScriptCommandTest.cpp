#include <gtest/gtest.h>

#include <fstream>

#include "support/RunKestrune.h"
#include "support/TempFolder.h"

namespace {

using testing_support::RunKestrune;

const std::string FIRST_LEVEL = std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/FirstLevel.script";
const std::string FULL_FLOW = std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/FullFlow.script";
const std::string SPECIAL_WEAPONS =
    std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/SpecialWeapons.script";
const std::string MENUS = std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/Menus.script";

// The shipped play-through from the start screen, in English and in Japanese.
TEST(ScriptCommandTest, PlaysTheFirstLevelFromTheStartScreenInEveryLanguageTried) {
    for (const char* language : {"EN_GB", "JA"}) {
        SCOPED_TRACE(language);
        testing_support::TempFolder pictures;
        const auto run = RunKestrune("script '" + FIRST_LEVEL + "' --headless --language " + language +
                                     " --screenshots '" + pictures.Path() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("script: 10 steps played"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::exists(pictures.File("won.png")));
    }
}

// Won, counted, moved on, lost, tried again and home: every screen of the
// loop, on a tall phone in English and on the reference size in Japanese.
TEST(ScriptCommandTest, PlaysTheWholeLoopFromTheStartScreenToTheMenuAgain) {
    for (const char* options : {"--language EN_GB --size 1080x2400", "--language JA"}) {
        SCOPED_TRACE(options);
        testing_support::TempFolder pictures;
        const auto run = RunKestrune("script '" + FULL_FLOW + "' --headless " + options + " --screenshots '" +
                                     pictures.Path() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("script: 36 steps played"), std::string::npos) << run.output;
        for (const char* shot : {"won-counting", "won", "lost", "replayed", "home"})
            EXPECT_TRUE(std::filesystem::exists(pictures.File(std::string(shot) + ".png"))) << shot;
    }
}

// Every menu screen: main menu, level select and back with the stars, settings,
// the quit question and the VIP levels, in English and in German.
TEST(ScriptCommandTest, WalksTheMenusFromTheStartScreen) {
    for (const char* language : {"EN_GB", "DE"}) {
        SCOPED_TRACE(language);
        testing_support::TempFolder pictures;
        const auto run = RunKestrune("script '" + MENUS + "' --headless --language " + language +
                                     " --screenshots '" + pictures.Path() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("script: 47 steps played"), std::string::npos) << run.output;
        for (const char* shot : {"menu", "level-select-stars", "settings-music-off", "quit", "vip"})
            EXPECT_TRUE(std::filesystem::exists(pictures.File(std::string(shot) + ".png"))) << shot;
    }
}

// The rewards and a coin hero on two days running, the clock moved by --date:
// the second day offers the next calendar day and the next price.
TEST(ScriptCommandTest, HeroesAndRewardsPlaysOnTwoDaysOfOneDataFolder) {
    const std::string script =
        std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/HeroesAndRewards.script";
    testing_support::TempFolder data;
    testing_support::TempFolder pictures;
    const std::string folder = " --data-dir '" + data.Path() + "' --screenshots '" + pictures.Path() + "'";
    const std::string dataDir = " --data-dir '" + data.Path() + "'";
    ASSERT_EQ(RunKestrune("save set kestrune_settings CoinKey 2000" + dataDir).code, 0);
    ASSERT_EQ(RunKestrune("save set kestrune_settings dailyRewardIndex 0" + dataDir).code, 0);
    for (const char* day : {"2027-02-28", "2027-03-01"}) {
        SCOPED_TRACE(day);
        const auto run = RunKestrune("script '" + script + "' --headless --date " + day + folder);
        EXPECT_EQ(run.code, 0) << run.output;
    }
    const auto dump = RunKestrune("save dump kestrune_settings" + dataDir);
    const size_t index = dump.output.find("dailyRewardIndex");
    ASSERT_NE(index, std::string::npos) << dump.output;
    const std::string line = dump.output.substr(index, dump.output.find('\n', index) - index);
    EXPECT_TRUE(line.ends_with("value 2")) << line;  // two calendar days claimed

    // The same day again: the rewards were claimed, so the script's first check fails.
    const auto again = RunKestrune("script '" + script + "' --headless --date 2027-03-01" + folder);
    EXPECT_EQ(again.code, 1) << again.output;

    const auto bad = RunKestrune("run --headless --frames 1 --date 2027-02-29");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--date: '2027-02-29' is not a day of the calendar"), std::string::npos)
        << bad.output;
}

TEST(ScriptCommandTest, BadInputIsNamedBeforeAnythingRuns) {
    testing_support::TempFolder folder;
    const std::string script = folder.File("Typo.script");
    std::ofstream(script) << "tap Play\n\nshot 30\nscreenshot end\n";
    const std::string good = folder.File("Good.script");
    std::ofstream(good) << "tap Play\n";
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"'" + script + "' --headless", 2, script + ":3: shot 30: unknown command 'shot'"},
        {"'" + script + "' --headless", 2,
         script + ":4: screenshot end: needs a folder to save into: run with --screenshots DIR"},
        {"'" + folder.File("Gone.script") + "' --headless", 2, "cannot read the script"},
        {"--headless", 2, "needs one script file"},
        {"'" + good + "' --headless --scene Scenes/Nowhere", 1,
         "the scene 'Scenes/Nowhere' could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = RunKestrune("script " + c.args);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// The token popup refusing, the hint, the sniper and the airstrike tapped in
// one level, in English and in Japanese.
TEST(ScriptCommandTest, PlaysTheSpecialWeaponsInOneLevel) {
    for (const char* language : {"EN_GB", "JA"}) {
        SCOPED_TRACE(language);
        testing_support::TempFolder pictures;
        const auto run =
            RunKestrune("script '" + SPECIAL_WEAPONS + "' --headless --level Graveyard/L09 --language " +
                        language + " --screenshots '" + pictures.Path() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("script: 35 steps played"), std::string::npos) << run.output;
        for (const char* shot : {"not-enough", "hint-line", "sniper-overlay", "airstrike-strike", "skipped"})
            EXPECT_TRUE(std::filesystem::exists(pictures.File(std::string(shot) + ".png"))) << shot;
    }
}

// Back in the menus the game still knows the level last played; it is not in play.
TEST(ScriptCommandTest, ExpectLevelWantsTheLevelInPlayNotTheOneLastPlayed) {
    testing_support::TempFolder folder;
    const std::string script = folder.File("Menus.script");
    std::ofstream(script) << "tap Play\ntap Claim\ntap Graveyard\nexpect-level Graveyard/L01\nkey back\n"
                             "expect VIP levels\nexpect-level Graveyard/L01\n";
    const auto run = RunKestrune("script '" + script + "' --headless");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(script + ":7: expect-level Graveyard/L01: no level is in play"),
              std::string::npos)
        << run.output;
}

// One level alone, without the menus: the shot and a check on a line that fails.
TEST(ScriptCommandTest, AFailingLineStopsTheRunWithWhatWasInPlay) {
    testing_support::TempFolder folder;
    const std::string script = folder.File("Level.script");
    std::ofstream(script) << "shoot -16\nwait 1\nexpect-level Graveyard/L02\nshoot 0\n";
    const auto run = RunKestrune("script '" + script + "' --headless --level Graveyard/L01");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(script + ":3: expect-level Graveyard/L02: the level in play is Graveyard/L01"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("shoot 0"), std::string::npos) << "a line after the failure ran";
}

}  // namespace
