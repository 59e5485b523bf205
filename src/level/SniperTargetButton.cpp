/*
 * Keeps one on-screen button over a sniper target and turns a press into a shot. SetButton stores
 * the references and places the button at once; after that LateUpdate either destroys it, when
 * TargetGone reports the target lost, or moves it again through FollowTarget. ButtonClick repeats
 * the TargetGone test, because the target can be lost between the last LateUpdate and the press,
 * and it charges tokens only once a shot has been dealt.
 */
#include "level/SniperTargetButton.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldToCanvas.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/ISniperTarget.h"
#include "level/TokenPurchase.h"
#include "level/UI_SniperSubCanvas.h"

namespace Kestrune {

void SniperTargetButton::SetButton(UI_SniperSubCanvas* subCanvas, ZombieRuntimeItem* zombie,
                                   engine::Transform* followTransform, int tokenCost) {
    _sniperSubCanvas = subCanvas;
    _zombie = zombie;
    _followTransform = followTransform;
    _tokenCost = tokenCost;
    // Placed here already, so the button does not wait for its first LateUpdate to reach the
    // target.
    FollowTarget();
}

bool SniperTargetButton::TargetGone() const {
    ZombieRuntimeItem* target = _zombie.Get();
    if (!target || target->gameObject()->IsDestroyRequested() || !_followTransform) return true;
    // A zombie killed this frame by something else: its object goes at the frame's end.
    const auto* zombie = target->gameObject()->GetComponent<ZombieController>();
    // A target without a ZombieController cannot be killed in this sense; it is gone only when its
    // object or followed transform goes.
    return zombie && zombie->IsKilled();
}

void SniperTargetButton::LateUpdate() {
    if (TargetGone()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    FollowTarget();
}

void SniperTargetButton::FollowTarget() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    const engine::Canvas* canvas = engine::RootCanvasOf(*gameObject());
    if (!rect || !camera || !canvas || !_followTransform) return;
    const auto* render = engine::RenderSystem::Current();
    const engine::Vec2 point = engine::WorldToCanvasPoint(
        *camera, *canvas, render ? render->device() : nullptr, _followTransform->position());
    // Measured from the parent's top-left corner, whatever the template's anchors said.
    const engine::RectTransform* parent = rect->parentRect();
    // Without a parent the box is all zeros and the canvas point is used unchanged. With a point
    // of (500, 300) and a parent box starting at (100, 50), the button lands at (400, 250).
    const engine::Rect box = parent ? parent->CanvasRect() : engine::Rect{};
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {point.x - box.x, point.y - box.y};
    if (marker) {
        // Swings between 0.94 and 1.06, one breath taking about 1.05 seconds (2 pi / 6). Unscaled
        // time keeps it moving while game time is slowed or stopped.
        const float pulse =
            1.0f + PULSE_SCALE * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * PULSE_SPEED);
        marker->scale = {pulse, pulse};
    }
}

void SniperTargetButton::ButtonClick() {
    UI_SniperSubCanvas* overlay = _sniperSubCanvas.Get();
    // TargetGone also rules out a null _followTransform, which the head position below relies on.
    ZombieRuntimeItem* target = TargetGone() ? nullptr : _zombie.Get();
    auto* zombie = target ? target->gameObject()->GetComponent<ZombieController>() : nullptr;
    auto* other = target ? target->gameObject()->GetComponent<ISniperTarget>() : nullptr;
    if (zombie) {
        const engine::Vec2 head = _followTransform->position();
        zombie->DamageZombie(nullptr, head, {0, 1}, SNIPER_DAMAGE, SNIPER_BULLET_SPEED, true,
                             ZombieEffectType::None);
    } else if (other) {
        other->SniperPop(target->transform()->position(), {0, 1});
    } else {
        // Nothing left to shoot: the mode closes without ShotTaken and without a charge.
        if (overlay) overlay->ClearSniperMode(true);
        return;
    }
    if (overlay) overlay->ShotTaken();
    TokenPurchase::Charge(_tokenCost, "Sniper", "Sniper");
    if (overlay) overlay->ClearSniperMode(true);
}

KESTRUNE_REGISTER_TYPE(SniperTargetButton, engine::Behaviour) {
    type.Field("marker", &SniperTargetButton::marker).Method("ButtonClick", &SniperTargetButton::ButtonClick);
}

}  // namespace Kestrune
