#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One contact of a ray cast. A ray that starts inside a collider reports it
// at the origin with distance 0 and the normal facing back along the ray.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid until the end of the frame
    Vec2 point{};                    // world position of the contact
    Vec2 normal{};                   // unit surface normal, facing the ray's origin
    float distance = 0.0f;           // world units from the origin
    float fraction = 0.0f;           // distance / cast length, 0..1

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;  // the body the collider is attached to, if any
};

}  // namespace engine
