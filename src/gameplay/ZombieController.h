#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "gameplay/ZombieEffectType.h"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class GameObject;
class HingeJoint2D;
class MovingPlatform;
class Rigidbody2D;
class Template;
class Transform;
}  // namespace engine

namespace Kestrune {

class BetweenShotMovement;
class SimpleAudioEvent;
class ZombieSpriteSwitch;

// The enemy. It stands or patrols its path, turns its head towards bullets
// flying by, takes damage from bullets, blasts, heavy objects and the special
// weapons, and dies into a ragdoll with a comic word, optional blood and a
// spray of coins.
//
// The object carries the living figure (`animatedZombie`, animated bones) and
// a ragdoll of the same bones in the same order (`ragdollZombie`, bodies
// joined by hinges), inactive until death. The head and body hit areas stand
// for the zombie as a whole.
class ZombieController : public engine::Behaviour {
public:
    // Speed (world units per second) below which a heavy object does not crush.
    static constexpr float DEFAULT_PHYSICS_OBJECT_DEATH_VELOCITY = 4.0f;
    static constexpr int HEAVY_OBJECT_DAMAGE = 1000;
    static constexpr float BULLET_LOOK_RADIUS = 6.0f;  // world units
    static constexpr float HEAD_TURN_RATE = 6.0f;      // lerp factor per second
    static constexpr float KNOCKBACK_RADIUS = 0.2f;    // world units around the hit
    static constexpr const char* IDLE_ANIMATION = "Zombie_stand";
    static constexpr const char* WALK_ANIMATION = "Zombie_walk";
    static const int m_HashIdleAnimation;
    static const int m_HashWalkingAnimation;

    int health = 1;  // hit points; dies at 0 or less
    engine::LayerMask Ground;
    engine::Ref<engine::Transform> groundChecker;
    float GroundDistance = 0.2f;  // radius of the ground test, world units
    engine::Ref<ZombieSpriteSwitch> spriteSwitch;
    std::shared_ptr<engine::Template> splatEffectPrefab;
    std::shared_ptr<engine::Template> crunchEffectPrefab;
    engine::Ref<engine::GameObject> headCollider;
    std::vector<engine::Ref<engine::GameObject>> bodyCollider;
    // A bar showing health over its start value; hidden once empty.
    engine::Ref<engine::GameObject> healthMeter;
    engine::Ref<engine::Animator> zombieAnimator;
    // The transform the head is turned towards.
    engine::Ref<engine::Transform> ikTarget;
    engine::Ref<engine::Transform> neckBloodPosition;
    std::shared_ptr<engine::Template> neckBloodPrefab;
    std::shared_ptr<engine::Template> bloodSplatPrefab;
    std::shared_ptr<engine::Template> bloodWidePrefab;
    engine::Ref<engine::GameObject> animatedZombie;
    engine::Ref<engine::GameObject> ragdollZombie;
    engine::Ref<engine::HingeJoint2D> ragdollHeadJoint;
    int coinsPerHeadshot = 5;
    int coinsPerBodyshot = 2;
    engine::LayerMask Bullets;
    std::shared_ptr<SimpleAudioEvent> shotSound;
    std::shared_ptr<SimpleAudioEvent> impactSound;
    std::shared_ptr<SimpleAudioEvent> headshotSound;
    engine::Ref<engine::GameObject> audioSourceGameObject;

    // The single damage entry. `collideObject` is not used; `direction` is
    // the hit's travel direction (unit), `bulletSpeed` in world units per
    // second scales the knock-back.
    void DamageZombie(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                      int damage, float bulletSpeed, bool headshot, ZombieEffectType effectType);
    void BodyShot(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                  int damage, float bulletSpeed, ZombieEffectType effectType);
    void Headshot(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                  int damage, float bulletSpeed, ZombieEffectType effectType);

    // The skin: a label of the zombie sprite library, for the living figure now and the ragdoll at death.
    void SetZombieSkin(std::string zombieSpriteName);
    const std::string& ZombieSpriteName() const { return _zombieSpriteName; }
    // Whether `collider` is one of the ground contacts of this frame.
    bool OnGroundObject(engine::Collider2D* collider) const;
    void SetHealthMeter();

    void StartMoving();
    void StartIdleAnim();
    // The movement reached a node.
    void StopMovement();

    bool IsKilled() const { return killed; }
    bool IsMoving() const { return isMoving; }
    bool IsGrounded() const { return isGrounded; }
    int MaxHealth() const { return maxHealth; }
    engine::MovingPlatform* MovingPlatformUnder() const { return movingPlatform.Get(); }
    // The comic words and blood made at creation (all inactive until a death shows them).
    engine::GameObject* SplatEffect() const { return _splatEffect.Get(); }
    engine::GameObject* CrunchEffect() const { return _crunchEffect.Get(); }
    engine::GameObject* NeckBlood() const { return _neckBlood.Get(); }
    engine::GameObject* BloodSplat() const { return _bloodSplat.Get(); }
    engine::GameObject* BloodWide() const { return _bloodWide.Get(); }
    // The animator state last asked for ("Zombie_stand" or "Zombie_walk").
    const std::string& CurrentAnimation() const { return _currentAnimation; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::GameObject* MakeHidden(const std::shared_ptr<engine::Template>& prefab,
                                   engine::GameObject* parent);
    void UpdateGround();
    void LookAtNearbyBullets();
    void BecomeRagdoll();
    void ShowWordAndBlood(engine::Vec2 hitPoint, engine::Vec2 direction, ZombieEffectType effectType);
    void KnockBack(engine::Vec2 hitPoint, engine::Vec2 direction, float bulletSpeed);
    void PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound);
    static bool ShowsGore(ZombieEffectType effectType);
    static bool BloodOn();
    // Animator hook: the living figure's animator plays `state` from `normalizedTime`.
    void PlayAnimation(const char* state, float normalizedTime);

    engine::Ref<engine::Rigidbody2D> rb2d;
    bool isGrounded = true;
    std::array<engine::Collider2D*, 8> groundHitColliders{};
    int groundHitCount = 0;
    engine::Ref<engine::MovingPlatform> movingPlatform;
    engine::Ref<engine::GameObject> _splatEffect, _crunchEffect, _neckBlood, _bloodSplat, _bloodWide;
    bool killed = false;
    int maxHealth = 1;
    std::vector<engine::Ref<engine::Transform>> animatedZombieTransforms;
    std::vector<engine::Ref<engine::Transform>> ragdollZombieTransforms;
    std::array<engine::Collider2D*, 2> overlapResults{};
    std::array<engine::Collider2D*, 8> nearbyBullets{};
    engine::Vec2 zombieStartIKPosition{};
    float zombieViewAngle = 90.0f;  // degrees either side of the look axis
    engine::Ref<BetweenShotMovement> movement;
    engine::Signal<>::Connection _stopConnection = 0;
    bool isMoving = false;
    engine::Vec2 lastMovePosition{};
    engine::Ref<engine::AudioSource> audioSource;
    float physicsObjectDeathVelocity = DEFAULT_PHYSICS_OBJECT_DEATH_VELOCITY;
    std::string _zombieSpriteName;
    std::string _currentAnimation;
};

}  // namespace Kestrune
