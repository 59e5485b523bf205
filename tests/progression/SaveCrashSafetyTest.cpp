// A save must leave the old or the new contents on disk whatever happens
// during it: a kill at any moment, or any one file operation failing.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "progression/ObfuscatedSmFile.h"
#include "progression/SaveFileFormat.h"
#include "support/TempFolder.h"

using namespace Kestrune;

namespace {

std::string PayloadFor(int n) {
    return std::string(static_cast<size_t>(50 + n % 400), static_cast<char>('a' + n % 26));
}

// The last whole number the child printed, reading all it has written so far.
int LastAcknowledged(int fd, std::string& pending, int last) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
    }
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        last = std::stoi(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return last;
}

TEST(SaveCrashSafety, KillsAtRandomMomentsNeverLoseTheFile) {
    testing_support::TempFolder folder;
    {
        ObfuscatedSmFile seed("crash", folder.Path(), engine::FileSystem::Native());
        seed.SetInt("counter", 0);
        seed.SetString("payload", PayloadFor(0));
        ASSERT_TRUE(seed.Save());
    }
    const std::string temp = folder.File(ObfuscatedSmFile::TempFileName("crash"));
    std::mt19937 random(12345);
    constexpr int KILLS = 250;
    int acknowledged = 0, tempLeftBehind = 0;
    for (int round = 0; round < KILLS; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(KESTRUNE_SAVE_CRASH_CHILD, KESTRUNE_SAVE_CRASH_CHILD, folder.Path().c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // Kill only once the child is saving, not while it is still starting up;
        // the line read here is its first finished save.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
        }
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;
        std::string pending;
        const int reported = LastAcknowledged(out[0], pending, acknowledged + 1);
        ::close(out[0]);
        if (std::filesystem::exists(temp)) ++tempLeftBehind;

        engine::LogCapture log;
        ObfuscatedSmFile loaded("crash", folder.Path(), engine::FileSystem::Native());
        const int n = loaded.GetInt("counter", -1);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << "round " << round;
        // The last save the child finished, or the one it was in the middle of.
        ASSERT_GE(n, reported) << "round " << round;
        ASSERT_LE(n, reported + 1) << "round " << round;
        ASSERT_EQ(loaded.GetString("payload", std::nullopt), PayloadFor(n)) << "round " << round;
        acknowledged = n;
    }
    std::printf(
        "[crash figures] %d kills, %d loads checked, 0 empty or damaged, %d rounds with a save cut off "
        "mid-write (temporary file left), %d saves reached disk in total\n",
        KILLS, KILLS, tempLeftBehind, acknowledged);
    EXPECT_GT(acknowledged, KILLS);  // the child got real work done between kills
}

// Whether each file the game keeps in `folder` reads back whole: save files
// pass their digest, preferences parse, every analytics line is one event.
// Temporary files of a write in progress may be cut short; nothing else may.
std::string FirstUnsoundFile(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool unfinishedWrite = name.ends_with("_temp.dat") || name.ends_with(".temp") ||
                                     name.ends_with(".tmp") || name.ends_with(".damaged");
        if (!entry.is_regular_file() || unfinishedWrite) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (name.ends_with(".dat")) {
            SaveFileData data;
            if (!SaveFileFormat::Read(bytes, data).Ok()) return name;
        } else if (name.ends_with(".json")) {
            if (!nlohmann::json::parse(bytes, nullptr, false).is_object()) return name;
        } else if (name.ends_with(".jsonl")) {
            if (!bytes.empty() && bytes.back() != '\n') return name + " (a cut-off line)";
            std::istringstream lines(bytes);
            for (std::string line; std::getline(lines, line);) {
                if (!nlohmann::json::parse(line, nullptr, false).is_object()) return name + ": " + line;
            }
        } else {
            return name + " (a file of no known kind)";
        }
    }
    return "";
}

