#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "foundation/DropOutStack.h"
#include "foundation/LayerMaskVariable.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Kestrune {

class IBulletCollision;

// The projectile. Its path is its own, not the physics engine's: every physics
// step it casts a ray against zombie layers (passing through, hitting each
// thing once) and one against walls (reflecting off them), then asks its
// kinematic body to move there. A short history of positions lets it step
// back out of a wall that moved onto it.
//
// Pooled: Awake runs once per pooled object; FireBullet resets everything a
// flight uses. After DespawnBullet(false) the object stays live but hidden for
// DESPAWN_DELAY seconds so its trail can fade, and keeps stepping from zero
// velocity until it goes back to the pool.
class Bullet : public engine::Behaviour {
public:
    struct HistoryItem {
        engine::Vec2 position{};
        engine::Vec2 velocity{};  // world units per second
    };

    static constexpr int HISTORY_CAPACITY = 32;   // physics steps
    static constexpr int HIT_BUFFER_SIZE = 8;     // contacts one ray reports
    static constexpr float DESPAWN_DELAY = 0.7f;  // seconds hidden before going back to the pool
    // After a bounce the body goes this many seconds of its new velocity off the wall.
    static constexpr float BOUNCE_CLEARANCE = 0.01f;

    float speed = 0.0f;  // launch speed, world units per second
    int bounceCount = 10;
    int damage = 1;
    bool ignoreBumpers = false;  // bumpers do not split this bullet
    engine::Ref<engine::GameObject> spriteObject;
    std::shared_ptr<engine::Template> effectPrefab;  // carries a BulletEffect
    float gravity = 0.0f;                            // downward, world units per second squared
    std::shared_ptr<SimpleAudioEvent> fireAudioEvent;
    TamberHelper::Variables::LayerMaskReference layerMaskWall;    // bounced off
    TamberHelper::Variables::LayerMaskReference layerMaskZombie;  // passed through, hit once each
    float velocityBounceSlowdown = 1.0f;                          // velocity factor after each bounce
    engine::ContactFilter2D wallContactFilter;                    // its layer mask comes from layerMaskWall

    // Every despawned bullet, whoever fired it.
    static inline engine::Signal<Bullet*> onDespawned;
    // Where shot sounds play: the hero's own audio source, set by the hero.
    static inline engine::Ref<engine::AudioSource> shotAudioSource;

    Bullet();

    // `direction` is a unit vector. The hero fires with playShotAudio; bullets
    // made by other bullets or by bumpers fire quietly.
    void FireBullet(engine::Vec2 direction, bool playShotAudio);
    // Tells onDespawned, stops and hides the bullet, and gives it back to the
    // pool now or after DESPAWN_DELAY. A flight ends once: a second call while
    // the bullet waits hidden tells no one again (with releaseNow it still goes).
    void DespawnBullet(bool releaseNow);
    bool IsDespawned() const { return _despawned; }
    void ReleaseObject();
    int GetBouncesLeft() const { return _currentBounceCount; }
    void SetBouncesLeft(int count) { _currentBounceCount = count; }
    engine::Vec2 Velocity() const { return _velocity; }

    // The player tapped while the bullet flies.
    virtual void SecondaryWeaponFired() {}
    // The bounces ran out.
    virtual void OnFinalBounce() { DespawnBullet(false); }
    // End of FireBullet.
    virtual void BulletFired() {}
    // The flight is over (despawned once, or taken away while flying).
    virtual void FlightEnded() {}

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

protected:
    // One flight step of `dt` seconds.
    void Step(float dt);
    // A step of a bullet that has ended: it falls under its gravity, touching nothing.
    void Settle(float dt);
    // Tells the thing behind `object` about a contact, unless it has been told
    // already during the contact that is still going on.
    void EnterOnce(engine::GameObject* object, engine::Vec2 point, engine::Vec2 direction,
                   engine::Vec2 normal);
    void Bounce(const engine::RaycastHit2D& hit, engine::Vec2 direction);
    void SpawnImpact(engine::Vec2 point);

    engine::Ref<engine::Rigidbody2D> _rb2d;
    engine::Vec2 _velocity{};  // world units per second
    int _currentBounceCount = 0;
    int _destroyWallLayer = -1;
    uint32_t wallMaskValue = 0;
    engine::ContactFilter2D _zombieContactFilter;
    // Shared by both rays.
    std::array<engine::RaycastHit2D, HIT_BUFFER_SIZE> hits{};
    // Base objects already told about a contact that is still going on.
    std::vector<engine::Ref<engine::GameObject>> _enteredCollisions;
    engine::Ref<engine::Transform> _spriteTransform;
    engine::Vec2 _spriteVelocity{};  // the velocity the sprite was last turned to
    bool _spriteTurned = false;
    DropOutStack<HistoryItem> _transformHistory;
    float _releaseIn = 0.0f;  // seconds until the pending release
    bool _releasePending = false;
    // Ended and hidden, waiting for the pool: it still falls, but hits, bounces and ends nothing.
    bool _despawned = false;
};

}  // namespace Kestrune
