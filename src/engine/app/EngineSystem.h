#pragma once

namespace engine {

// A facility the application drives at fixed points of each frame (physics,
// input, rendering, audio). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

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
