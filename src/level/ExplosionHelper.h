#pragma once

#include <array>

#include "engine/core/LayerMask.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace Kestrune {

// The blast shared by barrels and grenades. It has no damage model of its own:
// every hit-able collider in range is told through IBulletCollision, with the
// exploding object in the bullet's place, so a blast does to each thing what a
// bullet would. Every target gets the full damage, wherever it stands.
class ExplosionHelper {
public:
    static constexpr int MAX_TARGETS = 64;    // colliders one blast considers
    static constexpr float BLAST_SPEED = 50;  // bullet speed told to the targets; sets the push

    // Blast centred on `transform` within `explodeRadius` world units, on the
    // layers of `layerMask`. `gameObject` is the exploding object: it is told
    // to no target as itself and is never hit by its own blast.
    static void Explosion(engine::GameObject* gameObject, engine::Transform* transform, float explodeRadius,
                          engine::LayerMask layerMask, int damage);

private:
    static void HitAll(engine::GameObject* gameObject, engine::Transform* transform, float explodeRadius,
                       engine::LayerMask layerMask, int damage,
                       std::array<engine::Collider2D*, MAX_TARGETS>& found);

    // Filled and used up by one blast before it returns.
    static std::array<engine::Collider2D*, MAX_TARGETS> collideResults;
    static bool _collideResultsInUse;
};

}  // namespace Kestrune
