#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Kestrune {

// A shell of the airstrike falling onto its target: it starts `dropHeight`
// above the target, keeps over it if it moves, lands after `fallTime` and
// removes itself there (the strike's explosion takes over).
class AirstrikeShell : public engine::Behaviour {
public:
    float fallTime = 0.3f;    // seconds
    float dropHeight = 9.0f;  // world units

    void Drop(engine::Transform* target, float seconds, float height);
    engine::Vec2 Landing() const { return _landing; }

    void Update() override;

private:
    void Place();

    engine::Ref<engine::Transform> _target;
    engine::Vec2 _landing{};
    float _elapsed = 0.0f;
};

}  // namespace Kestrune
