#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

// What bullets and explosions hit. Components implementing it are found with
// GetComponent<IBulletCollision>() on the object of the collider that was met.
class IBulletCollision {
public:
    virtual ~IBulletCollision() = default;

    // Told once per contact. `collideObject` is the bullet's object (or the
    // explosion source's); `bulletSpeed` is in world units per second. The
    // result is the number of bounces the contact costs a bullet that met this
    // as a wall: 0 lets it bounce for free.
    virtual int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2 normal) = 0;
    // The object that stands for the whole thing (a zombie for its head and its
    // body), so that several colliders of one thing are hit once.
    virtual engine::GameObject* GetCollisionBaseObject() = 0;
};

}  // namespace Kestrune
