/*
 * Runs one zombie from its creation to its death: it walks or idles, watches bullets, takes damage
 * and hands over to a ragdoll. Awake gathers the bones of both figures and creates the effects
 * hidden, so that a kill only has to place them and switch them on. Body hits, head hits and heavy
 * objects all end in DamageZombie, which at zero health swaps the figures, shows the effects,
 * pushes nearby bodies, pays coins and destroys the zombie. Update looks for the ground and for
 * bullets, and FixedUpdate uses the platform found there to carry the body along.
 */
#include "gameplay/ZombieController.h"

#include <cmath>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MovingPlatform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/ZombieSpriteSwitch.h"
#include "level/Coin.h"
#include "level/IHitEffect.h"
#include "level/IMeter.h"
#include "progression/GameSettings.h"

namespace Kestrune {

namespace {

// Every transform of a figure, the root first, in hierarchy order.
std::vector<engine::Ref<engine::Transform>> CollectTransforms(engine::GameObject* root) {
    std::vector<engine::Ref<engine::Transform>> out;
    // An unset figure gives an empty list, and the pose copy in BecomeRagdoll then has no pairs to
    // work on.
    if (!root) return out;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true)) out.emplace_back(t);
    return out;
}

}  // namespace

const int ZombieController::m_HashIdleAnimation = engine::Animator::StringToHash(IDLE_ANIMATION);
const int ZombieController::m_HashWalkingAnimation = engine::Animator::StringToHash(WALK_ANIMATION);

// --- damage ------------------------------------------------------------------

void ZombieController::DamageZombie(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2 direction,
                                    int damage, float bulletSpeed, bool headshot,
                                    ZombieEffectType effectType) {
    // The object lives on until the end of the frame, so a second hit can still arrive; without
    // this test it would pay the coins again.
    if (killed) return;
    health -= damage;
    // With health 3, a damage of 2 leaves 1 and ends here with a sound and a new meter reading; a
    // damage of 3 goes on to the death below.
    if (health > 0) {
        PlaySound(effectType == ZombieEffectType::Crunch ? impactSound : shotSound);
        SetHealthMeter();
        return;
    }

    killed = true;
    // Destroy below takes effect later, so the hit areas are switched off by hand; until then they
    // could still stop bullets meant for something behind.
    if (headCollider) headCollider->SetActive(false);
    for (const auto& body : bodyCollider) {
        if (body) body->SetActive(false);
    }
    // Must come before KnockBack, whose overlap query can only find the ragdoll's bones once they
    // are active.
    BecomeRagdoll();
    ShowWordAndBlood(hitPoint, direction, effectType);
    KnockBack(hitPoint, direction, bulletSpeed);

    if (headshot) {
        PlaySound(headshotSound);
        engine::Vec2 headPosition = ragdollHeadJoint ? ragdollHeadJoint->transform()->position() : hitPoint;
        Coin::SpawnCoins(coinsPerHeadshot, headPosition, direction, 0.0f, 0.0f, 3.0f, 10.0f);
        // Kills without a word (the special weapons) show no blood either.
        if (ShowsGore(effectType) && BloodOn() && _neckBlood) _neckBlood->SetActive(true);
        // The joint holds the head to the ragdoll. KnockBack has already given its impulse, so the
        // head is free to part from the body at the next physics step.
        if (ragdollHeadJoint) {
            // Off at once: more physics steps may run before the end of the frame takes it down.
            ragdollHeadJoint->SetEnabled(false);
            engine::GameObject::Destroy(ragdollHeadJoint.Get());
        }
    } else {
        PlaySound(effectType == ZombieEffectType::Crunch ? impactSound : shotSound);
        // The direction is reversed here: body-shot coins get the way back toward the shooter,
        // headshot coins the way of the shot.
        Coin::SpawnCoins(coinsPerBodyshot, hitPoint, -direction, 1.0f, 4.0f, 3.0f, 6.0f);
    }
    // The ragdoll, the word and the splat or wide blood hang under the level parent by now, so
    // they remain when the zombie goes.
    engine::GameObject::Destroy(gameObject());
}

void ZombieController::BodyShot(engine::GameObject* collideObject, engine::Vec2 hitPoint,
                                engine::Vec2 direction, int damage, float bulletSpeed,
                                ZombieEffectType effectType) {
    // The headshot flag is all that differs from Headshot, and it matters only when the hit kills:
    // a surviving zombie reacts the same to both.
    DamageZombie(collideObject, hitPoint, direction, damage, bulletSpeed, false, effectType);
}

