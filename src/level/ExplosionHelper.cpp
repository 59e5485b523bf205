/*
 * Finds the colliders inside a circle and passes a hit to those whose object takes bullets.
 * Explosion picks the list to fill: the shared one for an outermost blast, a local one for a blast
 * started by a target's own reaction. HitAll then runs the query and walks the result. The flag
 * that tells the two cases apart is static, so blasts are expected to run one at a time or nested,
 * not on several threads.
 */
#include "level/ExplosionHelper.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "gameplay/IBulletCollision.h"

namespace Kestrune {

using engine::Vec2;

std::array<engine::Collider2D*, ExplosionHelper::MAX_TARGETS> ExplosionHelper::collideResults{};
bool ExplosionHelper::_collideResultsInUse = false;

void ExplosionHelper::Explosion(engine::GameObject* gameObject, engine::Transform* transform,
                                float explodeRadius, engine::LayerMask layerMask, int damage) {
    if (!gameObject || !transform) return;
    if (!_collideResultsInUse) {
        // The flag must stay up for the whole walk, since a BulletEnter in there may call
        // Explosion again before this call returns.
        _collideResultsInUse = true;
        HitAll(gameObject, transform, explodeRadius, layerMask, damage, collideResults);
        _collideResultsInUse = false;
        return;
    }
    // A blast set off inside another (a barrel with no fuse) must not overwrite
    // the list the outer blast is still walking.
    std::array<engine::Collider2D*, MAX_TARGETS> nested{};
    HitAll(gameObject, transform, explodeRadius, layerMask, damage, nested);
}

void ExplosionHelper::HitAll(engine::GameObject* gameObject, engine::Transform* transform,
                             float explodeRadius, engine::LayerMask layerMask, int damage,
                             std::array<engine::Collider2D*, MAX_TARGETS>& found) {
    const Vec2 centre = transform->position();
    const engine::ContactFilter2D filter = engine::ContactFilter2D::ForMask(layerMask, true);
    // `found` has 64 slots, and the query can report no more colliders than fit in it.
    const int count = engine::Physics2D::OverlapCircle(centre, explodeRadius, filter, std::span(found));
    if (count == 0) return;
    // The circle is centred on `transform`, but the push is measured from the exploding object's
    // own position; the two may differ. A target 3 right of and 4 above that object is pushed
    // along (0.6, 0.8).
    const Vec2 origin = gameObject->transform()->position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* targetObject = found[i]->gameObject();
        auto* target = targetObject->GetComponent<IBulletCollision>();
        if (!target || target->GetCollisionBaseObject() == gameObject) continue;
        const Vec2 position = targetObject->transform()->position();
        Vec2 direction = (position - origin).Normalized();
        // A target right on the blast has no direction from it: throw it upwards.
        if (direction == Vec2{}) direction = Vec2{0, 1};
        target->BulletEnter(gameObject, position, direction, damage, BLAST_SPEED, Vec2{});
    }
}

}  // namespace Kestrune
