/*
 * Carries a hero through a shot, from the first touch until it may aim again. AimTouchStarted
 * opens the aim, SetAngleSprite poses the figure and traces the line, and AimTouchEnded charges
 * the shot and hands over to the FireBullets routine. The shot stays open until DespawnBullet, fed
 * by Bullet::onDespawned, finds no bullet flying and none still to spawn. _isAiming,
 * _isBulletActive and _isMoving gate the touch methods, and FixedUpdate or StopMovement brings
 * back the stand pose. A weapon has to be set before StandAt, which relies on the pivot height
 * measured there.
 */
#include "gameplay/Hero.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/Bullet.h"
#include "gameplay/HeroSprite.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/MuzzleFlash.h"
#include "progression/GameSettings.h"
#include "progression/HeroData.h"
#include "progression/HeroType.h"

namespace Kestrune {

using engine::Vec2;

KESTRUNE_REGISTER_TYPE(Hero, engine::Behaviour) {
    type.Field("aimPoint", &Hero::aimPoint)
        .Field("aimLine", &Hero::aimLine)
        .Field("aimLine2", &Hero::aimLine2)
        .Field("aimHitPoint", &Hero::aimHitPoint)
        .Field("crossHair", &Hero::crossHair)
        .Field("crossHairPosition", &Hero::crossHairPosition)
        .Field("layerMaskWall", &Hero::layerMaskWall)
        .Field("muzzleFlash", &Hero::muzzleFlash)
        .Field("specialWeapnModeState", &Hero::specialWeapnModeState)
        .Field("wallContactFilter", &Hero::wallContactFilter)
        .Method("SetHeroSpriteLibrary", &Hero::SetHeroSpriteLibrary)
        .Method("SetStartingScale", &Hero::SetStartingScale)
        .Method("SetNewHeroWeapon", &Hero::SetNewHeroWeapon)
        .Method("AimTouchStarted", &Hero::AimTouchStarted)
        .Method("AimTouchEnded", &Hero::AimTouchEnded)
        .Method("AddAmmo", &Hero::AddAmmo)
        .Method("HeroWaitForBulletEnd", &Hero::HeroWaitForBulletEnd)
        .Method("HeroLevelWin", &Hero::HeroLevelWin)
        .Method("PlayWeaponSound", &Hero::PlayWeaponSound)
        .Method("ActivateAiming", &Hero::ActivateAiming);
}

namespace {
const char* AimSpritePath(HeroWeapon weapon) {
    switch (weapon) {
        case GRENADE_LAUNCHER:
            return "Hero/Hero_Grenade";
        case RIFLE_TRIPLE_GRENADES:
            return "Hero/Hero_Rifle_Triple_Bomb";
        // Shares the default branch, so a value outside the enum gets the standard rifle's sprite
        // rather than no path.
        case STANDARD_RIFLE:
        default:
            return "Hero/Hero_Standard";
    }
}

// An unset renderer is skipped, so the aim visuals are optional; an unchanged state is not written
// again.
void SetShown(const engine::Ref<engine::SpriteRenderer>& renderer, bool shown) {
    if (renderer && renderer->enabled() != shown) renderer->SetEnabled(shown);
}
}  // namespace

// --- lifecycle ---------------------------------------------------------------

void Hero::Awake() {
    _audioSource = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    // Shot sounds play on the hero, so they stop with it.
    Bullet::shotAudioSource = _audioSource;
    ShowAimVisuals(false, false);
    _liveBullets.clear();
    // Gives the hero a sprite before a level marker picks its weapon. ApplyLook at the end of this
    // call can already use a look loaded by an earlier hero, since _loadedHeroData is static.
    SetNewHeroWeapon(STANDARD_RIFLE);
    _isBulletActive = _isAiming = _isMoving = _outOfAmmo = _endWaitAfterAllBulletsDespawned = false;
}

void Hero::OnEnable() {
    // A connection of 0 means not connected. The test keeps a repeated enable from subscribing
    // twice, which would run the handler twice for one despawn.
    if (!_despawnConnection)
        _despawnConnection = Bullet::onDespawned.Connect([this](Bullet* b) { DespawnBullet(b); });
    // SetMovement may have connected this path already; a second connection would call
    // StopMovement twice.
    if (betweenShotMovement && !_stopConnection) {
        _stopConnection = betweenShotMovement->OnStopMovement.Connect([this] { StopMovement(); });
    }
}

void Hero::Start() {
    wallContactFilter.SetLayerMask(layerMaskWall.Value());
    _lastMovePosition = transform()->position();
}

void Hero::OnDisable() {
    // The firing routine stops with the hero: its remaining bullets never come.
    _bulletsToSpawn = 0;
    if (_despawnConnection) Bullet::onDespawned.Disconnect(_despawnConnection);
    // Back to 0, so the next OnEnable connects again.
    _despawnConnection = 0;
    if (_stopConnection && betweenShotMovement)
        betweenShotMovement->OnStopMovement.Disconnect(_stopConnection);
    _stopConnection = 0;
}

void Hero::FixedUpdate() {
    // A leg the path starts by itself (at level start, or when first seen) is
    // a walk like those after a shot: walking pose, facing, no aiming.
    if (!_isMoving && betweenShotMovement && betweenShotMovement->IsTravelling()) {
        _isMoving = true;
        _lastMovePosition = transform()->position();
        if (heroAimSprites) heroAimSprites->StartMove();
    }
    if (_isMoving) {
        const Vec2 position = transform()->position();
        // A purely vertical step leaves the facing as it was. A step from x 2.0 to 1.9 gives {-1,
        // 1}, so the figure faces left.
        if (position.x != _lastMovePosition.x && heroAimSprites) {
            heroAimSprites->SetStartingScale(position.x < _lastMovePosition.x ? Vec2{-1, 1} : Vec2{1, 1});
        }
        _lastMovePosition = position;
    }
    // Not while walking: the walk's end stands the hero up itself.
    if (_endWaitAfterAllBulletsDespawned && !_isAiming && !_isMoving) {
        if (heroAimSprites) heroAimSprites->PlayStandAnim();
        // Cleared so the stand trigger is set once per shot and not on each physics step.
        _endWaitAfterAllBulletsDespawned = false;
    }
}

// --- set-up ------------------------------------------------------------------

void Hero::Init(LevelManager* levelManager) {
    _levelManager = levelManager;
    SetHeroSpriteLibrary();
}

void Hero::SetHeroSpriteLibrary() {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    GameSettings* settings = GameSettings::Instance();
    HeroType* current = settings ? settings->CurrentHero() : nullptr;
    // The loaded look is static and may come from an earlier hero. It is let go before the load
    // below, so a failed load leaves no look set and not the previous hero's.
    if (_loadedHeroData) {
        // The same look again (every level of a run) stays in the store, so
        // loading it below reads no file; another look replaces it there.
        if (store && (!current || _loadedHeroData->ResourcePath() != current->resourceName))
            store->Release(_loadedHeroData->ResourcePath());
        _loadedHeroData.reset();
    }
    if (!current || current->resourceName.empty()) {
        engine::Log::Warning("Hero: no current hero is chosen; keeping the look of the weapon's template");
        return;
    }
    if (store) _loadedHeroData = store->Load<HeroData>(current->resourceName);
    if (!_loadedHeroData) {
        engine::Log::Error("Hero: the look '" + current->resourceName + "' of hero '" + current->heroNameKey +
                           "' did not load; keeping the look of the weapon's template");
        return;
    }
    ApplyLook();
}

// Called both when a look is loaded and when a weapon is set, because either can come first; with
// only one of them present it does nothing. The library and the hand are applied separately, so a
// look lacking one still supplies the other.
void Hero::ApplyLook() {
    if (!_loadedHeroData || !heroAimSprites) return;
    if (heroAimSprites->heroSpriteLibrary && _loadedHeroData->spriteLibrary) {
        heroAimSprites->heroSpriteLibrary->SetLibrary(_loadedHeroData->spriteLibrary);
    }
    if (heroAimSprites->handRenderer && _loadedHeroData->hand) {
        heroAimSprites->handRenderer->sprite = _loadedHeroData->hand;
    }
}

// Swaps the aim sprite and takes the pivot, aim line style, bullet count, delay and bullet
// template from the new one. If the sprite cannot be made, heroAimSprites stays empty and
// AimTouchStarted refuses to aim.
void Hero::SetNewHeroWeapon(HeroWeapon newHeroWeapon) {
    if (heroAimSprites) {
        // Hidden now; taken down at the end of the frame.
        heroAimSprites->gameObject()->SetActive(false);
        engine::GameObject::Destroy(heroAimSprites->gameObject());
        heroAimSprites.Reset();
    }
    heroWeapon = newHeroWeapon;

    engine::ResourceStore* store = engine::ResourceStore::Current();
    const char* path = AimSpritePath(newHeroWeapon);
    auto aimTemplate = store ? store->Load<engine::Template>(path) : nullptr;
    engine::GameObject* instance = aimTemplate ? engine::Instantiate(*aimTemplate, gameObject()) : nullptr;
    HeroSprite* sprite = instance ? instance->GetComponent<HeroSprite>() : nullptr;
    if (!sprite) {
        engine::Log::Error(std::string("Hero: the aim sprite '") + path +
                           (instance ? "' has no HeroSprite on its root" : "' could not be created") +
                           "; the hero cannot aim");
        // An instance without a HeroSprite is still a child of the hero, so it has to be removed
        // here.
        if (instance) engine::GameObject::Destroy(instance);
        return;
    }
    heroAimSprites = engine::Ref<HeroSprite>(sprite);
    // The template stands on its own origin, with the arm turning about its
    // aim centre: lower the figure so that centre is the hero's origin. (Only
    // the height: the centre's 1/64 unit off the middle would double when the
    // figure is mirrored.)
    _pivotHeight = sprite->aimCenter ? sprite->aimCenter->localPosition().y : 0.0f;
    // With an aim centre at height 0.75 on an unscaled sprite, the sprite goes to y -0.75 and the
    // centre lands on the hero's origin. StandAt adds the same 0.75 back.
    sprite->transform()->SetLocalPosition({0.0f, -_pivotHeight});
    // Has to follow the shift above, since the fire point moves with the sprite.
    PlaceAimOnFirePoint();

    if (aimLine) {
        aimLine->color = sprite->aimLineColor;
        if (sprite->aimLineSprite) aimLine->sprite = sprite->aimLineSprite;
        // Tiled drawing goes with SetDrawnWidth, which changes the line's size and not its scale.
        aimLine->drawMode = engine::SpriteDrawMode::Tiled;
        aimLine->tileMode =
            sprite->aimLineTile ? engine::SpriteTileMode::Continuous : engine::SpriteTileMode::Adaptive;
    }
    // Copied, so changing these on the sprite later has no effect until a weapon is set again.
    _fireBulletCount = sprite->fireBulletCount;
    _fireBulletShotDelay = sprite->fireBulletShotDelay;

    const std::string bulletPath = sprite->bulletPath.empty() ? DEFAULT_BULLET_PATH : sprite->bulletPath;
    _bulletGo = store ? store->Load<engine::Template>(bulletPath) : nullptr;
    // The sprite stays usable without a bullet: the hero can still aim, but AimTouchEnded returns
    // before charging a shot.
    if (!_bulletGo) {
        engine::Log::Error("Hero: the bullet '" + bulletPath + "' of the aim sprite '" + path +
                           "' did not load; the hero cannot fire");
    }
    // A weapon changed after the look was chosen keeps the look.
    ApplyLook();
}

// Needs the pivot height of the current weapon. Feet at y 2 with a pivot height of 0.75 put the
// origin at y 2.75.
void Hero::StandAt(Vec2 feet) {
    transform()->SetPosition(feet + Vec2{0.0f, _pivotHeight});
    // Keeps FixedUpdate from reading this jump as a walking step and turning the figure.
    _lastMovePosition = transform()->position();
}

void Hero::SetStartingScale(Vec2 startScale) {
    if (heroAimSprites) heroAimSprites->SetStartingScale(startScale);
}

void Hero::SetMovement(BetweenShotMovement* newMovement) {
    // The old path must be disconnected while betweenShotMovement still refers to it; otherwise
    // its stop signal would go on ending the new path's walks. A null newMovement leaves the hero
    // without a path.
    if (_stopConnection && betweenShotMovement)
        betweenShotMovement->OnStopMovement.Disconnect(_stopConnection);
    _stopConnection = 0;
    betweenShotMovement = engine::Ref<BetweenShotMovement>(newMovement);
    if (newMovement) _stopConnection = newMovement->OnStopMovement.Connect([this] { StopMovement(); });
}

// --- aiming ------------------------------------------------------------------

bool Hero::ShotDelayRunning() const {
    // With a shot at 10.0 the delay runs at 10.5, as 9.5 is below 10.0, and is over at 11.0.
    // Because _shotAtTime starts at 0, it also runs while the game time is under one second.
    return static_cast<float>(engine::Time::GameTime()) - DEFAULT_SHOT_DELAY < _shotAtTime;
}

// Combines the conditions AimTouchStarted checks one by one; a change to either must be made in
// both.
bool Hero::IsReadyToAim() const {
    return specialWeapnModeState.Value() == 0 && !_isBulletActive && !_isAiming && !_isMoving &&
           heroAimSprites && heroAimSprites->ReadyToShoot() && !_outOfAmmo && !ShotDelayRunning();
}

// A touch means one of two things: with a shot open it goes to the flying bullets, otherwise it
// tries to start aiming. While a special weapon owns the touches it does neither.
void Hero::AimTouchStarted() {
    if (specialWeapnModeState.Value() != 0) return;
    if (_isBulletActive) {
        // A snapshot: a bullet may despawn, or split into new ones, when told.
        const std::vector<engine::Ref<Bullet>> flying = _liveBullets;
        // Newest bullet first. Each reference is tested when its turn comes, since an earlier call
        // may have ended that bullet.
        for (auto it = flying.rbegin(); it != flying.rend(); ++it) {
            if (*it) (*it)->SecondaryWeaponFired();
        }
        return;
    }
    if (_isAiming || _isMoving || !heroAimSprites || !heroAimSprites->ReadyToShoot() || _outOfAmmo) return;
    if (ShotDelayRunning()) return;

    heroAimSprites->StartAim();
    ShowAimVisuals(true, false);
    _isAiming = true;
}

void Hero::SetAngleSprite(float aimAngle, float aimDistance, Vec2 direction) {
    if (_isBulletActive || !_isAiming || _isMoving || !heroAimSprites) return;
    // Posed first, so the aim line and the next bullet start at the muzzle as drawn.
    heroAimSprites->SetAngleSprite(aimAngle, aimDistance, direction);
    // The new pose moved the fire point, so the aim point and line have to be placed again before
    // the ray below is cast from the line.
    PlaceAimOnFirePoint();
    if (!aimLine) return;

    engine::Transform* line = aimLine->transform();
    line->SetRotation(aimAngle);
    // Full length first; a wall hit further down shortens it.
    SetDrawnWidth(aimLine.Get(), AIMLINE_LENGTH);
    if (crossHairPosition) {
        // Local to the rotated line, so x alone is enough: at 90 degrees and distance 5 the
        // crosshair sits 5 units above the muzzle if the line is unscaled.
        crossHairPosition->SetLocalPosition({aimDistance, 0.0f});
        if (crossHair) crossHair->transform()->SetPosition(crossHairPosition->position());
    }

    // The grenade launcher skips the wall test and goes straight to hiding the marker and second
    // line.
    if (heroWeapon != GRENADE_LAUNCHER) {
        const Vec2 origin = line->position();
        const Vec2 target =
            crossHairPosition ? crossHairPosition->position() : origin + direction * aimDistance;
        // Measured from the muzzle to the crosshair, so the ray follows the drawn line. If the two
        // coincide there is no direction to normalise, and the finger's direction is used.
        Vec2 towards = (target - origin).Normalized();
        if (towards == Vec2{}) towards = direction;
        // The ray ends at aimDistance, so a wall beyond the crosshair does not cut the line. With
        // distance 6 and a wall at 4, the first line becomes 4 long and the second starts at the
        // hit point.
        const int count = engine::Physics2D::Raycast(origin, towards, wallContactFilter,
                                                     std::span<engine::RaycastHit2D>(hits), aimDistance);
        if (count > 0) {
            const Vec2 hitPoint = hits[0].point;
            if (aimHitPoint) {
                SetShown(aimHitPoint, true);
                aimHitPoint->transform()->SetPosition(hitPoint);
            }
            SetDrawnWidth(aimLine.Get(), Vec2::Distance(origin, hitPoint));
            if (aimLine2) {
                SetShown(aimLine2, true);
                engine::Transform* second = aimLine2->transform();
                second->SetPosition(hitPoint);
                second->SetRotation(aimAngle);
                aimLine2->size = {AIMLINE_LENGTH, aimLine->size.y};
            }
            return;
        }
    }
    // Reached without a hit too, to clear the marker and second line left by an earlier angle.
    SetShown(aimHitPoint, false);
    SetShown(aimLine2, false);
}

// The aim's own distance and angle are not needed here: the bullets get only the direction. A
// refused release leaves _isAiming set, so AimTouchCancelled can still end the aim.
void Hero::AimTouchEnded(Vec2 direction) {
    if (specialWeapnModeState.Value() != 0 || _outOfAmmo || _isBulletActive || !_isAiming) return;
    if (ShotDelayRunning()) return;
    if (!_bulletGo) return;  // reported when the weapon was set

    if (LevelPlayState* rules = LevelPlayState::Instance()) {
        // One release costs one call, however many bullets it fires. If this call leads to
        // _outOfAmmo being set, the shot still goes out, because that flag was tested above.
        rules->UseBullet();
    } else {
        engine::Log::Warning("Hero: no level rules (Settings/LevelPlayState); the shot is not counted");
    }
    // Direction {0, 1} is sent as 90 and {0, -1} as -90.
    onShotFired.Emit(std::atan2(direction.y, direction.x) * 180.0f / 3.1415927f);
    // Before the routine runs: its first bullet is out before StartRoutine returns.
    _isBulletActive = true;
    StartRoutine(FireBullets(direction));
}

void Hero::AimTouchCancelled() {
    // After the release the shot can no longer be taken back; FireBullets clears _isAiming itself.
    if (!_isAiming || _isBulletActive) return;
    _isAiming = false;
    ShowAimVisuals(false, false);
    if (heroAimSprites) heroAimSprites->CancelAim();
}

// Sends the bullets out one by one, holds the aim pose until the last wait is over, then starts
// the walk if the path has one left. _isAiming stays true throughout, which keeps FixedUpdate from
// playing the stand pose early.
engine::Routine Hero::FireBullets(Vec2 direction) {
    ShowAimVisuals(false, false);
    _shotAtTime = static_cast<float>(engine::Time::GameTime());
    // One bullet from the weapon and a bonus of 2 make 3. The bonus is not used up here, and a sum
    // below 1 still fires one bullet.
    const int count = std::max(1, _fireBulletCount + _bonusAmmoCount);
    _bulletsToSpawn = count;
    for (int i = 0; i < count; ++i) {
        // Lowered before the spawn, so a last bullet that despawns at once finds 0 to come and can
        // close the shot. For 3 bullets the values are 2, 1 and 0.
        --_bulletsToSpawn;
        // Read anew for each bullet, so a later one starts where the aim point is by then.
        const Vec2 from = aimPoint ? aimPoint->position() : transform()->position();
        engine::GameObject* go = _bulletGo ? engine::ObjectPool::Spawn(_bulletGo, from, 0.0f) : nullptr;
        Bullet* bullet = go ? go->GetComponent<Bullet>() : nullptr;
        if (bullet) {
            // Listed before it is fired: if firing ends the bullet immediately, DespawnBullet must
            // already find it here.
            _liveBullets.emplace_back(bullet);
            bullet->FireBullet(direction, true);
        } else if (go) {
            engine::Log::Error("Hero: the bullet template '" + _bulletGo->ResourcePath() + "' has no Bullet");
            engine::ObjectPool::Release(go);
        }
        if (muzzleFlash) muzzleFlash->PlayMuzzleFlash(direction);
        if (heroAimSprites) heroAimSprites->Shoot();
        // Also runs after the last bullet: 3 bullets with a delay of 0.2 keep the pose for about
        // 0.6 seconds.
        co_await engine::WaitForSeconds(_fireBulletShotDelay);
    }
    // A shot whose bullets never flew, or all went while the last wait ran.
    if (_liveBullets.empty() && _isBulletActive) DespawnBullet(nullptr);

    // The wait pose comes first, so that StartMove below can replace it with the walk.
    if (heroAimSprites) heroAimSprites->EndAim(direction);
    if (betweenShotMovement && !betweenShotMovement->FinishedMoving()) {
        betweenShotMovement->StartMoving();
        if (heroAimSprites) heroAimSprites->StartMove();
        _isMoving = true;
    }
    _isAiming = false;
    // Restarts the delay, which therefore counts from the end of a burst and not from its first
    // bullet.
    _shotAtTime = static_cast<float>(engine::Time::GameTime());
}

// A bullet added here keeps the shot open like a fired one. Add it before its parent despawns, or
// the list may run empty and end the shot too soon.
void Hero::AddBullet(Bullet* bullet) {
    if (bullet) _liveBullets.emplace_back(bullet);
}

void Hero::DespawnBullet(Bullet* obj) {
    // Dead references go as well, so passing null simply sweeps the list and tests for the end of
    // the shot.
    std::erase_if(_liveBullets, [obj](const engine::Ref<Bullet>& b) { return !b || b.Get() == obj; });
    // If the first of 3 bullets is gone before the second spawns, the list is empty but 2 are
    // still to come, so the shot stays open.
    if (!_liveBullets.empty() || _bulletsToSpawn > 0) return;
    _isBulletActive = false;
    // During a walk StopMovement picks the pose, so no stand is requested here.
    if (!_isMoving) _endWaitAfterAllBulletsDespawned = true;
}

void Hero::StopMovement() {
    _isMoving = false;
    _endWaitAfterAllBulletsDespawned = false;
    if (heroAimSprites) {
        // With bullets still flying the hero only waits; the last despawn then requests the stand
        // through FixedUpdate.
        if (_isBulletActive) {
            heroAimSprites->PlayWaitAnim();
        } else {
            heroAimSprites->PlayStandAnim();
        }
    }
    // Resets the hero's own scale; the facing is held by the sprite's scale and is not lost.
    transform()->SetLocalScale({1.0f, 1.0f});
}

void Hero::PlayWeaponSound(std::shared_ptr<SimpleAudioEvent> audioEvent) {
    if (audioEvent && _audioSource) audioEvent->Play(_audioSource.Get());
}

// --- aim visuals -------------------------------------------------------------

void Hero::ShowAimVisuals(bool aimLineAndCrossHair, bool hitMarkerAndSecondLine) {
    SetShown(aimLine, aimLineAndCrossHair);
    SetShown(crossHair, aimLineAndCrossHair);
    SetShown(aimHitPoint, hitMarkerAndSecondLine);
    SetShown(aimLine2, hitMarkerAndSecondLine);
}

// Copies the muzzle's world position once, so it must be called again whenever the pose or the
// sprite's place changes.
void Hero::PlaceAimOnFirePoint() {
    if (!heroAimSprites || !heroAimSprites->firePoint) return;
    const Vec2 muzzle = heroAimSprites->firePoint->position();
    if (aimPoint) aimPoint->SetPosition(muzzle);
    if (aimLine) aimLine->transform()->SetPosition(muzzle);
}

// Changes the width and keeps the height. The line must not be null; SetAngleSprite tests it
// first.
void Hero::SetDrawnWidth(engine::SpriteRenderer* line, float width) {
    line->size = {width, line->size.y};
}

}  // namespace Kestrune