void ZombieController::Headshot(engine::GameObject* collideObject, engine::Vec2 hitPoint,
                                engine::Vec2 direction, int damage, float bulletSpeed,
                                ZombieEffectType effectType) {
    DamageZombie(collideObject, hitPoint, direction, damage, bulletSpeed, true, effectType);
}

void ZombieController::BecomeRagdoll() {
    if (!ragdollZombie) return;
    // Bones are paired by index, so both figures must list theirs in the same order. With 14 and
    // 12 bones the first 12 are posed and the last two are left alone.
    const size_t count = std::min(animatedZombieTransforms.size(), ragdollZombieTransforms.size());
    for (size_t i = 0; i < count; ++i) {
        engine::Transform* from = animatedZombieTransforms[i].Get();
        engine::Transform* to = ragdollZombieTransforms[i].Get();
        if (!from || !to) continue;
        // Pair 0 is the two roots, so this has to happen while the ragdoll is still under the
        // zombie. After the move to the level parent the same local position would mean another
        // place in the world.
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        to->SetLocalScale(from->localScale());
    }
    // Out from under the zombie first, so the bones' bodies are made where they will stay.
    engine::Transform* levelParent = transform()->parent();
    ragdollZombie->transform()->SetParent(levelParent, true);
    ragdollZombie->SetActive(true);
    if (animatedZombie) animatedZombie->SetActive(false);
    // The sounds of the death finish on the ragdoll, which outlives the zombie.
    if (audioSourceGameObject)
        audioSourceGameObject->transform()->SetParent(ragdollZombie->transform(), true);
    // A zombie never given a skin keeps the labels its template gave the ragdoll, instead of blank parts.
    if (spriteSwitch && !_zombieSpriteName.empty()) spriteSwitch->SetRagdollSprites(_zombieSpriteName);
}

void ZombieController::ShowWordAndBlood(engine::Vec2 hitPoint, engine::Vec2 direction,
                                        ZombieEffectType effectType) {
    // Pop and None match neither branch and leave both pointers null, so such a kill shows nothing
    // here.
    engine::GameObject* word = nullptr;
    engine::GameObject* blood = nullptr;
    if (effectType == ZombieEffectType::Splat) {
        word = _splatEffect.Get();
        blood = _bloodSplat.Get();
    } else if (effectType == ZombieEffectType::Crunch) {
        word = _crunchEffect.Get();
        blood = _bloodWide.Get();
    }
    if (word) {
        // Switched on before EffectStart, so that the effect begins on an active object. Placing
        // the word is left to the effect; the blood is placed below.
        word->SetActive(true);
        if (auto* effect = word->GetComponent<IHitEffect>()) effect->EffectStart(hitPoint, direction);
    }
    if (blood && BloodOn()) {
        blood->SetActive(true);
        // The blood is turned along the shot: a direction of (0, -1) gives -90 degrees.
        blood->transform()->SetPositionAndRotation(
            hitPoint, std::atan2(direction.y, direction.x) * engine::math::RAD2DEG);
    }
}

void ZombieController::KnockBack(engine::Vec2 hitPoint, engine::Vec2 direction, float bulletSpeed) {
    engine::ContactFilter2D everything;
    int found = engine::Physics2D::OverlapCircle(hitPoint, KNOCKBACK_RADIUS, everything, overlapResults);
    for (int i = 0; i < found; ++i) {
        // The push is given per collider, so a body with two colliders inside the circle gets it
        // twice. It does not fade with distance, and a body whose centre is off the line of the
        // shot is also set spinning.
        engine::Rigidbody2D* body = overlapResults[i]->attachedRigidbody();
        if (body) body->AddForceAtPosition(direction * bulletSpeed, hitPoint, engine::ForceMode2D::Impulse);
    }
}

void ZombieController::PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound) {
    if (sound && audioSource) sound->Play(audioSource.Get());
}

bool ZombieController::ShowsGore(ZombieEffectType effectType) {
    return effectType == ZombieEffectType::Splat || effectType == ZombieEffectType::Crunch;
}

bool ZombieController::BloodOn() {
    // Missing settings count as blood switched off.
    const GameSettings* settings = GameSettings::Instance();
    return settings && settings->useBloodFX;
}

