#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;

// A component with an enabled flag and per-frame hooks.
//
// Frame order (see World): input is polled; fixed steps of 0.02 s run
// FixedUpdate of every live behaviour, then the physics step, then contact
// callbacks; then Update of every live behaviour in creation order; routines
// waiting for the next frame or for time resume; LateUpdate; rendering;
// routines waiting for the end of the frame resume; objects destroyed during
// the frame are taken down.
//
// Start runs once, before the first FixedUpdate or Update the behaviour gets
// after it first became live. Update and its siblings run only while live.
// Behaviours created during an Update get their first Update the next frame.
//
// Routines (C++20 coroutines returning Routine) started here stop when the
// behaviour stops being live, whether disabled, deactivated or destroyed.
//
// Application events reach every live behaviour, started or not, in creation
// order. OnApplicationPause(true) arrives at the start of the frame in which
// the application lost the player (focus lost, window minimised or hidden, the
// phone sent it to the background), before the clock advances and input is
// polled; OnApplicationPause(false) at the same point of the frame in which
// it came back. While paused, game time stands still (deltaTime 0, no fixed
// steps), routines waiting on game time wait, sounds are paused; Update and
// LateUpdate still run. OnApplicationQuit arrives once when the frame loop
// stops for good (Application::Quit, the window closed, the system ending the
// app), after the last frame's teardown and before any object is destroyed.
// Save here what must outlive the process: on a phone, a paused app may be
// killed without another call.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabled() const override { return _enabled; }
    bool IsActiveAndEnabled() const { return IsLive(); }

    // The per-frame hooks do nothing here. The first call of one on a
    // behaviour whose type does not override it takes the behaviour off that
    // hook's update list for good, so only behaviours with per-frame work are
    // walked each frame. An override must not call these.
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    // Contact callbacks, delivered after the physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Application events (see above); may change objects, start routines or
    // write files. A pause is delivered once per change, never twice in a row.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine at once up to its first wait; returns a handle for
    // StopRoutine, or 0 when the behaviour is not active (nothing runs).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    bool HasStarted() const { return _started; }

protected:
    Behaviour() = default;
    // Engine components with no per-frame work pass false to stay out of the
    // update lists.
    explicit Behaviour(bool wantsFrameCallbacks) : _wantsFrameCallbacks(wantsFrameCallbacks) {}

private:
    friend class World;
    friend class UpdateList;
    friend class RoutineScheduler;

    // The per-frame hooks, as bits of _hooksNotOverridden.
    enum Hook : unsigned { FIXED_UPDATE, UPDATE, LATE_UPDATE };

    void BecameLive() override;
    void StoppedBeingLive() override;

    bool _enabled = true;
    bool _started = false;
    bool _wantsFrameCallbacks = true;
    uint8_t _hooksNotOverridden = 0;  // bits by Hook: base hooks that ran
    int _runningRoutines = 0;
    uint64_t _order = 0;  // creation order in the world, from 1; 0 until registered
};

}  // namespace engine
