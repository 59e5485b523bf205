/*
 * Runs the airstrike: a plane crosses the canvas while the targets in zombieRuntimeSet are struck
 * one by one. ActivateAirstrikeMode shows the canvas and starts StrikeSequence, which starts
 * FlyPlane beside it and then, for each index, calls DropShell, waits and calls Strike.
 * ClearAirstrikeMode ends everything, whether called by the finished sequence or from outside. The
 * handles _sequence and _flight are 0 when there is no routine to stop, and _explosions keeps the
 * spawned effects so they can be destroyed at the end.
 */
#include "level/UI_AirstrikeSubCanvas.h"

#include <array>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/IntVariable.h"
#include "gameplay/IBulletCollision.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/AirstrikeShell.h"
#include "level/ISniperTarget.h"

namespace Kestrune {

const int UI_AirstrikeSubCanvas::m_HashExplosionAnimation = engine::Animator::StringToHash("ExplosionBright");

namespace {

constexpr float BLAST_BULLET_SPEED = 50.0f;  // the push a blast gives, as a bullet's speed
constexpr float PLANE_MARGIN = 480.0f;       // canvas units the plane starts and ends beyond the edges

// Compares object identity against the live set, so a target that has already left the set no
// longer counts as one.
bool IsTarget(const ZombieRuntimeSet* targets, engine::GameObject* object) {
    if (!targets || !object) return false;
    for (const ZombieRuntimeItem* item : targets->Items) {
        if (item->gameObject() == object) return true;
    }
    return false;
}

// What a strike's blast does around it: everything that takes a bullet hit in
// `radius` is hit from the strike's centre (barrels light, crates break),
// except the targets, which each get their own clean strike.
void Blast(engine::GameObject* source, const ZombieRuntimeSet* targets, engine::Vec2 centre, float radius,
           engine::LayerMask layers, int damage) {
    // Static, so a blast allocates no result buffer; 64 is the most colliders one blast can
    // collect.
    static std::array<engine::Collider2D*, 64> found;
    engine::ContactFilter2D filter;
    filter.SetLayerMask(layers);
    const int count = engine::Physics2D::OverlapCircle(centre, radius, filter, std::span(found));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = found[static_cast<size_t>(i)]->gameObject();
        auto* target = object->GetComponent<IBulletCollision>();
        // The collider may sit on a child, so the base object is what gets compared with the
        // targets.
        if (!target || IsTarget(targets, target->GetCollisionBaseObject())) continue;
        const engine::Vec2 at = object->transform()->position();
        engine::Vec2 direction = (at - centre).Normalized();
        // An object exactly at the centre has no direction away from it; it is pushed straight up
        // instead.
        if (direction == engine::Vec2{}) direction = {0, 1};
        target->BulletEnter(source, at, direction, damage, BLAST_BULLET_SPEED, {0, 0});
    }
}

}  // namespace

void UI_AirstrikeSubCanvas::Awake() {
    _canvas = gameObject()->GetComponent<engine::Canvas>();
    if (_canvas) _canvas->SetEnabled(false);  // until a weapon is used
}

bool UI_AirstrikeSubCanvas::IsActive() const {
    return _canvas && _canvas->IsLive();
}

void UI_AirstrikeSubCanvas::ActivateAirstrikeMode() {
    // The shared state is 1 while the strike runs; ClearAirstrikeMode sets it back to 0.
    if (specialWeapnModeState) specialWeapnModeState->SetCurrentValue(1);
    for (const auto& object : hideWhileActive) {
        if (object) object->SetActive(false);
    }
    if (_canvas) _canvas->SetEnabled(true);
    // A second activation replaces the running sequence, so two never strike the same set at once.
    if (_sequence != 0) StopRoutine(_sequence);
    _sequence = StartRoutine(StrikeSequence());
}

engine::Routine UI_AirstrikeSubCanvas::StrikeSequence() {
    // Counted once: targets that join the set later get no strike of their own, and the flight
    // time below stays fixed.
    const int count = zombieRuntimeSet ? static_cast<int>(zombieRuntimeSet->Items.size()) : 0;
    _explosions.assign(static_cast<size_t>(count), {});
    if (_flight != 0) StopRoutine(_flight);
    // The flight lasts as long as the whole sequence: with 3 targets, three intervals plus the end
    // delay.
    _flight = StartRoutine(FlyPlane(STRIKE_INTERVAL * static_cast<float>(count) + STRIKE_END_DELAY));
    // Counting down means that a struck target leaving the set shifts no index still to come;
    // three targets are struck in the order 2, 1, 0.
    for (int i = count - 1; i >= 0; --i) {
        DropShell(i);
        co_await engine::WaitForSeconds(STRIKE_INTERVAL);
        Strike(i);
    }
    co_await engine::WaitForSeconds(STRIKE_END_DELAY);
    // Cleared first, so that ClearAirstrikeMode does not stop the very routine that is calling it.
    _sequence = 0;
    ClearAirstrikeMode(true);
}

engine::Routine UI_AirstrikeSubCanvas::FlyPlane(float seconds) {
    engine::RectTransform* rect = plane.Get();
    if (!rect) co_return;
    rect->gameObject()->SetActive(true);
    const engine::RectTransform* parent = rect->parentRect();
    const float width = parent ? parent->CanvasRect().width : 1080.0f;
    // On a canvas 1080 wide the plane goes from -480 to 1560 and passes 540 at half time.
    const float from = -PLANE_MARGIN, to = width + PLANE_MARGIN;
    for (float t = 0; t < seconds; t += engine::Time::DeltaTime()) {
        // The plane may be destroyed between frames; the reference is tested before the raw
        // pointer is used again.
        if (!plane) co_return;
        rect->anchoredPosition.x = engine::math::Lerp(from, to, seconds > 0 ? t / seconds : 1.0f);
        co_await engine::NextFrame{};
    }
    if (plane) rect->gameObject()->SetActive(false);
    _flight = 0;
}

