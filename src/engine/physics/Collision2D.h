#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point{};   // world position
    Vec2 normal{};  // unit, pointing from the other collider towards ours
};

// What a behaviour learns about a physical contact, from its own point of view:
// `otherCollider` is its own collider, `collider` the one that touched it.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other object's collider
    Collider2D* otherCollider = nullptr;    // our own collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null when it is static)
    Rigidbody2D* otherRigidbody = nullptr;  // our own body (null when static)
    GameObject* gameObject = nullptr;       // the other object
    Transform* transform = nullptr;         // the other object's transform
    // The other's velocity minus ours at the contact, world units per second,
    // taken when the contact began, before the solver absorbed the impact.
    Vec2 relativeVelocity{};
    int contactCount = 0;  // 0 on exit
    std::array<ContactPoint2D, 2> contacts{};

    Vec2 normal() const { return contactCount > 0 ? contacts[0].normal : Vec2{}; }
};

}  // namespace engine
