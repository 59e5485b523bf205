#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace Kestrune {

// One aimed shot played as a finger plays it: down on the playfield along the
// aim, a move there, and the lift that fires. The level's hero must be ready to
// aim when the gesture starts. `play`, `solve` and `script` all fire through it.
class ScriptedShot {
public:
    // Frames from the first event of the gesture to the release, both counted.
    static constexpr int FRAMES = 3;

    struct TimedEvent {
        uint64_t frameOffset;  // 1: the next frame's input poll
        engine::InputEvent event;
    };

    // The layout pixel the finger holds to aim at `degrees` (0 right,
    // counter-clockwise) from the level's hero; the origin without a hero.
    static engine::Vec2 AimPointer(float degrees);
    // The gesture's events, the release last, at offsets 1 to FRAMES.
    static std::vector<TimedEvent> Gesture(float degrees);
};

}  // namespace Kestrune