void ZombieController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject ||
        collision.gameObject->layer() != engine::PhysicsSettings::PHYSICS_OBJECT_LAYER)
        return;
    float speed = collision.relativeVelocity.Length();
    // The test for zero comes first so that a threshold of 0 does not turn a resting contact into
    // a hit, and so that Normalized below has a length to work with.
    if (engine::math::Approximately(speed, 0.0f) || speed < physicsObjectDeathVelocity) return;
    // The impact speed stands in for the bullet speed, so a faster object throws the ragdoll
    // harder. A relative velocity of (3, -4) gives speed 5 and direction (0.6, -0.8). The hit is
    // placed at the zombie's own position, not at the contact.
    DamageZombie(collision.gameObject, transform()->position(), collision.relativeVelocity.Normalized(),
                 HEAVY_OBJECT_DAMAGE, speed, false, ZombieEffectType::Crunch);
}

// --- looks -------------------------------------------------------------------

void ZombieController::SetZombieSkin(std::string zombieSpriteName) {
    // Kept as well as applied, because BecomeRagdoll needs the name later to dress the ragdoll
    // alike.
    _zombieSpriteName = std::move(zombieSpriteName);
    if (spriteSwitch) spriteSwitch->SetHeroSprites(_zombieSpriteName);
}

void ZombieController::SetHealthMeter() {
    if (!healthMeter) return;
    // The casts keep the fraction: 1 of 3 gives about 0.33, where whole numbers would give 0. A
    // maximum of 0 reads as empty, which hides the meter below.
    float fraction = maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    if (auto* meter = healthMeter->GetComponent<IMeter>()) meter->SetMeter(engine::math::Clamp01(fraction));
    if (fraction <= 0.0f) healthMeter->SetActive(false);
}

void ZombieController::StartIdleAnim() {
    // The random starting point keeps zombies that start together from idling in step.
    PlayAnimation(IDLE_ANIMATION, engine::Random::Range(0.0f, 2.0f));
}

void ZombieController::PlayAnimation(const char* state, float normalizedTime) {
    _currentAnimation = state;
    if (zombieAnimator) zombieAnimator->Play(state, 0, normalizedTime);
}

// --- movement ----------------------------------------------------------------

void ZombieController::StartMoving() {
    if (movement && !movement->FinishedMoving()) {
        PlayAnimation(WALK_ANIMATION, 0.0f);
        // Set before the movement starts: should it signal a stop from inside that call,
        // StopMovement may clear the flag, and a later write here would undo that.
        isMoving = true;
        movement->StartMoving();
    } else {
        StartIdleAnim();
        isMoving = false;
    }
}

void ZombieController::StopMovement() {
    // A stop need not be the end of the path. StartMoving looks again: it walks on while the
    // movement is unfinished, otherwise it idles and clears isMoving.
    StartMoving();
}

// --- per frame and step --------------------------------------------------------

bool ZombieController::OnGroundObject(engine::Collider2D* collider) const {
    if (!isGrounded || !collider) return false;
    // Answers from the last UpdateGround, so it can be a frame old. Entries beyond groundHitCount
    // may be left over from earlier queries and must not be read.
    for (int i = 0; i < groundHitCount; ++i) {
        if (groundHitColliders[i] == collider) return true;
    }
    return false;
}

void ZombieController::UpdateGround() {
    // Cleared first, so that a zombie without a ground checker counts as airborne and one that has
    // left a platform is no longer carried.
    groundHitCount = 0;
    movingPlatform.Reset();
    if (groundChecker) {
        groundHitCount =
            engine::Physics2D::OverlapCircle(groundChecker->position(), GroundDistance,
                                             engine::ContactFilter2D::ForMask(Ground), groundHitColliders);
    }
    isGrounded = groundHitCount > 0;
    // Only the first collider found decides whether the zombie rides a platform; the count is
    // tested before that entry is read.
    if (groundHitCount > 0 &&
        groundHitColliders[0]->gameObject()->layer() == engine::PhysicsSettings::MOVING_PLATFORM_LAYER) {
        movingPlatform = groundHitColliders[0]->gameObject()->GetComponentInParent<engine::MovingPlatform>();
    }
}

