#include "progression/ObfuscatedSmFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "progression/SaveFileFormat.h"
#include "progression/TamberHash.h"
#include "support/TempFolder.h"

using namespace Kestrune;
using engine::LogCapture;
using engine::LogLevel;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream flushes and closes on return, so an Open() right after the call sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Googletest builds a new fixture for each test, so each gets its own folder. Within a test,
// repeated Open() calls share that folder and the default name, which lets a later object read an
// earlier one's file.
class SaveFileTest : public ::testing::Test {
protected:
    std::unique_ptr<ObfuscatedSmFile> Open(const std::string& name = "test") {
        return std::make_unique<ObfuscatedSmFile>(name, folder.Path(), engine::FileSystem::Native());
    }
    std::string DataPath(const std::string& name = "test") {
        return folder.File(ObfuscatedSmFile::DataFileName(name));
    }

    testing_support::TempFolder folder;
};

// The longer inputs exercise block handling: MD5 works in 64-byte blocks and appends at least 9
// bytes of padding and length, so the 62-character text needs 62 + 9 = 71 bytes and spills into a
// second block.
TEST(TamberHash, MatchesTheRfc1321TestSuite) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors)
        EXPECT_EQ(TamberHash::GetHash(text), digest) << '"' << text << '"';
    // UTF-8 bytes go in as they are: "é" is c3 a9.
    EXPECT_EQ(TamberHash::GetHash("\xc3\xa9"), TamberHash::GetHash(std::string("\xc3\xa9")));
}

TEST_F(SaveFileTest, ExtremeValuesComeBackUnchanged) {
    const int32_t ints[] = {-1, INT32_MIN, INT32_MAX, 0, 123456789};
    // Longs are stored as two 32-bit halves. 0x00000001ffffffff has high half 1 and low half
    // 0xffffffff, which is -1 as an int32_t; sign-extending it during the join would overwrite the
    // high half and give -1.
    const int64_t longs[] = {0x123456789abcdef0LL, INT64_MIN, INT64_MAX, -2, 0x00000001ffffffffLL};
    {
        auto f = Open();
        for (size_t i = 0; i < std::size(ints); ++i) f->SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(longs); ++i) f->SetLong("l" + std::to_string(i), longs[i]);
        f->SetFloat("negZero", -0.0f);
        f->SetFloat("pi", 3.14159f);
        f->SetUInt("umax", UINT32_MAX);
        f->SetString("empty", "");
        f->SetString("text", "Zombie \xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\x9f");
        // 300 is 2 * 128 + 44, so with seven bits per byte, low group first, the prefix is 0xac
        // (44 plus the continuation bit), then 0x02.
        f->SetString("long", std::string(300, 'x'));  // a two-byte length prefix
        f->SetDateTime("when", engine::DateTime::FromDate(2031, 12, 31, 23, 59, 58));
        ASSERT_TRUE(f->Save());
    }
    auto f = Open();
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(f->GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(longs); ++i) EXPECT_EQ(f->GetLong("l" + std::to_string(i), 7), longs[i]);
    const float negZero = f->GetFloat("negZero", 1.0f);
    // -0.0f compares equal to 0.0f, so only the bit pattern, the sign bit alone, shows that the
    // sign survived.
    EXPECT_EQ(std::bit_cast<uint32_t>(negZero), 0x80000000u);
    EXPECT_EQ(f->GetFloat("pi", 0), 3.14159f);
    EXPECT_EQ(f->GetUInt("umax", 0), UINT32_MAX);
    EXPECT_EQ(f->GetString("empty", "default"), std::optional<std::string>(""));
    EXPECT_EQ(f->GetString("absent", "default"), std::optional<std::string>("default"));
    EXPECT_EQ(f->GetString("absent2", std::nullopt), std::nullopt);
    EXPECT_EQ(f->GetString("text", std::nullopt), "Zombie \xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\x9f");
    EXPECT_EQ(f->GetString("long", std::nullopt), std::string(300, 'x'));
    const engine::DateTime when = f->GetDateTime("when", {});
    EXPECT_EQ(when, engine::DateTime::FromDate(2031, 12, 31, 23, 59, 58));
    EXPECT_EQ(when.Year(), 2031);
    EXPECT_EQ(when.Day(), 31);
    EXPECT_EQ(f->GetDateTime("never", engine::DateTime(42)).Ticks(), 42);
}

