#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

// A routine over several frames: a C++20 coroutine returning Routine.
//
//   Routine Hero::ShotDelay() {
//       co_await WaitForSeconds(0.5f);  // game seconds
//       _ready = true;
//   }
//   StartRoutine(ShotDelay());
//
// Inside, `co_await` one of WaitForSeconds, WaitForSecondsRealtime, NextFrame,
// EndOfFrame, WaitUntil, WaitWhile, or another Routine (which then runs to its
// end before the caller goes on). A Routine that is never started does nothing.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a part of the caller.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        _handle.promise().continuation = caller;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, FixedUpdate };
    Kind kind = Kind::None;
    double until = 0.0;               // for the timed waits
    std::function<bool()> condition;  // for Until: resume once it returns true
    uint64_t frame = 0;               // frame in which the wait began
};

namespace detail {
// Records the wait of the routine being resumed right now; the scheduler reads it.
void SuspendCurrentRoutine(std::coroutine_handle<> h, RoutineWait wait);
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