void ZombieController::LookAtNearbyBullets() {
    if (!ikTarget) return;
    int found =
        engine::Physics2D::OverlapCircle(transform()->position(), BULLET_LOOK_RADIUS,
                                         engine::ContactFilter2D::ForMask(Bullets, true), nearbyBullets);
    if (found == 0) return;
    engine::Vec2 eyes = headCollider ? headCollider->transform()->position() : transform()->position();
    // The look axis turns with the zombie but not with its mirroring.
    float radians = transform()->rotation() * engine::math::DEG2RAD;
    // At rotation 0 the axis is (-1, 0), and at 90 degrees it is (0, -1).
    engine::Vec2 lookAxis(-std::cos(radians), -std::sin(radians));
    for (int i = 0; i < found; ++i) {
        engine::Vec2 bullet = nearbyBullets[i]->transform()->position();
        engine::Vec2 toBullet = (bullet - eyes).Normalized();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the comparison below would then fail for a bullet dead ahead.
        float angle = std::acos(engine::math::Clamp(engine::Vec2::Dot(toBullet, lookAxis), -1.0f, 1.0f)) *
                      engine::math::RAD2DEG;
        // The angle is measured to either side of the axis, so the field of view is twice
        // zombieViewAngle: at 60, a bullet 50 degrees off is seen and one 70 degrees off is not.
        if (angle < zombieViewAngle) {
            // Covers a share of the remaining distance each frame, so the head eases toward the
            // bullet. The first bullet inside the view wins, which need not be the nearest.
            ikTarget->SetPosition(
                engine::Vec2::Lerp(ikTarget->position(), bullet, engine::Time::DeltaTime() * HEAD_TURN_RATE));
            return;
        }
    }
}

void ZombieController::Update() {
    UpdateGround();
    LookAtNearbyBullets();
}

void ZombieController::FixedUpdate() {
    // Adds the platform's step to the body's own position, so the zombie rides along without
    // becoming a child of the platform.
    if (movingPlatform && rb2d) rb2d->MovePosition(rb2d->position() + movingPlatform->StepDisplacement());
    if (isMoving) {
        engine::Vec2 position = transform()->position();
        // Facing follows the distance really travelled since the last step: from x 2.0 to 1.9
        // mirrors the zombie. An equal x, as on a vertical stretch, keeps the facing it had.
        if (position.x != lastMovePosition.x) {
            transform()->SetLocalScale(position.x < lastMovePosition.x ? engine::Vec2(-1, 1)
                                                                       : engine::Vec2(1, 1));
        }
        lastMovePosition = position;
    }
}

// --- lifecycle -----------------------------------------------------------------

engine::GameObject* ZombieController::MakeHidden(const std::shared_ptr<engine::Template>& prefab,
                                                 engine::GameObject* parent) {
    // An effect without a template stays null, and the code that shows effects tests for that.
    if (!prefab) return nullptr;
    engine::InstantiateParams params;
    params.parent = parent;
    params.active = false;
    return engine::Instantiate(*prefab, params);
}

void ZombieController::Awake() {
    rb2d = gameObject()->GetComponent<engine::Rigidbody2D>();
    // The health set on the template is the full mark of the meter, so it is taken before any
    // damage can lower it.
    maxHealth = health;
    animatedZombieTransforms = CollectTransforms(animatedZombie.Get());
    ragdollZombieTransforms = CollectTransforms(ragdollZombie.Get());
    if (animatedZombieTransforms.size() != ragdollZombieTransforms.size()) {
        engine::Log::Warning("Zombie '" + gameObject()->Name() + "': the living figure has " +
                             std::to_string(animatedZombieTransforms.size()) + " bones and the ragdoll " +
                             std::to_string(ragdollZombieTransforms.size()) +
                             "; the ragdoll takes the pose of the common ones only");
    }
    if (ikTarget) zombieStartIKPosition = ikTarget->position();
    movement = gameObject()->GetComponent<BetweenShotMovement>();
    if (audioSourceGameObject) audioSource = audioSourceGameObject->GetComponent<engine::AudioSource>();

    // These effects go beside the zombie, not under it, or they would vanish with it at the kill.
    // The neck blood is the exception and follows the neck.
    engine::GameObject* levelParent = gameObject()->parent();
    _splatEffect = MakeHidden(splatEffectPrefab, levelParent);
    _crunchEffect = MakeHidden(crunchEffectPrefab, levelParent);
    _neckBlood =
        MakeHidden(neckBloodPrefab, neckBloodPosition ? neckBloodPosition->gameObject() : gameObject());
    _bloodSplat = MakeHidden(bloodSplatPrefab, levelParent);
    _bloodWide = MakeHidden(bloodWidePrefab, levelParent);
    // Until BecomeRagdoll wakes it, an active ragdoll would fall about beside the living figure.
    if (ragdollZombie) ragdollZombie->SetActive(false);
}