TEST_F(SaveFileTest, DefaultsAreCachedAndAnUnchangedDefaultIsNeverWritten) {
    {
        auto f = Open();
        EXPECT_EQ(f->GetInt("k", 5), 5);
        EXPECT_EQ(f->GetInt("k", 7), 5);  // the first default sticks for the run
        f->SetInt("k", 5);
        EXPECT_FALSE(f->IsDirty());
        f->SetInt("other", 1);
        ASSERT_TRUE(f->Save());
    }
    auto f = Open();
    // The save above was triggered by "other". Had the cached default 5 been written along with
    // it, this lookup would give 5 instead of its own default.
    EXPECT_EQ(f->GetInt("k", 9), 9);
    EXPECT_EQ(f->GetInt("other", 9), 1);
}

// The stored integer is compared with 1, not tested for non-zero: 2 reads as false even with a
// default of true, because the key is present. The default counts only for an absent key.
TEST_F(SaveFileTest, BoolIsTrueOnlyForOne) {
    auto f = Open();
    f->SetInt("flag", 2);
    EXPECT_FALSE(f->GetBool("flag", true));
    f->SetBool("flag", true);
    EXPECT_TRUE(f->GetBool("flag", false));
    EXPECT_TRUE(f->GetBool("absent", true));
}

TEST_F(SaveFileTest, EachHalfOfALongFallsBackOnItsOwn) {
    // Write only the high half of "score", as a file from an older game would.
    SaveFileData data;
    const int32_t mask = 0x5a5a5a;
    // A value and its mask are separate integer records, under the hash of the name and the hash
    // of the name plus MASK_SUFFIX. The value stored here is 0x11223344 ^ 0x005a5a5a = 0x1178691e.
    data.ints.Set(TamberHash::GetHash(std::string("score_i1")), 0x11223344 ^ mask);
    data.ints.Set(TamberHash::GetHash(std::string("score_i1") + ObfuscatedSmFile::MASK_SUFFIX), mask);
    WriteBytes(DataPath(), SaveFileFormat::Write(data));
    auto f = Open();
    // The high half comes from the file, the low half 0x88888888 from the default. That half is
    // negative as an int32_t, so it must be widened without its sign.
    EXPECT_EQ(f->GetLong("score", 0x7777777788888888LL), 0x1122334488888888LL);
}

TEST_F(SaveFileTest, SavingTwiceWithoutAChangeWritesOnce) {
    auto clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromDate(2024, 5, 1).Ticks(),
                                                       engine::LocalDate{2024, 5, 1});
    auto previous = engine::Clock::Set(clock);
    auto f = Open();
    f->SetInt("a", 1);
    ASSERT_TRUE(f->Save());
    const std::string first = ReadBytes(DataPath());
    // A rewritten file would carry a savedAt one second later, so equal bytes below show that the
    // second Save() succeeded without writing.
    clock->Advance(engine::DateTime::TICKS_PER_SECOND);
    ASSERT_TRUE(f->Save());
    EXPECT_EQ(ReadBytes(DataPath()), first);

    f->SetInt("a", 2);
    ASSERT_TRUE(f->Save());
    SaveFileData a, b;
    ASSERT_TRUE(SaveFileFormat::Read(first, a).Ok());
    const SaveReadResult second = SaveFileFormat::Read(ReadBytes(DataPath()), b);
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(b.savedAt - a.savedAt, engine::DateTime::TICKS_PER_SECOND);
    EXPECT_NE(SaveFileFormat::Read(first, a).storedDigest, second.storedDigest);
    engine::Clock::Set(previous);
}

