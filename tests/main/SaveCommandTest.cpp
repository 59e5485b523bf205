/*
 * Writes a small save file through the game's own class, then reads it with the save command's
 * dump and check. One byte is then changed on disk, and check must turn from success to a digest
 * mismatch.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/FileSystem.h"
#include "progression/ObfuscatedSmFile.h"
#include "support/RunKestrune.h"
#include "support/TempFolder.h"

using testing_support::CommandRun;
using testing_support::RunKestrune;

namespace {

TEST(SaveCommand, DumpNamesKnownKeysAndCheckTellsSoundFromDamaged) {
    testing_support::TempFolder folder;
    {
        Kestrune::ObfuscatedSmFile f("kestrune_settings", folder.Path(), engine::FileSystem::Native());
        f.SetInt("CoinKey", 250);
        f.SetInt("HERO_BRUNOv1", 1);
        f.SetString("CurrentHero", "Nia");
        ASSERT_TRUE(f.Save());
    }
    const CommandRun dump = RunKestrune("save dump kestrune_settings --data-dir " + folder.Path());
    EXPECT_EQ(dump.code, 0) << dump.output;
    EXPECT_NE(dump.output.find("version: 0"), std::string::npos);
    EXPECT_NE(dump.output.find("saved at: "), std::string::npos);
    EXPECT_NE(dump.output.find("value 250"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("HERO_BRUNOv1"), std::string::npos);
    EXPECT_NE(dump.output.find("\"Nia\""), std::string::npos);

    // Passing here first shows that the later failure comes from the changed byte.
    EXPECT_EQ(RunKestrune("save check kestrune_settings --data-dir " + folder.Path()).code, 0);
    const std::string path = folder.File(Kestrune::ObfuscatedSmFile::DataFileName("kestrune_settings"));
    // Mode "r+b" updates in place: the file keeps its length and its other bytes.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The sum is 49, counted in bytes from the start of the file.
    std::fseek(f, 4 + 8 + 4 + 33, SEEK_SET);
    std::fputc('X', f);
    std::fclose(f);
    // Here check gets a path, where above it got a name and a data folder.
    const CommandRun check = RunKestrune("save check " + path);
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.output.find("digest mismatch"), std::string::npos) << check.output;
    // A missing argument gives 2, apart from the 1 for a damaged file.
    EXPECT_EQ(RunKestrune("save check").code, 2);
}

}  // namespace
