#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "flow/LevelTrials.h"

namespace Kestrune {

// How one trial ended, as a worker sends it back. Workers are forks of the
// same program, so the reply crosses the socket as its bytes.
struct TrialReply {
    LevelTrials::Result result;
    int32_t shotsFired = 0;
    double workerCpuSeconds = 0;  // the worker's processor time so far
};
static_assert(std::is_trivially_copyable_v<TrialReply>);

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