void ZombieController::Start() {
    isMoving = false;
    lastMovePosition = transform()->position();
    if (!movement) {
        StartIdleAnim();
        return;
    }
    // A path needs two nodes to walk between. A shorter one is dropped for good, and the null
    // reference makes the later tests treat the zombie as a standing one.
    if (movement->localNodes.size() < 2) {
        StartIdleAnim();
        engine::GameObject::Destroy(movement.Get());
        movement.Reset();
        return;
    }
    // Connected before StartMoving, so that an early stop is not missed. The callback holds
    // `this`, which is why OnDisable has to disconnect it.
    _stopConnection = movement->OnStopMovement.Connect([this] { StopMovement(); });
    // Forces do not move a kinematic body, so gravity cannot pull the walking zombie off its path.
    if (rb2d) rb2d->SetKinematic(true);
    StartMoving();
}

void ZombieController::OnDisable() {
    if (movement && _stopConnection) movement->OnStopMovement.Disconnect(_stopConnection);
    // Zero means not connected, so a second call does nothing.
    _stopConnection = 0;
}

namespace {
// The constant exists only to run the lambda during static initialisation. The names and numbers
// have to be kept in step with ZombieEffectType.
[[maybe_unused]] const bool zombieEffectTypeNames = [] {
    engine::TypeRegistry::Get().AddEnum(typeid(ZombieEffectType),
                                        {{"Splat", 0}, {"Crunch", 1}, {"Pop", 2}, {"None", 3}});
    return true;
}();
}  // namespace

// maxHealth, rb2d and audioSource are left out because Awake derives them.
KESTRUNE_REGISTER_TYPE(ZombieController, engine::Behaviour) {
    type.Field("health", &ZombieController::health)
        .Field("Ground", &ZombieController::Ground)
        .Field("groundChecker", &ZombieController::groundChecker)
        .Field("GroundDistance", &ZombieController::GroundDistance)
        .Field("spriteSwitch", &ZombieController::spriteSwitch)
        .Field("splatEffectPrefab", &ZombieController::splatEffectPrefab)
        .Field("crunchEffectPrefab", &ZombieController::crunchEffectPrefab)
        .Field("headCollider", &ZombieController::headCollider)
        .Field("bodyCollider", &ZombieController::bodyCollider)
        .Field("healthMeter", &ZombieController::healthMeter)
        .Field("zombieAnimator", &ZombieController::zombieAnimator)
        .Field("ikTarget", &ZombieController::ikTarget)
        .Field("neckBloodPosition", &ZombieController::neckBloodPosition)
        .Field("neckBloodPrefab", &ZombieController::neckBloodPrefab)
        .Field("bloodSplatPrefab", &ZombieController::bloodSplatPrefab)
        .Field("bloodWidePrefab", &ZombieController::bloodWidePrefab)
        .Field("animatedZombie", &ZombieController::animatedZombie)
        .Field("ragdollZombie", &ZombieController::ragdollZombie)
        .Field("ragdollHeadJoint", &ZombieController::ragdollHeadJoint)
        .Field("coinsPerHeadshot", &ZombieController::coinsPerHeadshot)
        .Field("coinsPerBodyshot", &ZombieController::coinsPerBodyshot)
        .Field("Bullets", &ZombieController::Bullets)
        .Field("shotSound", &ZombieController::shotSound)
        .Field("impactSound", &ZombieController::impactSound)
        .Field("headshotSound", &ZombieController::headshotSound)
        .Field("audioSourceGameObject", &ZombieController::audioSourceGameObject)
        .Method("SetZombieSkin", &ZombieController::SetZombieSkin)
        .Method("SetHealthMeter", &ZombieController::SetHealthMeter)
        .Method("StartMoving", &ZombieController::StartMoving)
        .Method("StartIdleAnim", &ZombieController::StartIdleAnim)
        .Method("StopMovement", &ZombieController::StopMovement);
}

}  // namespace Kestrune
