/*
 * Lets a bullet shove a rigid body and plays sounds for hits and for landings on walls. Awake
 * finds the body and the audio source on the same object, and Start begins QuietStart, which holds
 * back the landing sounds. Hit sounds ignore that delay.
 */
#include "level/PhysicsBlock.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Kestrune {

void PhysicsBlock::Awake() {
    _rigidbody2D = engine::Ref<engine::Rigidbody2D>(gameObject()->GetComponent<engine::Rigidbody2D>());
    _audioSource = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
}

void PhysicsBlock::Start() {
    StartRoutine(QuietStart());
}

engine::Routine PhysicsBlock::QuietStart() {
    // The field is both the length of the wait and the gate OnCollisionEnter2D tests, so it stays
    // above 0 until the wait ends.
    co_await engine::WaitForSeconds(_bounceSoundDelay);
    _bounceSoundDelay = 0.0f;
}

void PhysicsBlock::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || _bounceSoundDelay > 0.0f || !audioEventBounce) return;
    if (!layerMaskWall.Value().Contains(collision.gameObject->layer())) return;
    audioEventBounce->Play(_audioSource.Get());
}

int PhysicsBlock::BulletEnter(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2 direction, int,
                              float bulletSpeed, engine::Vec2) {
    if (audioEventHit) audioEventHit->Play(_audioSource.Get());
    // Applied at the hit point, so a hit off the centre of mass also spins the block.
    if (_rigidbody2D)
        _rigidbody2D->AddForceAtPosition(direction * bulletSpeed, hitPoint, engine::ForceMode2D::Impulse);
    return 1;
}

KESTRUNE_REGISTER_TYPE(PhysicsBlock, engine::Behaviour) {
    type.Field("audioEventHit", &PhysicsBlock::audioEventHit)
        .Field("audioEventBounce", &PhysicsBlock::audioEventBounce)
        .Field("layerMaskWall", &PhysicsBlock::layerMaskWall);
}

}  // namespace Kestrune
