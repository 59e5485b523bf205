#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Sprite;
class SpriteLibrary;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Kestrune {

class CurvedAim;

// The visible hero with one weapon: the root of an aim-sprite template
// ("Hero/Hero_Standard" and its siblings). Besides the look it carries the
// weapon's data, which the hero copies when it takes the weapon.
//
// Aiming freezes the animator and scrubs "Hero_Aim" (authored from straight
// up to straight down) with the aim; the other poses are states reached by
// the three triggers. Facing left is a mirrored local scale.
class HeroSprite : public engine::Behaviour {
public:
    static const int HashAimAnimation;         // state "Hero_Aim"
    static const int HashStandAnimation;       // state "Hero_Stand"
    static const int HashRunAnimation;         // state "Hero_Walk"
    static const int HashWaitAnimation;        // state "Hero_wait"
    static const int HashReadyToShootTrigger;  // "ReadyToShoot"
    static const int HashStartWaitingTrigger;  // "StartWaiting"
    static const int HashStartWalkingTrigger;  // "StartWalking"

    static constexpr float RECOIL_DISTANCE = 0.2f;  // world units the weapon kicks back
    static constexpr float RECOIL_SPEED = 20.0f;    // recovery, fractions of the kick per second

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> aimCenter;  // not used by the code
    engine::Ref<engine::Transform> firePoint;  // muzzle: aim lines, bullets and the arc start here
    std::string bulletPath;                    // bullet template; empty: "Projectiles/Bullet"
    engine::Ref<CurvedAim> curvedAim;          // predicted arc, for weapons that lob
    int fireBulletCount = 1;
    float fireBulletShotDelay = 0.2f;  // seconds between the bullets of one shot
    engine::Ref<engine::SpriteRenderer> handRenderer;
    engine::Ref<engine::GameObject> iKManager;  // the arm rig; posed by the clips, not by the code
    engine::Ref<engine::Transform> weaponTransform;
    engine::Ref<engine::SpriteLibrary> heroSpriteLibrary;
    engine::Color aimLineColor = engine::Color::White();
    std::shared_ptr<engine::Sprite> aimLineSprite;
    bool aimLineTile = true;  // false: the aim-line sprite tiles adaptively

    bool ReadyToShoot() const { return _readyToShoot; }

    void PlayStandAnim();
    void PlayWaitAnim();
    void PlayRunAnim();
    // `time`: 0 straight up, 0.5 horizontal, 1 straight down.
    void PlayAimAnim(float time);

    void StartAim();
    void EndAim(engine::Vec2 direction);
    // The aim ended without a shot: back to standing, the arc hidden.
    void CancelAim();
    void StartWait() { PlayWaitAnim(); }
    void EndWait() { PlayStandAnim(); }
    void StartMove() { PlayRunAnim(); }
    void EndMove(bool isBulletActive);

    void SetStartingScale(engine::Vec2 scale);
    // Faces the aim, poses the arm and, for a lobbing weapon, redraws the arc.
    // `aimAngle` in degrees (0 right, counter-clockwise); `aimDistance` is not used.
    void SetAngleSprite(float aimAngle, float aimDistance, engine::Vec2 direction);
    // Kicks the weapon back; a kick still recovering is cut short first.
    void Shoot();

    // True while the weapon is kicked back or recovering.
    bool IsRecoiling() const { return _recoilRoutine != 0; }

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Recoil();
    void EndRecoil();

    bool _readyToShoot = false;
    engine::RoutineId _recoilRoutine = 0;
    engine::Vec2 _weaponRest{};  // the weapon's local position before the running kick
};

}  // namespace Kestrune