// Only one save is made, so there is no backup of an earlier one to recover from, and the defaults
// show that the damaged content was dropped as a whole.
TEST_F(SaveFileTest, DamagedFilesReadAsEmptyAndSayWhy) {
    {
        auto f = Open();
        f->SetInt("coins", 250);
        f->SetString("name", "ab");
        ASSERT_TRUE(f->Save());
    }
    const std::string good = ReadBytes(DataPath());

    // One byte of a stored value: the value of the first integer record sits
    // after version (4), ticks (8), count (4) and its 33-byte key.
    std::string edited = good;
    // Flipping the low bit leaves lengths and counts intact, so the file still parses and only the
    // digest can tell that a value changed.
    edited[4 + 8 + 4 + 33] ^= 0x01;
    WriteBytes(DataPath(), edited);
    {
        LogCapture log;
        auto f = Open();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Corrupt file: " + DataPath()));
        EXPECT_EQ(f->GetInt("coins", -1), -1);
        EXPECT_EQ(f->GetString("name", "none"), "none");
    }

    // Six bytes end inside the ticks field, so parsing itself fails and logs a different text from
    // the digest mismatch above.
    WriteBytes(DataPath(), good.substr(0, 6));
    {
        LogCapture log;
        auto f = Open();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Corrupt File: " + DataPath() + "\nMessage: "));
        EXPECT_EQ(f->GetInt("coins", -1), -1);
    }
}

