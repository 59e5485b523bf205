#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace engine {

// Writes files on a thread of its own, so that no frame waits for a disk to
// sync. Each write is as safe as WriteFileAtomic: a process killed at any
// moment leaves the old contents or the new ones.
//
// Writes happen in the order they were queued. A queued write that has not
// started yet is dropped when a newer one for the same path arrives, and the
// newer one goes to the back of the queue: the files on disk then always show
// a state the game had at some moment, never a later file beside an earlier one.
//
// What became of each write is told on the thread that asks for it, through
// DeliverFinished (the application calls it every frame) or Wait, so the
// callbacks may log and touch game state without locks.
class SaveWriter {
public:
    enum class Result { Written, Failed, Superseded };
    struct Outcome {
        Result result = Result::Written;
        std::string error;         // Failed: what went wrong, naming the file
        bool previousKept = true;  // Failed: a file is still at the path
    };
    using Done = std::function<void(const Outcome&)>;

    SaveWriter() = default;
    ~SaveWriter();  // writes what is queued, then stops the thread
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `bytes` for `path`, written through `tempPath`. `done` may be empty.
    void Queue(FileSystem& fs, std::string path, std::string tempPath, std::string bytes, Done done = {});
    // Asks for `queueWrite` (which calls Queue) to run on this thread at the
    // next DeliverFinished, Wait or WaitFor, so that many changes within one
    // frame make one write. Asking again for the same `owner` before then
    // changes nothing; CancelSoon forgets the request, and says whether there was one.
    void QueueSoon(const void* owner, std::function<void()> queueWrite);
    bool CancelSoon(const void* owner);
    // Queues what was asked for with QueueSoon, then runs the callbacks of
    // finished writes. Costs a lock and nothing else when there is neither.
    void DeliverFinished();
    // Blocks until everything queued so far is written (or failed), then delivers.
    void Wait();
    // The same for one path: until no write of it is queued or under way.
    void WaitFor(const std::string& path);
    // True while any write is asked for, queued or under way.
    bool Busy() const;
    // Callers blocked in Wait or WaitFor right now (for tests of who waits).
    int Waiting() const;

    // The one the game's saves go through. Never destroyed: save files kept
    // in statics may still wait on it while the program exits.
    static SaveWriter& Shared();

private:
    struct Job {
        FileSystem* fs = nullptr;
        std::string path, tempPath, bytes;
        Done done;
    };
    struct Finished {
        Outcome outcome;
        Done done;
    };
    struct Soon {
        const void* owner = nullptr;
        std::function<void()> queueWrite;
    };
    void Work();
    void QueueAskedSoon();
    bool PendingFor(const std::string& path) const;  // the lock is held

    mutable std::mutex _mutex;
    std::condition_variable _wake;      // the worker: a job or the stop
    std::condition_variable _progress;  // waiters: a job finished
    std::deque<Job> _queue;
    std::string _inFlightPath;  // empty when idle
    std::vector<Finished> _finished;
    std::vector<Soon> _soon;
    std::thread _thread;
    bool _stop = false;
    int _waiting = 0;
};

}  // namespace engine
