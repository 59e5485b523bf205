#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/LayerMaskVariable.h"
#include "gameplay/IBulletCollision.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// A loose, simulated block (a plank, a box) that bullets and blasts shove; on
// the heavy-object layer it crushes the zombies it falls on. Quiet for its
// first moments, so blocks settling at the level's start make no noise.
class PhysicsBlock : public engine::Behaviour, public IBulletCollision {
public:
    std::shared_ptr<SimpleAudioEvent> audioEventHit;     // a bullet strikes; optional
    std::shared_ptr<SimpleAudioEvent> audioEventBounce;  // it lands on a wall; optional
    TamberHelper::Variables::LayerMaskReference layerMaskWall;

    // A push of direction x bulletSpeed (an impulse) at the hit point.
    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    bool BounceSoundsQuiet() const { return _bounceSoundDelay > 0.0f; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<engine::AudioSource> _audioSource;
    float _bounceSoundDelay = 0.8f;  // seconds of silent landings after the start; 0 once passed

private:
    engine::Routine QuietStart();
};

}  // namespace Kestrune