// The whole game, killed at moments through a scripted play-through (start
// screen, a won level, a lost one, a replay, the menus) that saves progress,
// preferences and analytics as it goes: every file stays sound after each kill.
TEST(SaveCrashSafety, KillsDuringAScriptedPlayThroughLeaveEveryFileSound) {
    testing_support::TempFolder data, pictures;
    const std::string program = std::string(KESTRUNE_BINARY_DIR) + "/kestrune";
    const std::string script = std::string(KESTRUNE_SOURCE_DIR) + "/resources/Scripts/FullFlow.script";
    std::mt19937 random(2024);
    constexpr int KILLS = 6;
    int filesChecked = 0;
    for (int round = 0; round < KILLS; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(program.c_str(), program.c_str(), "script", script.c_str(), "--headless", "--data-dir",
                    data.Path().c_str(), "--screenshots", pictures.Path().c_str(), nullptr);
            ::_exit(127);
        }
        // The play-through takes about five seconds: kills land all over it.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 5000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "kestrune could not be started";
        EXPECT_EQ(FirstUnsoundFile(data.Path()), "") << "after kill " << round;
        filesChecked += static_cast<int>(std::distance(std::filesystem::directory_iterator(data.Path()),
                                                       std::filesystem::directory_iterator()));
    }
    std::printf("[play-through kills] %d kills, %d files checked sound\n", KILLS, filesChecked);
    EXPECT_GT(filesChecked, KILLS);
}

// Passes every call to the real file system, except the k-th of a save, which fails.
class FaultyFileSystem final : public engine::FileSystem {
public:
    enum class Fault { FAIL, DISK_FULL };

    void Arm(int failAt, Fault fault) {
        _failAt = failAt;
        _fault = fault;
        _count = 0;
        _failedOp.clear();
    }
    int Count() const { return _count; }
    const std::string& FailedOp() const { return _failedOp; }

    bool Exists(const std::string& path) override { return Native().Exists(path); }
    bool ReadAll(const std::string& path, std::string& out, std::string& error, size_t maxBytes) override {
        return Native().ReadAll(path, out, error, maxBytes);
    }
    std::unique_ptr<engine::WritableFile> OpenForWrite(const std::string& path, std::string& error) override {
        if (Trip("open", error)) return nullptr;
        auto inner = Native().OpenForWrite(path, error);
        return inner ? std::make_unique<File>(*this, std::move(inner)) : nullptr;
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return !Trip("rename", error) && Native().Rename(from, to, error);
    }
    bool Remove(const std::string& path, std::string& error) override { return Native().Remove(path, error); }
    bool SyncDirectory(const std::string& dir, std::string& error) override {
        return !Trip("sync folder", error) && Native().SyncDirectory(dir, error);
    }
    bool CreateDirectories(const std::string& dir, std::string& error) override {
        return Native().CreateDirectories(dir, error);
    }

private:
    class File final : public engine::WritableFile {
    public:
        File(FaultyFileSystem& fs, std::unique_ptr<engine::WritableFile> inner)
            : _fs(fs), _inner(std::move(inner)) {}
        bool Write(std::string_view bytes, std::string& error) override {
            if (_fs.Trip("write", error)) {
                // A full disk takes part of the bytes before it refuses the rest.
                if (_fs._fault == Fault::DISK_FULL) {
                    std::string ignored;
                    _inner->Write(bytes.substr(0, bytes.size() / 2), ignored);
                }
                return false;
            }
            return _inner->Write(bytes, error);
        }
        bool Flush(std::string& error) override { return !_fs.Trip("flush", error) && _inner->Flush(error); }
        bool Sync(std::string& error) override { return !_fs.Trip("sync", error) && _inner->Sync(error); }
        bool Close(std::string& error) override { return !_fs.Trip("close", error) && _inner->Close(error); }

    private:
        FaultyFileSystem& _fs;
        std::unique_ptr<engine::WritableFile> _inner;
    };

