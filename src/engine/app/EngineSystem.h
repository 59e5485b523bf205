#pragma once

namespace engine {

// A facility the application drives at fixed points of each frame (physics,
// input, rendering, audio). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // The start of the frame, before the clock advances: a back-end that
    // receives platform events (the window's) pumps them here.
    virtual void PumpEvents() {}
    // The application paused (true) or resumed (false); systems hear of it
    // before behaviours do, at the start of the frame.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application began (true) or stopped simulating: a system may then
    // skip what only shows or sounds, never what the game's course depends on.
    virtual void OnSimulating(bool /*simulating*/) {}
    // Step 1 of the frame, before any behaviour runs.
    virtual void PollInput() {}
    // Once per fixed step, after every FixedUpdate: the physics step and its callbacks.
    virtual void FixedStep() {}
    // Step 5, after LateUpdate.
    virtual void Render() {}
    // After the frame's destroyed objects are taken down.
    virtual void FrameEnd() {}
    // True when the system wants the application to stop (the window was closed).
    virtual bool QuitRequested() const { return false; }
};

}  // namespace engine
