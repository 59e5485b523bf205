/*
 * Tests the background writer of save files: the order of writes, replacement of queued ones,
 * delivery of outcomes, failures and waiting at quit. A file system with a gate stands between the
 * writer and the disk, so a test can hold a write in place while it queues more. Writes run on the
 * writer's thread, while callbacks run when the test asks for finished outcomes or waits. A test
 * that waits with the gate closed needs a second thread to open it.
 */
#include "engine/platform/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using Result = SaveWriter::Result;

// The real file system, with a gate that holds every file opened for writing
// until it is opened, and a record of the order the files were written in.
class GatedFileSystem final : public FileSystem {
public:
    void Close() {
        std::lock_guard lock(_mutex);
        _open = false;
    }
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        // Notified after the lock is released, so the woken thread can take the mutex at once.
        _changed.notify_all();
    }
    // Not guarded by the mutex: the flag is atomic because the test sets it and the writer's
    // thread reads it outside the lock.
    void FailWrites() { _fail = true; }
    std::vector<std::string> Written() {
        std::lock_guard lock(_mutex);
        return _written;
    }

    bool Exists(const std::string& path) override { return Native().Exists(path); }
    bool ReadAll(const std::string& path, std::string& out, std::string& error, size_t maxBytes) override {
        return Native().ReadAll(path, out, error, maxBytes);
    }
    std::unique_ptr<WritableFile> OpenForWrite(const std::string& path, std::string& error) override {
        std::unique_lock lock(_mutex);
        // Waiting releases the mutex, so Open and Written can still be called while a write is
        // held here.
        _changed.wait(lock, [this] { return _open; });
        // Recorded after the gate and before the failure check, so the list shows the order in
        // which writes got through, failed ones included. The paths are those of the temporary
        // files.
        _written.push_back(path);
        lock.unlock();
        if (_fail) {
            error = "cannot create '" + path + "': injected failure";
            return nullptr;
        }
        return Native().OpenForWrite(path, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return Native().Rename(from, to, error);
    }
    bool Remove(const std::string& path, std::string& error) override { return Native().Remove(path, error); }
    bool SyncDirectory(const std::string& dir, std::string& error) override {
        return Native().SyncDirectory(dir, error);
    }
    bool CreateDirectories(const std::string& dir, std::string& error) override {
        return Native().CreateDirectories(dir, error);
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = true;
    std::atomic<bool> _fail{false};
    std::vector<std::string> _written;
};

// Any read failure gives "(missing)", so a comparison shows an absent file as plain text.
std::string Contents(const std::string& path) {
    std::string out, error;
    return FileSystem::Native().ReadAll(path, out, error) ? out : "(missing)";
}

// Opens the gate once someone waits on the writer (or gives up when `stop` is set).
std::thread OpenWhenWaitedOn(SaveWriter& writer, GatedFileSystem& fs, const std::atomic<bool>& stop) {
    // The thread refers to all three arguments, so the caller must join it before they go out of
    // scope. Setting `stop` ends the loop even if nobody ever waits.
    return std::thread([&] {
        while (writer.Waiting() == 0 && !stop) std::this_thread::yield();
        fs.Open();
    });
}

// Members are destroyed in reverse order, so the writer goes before the file system and folder it
// uses.
struct SaveWriterTest : ::testing::Test {
    testing_support::TempFolder folder;
    GatedFileSystem fs;
    SaveWriter writer;
    std::string File(const std::string& name) { return folder.File(name); }
    void Queue(const std::string& name, const std::string& bytes, std::vector<std::string>* heard = nullptr) {
        // The name and bytes are captured by value because the callback runs after Queue has
        // returned.
        writer.Queue(fs, File(name), File(name + ".temp"), bytes, [heard, name, bytes](const auto& outcome) {
            if (!heard) return;
            const char* what = outcome.result == Result::Written      ? "written"
                               : outcome.result == Result::Superseded ? "superseded"
                                                                      : "failed";
            heard->push_back(name + "=" + bytes + " " + what);
        });
    }
};

TEST_F(SaveWriterTest, KeepsTheOrderAndTheNewestOfAFileWins) {
    fs.Close();  // the first write stays under way while the others queue behind it
    std::vector<std::string> heard;
    Queue("first", "1", &heard);
    Queue("a", "old", &heard);
    Queue("b", "b", &heard);
    Queue("a", "new", &heard);
    fs.Open();
    writer.Wait();

    // "a" went behind "b" when it was replaced: no file on disk is newer than one queued after it.
    EXPECT_EQ(fs.Written(), (std::vector<std::string>{File("first.temp"), File("b.temp"), File("a.temp")}));
    EXPECT_EQ(Contents(File("a")), "new");
    EXPECT_EQ(Contents(File("b")), "b");
    // The old "a" is settled as soon as the new one replaces it, while "first" is still held at
    // the gate, so its outcome comes first.
    EXPECT_EQ(heard, (std::vector<std::string>{"a=old superseded", "first=1 written", "b=b written",
                                               "a=new written"}));
    EXPECT_FALSE(writer.Busy());
}

TEST_F(SaveWriterTest, OutcomesArriveOnlyWhenAskedFor) {
    std::vector<std::string> heard;
    Queue("a", "1", &heard);
    while (writer.Busy()) std::this_thread::yield();
    // Busy is already false here: a finished write whose outcome has not been handed out does not
    // count as busy.
    EXPECT_TRUE(heard.empty()) << "a callback ran on the writer's thread";
    writer.DeliverFinished();
    EXPECT_EQ(heard, (std::vector<std::string>{"a=1 written"}));
}

// Many changes in one frame ask for one write; it is queued at the frame's
// end (DeliverFinished) or by whoever waits, and a cancelled one never runs.
TEST_F(SaveWriterTest, WritesAskedForSoonAreQueuedOnceWhenTheFrameEnds) {
    int asked = 0, cancelledRan = 0;
    // Only the addresses matter, as keys that tell the two requesters apart.
    const int owner = 0, cancelled = 0;
    // Requests with the same key merge into one. The counter rises when the request runs, not when
    // it is made, so the file gets "1" and not "5".
    for (int i = 0; i < 5; ++i) writer.QueueSoon(&owner, [&] { Queue("a", std::to_string(++asked)); });
    writer.QueueSoon(&cancelled, [&] { ++cancelledRan; });
    EXPECT_TRUE(writer.Busy());
    EXPECT_TRUE(writer.CancelSoon(&cancelled));
    // The request is already gone, so a second cancel reports that there was nothing to remove.
    EXPECT_FALSE(writer.CancelSoon(&cancelled));
    EXPECT_EQ(asked, 0);
    writer.DeliverFinished();
    writer.Wait();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cancelledRan, 0);
    EXPECT_EQ(fs.Written(), std::vector<std::string>{File("a.temp")});

    writer.QueueSoon(&owner, [&] { Queue("a", std::to_string(++asked)); });
    writer.Wait();  // the quit path: nothing asked for is left behind
    EXPECT_EQ(Contents(File("a")), "2");
    EXPECT_FALSE(writer.Busy());
}

