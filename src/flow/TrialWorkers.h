#pragma once

#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Kestrune {

// How one trial ended, as a worker sends it back.
struct TrialReply {
    int32_t won = 0, lost = 0, shotsUsed = 0, stars = 0, zombiesKilled = 0, ammoGained = 0, damageDealt = 0,
            objectsChanged = 0;
    int32_t shotsFired = 0;
    double workerCpuSeconds = 0;  // the worker's processor time so far
};

// Worker processes forked once from this one, each a copy of it as it stood
// (the level loaded and ready), that play the trials they are sent until the
// pool goes. Kept for every batch, so a batch pays for no fork and each worker
// keeps its warm session; a trial goes to whichever worker is free first.
class TrialWorkers {
public:
    using Play = std::function<TrialReply(const std::vector<float>& shots)>;

    // Up to `count` workers (fewer if the system refuses more), each calling
    // `play` in its own process.
    TrialWorkers(int count, Play play);
    ~TrialWorkers();
    TrialWorkers(const TrialWorkers&) = delete;
    TrialWorkers& operator=(const TrialWorkers&) = delete;

    int Count() const { return static_cast<int>(_workers.size()); }
    // Replies in the order of `batch`; none for a trial whose worker died.
    std::vector<std::optional<TrialReply>> PlayAll(const std::vector<std::vector<float>>& batch);
    // Processor time of every worker, as last reported.
    double CpuSeconds() const;

private:
    struct Worker {
        pid_t pid = -1;
        int socket = -1;
        std::vector<int32_t> pending;  // trials sent and not yet answered
        std::vector<char> received;
        double cpuSeconds = 0;
    };
    [[noreturn]] static void Serve(int socket, const Play& play);
    bool Send(Worker& worker, int32_t index, const std::vector<float>& shots);
    void Retire(Worker& worker);

    std::vector<Worker> _workers;
};

}  // namespace Kestrune
