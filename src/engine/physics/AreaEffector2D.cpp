/*
 * Applies a steady push and a velocity damping to the dynamic bodies whose colliders are inside
 * the trigger area. The trigger callbacks maintain _inside, the colliders that passed the mask on
 * entry; FixedUpdate has CollectBodies reduce that list to distinct bodies, then pushes them.
 * Colliders are held through Ref and tested before use, while the raw pointers in _pushed are
 * refilled at every step.
 */
#include "engine/physics/AreaEffector2D.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Vec2 AreaEffector2D::ForceDirection() const {
    return math::Direction(transform()->rotation() + forceAngle);
}

void AreaEffector2D::OnTriggerEnter2D(Collider2D* other) {
    // The mask is tested on entry only, so a later change of colliderMask or of the collider's
    // layer leaves colliders already listed in place.
    if (!other || !colliderMask.Contains(other->gameObject()->layer())) return;
    for (const auto& c : _inside) {
        if (c.Get() == other) return;
    }
    _inside.emplace_back(other);
}

void AreaEffector2D::OnTriggerExit2D(Collider2D* other) {
    std::erase_if(_inside, [other](const Ref<Collider2D>& c) { return !c || c.Get() == other; });
}

void AreaEffector2D::OnDisable() {
    _inside.clear();
}

void AreaEffector2D::CollectBodies() {
    _pushed.clear();
    // A collider switched off or destroyed inside the area sends no exit.
    std::erase_if(_inside, [](const Ref<Collider2D>& c) { return !c || !c->IsLive(); });
    for (const auto& c : _inside) {
        Rigidbody2D* body = c->attachedRigidbody();
        if (!body || body->GetBodyType() != RigidbodyType2D::Dynamic) continue;
        if (std::find(_pushed.begin(), _pushed.end(), body) == _pushed.end()) _pushed.push_back(body);
    }
}

int AreaEffector2D::BodiesInside() const {
    int n = 0;
    std::vector<Rigidbody2D*> seen;
    for (const auto& c : _inside) {
        Rigidbody2D* body = c && c->IsLive() ? c->attachedRigidbody() : nullptr;
        if (!body || std::find(seen.begin(), seen.end(), body) != seen.end()) continue;
        seen.push_back(body);
        ++n;
    }
    return n;
}

void AreaEffector2D::FixedUpdate() {
    CollectBodies();
    const Vec2 force = ForceDirection() * forceMagnitude;
    // The share of velocity kept per step: drag 2 with a 0.02 s step keeps 0.96. Clamping at 0
    // makes a very strong drag stop the body instead of reversing it.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * Time::FixedDeltaTime()) : 1.0f;
    for (Rigidbody2D* body : _pushed) {
        body->AddForce(force);
        if (keep < 1.0f) body->SetVelocity(body->velocity() * keep);
    }
}

KESTRUNE_REGISTER_TYPE(AreaEffector2D, Behaviour) {
    type.Field("colliderMask", &AreaEffector2D::colliderMask)
        .Field("forceAngle", &AreaEffector2D::forceAngle)
        .Field("forceMagnitude", &AreaEffector2D::forceMagnitude)
        .Field("drag", &AreaEffector2D::drag);
}

}  // namespace engine
