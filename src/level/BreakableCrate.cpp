/*
 * Swaps a shot crate for its loose pieces. Awake hides the pieces and records each one's shrink
 * effect; the first bullet then detaches the splinters, pieces and sound from the crate, sets them
 * going and destroys the crate. Whatever must outlast the crate has to leave its hierarchy before
 * that last step.
 */
#include "level/BreakableCrate.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/ScaleDownEffect.h"

namespace Kestrune {

void BreakableCrate::Awake() {
    PhysicsBlock::Awake();
    scaleDownEffects.clear();
    for (const auto& piece : breakObjects) {
        if (!piece) {
            // An empty slot keeps the two lists aligned, since BulletEnter looks up the effect by
            // the piece's index.
            scaleDownEffects.emplace_back();
            continue;
        }
        scaleDownEffects.emplace_back(piece->gameObject()->GetComponent<ScaleDownEffect>());
        piece->gameObject()->SetActive(false);
    }
}

int BreakableCrate::BulletEnter(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2 direction, int,
                                float bulletSpeed, engine::Vec2) {
    if (_broken) return 1;
    _broken = true;
    if (breakParticleSystem) {
        breakParticleSystem->transform()->SetParent(nullptr, true);
        breakParticleSystem->gameObject()->SetActive(true);
        breakParticleSystem->Play();
    }
    for (size_t i = 0; i < breakObjects.size(); ++i) {
        engine::Rigidbody2D* piece = breakObjects[i].Get();
        if (!piece) continue;
        piece->gameObject()->SetActive(true);
        piece->transform()->SetParent(nullptr, true);
        // Each piece gets the full impulse, not a share: direction (1, 0) at speed 20 gives (20,
        // 0). Applied at the hit point, it also spins a piece whose centre of mass is off that
        // line.
        piece->AddForceAtPosition(direction * bulletSpeed, hitPoint, engine::ForceMode2D::Impulse);
        if (i < scaleDownEffects.size() && scaleDownEffects[i]) scaleDownEffects[i]->StartEffect();
    }
    if (breakAudioSource) {
        // Off the crate too, so the sound outlives it.
        breakAudioSource->transform()->SetParent(nullptr, true);
        breakAudioSource->Play();
    }
    engine::GameObject::Destroy(gameObject());
    return 1;
}

KESTRUNE_REGISTER_TYPE(BreakableCrate, PhysicsBlock) {
    type.Field("breakObjects", &BreakableCrate::breakObjects)
        .Field("breakParticleSystem", &BreakableCrate::breakParticleSystem)
        .Field("breakAudioSource", &BreakableCrate::breakAudioSource);
}

}  // namespace Kestrune
