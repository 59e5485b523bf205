/*
 * Checks how the settings singleton starts, saves, reloads and guards its balances, daily reward
 * and chosen hero. Each test builds its own ProgressionWorld before GameSettings::Init(), then
 * imitates the next start of the game with Relaunch() followed by another Init(). An explicit
 * Save() is followed by a wait on the shared SaveWriter, because the write may still be under way
 * when the call returns. What a test learns after a relaunch therefore comes from the file and not
 * from the old instance. Some tests also open that file themselves, either to check its entries or
 * to plant contents for the next Init().
 */
#include "progression/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "engine/platform/SaveWriter.h"
#include "localization/Localization.h"
#include "progression/ObfuscatedSmFile.h"
#include "progression/SaveFileFormat.h"
#include "progression/TamberHash.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

// Builds the name through DataFileName, so the tests open the same file as the settings code
// whatever the naming scheme is.
std::string SettingsPath(const testing_support::ProgressionWorld& w) {
    return w.folder.File(ObfuscatedSmFile::DataFileName("kestrune_settings"));
}

TEST(GameSettings, FirstLaunchTakesEveryDefaultAndWritesOnlyWhatDiffers) {
    testing_support::ProgressionWorld world;
    GameSettings::Init();
    GameSettings* s = GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(GameSettings::IsLoading());
    EXPECT_TRUE(s->firstLaunch);
    EXPECT_TRUE(s->newVersion);
    EXPECT_TRUE(s->soundSetting && s->musicSetting && s->vibrateSetting);
    EXPECT_FALSE(s->useBloodFX);
    EXPECT_EQ(s->coins.Value(), 0);
    EXPECT_EQ(s->dailyRewardIndex, -1);
    EXPECT_EQ(s->vipCurrentLevel, 1);
    ASSERT_NE(s->CurrentHero(), nullptr);
    EXPECT_EQ(s->CurrentHero()->heroNameKey, "FREE_1");

    ASSERT_TRUE(s->Save());

    engine::SaveWriter::Shared().Wait();  // the settings are written on the writer thread
    std::ifstream in(SettingsPath(world), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    SaveFileData data;
    ASSERT_TRUE(SaveFileFormat::Read(bytes, data).Ok());
    // Zero coins and a dailyRewardIndex of -1 are both absent from the file, so a missing number
    // has to be read as its default and not as zero.
    EXPECT_EQ(data.ints.Size(), 0u);  // every number still equals its load-time default
    ASSERT_EQ(data.strings.Size(), 2u);
    // Entries are keyed by the hash of their name, so a lookup has to hash the plain name first.
    EXPECT_EQ(*data.strings.Find(TamberHash::GetHash("appVersion")), engine::AppVersion::Text());
    // This test sets no name lookup, and the text stored for the hero is then its key.
    EXPECT_EQ(*data.strings.Find(TamberHash::GetHash("CurrentHero")), "FREE_1");
}

// A stored version text means the game has run before, and a text that differs from the running
// version marks an update. The second start finds the same text and clears both flags; the third
// finds the older text and sets only newVersion.
TEST(GameSettings, VersionTextDecidesFirstLaunchAndNewVersion) {
    testing_support::ProgressionWorld world;
    GameSettings::Init();
    GameSettings::Instance()->coins.Variable->SetCurrentValue(70);
    ASSERT_TRUE(GameSettings::Instance()->Save());
    engine::SaveWriter::Shared().Wait();  // the settings are written on the writer thread

    world.Relaunch();
    GameSettings::Init();
    EXPECT_FALSE(GameSettings::Instance()->firstLaunch);
    EXPECT_FALSE(GameSettings::Instance()->newVersion);
    EXPECT_EQ(GameSettings::Instance()->coins.Value(), 70);

    // The override has to be in place before Init(), which is where the stored text is compared
    // with the running version.
    engine::AppVersion::Override("99.0.0");
    world.Relaunch();
    GameSettings::Init();
    EXPECT_FALSE(GameSettings::Instance()->firstLaunch);
    EXPECT_TRUE(GameSettings::Instance()->newVersion);
}

// A withdrawal larger than the balance empties it instead of failing: 30 - 50 gives 0, not -20.
// The second argument of IncrementCoins decides whether the amount also counts as earned for
// achievements, so two additions of 10 leave a balance of 20 but an earned count of 10.
TEST(GameSettings, BalancesNeverGoBelowZeroAndEarnedCoinsCount) {
    testing_support::ProgressionWorld world;
    GameSettings::Init();
    GameSettings* s = GameSettings::Instance();
    s->IncrementCoins(30, false);
    s->IncrementCoins(-50, false);
    EXPECT_EQ(s->coins.Value(), 0);
    s->IncrementTokens(-1);
    EXPECT_EQ(s->tokens.Value(), 0);

    s->IncrementCoins(10, true);
    EXPECT_EQ(AchievementManager::GetSaveData()->GetCoinsEarnedCount(), 10);
    s->IncrementCoins(10, false);
    EXPECT_EQ(AchievementManager::GetSaveData()->GetCoinsEarnedCount(), 10);
    EXPECT_EQ(s->coins.Value(), 20);
}

// The larger unit decides first, and a smaller one matters only when those above it are equal.
// From 2023-12-31 to 2024-1-1 both month and day go down, yet the reward is available because the
// year went up. Comparing days alone would refuse it.
TEST(GameSettings, VipRewardComparesYearThenMonthThenDay) {
    struct Case {
        engine::LocalDate stored, today;
        bool available;
    } cases[] = {
        {{0, 0, 0}, {2024, 5, 1}, true},       // never claimed
        {{2023, 12, 31}, {2024, 1, 1}, true},  // new year: year first
        {{2024, 5, 1}, {2024, 5, 1}, false},   // same day
        {{2024, 1, 31}, {2024, 2, 1}, true},   // new month
        {{2024, 5, 2}, {2024, 5, 1}, false},   // clock set back a day
        {{2024, 5, 2}, {2024, 5, 3}, true},    // ... until the day after the stored one
    };
    testing_support::ProgressionWorld world;
    GameSettings::Init();
    GameSettings* s = GameSettings::Instance();
    for (const auto& c : cases) {
        // The stored date is set directly on one live instance, so the cases need no claim or
        // relaunch between them and do not depend on their order.
        s->vipRewardYear = c.stored.year;
        s->vipRewardMonth = c.stored.month;
        s->vipRewardDay = c.stored.day;
        world.clock->SetToday(c.today);
        EXPECT_EQ(s->VIPRewardAvailable(), c.available)
            << c.stored.year << "-" << c.stored.month << "-" << c.stored.day << " vs " << c.today.year << "-"
            << c.today.month << "-" << c.today.day;
    }
}

TEST(GameSettings, ClaimingTheVipRewardPaysOnceADayAndIsSaved) {
    testing_support::ProgressionWorld world;
    world.clock->SetToday({2023, 12, 31});
    GameSettings::Init();
    GameSettings* s = GameSettings::Instance();
    ASSERT_TRUE(s->ClaimVIPReward());
    // The refused claim must leave no trace: the checks below still find one token, level 2 and a
    // single analytics event.
    EXPECT_FALSE(s->ClaimVIPReward());
    EXPECT_EQ(s->tokens.Value(), 1);
    EXPECT_EQ(s->vipCurrentLevel, 2);

    const auto events = world.AnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "item_acquired");
    EXPECT_EQ(events[0]["transactionContext"], "VIP Reward");
    EXPECT_EQ(events[0]["itemId"], "Token");
    EXPECT_EQ(events[0]["itemType"], "Currency");
    EXPECT_EQ(events[0]["level"], "0");
    EXPECT_EQ(events[0]["amount"], 1.0);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The rest of the id is left unchecked.
    EXPECT_EQ(events[0]["transactionId"].get<std::string>().rfind("VIPReward0_", 0), 0u);

    world.clock->SetToday({2024, 1, 1});
    // The test never calls Save(), so the claim itself has to store the date and the level. The
    // year 2023 read back below can only come from the file, as the clock already says 2024.
    world.Relaunch();
    GameSettings::Init();
    EXPECT_EQ(GameSettings::Instance()->vipRewardYear, 2023);
    EXPECT_TRUE(GameSettings::Instance()->ClaimVIPReward());
    EXPECT_EQ(GameSettings::Instance()->vipCurrentLevel, 3);
}

