#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Smooth shake for a CameraRig on the same object. The gains scale the
// authored profile: amplitudeGain 0 holds the camera still, 1 shakes it by
// the profile's amplitudes; frequencyGain speeds the shake up or down.
class CameraNoise : public Behaviour {
public:
    CameraNoise() : Behaviour(false) {}

    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    Vec2 positionAmplitude{0.15f, 0.15f};  // world units at gain 1
    float rotationAmplitude = 1.0f;        // degrees at gain 1
    float frequency = 8.0f;                // shakes per second at gain 1
    uint32_t seed = 7;

    // Moves the noise on by `seconds` and returns the offset to apply now.
    struct Offset {
        Vec2 position;
        float rotation = 0.0f;
    };
    Offset Advance(float seconds);
    // The farthest the noise takes the camera at `gain` (each channel peaks
    // at its amplitude): what the drawing around the view must overscan by.
    Offset Reach(float gain) const;
    // The noise back where it starts.
    void Rewind() { _phase = 0.0; }

private:
    double _phase = 0.0;  // in shakes
};

}  // namespace engine
