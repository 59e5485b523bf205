/*
 * Plays batches of trials in forked processes, each joined to the parent by its own socket pair.
 * PlayAll sends a trial as an index, a shot count and the shots; Serve, running in the worker,
 * plays it and sends back the index with the reply. The index ties answers to trials, since
 * workers finish in no fixed order. Each Worker entry tracks what was sent and not answered, plus
 * bytes of a reply that has not fully arrived. Closing the parent's end of a socket is what tells
 * a worker to stop.
 */
#include "flow/TrialWorkers.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"

namespace Kestrune {
namespace {

// A worker's answer: the trial's place in the batch, then its reply.
struct ReplyMessage {
    int32_t index;
    TrialReply reply;
};

// Trials a worker is sent ahead, so it never waits for the next one.
constexpr size_t TRIALS_IN_FLIGHT = 2;
// More shots than any level's budget: a message saying otherwise is not one of ours.
constexpr int32_t MAX_SHOTS = 1024;

// Loops because a stream socket may take only part of the data in one call. An interrupted call is
// repeated; another error returns false, possibly with part of the message already sent.
bool SendAll(int socket, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // No SIGPIPE when the worker is gone: the failed send says so.
        const ssize_t n = ::send(socket, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Returns true only with the full size read. A closed peer (recv gives 0) counts as failure, which
// is how Serve learns that the parent is done. A size of 0 succeeds without reading.
bool ReceiveAll(int socket, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(socket, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// User and system time added together, as a running total for the process and not per trial.
double OwnCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    double total = 0;
    for (const timeval& t : {usage.ru_utime, usage.ru_stime})
        total += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    return total;
}

void WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

TrialWorkers::TrialWorkers(int count, Play play) {
    // A fork copies unwritten stdio buffers too; flushing first keeps a worker from printing the
    // parent's buffered text a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int w = 0; w < count; ++w) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            break;
        }
        if (pid == 0) {
            // The other workers' sockets are the parent's business: holding
            // them open here would keep those workers from seeing it go.
            for (const Worker& other : _workers) ::close(other.socket);
            ::close(ends[0]);
            // Serve ends in _exit, so the child never goes on with this loop and forks no workers
            // of its own.
            Serve(ends[1], play);
        }
        ::close(ends[1]);
        Worker worker;
        worker.pid = pid;
        worker.socket = ends[0];
        _workers.push_back(std::move(worker));
    }
}

TrialWorkers::~TrialWorkers() {
    // A closed socket is the worker's sign to finish.
    for (Worker& worker : _workers) {
        if (worker.socket >= 0) ::close(worker.socket);
        worker.socket = -1;
    }
    // Waiting starts only after all sockets are closed, so the workers wind down side by side and
    // not one after another. The wait also reaps them, leaving no zombie processes.
    for (Worker& worker : _workers) {
        if (worker.pid > 0) WaitFor(worker.pid);
    }
}

void TrialWorkers::Serve(int socket, const Play& play) {
    // Saves (records, achievement counts) go to a folder of its own, so workers never race on a file.
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kestrune-worker-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    engine::DataFolder::Set(folder.string());
    for (;;) {
        int32_t header[2];  // the trial's index, its number of shots
        // A count of 0 is valid and gives an empty trial. The range check comes before the vector
        // is sized, so a garbled header cannot ask for a huge allocation.
        if (!ReceiveAll(socket, header, sizeof header) || header[1] < 0 || header[1] > MAX_SHOTS) break;
        std::vector<float> shots(static_cast<size_t>(header[1]));
        if (!ReceiveAll(socket, shots.data(), shots.size() * sizeof(float))) break;
        ReplyMessage message{header[0], play(shots)};
        // Taken after the play, so the figure includes the trial just finished.
        message.reply.workerCpuSeconds = OwnCpuSeconds();
        if (!SendAll(socket, &message, sizeof message)) break;
    }
    fs::remove_all(folder, ec);
    // _exit flushes no stdio streams and runs no exit handlers inherited from the parent, so
    // stderr is flushed by hand.
    std::fflush(stderr);
    ::_exit(0);
}

// Packs header and shots into one buffer: 3 shots make 8 + 12 = 20 bytes. The index joins pending
// only after the whole message went out, so a failed send leaves no trial waiting on this worker.
bool TrialWorkers::Send(Worker& worker, int32_t index, const std::vector<float>& shots) {
    std::vector<char> message(2 * sizeof(int32_t) + shots.size() * sizeof(float));
    const int32_t header[2] = {index, static_cast<int32_t>(shots.size())};
    std::memcpy(message.data(), header, sizeof header);
    if (!shots.empty())
        std::memcpy(message.data() + sizeof header, shots.data(), shots.size() * sizeof(float));
    if (!SendAll(worker.socket, message.data(), message.size())) return false;
    worker.pending.push_back(index);
    return true;
}

// The socket must close before the wait, since a worker blocked in a read leaves only when its
// socket closes. The entry stays in _workers with socket -1, which feed and the poll loop skip,
// and its last reported processor time still counts.
void TrialWorkers::Retire(Worker& worker) {
    if (worker.socket >= 0) ::close(worker.socket);
    worker.socket = -1;
    worker.pending.clear();
    if (worker.pid > 0) WaitFor(worker.pid);
    worker.pid = -1;
}

std::vector<std::optional<TrialReply>> TrialWorkers::PlayAll(const std::vector<std::vector<float>>& batch) {
    std::vector<std::optional<TrialReply>> out(batch.size());
    size_t next = 0;
    // Tops a worker up to its limit. With 5 trials and 2 workers, the first gets 0 and 1, the
    // second 2 and 3, and trial 4 goes to whichever answers first. On a failed send next does not
    // advance, so that trial is offered to another worker.
    auto feed = [&](Worker& worker) {
        while (worker.socket >= 0 && worker.pending.size() < TRIALS_IN_FLIGHT && next < batch.size()) {
            if (!Send(worker, static_cast<int32_t>(next), batch[next])) {
                Retire(worker);
                return;
            }
            ++next;
        }
    };
    for (Worker& worker : _workers) feed(worker);

    std::vector<pollfd> polls;
    // Idle and retired workers are left out of polls, so positions there differ from those in
    // _workers; polled maps them back.
    std::vector<Worker*> polled;
    for (;;) {
        polls.clear();
        polled.clear();
        for (Worker& worker : _workers) {
            if (worker.socket < 0 || worker.pending.empty()) continue;
            polls.push_back({worker.socket, POLLIN, 0});
            polled.push_back(&worker);
        }
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t p = 0; p < polls.size(); ++p) {
            if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *polled[p];
            char buffer[4096];
            const ssize_t n = ::recv(worker.socket, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The worker died: its unanswered trials stay without a reply.
                Retire(worker);
                continue;
            }
            // The stream keeps no message boundaries: one read may hold several replies or stop
            // inside one. Whole replies are consumed below, and the rest waits here for the next
            // read.
            worker.received.insert(worker.received.end(), buffer, buffer + n);
            size_t used = 0;
            while (worker.received.size() - used >= sizeof(ReplyMessage)) {
                ReplyMessage message;
                std::memcpy(&message, worker.received.data() + used, sizeof message);
                used += sizeof message;
                auto it = std::find(worker.pending.begin(), worker.pending.end(), message.index);
                // Only an index still pending is accepted, so a repeated or unknown one is dropped
                // before it can be used to index out.
                if (it == worker.pending.end()) continue;
                worker.pending.erase(it);
                out[static_cast<size_t>(message.index)] = message.reply;
                // Assigned, not added: the worker reports a running total, so summing its reports
                // would count earlier trials again.
                worker.cpuSeconds = message.reply.workerCpuSeconds;
            }
            worker.received.erase(worker.received.begin(),
                                  worker.received.begin() + static_cast<ptrdiff_t>(used));
            feed(worker);
        }
    }
    return out;
}

double TrialWorkers::CpuSeconds() const {
    double total = 0;
    for (const Worker& worker : _workers) total += worker.cpuSeconds;
    return total;
}

}  // namespace Kestrune
