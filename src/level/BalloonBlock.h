#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "gameplay/IBulletCollision.h"
#include "level/ISniperTarget.h"

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

class ComicWordEffect;
class SimpleAudioEvent;

// A balloon that floats (its body has a negative gravity scale) and holds
// something up on its string. A bullet, the sniper, the airstrike or a touch
// of anything on `popBalloonMask` pops it: the pop word, the burst and the
// coins live on, the balloon itself is destroyed at once. A balloon that also
// carries a ZombieRuntimeItem is a target the level waits for.
class BalloonBlock : public engine::Behaviour, public IBulletCollision, public ISniperTarget {
public:
    static constexpr float MIN_COIN_FORCE = 2.0f;
    static constexpr float MAX_COIN_FORCE = 6.0f;
    static constexpr float MIN_COIN_ANGLE = -15.0f;  // degrees around straight up
    static constexpr float MAX_COIN_ANGLE = 15.0f;

    engine::Ref<engine::Collider2D> balloonCollider;
    engine::LayerMask popBalloonMask;
    engine::Ref<ComicWordEffect> popEffect;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventPop;
    engine::Ref<engine::ParticleSystem> popParticles;
    // Coins released, drawn from [minCoins, maxCoins).
    int minCoins = 0;
    int maxCoins = 0;

    BalloonBlock() : engine::Behaviour(false) {}

    // Pops at the hit point, the word flying in the bullet's direction; a free bounce.
    int BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                    int damage, float bulletSpeed, engine::Vec2 normal) override;
    engine::GameObject* GetCollisionBaseObject() override;
    // The special weapons' pop.
    void SniperPop(engine::Vec2 hitPoint, engine::Vec2 direction) override;
    bool IsPopped() const { return _popped; }

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Pop(engine::Vec2 hitPoint, engine::Vec2 direction);
    void TouchedLayer(int layer);

    engine::Ref<engine::Rigidbody2D> _rb2d;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    bool _popped = false;
};

}  // namespace Kestrune