// The saved text is a display name, so Init() has to translate it back to a hero through the name
// lookup. That is why each lookup is installed before the Init() that depends on it.
TEST(GameSettings, TheHeroIsStoredByDisplayNameAndANameNoLanguageKnowsFallsBackToTheDefault) {
    testing_support::ProgressionWorld world;
    auto english = [](const std::string& key) -> std::optional<std::string> {
        if (key == "TOKEN_HERO") return "Maya";
        if (key == "FREE_1") return "Nia";
        return std::nullopt;
    };
    HeroType::SetNameLookup(english);
    GameSettings::Init();
    GameSettings* s = GameSettings::Instance();
    s->SetCurrentHero(s->heroList->GetHeroByKey("TOKEN_HERO"));
    ASSERT_TRUE(s->Save());
    engine::SaveWriter::Shared().Wait();  // the settings are written on the writer thread

    world.Relaunch();
    HeroType::SetNameLookup(english);
    GameSettings::Init();
    EXPECT_EQ(GameSettings::Instance()->CurrentHero()->heroNameKey, "TOKEN_HERO");

    world.Relaunch();
    // This lookup answers for every key, but with names such as "de:TOKEN_HERO". The stored "Maya"
    // equals none of them, nor any key, so the default hero is chosen.
    HeroType::SetNameLookup([](const std::string& key) -> std::optional<std::string> { return "de:" + key; });
    GameSettings::Init();
    EXPECT_EQ(GameSettings::Instance()->CurrentHero()->heroNameKey, "FREE_1");
}

