/*
 * Poses the hero's figure and moves its weapon for the recoil. Stand, wait and walk are requested
 * through animator triggers, while aiming freezes the aim clip at the point that fits the angle.
 * _readyToShoot links the two: an aim pose clears it and only PlayStandAnim sets it, so a new aim
 * has to wait for a stand. Recoil takes the weapon over from the animator for a short time, and
 * EndRecoil must run on each way out to give it back.
 */
#include "gameplay/HeroSprite.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/AimMath.h"
#include "gameplay/CurvedAim.h"
#include "gameplay/HeroSpriteSwitch.h"

namespace Kestrune {

using engine::Animator;
using engine::Vec2;

const int HeroSprite::HashAimAnimation = Animator::StringToHash("Hero_Aim");
const int HeroSprite::HashStandAnimation = Animator::StringToHash("Hero_Stand");
const int HeroSprite::HashRunAnimation = Animator::StringToHash("Hero_Walk");
const int HeroSprite::HashWaitAnimation = Animator::StringToHash("Hero_wait");
const int HeroSprite::HashReadyToShootTrigger = Animator::StringToHash("ReadyToShoot");
const int HeroSprite::HashStartWaitingTrigger = Animator::StringToHash("StartWaiting");
const int HeroSprite::HashStartWalkingTrigger = Animator::StringToHash("StartWalking");

namespace {
// The animator's trigger calls take names.
constexpr const char* AIM_STATE = "Hero_Aim";
constexpr const char* READY_TO_SHOOT = "ReadyToShoot";
constexpr const char* START_WAITING = "StartWaiting";
constexpr const char* START_WALKING = "StartWalking";
}  // namespace

KESTRUNE_REGISTER_TYPE(HeroSprite, engine::Behaviour) {
    type.Field("animator", &HeroSprite::animator)
        .Field("aimCenter", &HeroSprite::aimCenter)
        .Field("firePoint", &HeroSprite::firePoint)
        .Field("bulletPath", &HeroSprite::bulletPath)
        .Field("curvedAim", &HeroSprite::curvedAim)
        .Field("fireBulletCount", &HeroSprite::fireBulletCount)
        .Field("fireBulletShotDelay", &HeroSprite::fireBulletShotDelay)
        .Field("handRenderer", &HeroSprite::handRenderer)
        .Field("iKManager", &HeroSprite::iKManager)
        .Field("weaponTransform", &HeroSprite::weaponTransform)
        .Field("heroSpriteLibrary", &HeroSprite::heroSpriteLibrary)
        .Field("aimLineColor", &HeroSprite::aimLineColor)
        .Field("aimLineSprite", &HeroSprite::aimLineSprite)
        .Field("aimLineTile", &HeroSprite::aimLineTile)
        .Method("PlayStandAnim", &HeroSprite::PlayStandAnim)
        .Method("PlayWaitAnim", &HeroSprite::PlayWaitAnim)
        .Method("PlayRunAnim", &HeroSprite::PlayRunAnim)
        .Method("PlayAimAnim", &HeroSprite::PlayAimAnim)
        .Method("StartAim", &HeroSprite::StartAim)
        .Method("EndAim", &HeroSprite::EndAim)
        .Method("StartWait", &HeroSprite::StartWait)
        .Method("EndWait", &HeroSprite::EndWait)
        .Method("StartMove", &HeroSprite::StartMove)
        .Method("EndMove", &HeroSprite::EndMove)
        .Method("SetStartingScale", &HeroSprite::SetStartingScale)
        .Method("Shoot", &HeroSprite::Shoot);
}

KESTRUNE_REGISTER_TYPE(HeroSpriteSwitch, engine::Behaviour) {}

// Standing also marks the sprite ready, so the first aim depends on this or another PlayStandAnim
// call.
void HeroSprite::Start() {
    PlayStandAnim();
}

void HeroSprite::OnDisable() {
    // Routines stop with the behaviour: leave the weapon at rest, not kicked.
    if (IsRecoiling()) EndRecoil();
}

void HeroSprite::PlayStandAnim() {
    if (animator) {
        // An aim pose leaves the speed at 0; without this the animator would stay frozen and not
        // play the stand.
        animator->speed = 1.0f;
        // A trigger left set could fire later and pull the figure out of the stand.
        animator->ResetTrigger(START_WAITING);
        animator->ResetTrigger(START_WALKING);
        animator->SetTrigger(READY_TO_SHOOT);
    }
    // Set at once and not at the end of the clip, and also without an animator, so a figure that
    // cannot animate can still aim.
    _readyToShoot = true;
}

// Leaves _readyToShoot alone: after an aim it stays false while the hero waits for its bullets.
void HeroSprite::PlayWaitAnim() {
    if (!animator) return;
    animator->speed = 1.0f;
    animator->ResetTrigger(READY_TO_SHOOT);
    animator->ResetTrigger(START_WALKING);
    animator->SetTrigger(START_WAITING);
}

void HeroSprite::PlayRunAnim() {
    if (!animator) return;
    animator->speed = 1.0f;
    // A stand trigger left over from the last stand pose (the standing state
    // never takes it) would turn the walk straight back into a stand.
    animator->ResetTrigger(READY_TO_SHOOT);
    animator->ResetTrigger(START_WAITING);
    animator->SetTrigger(START_WALKING);
}

// Used as a still picture: time picks the point in the aim clip, and the speed of 0 holds it until
// another pose sets the speed back to 1.
void HeroSprite::PlayAimAnim(float time) {
    if (animator) {
        animator->speed = 0.0f;
        animator->Play(AIM_STATE, 0, time);
        // Frozen at speed 0, this only applies the pose, so it shows this frame.
        animator->Update(engine::Time::DeltaTime());
    }
    _readyToShoot = false;
}

void HeroSprite::StartAim() {
    // Only shows the arc; SetAngleSprite gives it its shape once there is an angle.
    if (curvedAim) curvedAim->gameObject()->SetActive(true);
}

// Ends in the wait pose, which does not make the sprite ready, since bullets may still be flying.
void HeroSprite::EndAim(Vec2 /*direction*/) {
    PlayWaitAnim();
    if (curvedAim) curvedAim->gameObject()->SetActive(false);
}

// No shot was fired, so the figure goes straight back to the stand and is ready again.
void HeroSprite::CancelAim() {
    PlayStandAnim();
    if (curvedAim) curvedAim->gameObject()->SetActive(false);
}

void HeroSprite::EndMove(bool isBulletActive) {
    if (isBulletActive) {
        PlayWaitAnim();
    } else {
        PlayStandAnim();
    }
}

// Replaces the whole scale, so a facing is passed as {1, 1} or {-1, 1} and not multiplied with the
// current one.
void HeroSprite::SetStartingScale(Vec2 scale) {
    transform()->SetLocalScale(scale);
}

// Mirrors, then poses, then places the arc: the fire point moves with the first two, so reading it
// earlier would start the arc at the old muzzle.
void HeroSprite::SetAngleSprite(float aimAngle, float /*aimDistance*/, Vec2 direction) {
    const AimMath::Pose pose = AimMath::PoseForAngle(aimAngle);
    const Vec2 facing = pose.facingRight ? Vec2{1, 1} : Vec2{-1, 1};
    if (transform()->localScale() != facing) transform()->SetLocalScale(facing);
    PlayAimAnim(pose.clipTime);
    if (curvedAim && firePoint) {
        engine::Transform* arc = curvedAim->transform();
        arc->SetPosition(firePoint->position());
        // The arc is a child of the mirrored sprite: mirroring it again draws it the right way round.
        arc->SetLocalScale(transform()->localScale());
        // The launch direction is already part of the points DrawCurve computes; a rotation here
        // would turn the arc a second time.
        arc->SetRotation(0.0f);
        curvedAim->DrawCurve(direction);
    }
}

void HeroSprite::Shoot() {
    if (!weaponTransform) return;
    // A shot may come before the last kick has settled. Ending that kick first puts the weapon
    // back at rest; otherwise Recoil would take the kicked place as the rest, and the weapon would
    // creep back with each shot.
    if (IsRecoiling()) {
        StopRoutine(_recoilRoutine);
        EndRecoil();
    }
    _recoilRoutine = StartRoutine(Recoil());
}

// Shared by the normal end, an interrupting shot and OnDisable. It relies on _weaponRest, so it is
// called only when a recoil has begun.
void HeroSprite::EndRecoil() {
    if (weaponTransform) weaponTransform->SetLocalPosition(_weaponRest);
    if (animator) animator->SetEnabled(true);
    _recoilRoutine = 0;
}

engine::Routine HeroSprite::Recoil() {
    if (!weaponTransform) co_return;
    float time = 0.0f;
    // The animator is switched off so that it does not write over the weapon's position during the
    // kick.
    if (animator) animator->SetEnabled(false);
    // Must be read before the kick below, as EndRecoil returns the weapon to exactly this place.
    _weaponRest = weaponTransform->localPosition();
    // Along the weapon's own x axis, in world units whatever the scale.
    weaponTransform->SetPosition(weaponTransform->position() - weaponTransform->right() * RECOIL_DISTANCE);
    // Shows the full kick for a frame. The wait also means EndRecoil clears _recoilRoutine after
    // Shoot has stored it, not before.
    co_await engine::NextFrame();

    time = 0.0f;
    const Vec2 kicked = weaponTransform ? weaponTransform->localPosition() : _weaponRest;
    // Runs from the kicked place at 0 to the rest at 1, in about 1 / RECOIL_SPEED seconds. The
    // transform is tested on each pass because it may be gone after a wait.
    while (time <= 1.0f && weaponTransform) {
        weaponTransform->SetLocalPosition(Vec2::Lerp(kicked, _weaponRest, time));
        time += engine::Time::DeltaTime() * RECOIL_SPEED;
        co_await engine::NextFrame();
    }
    // The last step can jump from 0.9 to 1.2 and leave the loop short of the rest, so the exact
    // place is set here.
    EndRecoil();
}

}  // namespace Kestrune
