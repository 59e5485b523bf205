/*
 * Exercises calendar ticks, the preference store, atomic file replacement and the local games
 * service, mostly against real files in a temporary folder. Persistence is checked by closing one
 * object and opening another on the same path. Where a SaveWriter is passed in, a save is first
 * requested and reaches the disk later, so those tests look at the state before and after waiting.
 * Missing folders serve to make writes fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "engine/platform/SaveWriter.h"
#include "support/TempFolder.h"

namespace {

TEST(DateTime, TicksMatchTheCalendar) {
    EXPECT_EQ(engine::DateTime::FromDate(1970, 1, 1).Ticks(), engine::DateTime::UNIX_EPOCH_TICKS);
    EXPECT_EQ(engine::DateTime::FromDate(1, 1, 1).Ticks(), 0);
    // FromDate stops at whole seconds. A second has 10,000,000 ticks, so 9,999,999 more reach the
    // last tick of the year 9999, shown below as .9999999.
    EXPECT_EQ(engine::DateTime::FromDate(9999, 12, 31, 23, 59, 59).Ticks() + 9'999'999,
              engine::DateTime::MAX_TICKS);
    const engine::DateTime leap = engine::DateTime::FromDate(2024, 2, 29, 13, 45, 7);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.ToIsoString(), "2024-02-29T13:45:07.0000000");
    EXPECT_EQ(engine::DateTime(engine::DateTime::MAX_TICKS).ToIsoString(), "9999-12-31T23:59:59.9999999");
}

TEST(JsonPreferenceStore, ValuesSurviveAndADamagedFileIsKeptAside) {
    testing_support::TempFolder folder;
    const std::string path = folder.File("preferences.json");
    {
        engine::JsonPreferenceStore prefs(path);
        prefs.SetInt("LastPlayed:Graveyard", 7);
        prefs.SetFloat("GraveyardScrollRect", 0.25f);
        prefs.SetString("name", "Zoë");
        prefs.SetInt("kind", 1);
        prefs.SetString("kind", "now text");  // one value per key
        EXPECT_TRUE(prefs.Save());
    }
    {
        engine::JsonPreferenceStore prefs(path);
        EXPECT_EQ(prefs.GetInt("LastPlayed:Graveyard", 0), 7);
        EXPECT_EQ(prefs.GetFloat("GraveyardScrollRect", 0), 0.25f);
        EXPECT_EQ(prefs.GetString("name", ""), "Zoë");
        // Setting the text replaced the integer stored under the same key, so the integer getter
        // falls back to the caller's -1.
        EXPECT_EQ(prefs.GetInt("kind", -1), -1);
        EXPECT_EQ(prefs.GetString("kind", ""), "now text");
        EXPECT_FALSE(prefs.HasKey("absent"));
        // There is no Save after this, so the deletion reaches the file only through the
        // destructor at the end of the block.
        prefs.DeleteKey("name");
    }
    EXPECT_FALSE(engine::JsonPreferenceStore(path).HasKey("name"));  // the destructor saved

    // Cut-off JSON. The temporary stream closes at the end of this statement, so the text is in
    // the file before the next store opens it.
    std::ofstream(path, std::ios::trunc) << "{\"ints\": [";
    engine::LogCapture log;
    engine::JsonPreferenceStore prefs(path);
    EXPECT_EQ(prefs.GetInt("LastPlayed:Graveyard", 3), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path + ".damaged"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
}

// Save hands the file to the writer: nothing is written on the calling thread,
// and a write that failed is tried again by the next Save.
TEST(JsonPreferenceStore, SavesThroughTheWriterAndTriesAFailedWriteAgain) {
    testing_support::TempFolder folder;
    const std::filesystem::path later = folder.File("later");
    const std::string path = (later / "preferences.json").string();  // its folder is made below
    // Declared before the store so that it outlives it, since the store's destructor may still
    // save through the writer.
    engine::SaveWriter writer;
    engine::LogCapture log;
    engine::JsonPreferenceStore prefs(path, engine::FileSystem::Native(), writer);
    prefs.SetInt("volume", 3);
    // True here does not mean the file was written: the folder is missing, and the failure shows
    // up in the log after Wait.
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(writer.Busy());
    writer.Wait();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Preferences: could not save"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path));

    // With the folder in place the same save can succeed. The store has to remember the failed
    // write, as no value has changed since.
    std::filesystem::create_directories(later);
    EXPECT_TRUE(prefs.Save());  // nothing changed since, but the last write failed
    EXPECT_FALSE(std::filesystem::exists(path)) << "written on the calling thread";
    writer.Wait();
    EXPECT_EQ(engine::JsonPreferenceStore(path, engine::FileSystem::Native(), writer).GetInt("volume", 0), 3);
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    testing_support::TempFolder folder;
    std::string error;
    const std::string path = folder.File("a.dat"), temp = folder.File("a.tmp");
    // The bytes go to the temporary path first and then take the place of the real file, so the
    // second call must replace "one" without leaving the temporary.
    ASSERT_TRUE(engine::WriteFileAtomic(engine::FileSystem::Native(), path, temp, "one", error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(engine::FileSystem::Native(), path, temp, "two", error)) << error;
    std::string bytes;
    ASSERT_TRUE(engine::FileSystem::Native().ReadAll(path, bytes, error));
    EXPECT_EQ(bytes, "two");
    EXPECT_FALSE(std::filesystem::exists(temp));
    // A folder that does not exist: the write fails with a message naming the file.
    EXPECT_FALSE(engine::WriteFileAtomic(engine::FileSystem::Native(), folder.File("no/b.dat"),
                                         folder.File("no/b.tmp"), "x", error));
    // The message names the temporary file because that is the one whose opening fails.
    EXPECT_NE(error.find("no/b.tmp"), std::string::npos);
}

TEST(LocalGamesServiceClient, KeepsProgressAcrossRunsAndCanRefuseSignIn) {
    testing_support::TempFolder folder;
    const std::string path = folder.File("games.json");
    {
        engine::LocalGamesServiceClient client(path);
        client.Configure({});
        // If this call counted, the total read back below would be 12 instead of 5 + 2 = 7.
        client.IncrementAchievement("a", 5, {});  // signed out: refused
        client.Authenticate(engine::GamesServiceClient::Interactivity::NO_PROMPT, {});
        client.IncrementAchievement("a", 5, {});
        client.IncrementAchievement("a", 2, {});
        client.ReportScore(40, "board", {});
        // A lower score leaves the best at 40 but still counts as a report, hence two reports.
        client.ReportScore(12, "board", {});
    }
    // A new client on the same path: the stored progress can be read before Configure or
    // Authenticate is called.
    engine::LocalGamesServiceClient client(path);
    EXPECT_EQ(client.AchievementSteps("a"), 7);
    EXPECT_EQ(client.BestScore("board"), 40);
    EXPECT_EQ(client.ScoreReports("board"), 2);
    client.Configure({});
    client.SetRefuseSignIn(true);
    engine::GamesServiceClient::SignInStatus status{};
    // The callback runs before Authenticate returns, as the status is checked straight after.
    client.Authenticate(engine::GamesServiceClient::Interactivity::CAN_PROMPT_ONCE,
                        [&](auto s) { status = s; });
    EXPECT_EQ(status, engine::GamesServiceClient::SignInStatus::CANCELED);
    EXPECT_FALSE(client.IsAuthenticated());
}

// Sign-in posts a score to every leaderboard at once: the file is written
// once, at the end of that frame, and every report hears how that went.
TEST(LocalGamesServiceClient, WritesABurstOfReportsOnceAtTheFrameEnd) {
    testing_support::TempFolder folder;
    struct Case {
        std::string path;
        bool written;
    };
    // The second path lies in a folder that does not exist, so the same steps run once with a
    // write that succeeds and once with one that fails.
    for (const Case& c : {Case{folder.File("games.json"), true}, Case{folder.File("no/games.json"), false}}) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        engine::SaveWriter writer;
        // Lives outside the client's block because the callbacks hold a reference to it.
        std::vector<bool> heard;
        {
            engine::LocalGamesServiceClient client(c.path, writer);
            client.Configure({});
            client.Authenticate(engine::GamesServiceClient::Interactivity::NO_PROMPT, {});
            for (int board = 0; board < 7; ++board)
                client.ReportScore(board, "board" + std::to_string(board),
                                   [&](bool ok) { heard.push_back(ok); });
            client.IncrementAchievement("a", 3, [&](bool ok) { heard.push_back(ok); });
            EXPECT_TRUE(heard.empty()) << "nothing is written before the frame ends";
            EXPECT_FALSE(std::filesystem::exists(c.path));
            EXPECT_TRUE(writer.Busy());

            // This turns the pending request into a queued write; Wait then sees it finished and
            // its outcome handed out.
            writer.DeliverFinished();  // the frame's end
            writer.Wait();
            // Seven scores and one achievement share a single write, so all eight callbacks hear
            // the same result.
            EXPECT_EQ(heard, std::vector<bool>(8, c.written));
            EXPECT_EQ(log.Contains(engine::LogLevel::Error, "could not record progress"), !c.written);
        }
        if (!c.written) continue;
        engine::LocalGamesServiceClient reread(c.path, writer);
        // Scores run from 0 to 6 with one per board, so "board6" holds one report with a best of
        // 6.
        EXPECT_EQ(reread.ScoreReports("board6"), 1);
        EXPECT_EQ(reread.BestScore("board6"), 6);
        EXPECT_EQ(reread.AchievementSteps("a"), 3);
    }
}

}  // namespace