void UI_AirstrikeSubCanvas::DropShell(int index) {
    PlaySound(whistleSound);
    // The whistle has played by now, so a strike without a shell is still heard. The index is
    // checked because earlier strikes may have shortened the set.
    if (!shellPrefab || !zombieRuntimeSet || index >= static_cast<int>(zombieRuntimeSet->Items.size()))
        return;
    ZombieRuntimeItem* target = zombieRuntimeSet->Items[static_cast<size_t>(index)];
    engine::Transform* aim = target->transform();
    engine::GameObject* made =
        engine::Instantiate(*shellPrefab, aim->position(), 0.0f, target->gameObject()->parent());
    // The shell gets the same interval that StrikeSequence waits before it calls Strike, which
    // ties its fall to the explosion.
    if (auto* shell = made ? made->GetComponent<AirstrikeShell>() : nullptr)
        shell->Drop(aim, STRIKE_INTERVAL, SHELL_DROP_HEIGHT);
}

void UI_AirstrikeSubCanvas::Strike(int index) {
    // The set may have shrunk by more than the struck target (one zombie
    // falling on another): a strike past its end has nothing left to hit.
    if (!zombieRuntimeSet || index >= static_cast<int>(zombieRuntimeSet->Items.size())) return;
    ZombieRuntimeItem* target = zombieRuntimeSet->Items[static_cast<size_t>(index)];
    engine::GameObject* struck = target->gameObject();
    // Read before any damage is dealt, so the explosion, the hit and the blast share one centre
    // even if the hit moves the target.
    const engine::Vec2 at = target->transform()->position();
    if (explosionPrefab) {
        engine::GameObject* explosion = engine::Instantiate(*explosionPrefab, at, 0.0f, struck->parent());
        // The slot exists because _explosions was sized to the starting count, and indices only
        // run below that.
        _explosions[static_cast<size_t>(index)] = explosion;
        if (auto* animator = explosion ? explosion->GetComponentInChildren<engine::Animator>() : nullptr)
            animator->PlayByHash(m_HashExplosionAnimation);
    }
    PlaySound(explosionSound);
    if (auto* zombie = struck->GetComponent<ZombieController>()) {
        const engine::Vec2 head = zombie->headCollider ? zombie->headCollider->transform()->position() : at;
        zombie->DamageZombie(nullptr, head, {0, 1}, STRIKE_DAMAGE, STRIKE_BULLET_SPEED, false,
                             ZombieEffectType::None);
    } else if (auto* other = struck->GetComponent<ISniperTarget>()) {
        other->SniperPop(at, {0, 1});
    }
    // Comes after the target's own hit and leaves out whatever is still in the set, so remaining
    // targets wait for their own strike.
    Blast(gameObject(), zombieRuntimeSet.get(), at, blastRadius, blastLayers, blastDamage);
}

void UI_AirstrikeSubCanvas::ClearAirstrikeMode(bool clearExplosions) {
    // With false the explosions stay on screen and remain listed, so a later call with true can
    // still destroy them.
    if (clearExplosions) {
        for (size_t n = _explosions.size(); n-- > 0;) {
            if (engine::GameObject* explosion = _explosions[n].Get()) engine::GameObject::Destroy(explosion);
        }
        _explosions.clear();
    }
    // Stopping both routines matters when the mode is cleared early; otherwise shells would keep
    // falling behind a hidden canvas.
    if (_sequence != 0) StopRoutine(_sequence);
    if (_flight != 0) StopRoutine(_flight);
    _sequence = _flight = 0;
    if (plane) plane->gameObject()->SetActive(false);
    if (_canvas) _canvas->SetEnabled(false);
    if (specialWeapnModeState) specialWeapnModeState->SetCurrentValue(0);
}

void UI_AirstrikeSubCanvas::PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound) {
    // A missing sound or audio source just means silence; the strike goes on.
    if (sound && audioSource) sound->Play(audioSource.Get());
}

KESTRUNE_REGISTER_TYPE(UI_AirstrikeSubCanvas, engine::Behaviour) {
    type.Field("explosionPrefab", &UI_AirstrikeSubCanvas::explosionPrefab)
        .Field("shellPrefab", &UI_AirstrikeSubCanvas::shellPrefab)
        .Field("zombieRuntimeSet", &UI_AirstrikeSubCanvas::zombieRuntimeSet)
        .Field("specialWeapnModeState", &UI_AirstrikeSubCanvas::specialWeapnModeState)
        .Field("hideWhileActive", &UI_AirstrikeSubCanvas::hideWhileActive)
        .Field("plane", &UI_AirstrikeSubCanvas::plane)
        .Field("blastRadius", &UI_AirstrikeSubCanvas::blastRadius)
        .Field("blastDamage", &UI_AirstrikeSubCanvas::blastDamage)
        .Field("blastLayers", &UI_AirstrikeSubCanvas::blastLayers)
        .Field("whistleSound", &UI_AirstrikeSubCanvas::whistleSound)
        .Field("explosionSound", &UI_AirstrikeSubCanvas::explosionSound)
        .Field("audioSource", &UI_AirstrikeSubCanvas::audioSource);
}

}  // namespace Kestrune
