#pragma once

#include <cstdint>

namespace engine {

// Clock values of the running world. The application advances them; tests and
// tools inject a fixed frame time, so a run is reproducible step for step.
struct TimeState {
    float deltaTime = 0.0f;                // seconds of game time in this frame (scaled)
    float unscaledDeltaTime = 0.0f;        // real seconds in this frame
    float fixedDeltaTime = 0.02f;          // seconds per physics step
    float timeScale = 1.0f;                // 0 pauses game time
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped to this
    double time = 0.0;                     // game seconds since start (scaled)
    double unscaledTime = 0.0;             // real seconds since start
    double fixedTime = 0.0;                // game seconds at the current fixed step
    uint64_t frameCount = 0;
    int targetFrameRate = 60;  // frames per second; <= 0 means unlimited
    bool inFixedStep = false;
};

// Static view of the current world's clock.
class Time {
public:
    // Inside FixedUpdate this is the fixed step, as behaviours expect.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double UnscaledTime();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static TimeState& State();
};

}  // namespace engine
