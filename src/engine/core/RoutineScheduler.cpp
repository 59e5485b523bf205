/*
 * Runs coroutines across frames. Start takes over a routine's handle and runs it to its first
 * wait; the awaiter then passes the suspended handle and its wait through g_current to Resume,
 * which stores both in the entry. Later passes walk the entries and resume those whose wait is
 * over. Kill destroys the coroutine, or only flags it while it is running. Stop and StopAll leave
 * dead entries in the list for a later sweep, so they do not disturb a pass in progress.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineScheduler::Entry {
    RoutineId id = 0;
    Behaviour* owner = nullptr;
    // Owned by the entry. Destroying it also destroys the nested Routine objects held in its
    // frame.
    Routine::Handle root;
    // The innermost suspended coroutine; it differs from root while root awaits another routine.
    std::coroutine_handle<> resumePoint;
    RoutineWait wait;
    uint64_t pass = 0;  // pass in which it last suspended
    bool running = false;
    bool stopRequested = false;
};

namespace {

// Lives on the stack of Resume and carries one wait back from the awaiter.
struct Suspension {
    std::coroutine_handle<> handle;
    RoutineWait wait;
    bool recorded = false;
};

thread_local Suspension* g_current = nullptr;

}  // namespace

void detail::SuspendCurrentRoutine(std::coroutine_handle<> h, RoutineWait wait) {
    if (!g_current) {
        Log::Error("A routine waited outside the scheduler; start it with StartRoutine.");
        return;
    }
    // Stamped here for all kinds of wait, which is why the awaiters pass 0.
    wait.frame = Time::FrameCount();
    g_current->handle = h;
    g_current->wait = std::move(wait);
    g_current->recorded = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Jumps straight into the awaiting routine. A root has none, so the no-op handle returns
    // control to Resume, which can still ask the finished root whether it is done.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. Once this handler returns, the
        // coroutine goes to its final suspend, so an awaiting routine carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    // The deadline is absolute: 0.5 seconds asked for at time 10 falls due in the first frame pass
    // at 10.5 or later.
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::GameSeconds, Time::State().time + seconds, {}, 0});
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
    detail::SuspendCurrentRoutine(
        h, {RoutineWait::Kind::RealSeconds, Time::State().unscaledTime + seconds, {}, 0});
}
void NextFrame::await_suspend(std::coroutine_handle<> h) {
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::NextFrame, 0.0, {}, 0});
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) {
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::EndOfFrame, 0.0, {}, 0});
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<> h) {
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::FixedUpdate, 0.0, {}, 0});
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::Until, 0.0, condition, 0});
}
void WaitWhile::await_suspend(std::coroutine_handle<> h) {
    auto c = condition;
    detail::SuspendCurrentRoutine(h, {RoutineWait::Kind::Until, 0.0, [c] { return !c(); }, 0});
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineId RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    // Ids begin at 1, so 0 tells the caller that nothing is left running.
    if (!routine.Valid() || routine.Done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++_nextId;
    entry->owner = owner;
    entry->root = routine.Release();
    entry->resumePoint = entry->root;
    if (owner) ++owner->_runningRoutines;
    // The entry is on the heap, so this reference survives _entries growing when the routine
    // starts others.
    Entry& e = *entry;
    _entries.push_back(std::move(entry));
    Resume(e);
    return e.root ? e.id : 0;
}

void RoutineScheduler::Resume(Entry& e) {
    Suspension s;
    // A running routine may start another, which nests this call; the outer record is put back
    // afterwards.
    Suspension* previous = std::exchange(g_current, &s);
    e.running = true;
    e.resumePoint.resume();
    e.running = false;
    g_current = previous;

    // A stop asked for during the run was only flagged, and is carried out now that running is
    // false.
    if (e.root.done() || e.stopRequested) {
        Kill(e);
        return;
    }
    if (s.recorded) {
        e.resumePoint = s.handle;
        e.wait = std::move(s.wait);
    } else {
        // Suspended on something that is not ours: try again next frame.
        e.wait = {RoutineWait::Kind::NextFrame, 0.0, {}, Time::FrameCount()};
    }
    // Pass skips entries stamped with its own number, so a routine that suspends during a pass
    // waits for a later one.
    e.pass = _pass;
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.running) {
        e.stopRequested = true;  // torn down when it next suspends
        return;
    }
    if (e.root) {
        // root is cleared before the destroy, so a Stop called from a destructor in the coroutine
        // frame finds nothing left to kill.
        auto root = std::exchange(e.root, {});
        root.destroy();
    }
    e.stopRequested = true;
    if (e.owner) --e.owner->_runningRoutines;
    e.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : _entries) {
        if (e->id == id && e->root) Kill(*e);
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (!owner) return;
    for (auto& e : _entries) {
        if (e->owner == owner && e->root) Kill(*e);
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& e : _entries) {
        if (e->root) Kill(*e);
    }
    std::erase_if(_entries, [](const auto& e) { return !e->root && !e->running; });
}

template <typename Pred>
void RoutineScheduler::Pass(Pred shouldResume) {
    ++_pass;
    const uint64_t pass = _pass;
    // Index loop: routines started during the pass are appended and wait for the next one.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry* e = _entries[i].get();
        if (!e->root || e->stopRequested || e->running || e->pass >= pass) continue;
        if (shouldResume(*e)) Resume(*e);
    }
    std::erase_if(_entries, [](const auto& e) { return !e->root && !e->running; });
}

void RoutineScheduler::ResumeFrameWaits() {
    const TimeState& t = Time::State();
    Pass([&t](Entry& e) {
        // A wait begun in this frame is not yet eligible, so even WaitForSeconds(0) lasts until
        // the next one.
        if (e.wait.frame >= t.frameCount) return false;
        switch (e.wait.kind) {
            case RoutineWait::Kind::NextFrame:
                return true;
            case RoutineWait::Kind::GameSeconds:
                return t.time >= e.wait.until;
            case RoutineWait::Kind::RealSeconds:
                return t.unscaledTime >= e.wait.until;
            case RoutineWait::Kind::Until:
                return e.wait.condition && e.wait.condition();
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    // No frame check here: a wait begun earlier in this frame ends with the same frame.
    Pass([](Entry& e) { return e.wait.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedWaits() {
    Pass([](Entry& e) { return e.wait.kind == RoutineWait::Kind::FixedUpdate; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->root != nullptr; });
}

}  // namespace engine
