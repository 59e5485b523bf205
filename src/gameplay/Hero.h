#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "foundation/IntVariable.h"
#include "foundation/LayerMaskVariable.h"
#include "gameplay/HeroWeapon.h"
#include "gameplay/IHeroSetup.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Kestrune {

class BetweenShotMovement;
class Bullet;
class HeroData;
class HeroSprite;
class LevelManager;
class MuzzleFlash;
class SimpleAudioEvent;

// The player's character in a level: the root of "Hero/_HeroBase".
//
// Ready -> aiming (a touch is accepted) -> firing (a release is accepted; one
// shot of the level's budget, one or more bullets) -> waiting for its bullets,
// perhaps walking its between-shot path -> ready again once every bullet is
// gone, the walk has ended, the stand pose has played and DEFAULT_SHOT_DELAY
// seconds have passed since the end of the firing. A tap while bullets fly is
// their secondary action (detonate, split). Out of ammo, or once the level is
// won, it neither aims nor fires again.
class Hero : public engine::Behaviour, public IHeroSetup {
public:
    static constexpr float AIMLINE_LENGTH = 50.0f;  // world units
    static constexpr float DEFAULT_SHOT_DELAY =
        1.0f;  // seconds from the end of one shot to the next aim or fire
    static constexpr const char* DEFAULT_BULLET_PATH = "Projectiles/Bullet";

    engine::Ref<engine::Transform> aimPoint;  // bullets spawn here; kept on the weapon's fire point
    engine::Ref<engine::SpriteRenderer> aimLine;
    engine::Ref<engine::SpriteRenderer> aimLine2;  // the aim line's continuation beyond the first wall
    engine::Ref<engine::SpriteRenderer> aimHitPoint;
    engine::Ref<engine::SpriteRenderer> crossHair;
    engine::Ref<engine::Transform> crossHairPosition;  // a child of the aim line
    TamberHelper::Variables::LayerMaskReference layerMaskWall;
    engine::Ref<MuzzleFlash> muzzleFlash;
    TamberHelper::Variables::IntReference
        specialWeapnModeState;                             // non-zero while a special weapon owns the touches
    engine::Ref<BetweenShotMovement> betweenShotMovement;  // set at run time
    HeroWeapon heroWeapon = STANDARD_RIFLE;                // set at run time
    engine::Ref<HeroSprite> heroAimSprites;                // set at run time
    engine::ContactFilter2D wallContactFilter;             // its mask comes from layerMaskWall at start

    // Told of every shot the player fires, with its aim in degrees (0 right,
    // counter-clockwise, from the hero), as the shot is counted.
    static inline engine::Signal<float> onShotFired;

    // The look of the current hero; shared by every level's hero.
    static const std::shared_ptr<HeroData>& LoadedHeroData() { return _loadedHeroData; }

    void Init(LevelManager* levelManager);
    void SetHeroSpriteLibrary();

    // The hero's origin is its weapon's pivot, so aiming measured from it
    // points the barrel through the finger; its feet are this far below.
    float PivotHeight() const { return _pivotHeight; }
    // Puts the hero's feet on `feet` (a marker stands for where the hero stands).
    void StandAt(engine::Vec2 feet);

    void SetStartingScale(engine::Vec2 startScale) override;
    void SetNewHeroWeapon(HeroWeapon newHeroWeapon) override;
    void SetMovement(BetweenShotMovement* newMovement) override;

    void AimTouchStarted();
    // `aimAngle` in degrees (0 right, counter-clockwise), `aimDistance` in world
    // units from the hero, `direction` the unit vector towards the finger.
    void SetAngleSprite(float aimAngle, float aimDistance, engine::Vec2 direction);
    void AimTouchEnded(engine::Vec2 direction);
    // The touch was taken away (focus lost, the app paused): the aim ends
    // with no shot fired and none charged.
    void AimTouchCancelled();

    void AddAmmo(int count) { _bonusAmmoCount += count; }
    int BonusAmmo() const { return _bonusAmmoCount; }
    void AddBullet(Bullet* bullet);
    void DespawnBullet(Bullet* obj);

    bool IsBulletActive() const { return _isBulletActive; }
    bool IsAiming() const { return _isAiming; }
    bool IsMoving() const { return _isMoving; }
    // True exactly when a touch now would start aiming: for scripted players.
    bool IsReadyToAim() const;
    int LiveBulletCount() const { return static_cast<int>(_liveBullets.size()); }
    int FireBulletCount() const { return _fireBulletCount; }
    float FireBulletShotDelay() const { return _fireBulletShotDelay; }
    int BonusAmmoCount() const { return _bonusAmmoCount; }

    // Responses of the scene's out-of-ammo and level-win listeners.
    void HeroWaitForBulletEnd() { _outOfAmmo = true; }
    void HeroLevelWin() { _outOfAmmo = true; }

    // For animation events.
    void PlayWeaponSound(std::shared_ptr<SimpleAudioEvent> audioEvent);
    std::shared_ptr<engine::Template> GetCurrentBullet() const { return _bulletGo; }
    void ActivateAiming() {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Routine FireBullets(engine::Vec2 direction);
    void StopMovement();
    void ShowAimVisuals(bool aimLineAndCrossHair, bool hitMarkerAndSecondLine);
    void PlaceAimOnFirePoint();
    void SetDrawnWidth(engine::SpriteRenderer* line, float width);
    bool ShotDelayRunning() const;

    void ApplyLook();

    std::vector<engine::Ref<Bullet>> _liveBullets;
    std::shared_ptr<engine::Template> _bulletGo;
    bool _isBulletActive = false;
    bool _isAiming = false;
    bool _isMoving = false;
    float _pivotHeight = 0.0f;  // world units from the feet up to the weapon's pivot
    bool _outOfAmmo = false;
    bool _endWaitAfterAllBulletsDespawned = false;
    int _fireBulletCount = 1;
    float _fireBulletShotDelay = 0.2f;  // seconds
    int _bonusAmmoCount = 0;
    engine::Vec2 _lastMovePosition{};
    LevelManager* _levelManager = nullptr;  // the level owns and outlives its hero; never read here
    engine::Ref<engine::AudioSource> _audioSource;
    float _shotAtTime = 0.0f;  // game seconds at which the last shot began, then ended
    std::array<engine::RaycastHit2D, 1> hits{};
    // Bullets of the shot being fired that are still to come: until they are
    // out, the shot is not over even if every bullet so far is gone.
    int _bulletsToSpawn = 0;
    engine::Signal<>::Connection _despawnConnection = 0;
    engine::Signal<>::Connection _stopConnection = 0;

    static inline std::shared_ptr<HeroData> _loadedHeroData;
};

}  // namespace Kestrune