TEST_F(SaveFileTest, MissingFileIsSilentlyEmpty) {
    LogCapture log;
    auto f = Open();
    EXPECT_EQ(f->GetInt("x", 3), 3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveFileTest, AnUnfinishedSaveIsRecoveredFromItsTemporaryFile) {
    {
        auto f = Open();
        f->SetInt("coins", 99);
        ASSERT_TRUE(f->Save());
    }
    const std::string temp = folder.File(ObfuscatedSmFile::TempFileName("test"));
    const std::string saved = ReadBytes(DataPath());
    // The damaged case keeps 20 bytes: 16 for version, ticks and count, then the first key's
    // length byte and three of its digits.
    struct Case {
        const char* what;
        bool removeData;
        std::string dataBytes;
    } cases[] = {{"missing data file", true, ""}, {"damaged data file", false, saved.substr(0, 20)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh each round, so that no case depends on what the previous round's Save()
        // left under this name.
        WriteBytes(temp, saved);
        if (c.removeData) {
            std::filesystem::remove(DataPath());
        } else {
            WriteBytes(DataPath(), c.dataBytes);
        }
        LogCapture log;
        auto f = Open();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loaded " + temp));
        EXPECT_EQ(f->GetInt("coins", 0), 99);
        ASSERT_TRUE(f->Save());  // recovery puts a sound data file back
        EXPECT_TRUE(SaveFileFormat::Read(ReadBytes(DataPath()), *std::make_unique<SaveFileData>()).Ok());
    }

    // A half-written temporary file next to a sound data file changes nothing.
    WriteBytes(temp, saved.substr(0, saved.size() - 3));
    // The three missing bytes belong to the digest that ends the temporary file, so it cannot pass
    // the check.
    auto f = Open();
    EXPECT_EQ(f->GetInt("coins", 0), 99);
}

// One flipped bit must not cost the player everything: the damaged file is
// moved aside before a save can replace it, and the file as it was before the
// last save comes back.
TEST_F(SaveFileTest, ADamagedFileIsKeptAsideAndTheLastGoodCopyReturns) {
    {
        auto f = Open();
        f->SetInt("stars", 30);
        ASSERT_TRUE(f->Save());
        // This second save leaves the state with 30 as the backup, which makes 30, not 33, the
        // value to expect after recovery.
        f->SetInt("stars", 33);
        ASSERT_TRUE(f->Save());
    }
    const std::string backup = folder.File(ObfuscatedSmFile::BackupFileName("test"));
    // One bit of the first stored value (after version, ticks, count and its key).
    std::string damaged = ReadBytes(DataPath());
    damaged[4 + 8 + 4 + 33] ^= 0x10;
    WriteBytes(DataPath(), damaged);
    {
        LogCapture log;
        auto f = Open();
        // Both messages come from Open() alone, so the damaged bytes are already set aside when
        // Save() below writes the data file again.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as " + DataPath() + ".damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Recovered " + DataPath() + " from its last good copy"));
        EXPECT_EQ(f->GetInt("stars", 0), 30);  // the save before the damaged one
        ASSERT_TRUE(f->Save());
    }
    EXPECT_EQ(ReadBytes(DataPath() + ".damaged"), damaged);
    auto again = Open();
    EXPECT_EQ(again->GetInt("stars", 0), 30);

    // With the backup damaged too, both are kept on disk and the game starts afresh.
    WriteBytes(DataPath(), damaged);
    WriteBytes(backup, damaged);
    LogCapture log;
    auto fresh = Open();
    EXPECT_EQ(fresh->GetInt("stars", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The last good copy " + backup + " cannot be read either"));
    EXPECT_EQ(ReadBytes(backup), damaged);
}

// Stored integers are masked: the value record alone never shows the number.
TEST_F(SaveFileTest, IntegersAreStoredMaskedWithAMaskBesideThem) {
    {
        auto f = Open();
        for (int i = 0; i < 16; ++i) f->SetInt("level" + std::to_string(i), 1000 + i);
        ASSERT_TRUE(f->Save());
    }
    SaveFileData data;
    ASSERT_TRUE(SaveFileFormat::Read(ReadBytes(DataPath()), data).Ok());
    int plain = 0;
    std::set<int32_t> masks;
    for (int i = 0; i < 16; ++i) {
        const std::string key = "level" + std::to_string(i);
        const int32_t* value = data.ints.Find(TamberHash::GetHash(key));
        const int32_t* mask = data.ints.Find(TamberHash::GetHash(key + ObfuscatedSmFile::MASK_SUFFIX));
        ASSERT_TRUE(value && mask) << key;
        EXPECT_EQ(*value ^ *mask, 1000 + i);
        EXPECT_GE(*mask, 0);
        plain += *value == 1000 + i;
        masks.insert(*mask);
    }
    // A mask of 0 would store the number as it is, so one such case in 16 is tolerated as chance,
    // and so is one repeated mask.
    EXPECT_LE(plain, 1);
    EXPECT_GE(masks.size(), 15u);
}

TEST_F(SaveFileTest, AFailedFirstSaveDoesNotClaimAnEarlierFileIsKept) {
    ObfuscatedSmFile f("test", folder.File("missing/folder"), engine::FileSystem::Native());
    f.SetInt("coins", 5);
    LogCapture log;
    EXPECT_FALSE(f.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(the save is tried again next time)"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "previous file is kept"));
}

TEST_F(SaveFileTest, OutOfCalendarTicksGiveTheDefault) {
    {
        auto f = Open();
        // Dates share the storage of longs, so SetLong can plant ticks that no date has: -5 lies
        // below the range and MAX_TICKS + 1 is the first value above it.
        f->SetLong("when", -5);
        f->SetLong("late", engine::DateTime::MAX_TICKS + 1);
        ASSERT_TRUE(f->Save());
    }
    LogCapture log;
    auto f = Open();
    EXPECT_EQ(f->GetDateTime("when", engine::DateTime(77)).Ticks(), 77);
    EXPECT_EQ(f->GetDateTime("late", engine::DateTime(78)).Ticks(), 78);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The bytes, spelled out by hand, of a file another program would write:
// version 0, 10 ticks, one masked integer, one string.
TEST(SaveFileFormat, ReadsAndWritesTheDocumentedBytes) {
    auto le32 = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    auto str = [](const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; };
    const std::string coin = TamberHash::GetHash(std::string("CoinKey"));
    const std::string mask = TamberHash::GetHash(std::string("CoinKey") + ObfuscatedSmFile::MASK_SUFFIX);
    const std::string name = TamberHash::GetHash(std::string("CurrentHero"));
    const int32_t m = 1000;
    // The digest input joins version 0, ticks 10 and the values as decimal text, without keys or
    // separators. As 42 ^ 1000 is 962, it reads "0109621000Nia".
    const std::string digest =
        TamberHash::GetHash("010" + std::to_string(42 ^ m) + std::to_string(m) + "Nia");
    // The explicit length 8 keeps the zero bytes, at which a plain literal would end. The integer
    // count is 2 because the mask is a record too.
    std::string bytes = le32(0) + std::string("\x0a\0\0\0\0\0\0\0", 8) + le32(2) + str(coin) + le32(42 ^ m) +
                        str(mask) + le32(m) + le32(1) + str(name) + str("Nia") + str(digest);
    ASSERT_EQ(bytes[4 + 8 + 4], ' ');  // a hashed key: 0x20, then 32 digits

    SaveFileData data;
    const SaveReadResult result = SaveFileFormat::Read(bytes, data);
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(data.savedAt, 10);
    EXPECT_EQ(SaveFileFormat::Write(data), bytes);

    testing_support::TempFolder folder;
    WriteBytes(folder.File(ObfuscatedSmFile::DataFileName("other")), bytes);
    ObfuscatedSmFile f("other", folder.Path(), engine::FileSystem::Native());
    EXPECT_EQ(f.GetInt("CoinKey", 0), 42);
    EXPECT_EQ(f.GetString("CurrentHero", std::nullopt), "Nia");
}

TEST(SaveFileFormat, HostileCountsAndLengthsAreRefusedWithoutAllocating) {
    auto le32 = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    const std::string head = le32(0) + std::string(8, '\0');
    const std::string key = std::string(1, 32) + std::string(32, 'a');
    // Counts and lengths are signed 32-bit: 0xffffffff as a count is -1, and so is the length ff
    // ff ff ff 0f. The length ff ff ff 7f means 268435455 with only 20 bytes behind it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"huge count", head + le32(0x7fffffff), "more than the"},
        {"negative count", head + le32(0xffffffff), "negative integer record count"},
        {"length past the end", head + le32(1) + "\xff\xff\xff\x7f" + std::string(20, 'x'), "ends inside"},
        {"length beyond 32 bits", head + le32(1) + "\x80\x80\x80\x80\x80\x01", "overflows 32 bits"},
        {"negative length", head + le32(1) + "\xff\xff\xff\xff\x0f", "invalid string length"},
        {"repeated key", head + le32(2) + key + le32(1) + key + le32(2) + le32(0) + "\x00", "appears twice"},
        {"no digest", head + le32(0) + le32(0), "inside the digest"},
    };
    for (const auto& c : cases) {
        SaveFileData data;
        const SaveReadResult r = SaveFileFormat::Read(c.bytes, data);
        EXPECT_EQ(r.status, SaveReadResult::CORRUPT) << c.what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << ": " << r.message;
    }
}

TEST(SaveFileFormat, InvalidUtf8IsReadAsReplacementCharacters) {
    EXPECT_EQ(SaveFileFormat::ToValidUtf8("ok \xc3\xa9"), "ok \xc3\xa9");
    // The literal is split because a \x escape takes in all hex digits that follow, and b is one.
    // Byte ff is valid nowhere in UTF-8 and becomes U+FFFD, written ef bf bd.
    EXPECT_EQ(SaveFileFormat::ToValidUtf8("a\xff"
                                          "b"),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_EQ(SaveFileFormat::ToValidUtf8("\xe2\x82"),
              "\xef\xbf\xbd");  // one cut-off sequence, one replacement
    // These bytes would encode U+D800. After ed the second byte may not exceed 9f, so no sequence
    // forms and each of the three bytes is replaced separately.
    EXPECT_EQ(SaveFileFormat::ToValidUtf8("\xed\xa0\x80"),
              "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");  // a surrogate
}

}  // namespace