TEST_F(SaveWriterTest, WaitReturnsOnlyOnceEverythingQueuedIsOnDisk) {
    fs.Close();
    Queue("a", "1");
    Queue("b", "2");
    std::atomic<bool> stop{false};
    std::thread opener = OpenWhenWaitedOn(writer, fs, stop);
    // Waiting for "b" also covers "a", which was queued before it. Without the opener thread this
    // would never return, as the gate is closed.
    writer.WaitFor(File("b"));
    EXPECT_EQ(Contents(File("a")), "1");
    EXPECT_EQ(Contents(File("b")), "2");
    opener.join();
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedAndThePreviousFileKept) {
    // Puts a good file in place first, so there is something to keep when the next write fails.
    Queue("a", "kept");
    writer.Wait();
    fs.FailWrites();
    SaveWriter::Outcome outcome;
    writer.Queue(fs, File("a"), File("a.temp"), "lost", [&](const SaveWriter::Outcome& o) { outcome = o; });
    writer.Wait();
    EXPECT_EQ(outcome.result, Result::Failed);
    EXPECT_NE(outcome.error.find(File("a.temp")), std::string::npos) << outcome.error;
    EXPECT_TRUE(outcome.previousKept);
    // The failure happens on opening the temporary file, before anything could replace the real
    // one.
    EXPECT_EQ(Contents(File("a")), "kept");
}

TEST_F(SaveWriterTest, QuittingTheApplicationWaitsForQueuedSaves) {
    Application app(ApplicationConfig{});
    fs.Close();
    SaveWriter::Shared().Queue(fs, File("settings"), File("settings.temp"), "saved at quit");
    std::atomic<bool> stop{false};
    std::thread opener = OpenWhenWaitedOn(SaveWriter::Shared(), fs, stop);
    app.Quit();
    // Read before `stop` is set. Had Quit returned without waiting, the gate would still be closed
    // and this would be "(missing)".
    const std::string afterQuit = Contents(File("settings"));
    // Lets the opener finish even if Quit never waited; otherwise join would hang.
    stop = true;
    opener.join();
    // The shared writer outlives this test, so it must be done with the test's file system before
    // that is destroyed.
    SaveWriter::Shared().Wait();
    EXPECT_EQ(afterQuit, "saved at quit");
}

}  // namespace
}  // namespace engine
