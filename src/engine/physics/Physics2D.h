#pragma once

#include <limits>
#include <span>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RayStart.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// Queries into the current physics world (PhysicsSystem::Current()). Results
// go into buffers the caller owns and reuses; counts are capped at the
// buffer's size. Collider pointers stay valid until the end of the frame.
// Without a running physics system every query finds nothing.
class Physics2D {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Every collider along the ray, nearest first, one hit per collider. A ray
    // starting inside a collider reports it first, at distance 0 (unless `start` says it cannot).
    static int Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance = INFINITE_DISTANCE,
                       RayStart start = RayStart::ANYWHERE);
    // The nearest hit; false when nothing is met.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                                float distance = INFINITE_DISTANCE);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                LayerMask mask = LayerMask::Everything());

    static int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results);
    static Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::Everything());
    static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
    static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything());

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    // The collision matrix of the project settings.
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace engine
