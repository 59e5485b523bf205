/*
 * Static accessors for the clock of the current world, with a private-to-this-function default
 * state standing in while no world exists. Values set in that default are not carried into a world
 * created later.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

TimeState& Time::State() {
    static TimeState fallback;  // before any world exists
    World* w = World::Current();
    return w ? w->time : fallback;
}

float Time::DeltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
double Time::GameTime() {
    // In a fixed step the game time may lag the frame's: with time at 0.05 and steps of 0.02 it
    // reads 0.04.
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
uint64_t Time::FrameCount() {
    return State().frameCount;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

}  // namespace engine
