/*
 * Moves a shell down onto a landing point that Drop sets and each Update refreshes from the
 * target, then destroys it once the fall time has passed.
 */
#include "level/AirstrikeShell.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Kestrune {

void AirstrikeShell::Drop(engine::Transform* target, float seconds, float height) {
    _target = target;
    fallTime = seconds;
    dropHeight = height;
    _elapsed = 0.0f;
    if (target) _landing = target->position();
    Place();
}

void AirstrikeShell::Update() {
    _elapsed += engine::Time::DeltaTime();
    Place();
    if (_elapsed >= fallTime) engine::GameObject::Destroy(gameObject());
}

void AirstrikeShell::Place() {
    if (_target) _landing = _target->position();
    // A fall time of zero or less counts as landed, avoiding a division by zero. Halfway through a
    // 9 unit drop, t is 0.5 and the height 6.75.
    const float t = fallTime > 0 ? engine::math::Clamp01(_elapsed / fallTime) : 1.0f;
    // Falling: slow at the top, fastest at the landing.
    const float height = dropHeight * (1.0f - t * t);
    transform()->SetPosition({_landing.x, _landing.y + height});
}

KESTRUNE_REGISTER_TYPE(AirstrikeShell, engine::Behaviour) {
    type.Field("fallTime", &AirstrikeShell::fallTime).Field("dropHeight", &AirstrikeShell::dropHeight);
}

}  // namespace Kestrune
