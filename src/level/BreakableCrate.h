#pragma once

#include <vector>

#include "level/PhysicsBlock.h"

namespace engine {
class ParticleSystem;
}

namespace Kestrune {

class ScaleDownEffect;

// A physics block that bursts when shot: its hidden pieces fly off from the
// hit with the bullet's push and shrink away, splinters play out where it
// stood, and the crate itself is gone.
class BreakableCrate : public PhysicsBlock {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>>
        breakObjects;  // the pieces, children hidden until the break
    std::vector<engine::Ref<ScaleDownEffect>> scaleDownEffects;  // one per piece, found at creation
    engine::Ref<engine::ParticleSystem> breakParticleSystem;
    engine::Ref<engine::AudioSource> breakAudioSource;  // plays its own clip at the break

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;

    bool IsBroken() const { return _broken; }

    void Awake() override;

private:
    bool _broken = false;  // a second hit in the frame of the break finds nothing left
};

}  // namespace Kestrune