// The text is saved under one language and read under another, so matching only against the
// current language's names would lose the player's hero.
TEST(GameSettings, AHeroSavedUnderItsNameInAnotherLanguageOrByKeyIsFound) {
    testing_support::ProgressionWorld world;
    const std::string names = std::string(KESTRUNE_FIXTURES_DIR) + "/HeroNames";
    world.store->AddRoot(names);
    Localization::ForceLanguage(LanguageCode::FR);
    ASSERT_TRUE(Localization::instance());
    GameSettings::Init();
    GameSettings::Instance()->SetCurrentHero(GameSettings::Instance()->heroList->GetHeroByKey("TOKEN_HERO"));
    ASSERT_TRUE(GameSettings::Instance()->Save());
    engine::SaveWriter::Shared().Wait();  // the settings are written on the writer thread
    {
        // A second reader on the same name and folder shows what reached the disk, without going
        // through the settings that wrote it.
        Kestrune::ObfuscatedSmFile f("kestrune_settings", world.folder.Path(), engine::FileSystem::Native());
        EXPECT_EQ(f.GetString("CurrentHero", std::nullopt), std::optional<std::string>("Maïa"));
    }

    // The device now says English; nothing has asked for the table yet.
    world.Relaunch();
    world.store->AddRoot(names);
    Localization::ForceLanguage(LanguageCode::EN_GB);
    GameSettings::Init();
    // The file still says "Maïa" while the language is English, so the hero must be found through
    // the French name. Its displayed name then follows the current language.
    ASSERT_EQ(GameSettings::Instance()->CurrentHero()->heroNameKey, "TOKEN_HERO");
    EXPECT_EQ(GameSettings::Instance()->CurrentHero()->HeroName(), std::optional<std::string>("Maya"));

    const std::vector<std::pair<std::string, std::string>> stored = {
        {"TOKEN_HERO", "TOKEN_HERO"},  // by key
        {"Nia", "FREE_1"},             // the same name in every language
        {"Mayaa", "FREE_1"},           // no hero: the default
    };
    for (const auto& [text, expected] : stored) {
        {
            // The text is planted before the relaunch so that the following Init() reads it.
            // "Mayaa" shows that a near match is not enough: one extra letter gives the default
            // hero.
            Kestrune::ObfuscatedSmFile f("kestrune_settings", world.folder.Path(),
                                         engine::FileSystem::Native());
            f.SetString("CurrentHero", text);
            ASSERT_TRUE(f.Save());
        }
        world.Relaunch();
        world.store->AddRoot(names);
        GameSettings::Init();
        EXPECT_EQ(GameSettings::Instance()->CurrentHero()->heroNameKey, expected) << text;
    }
}

TEST(GameSettings, DamagedFileGivesEveryDefault) {
    testing_support::ProgressionWorld world;
    GameSettings::Init();
    GameSettings::Instance()->IncrementCoins(500, false);
    GameSettings::Instance()->vipCurrentLevel = 9;
    ASSERT_TRUE(GameSettings::Instance()->Save());
    engine::SaveWriter::Shared().Wait();  // the settings are written on the writer thread
    // Waiting first matters here, since a write still in the queue could replace the junk with
    // good contents. The temporary stream closes at the end of the statement, so the damage is on
    // disk before the relaunch.
    std::ofstream(SettingsPath(world), std::ios::binary | std::ios::trunc) << "junk";

    world.Relaunch();
    // The capture has to exist before Init(), because the corrupt file is reported while loading.
    engine::LogCapture log;
    GameSettings::Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Corrupt File: " + SettingsPath(world)));
    EXPECT_EQ(GameSettings::Instance()->coins.Value(), 0);
    EXPECT_EQ(GameSettings::Instance()->vipCurrentLevel, 1);
}

}  // namespace
