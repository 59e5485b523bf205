/*
 * Runs file writes on one background thread, passing jobs in through a queue and outcomes back
 * through a list, with a single mutex guarding both. Queue adds a job, Work takes it, writes with
 * the lock released and records the outcome, and DeliverFinished later runs the callback on its
 * caller's thread. Requests made with QueueSoon sit in a separate list until a delivery, a wait or
 * the destructor turns them into jobs.
 */
#include "engine/platform/SaveWriter.h"

#include <algorithm>

namespace engine {

SaveWriter::~SaveWriter() {
    // Must come before the stop: Work returns once it sees _stop with an empty queue, and a job
    // added after that would not be written. Callbacks still undelivered are discarded with the
    // object.
    QueueAskedSoon();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

SaveWriter& SaveWriter::Shared() {
    static SaveWriter* shared = new SaveWriter();
    return *shared;
}

void SaveWriter::Queue(FileSystem& fs, std::string path, std::string tempPath, std::string bytes, Done done) {
    {
        std::lock_guard lock(_mutex);
        // At most one job per path is ever queued, so one search is enough. A job being written
        // has already left the queue and cannot be superseded.
        auto older = std::find_if(_queue.begin(), _queue.end(), [&](const Job& j) { return j.path == path; });
        if (older != _queue.end()) {
            _finished.push_back({{Result::Superseded, "", true}, std::move(older->done)});
            _queue.erase(older);
        }
        _queue.push_back({&fs, std::move(path), std::move(tempPath), std::move(bytes), std::move(done)});
        if (!_thread.joinable()) _thread = std::thread([this] { Work(); });
    }
    _wake.notify_one();
}

void SaveWriter::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping, and everything is written
        Job job = std::move(_queue.front());
        _queue.pop_front();
        // Set before unlocking, so a path passes from the queue to here with no moment in which
        // PendingFor would miss it. It is a copy because the write below still needs job.path.
        _inFlightPath = job.path;
        lock.unlock();
        Outcome outcome;
        if (!WriteFileAtomic(*job.fs, job.path, job.tempPath, job.bytes, outcome.error)) {
            outcome.result = Result::Failed;
            outcome.previousKept = job.fs->Exists(job.path);
        }
        lock.lock();
        _inFlightPath.clear();
        _finished.push_back({std::move(outcome), std::move(job.done)});
        _progress.notify_all();
    }
}

void SaveWriter::QueueSoon(const void* owner, std::function<void()> queueWrite) {
    std::lock_guard lock(_mutex);
    if (std::any_of(_soon.begin(), _soon.end(), [&](const Soon& s) { return s.owner == owner; })) return;
    _soon.push_back({owner, std::move(queueWrite)});
}

bool SaveWriter::CancelSoon(const void* owner) {
    std::lock_guard lock(_mutex);
    auto asked = std::find_if(_soon.begin(), _soon.end(), [&](const Soon& s) { return s.owner == owner; });
    if (asked == _soon.end()) return false;
    _soon.erase(asked);
    return true;
}

void SaveWriter::QueueAskedSoon() {
    std::vector<Soon> soon;
    {
        std::lock_guard lock(_mutex);
        soon.swap(_soon);
    }
    // Outside the lock: each one calls Queue.
    for (Soon& s : soon) s.queueWrite();
}

void SaveWriter::DeliverFinished() {
    std::vector<Finished> finished;
    std::vector<Soon> soon;
    {
        std::lock_guard lock(_mutex);
        if (_finished.empty() && _soon.empty()) return;
        // Both lists are swapped out under one lock, so a callback that calls Queue or QueueSoon
        // adds to fresh lists and its results wait for a later delivery.
        finished.swap(_finished);
        soon.swap(_soon);
    }
    for (Soon& s : soon) s.queueWrite();
    // Outside the lock: a callback may queue the next save.
    for (Finished& f : finished) {
        if (f.done) f.done(f.outcome);
    }
}

bool SaveWriter::PendingFor(const std::string& path) const {
    return _inFlightPath == path ||
           std::any_of(_queue.begin(), _queue.end(), [&](const Job& j) { return j.path == path; });
}

void SaveWriter::Wait() {
    QueueAskedSoon();
    {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _progress.wait(lock, [this] { return _queue.empty() && _inFlightPath.empty(); });
        --_waiting;
    }
    DeliverFinished();
}

void SaveWriter::WaitFor(const std::string& path) {
    QueueAskedSoon();
    {
        std::unique_lock lock(_mutex);
        if (PendingFor(path)) {
            ++_waiting;
            _progress.wait(lock, [&] { return !PendingFor(path); });
            --_waiting;
        }
    }
    // Runs the callbacks of all finished writes, not just those for this path.
    DeliverFinished();
}

bool SaveWriter::Busy() const {
    std::lock_guard lock(_mutex);
    return !_soon.empty() || !_queue.empty() || !_inFlightPath.empty();
}

int SaveWriter::Waiting() const {
    std::lock_guard lock(_mutex);
    return _waiting;
}

}  // namespace engine
