#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

// Casts a fan of rays from its object every physics step and keeps what they
// hit; the physics debug view draws them. A level designer's probe for sight
// lines and bank shots.
class RayProbe : public Behaviour {
public:
    static constexpr int MAX_RAYS = 16;

    int rayCount = 5;
    float spreadDegrees = 60.0f;  // the fan's width, centred on the object's right axis
    float distance = 20.0f;       // world units
    float sweepSpeed = 0.0f;      // degrees per second the fan turns
    ContactFilter2D filter;

    void FixedUpdate() override;

    int HitCount() const { return _hitCount; }
    const RaycastHit2D& Hit(int i) const { return _hits[i]; }

private:
    std::array<RaycastHit2D, MAX_RAYS> _hits{};
    int _hitCount = 0;
    float _sweep = 0.0f;
};

}  // namespace engine
