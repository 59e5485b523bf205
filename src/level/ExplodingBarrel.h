#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/LayerMaskVariable.h"
#include "gameplay/IBulletCollision.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Kestrune {

class BarrelFlames;
class SimpleAudioEvent;

// A barrel that a bullet or a blast lights. It burns for `explodeDelay`
// seconds while its dial runs down, then blasts everything in
// `explodeRadius` (which may light further barrels, each with its own fuse).
//
// Idle -> lit (flames catch, fuse sound, dial turning back to zero) ->
// exploded (dial and collider gone, blast look playing; flames and barrel
// hidden a frame later) -> spent: the object stays, invisible and inert.
class ExplodingBarrel : public engine::Behaviour, public IBulletCollision {
public:
    static constexpr float MAX_DISPLAY_TIME_SECONDS = 4.0f;  // fuse time of one full turn of the dial
    static constexpr float FUSE_TICK = 0.1f;                 // seconds between dial updates
    static constexpr float FUSE_DRIFT = 1e-4f;               // seconds of fuse left that count as none
    static constexpr const char* EXPLOSION_ANIMATION = "ExplosionBright";
    static const int m_HashExplosionAnimation;

    bool hit = false;  // struck once; later hits change nothing
    engine::Ref<BarrelFlames> barrelFlames;
    engine::Ref<engine::GameObject> bigExplosion;  // the blast look, a child until it plays
    engine::Ref<engine::Animator> bigExplosionAnimator;
    engine::Ref<engine::GameObject> barrelSprite;
    engine::Ref<engine::Transform> barrelTimer;  // the fuse dial
    std::shared_ptr<SimpleAudioEvent> audioEventBounce;
    engine::Ref<engine::AudioSource> bounceAudioSource;
    TamberHelper::Variables::LayerMaskReference layerMaskWall;             // landings that sound
    TamberHelper::Variables::LayerMaskReference layerMaskBulletCollision;  // what the blast reaches
    int damage = 1;
    float explodeDelay = 2.0f;      // fuse, seconds
    float explodeRadius = 0.5f;     // world units; also scales the blast look
    float bounceSoundDelay = 1.0f;  // seconds of silent landings after the start; 0 once passed

    // True while any barrel of the level burns: the level is not lost while a
    // lit fuse may still finish it.
    static bool AnyBurning();

    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override { return gameObject(); }

    // The dial shows `time` seconds of fuse left.
    void SetTimerRotation(float time);
    bool IsBurning() const { return _burning; }
    bool HasExploded() const { return _exploded; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine QuietStart();
    engine::Routine Fuse();
    void Explode();
    engine::Routine PlayBigExplosion();

    engine::Ref<engine::AudioSource> audioSource;  // the burning-fuse sound
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    engine::Ref<engine::BoxCollider2D> _collider;
    engine::Vec2 _bigExplosionStartScale{1, 1};
    bool _burning = false;
    bool _exploded = false;

    static std::vector<engine::Ref<ExplodingBarrel>> _burningBarrels;
};

}  // namespace Kestrune
