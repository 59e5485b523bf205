#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Owns the running routines and resumes each at the point of the frame its
// wait belongs to. A routine never resumes in the same pass it suspended in.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait and keeps it if it has not finished.
    RoutineId Start(Routine routine, Behaviour* owner);
    void Stop(RoutineId id);
    void StopAll(Behaviour* owner);
    void StopEverything();

    // Step 4 of the frame: next-frame, timed and conditional waits.
    void ResumeFrameWaits();
    // Step 6: end-of-frame waits.
    void ResumeEndOfFrameWaits();
    // After each physics step: fixed-update waits.
    void ResumeFixedWaits();

    size_t Count() const;

private:
    struct Entry;
    void Resume(Entry& e);
    void Kill(Entry& e);
    template <typename Pred>
    void Pass(Pred shouldResume);

    std::vector<std::unique_ptr<Entry>> _entries;
    RoutineId _nextId = 0;
    uint64_t _pass = 0;
};

}  // namespace engine