    bool Trip(const char* op, std::string& error) {
        if (++_count != _failAt) return false;
        _failedOp = op;
        error = _fault == Fault::DISK_FULL ? std::string(op) + ": No space left on device"
                                           : std::string(op) + ": injected failure";
        return true;
    }

    int _failAt = 0;
    Fault _fault = Fault::FAIL;
    int _count = 0;
    std::string _failedOp;
};

// Saved at once, or queued to a writer thread and waited for: the same faults, the same outcome.
class SaveFaults : public ::testing::TestWithParam<bool> {};

TEST_P(SaveFaults, EveryFailingFileOperationKeepsThePreviousContents) {
    testing_support::TempFolder folder;
    FaultyFileSystem fs;
    engine::SaveWriter writer;
    ObfuscatedSmFile file("faulty", folder.Path(), fs, GetParam() ? &writer : nullptr);
    // A queued save reports its outcome once written.
    auto save = [&file] { return file.Save() && file.WaitUntilWritten(); };
    file.SetInt("coins", 100);
    file.SetString("note", "old");
    fs.Arm(0, FaultyFileSystem::Fault::FAIL);
    ASSERT_TRUE(save());
    const int opsPerWrite = fs.Count();
    ASSERT_GE(opsPerWrite, 6);  // open, write, flush, sync, close, rename, sync folder
    // Every later save first keeps the file it replaces as the last good copy.
    file.SetInt("coins", 100);
    file.SetString("note", "old");
    file.SetInt("warm", 1);
    fs.Arm(0, FaultyFileSystem::Fault::FAIL);
    ASSERT_TRUE(save());
    const int opsPerSave = fs.Count();
    ASSERT_EQ(opsPerSave, 2 * opsPerWrite);

    int checked = 0, value = 100;
    for (auto fault : {FaultyFileSystem::Fault::FAIL, FaultyFileSystem::Fault::DISK_FULL}) {
        for (int k = 1; k <= opsPerSave; ++k) {
            file.SetInt("coins", ++value);
            file.SetString("note", "new " + std::to_string(value));
            fs.Arm(k, fault);
            engine::LogCapture log;
            const bool saved = save();
            const std::string op = fs.FailedOp();
            SCOPED_TRACE("failed " + op + " (operation " + std::to_string(k) + ")");
            if (k <= opsPerWrite) {
                // Only the copy failed: the save itself goes through.
                EXPECT_TRUE(saved);
                EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Could not keep a copy"));
                ObfuscatedSmFile reread("faulty", folder.Path(), engine::FileSystem::Native());
                EXPECT_EQ(reread.GetInt("coins", -1), value);
                ++checked;
                continue;
            }
            ASSERT_FALSE(saved) << "k=" << k;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not save"));
            EXPECT_TRUE(file.IsDirty());

            ObfuscatedSmFile reread("faulty", folder.Path(), engine::FileSystem::Native());
            if (op == "sync folder") {
                // The rename already happened: the new contents are in place, just not yet durable.
                EXPECT_EQ(reread.GetInt("coins", -1), value);
            } else {
                EXPECT_EQ(reread.GetInt("coins", -1), value - 1);
                EXPECT_EQ(reread.GetString("note", std::nullopt),
                          value - 1 == 100 ? "old" : "new " + std::to_string(value - 1));
            }
            // The game goes on, and the next save puts the change on disk.
            fs.Arm(0, fault);
            ASSERT_TRUE(save());
            ObfuscatedSmFile after("faulty", folder.Path(), engine::FileSystem::Native());
            EXPECT_EQ(after.GetInt("coins", -1), value);
            ++checked;
        }
    }
    std::printf(
        "[fault figures] %d operations per save (the last good copy, then the file), %d injected failures "
        "(each operation failing, and a full disk), previous contents kept every time\n",
        opsPerSave, checked);
}
INSTANTIATE_TEST_SUITE_P(SaveCrashSafety, SaveFaults, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Queued" : "AtOnce"; });

}  // namespace
