#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

// Everything that bullets and explosions hit: zombies, blocks, barrels,
// balloons. Implemented by components on the collider's object.
class IBulletCollision {
public:
    virtual ~IBulletCollision() = default;

    // A hit at `hitPoint` (world) by a bullet travelling along `direction`
    // (unit) at `bulletSpeed` (world units per second); `normal` is the
    // surface normal there. Returns the bounces the hit costs a bullet that
    // struck the object as a wall.
    virtual int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2 normal) = 0;
    // The object the hit stands for (a zombie for its head and body colliders).
    virtual engine::GameObject* GetCollisionBaseObject() = 0;
};

}  // namespace Kestrune
