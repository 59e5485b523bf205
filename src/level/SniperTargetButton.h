#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Kestrune {

class UI_SniperSubCanvas;
class ZombieRuntimeItem;

// One target of the sniper overlay: a button that sits over its target's
// head on screen, follows it every frame and goes away when the target does.
// Pressing it takes the shot and charges the price.
class SniperTargetButton : public engine::Behaviour {
public:
    static constexpr int SNIPER_DAMAGE = 10000;
    static constexpr float SNIPER_BULLET_SPEED = 20.0f;  // world units per second, for the knock-back
    static constexpr float PULSE_SCALE = 0.06f;          // the marker breathes by this much of its size
    static constexpr float PULSE_SPEED = 6.0f;           // radians per second

    engine::Ref<engine::RectTransform> marker;  // the drawn marker, breathing inside the button

    void SetButton(UI_SniperSubCanvas* subCanvas, ZombieRuntimeItem* zombie,
                   engine::Transform* followTransform, int tokenCost);
    // The button's press.
    void ButtonClick();

    ZombieRuntimeItem* Target() const { return _zombie.Get(); }
    engine::Transform* Followed() const { return _followTransform.Get(); }
    int TokenCost() const { return _tokenCost; }
    // Puts the button over the followed object as the camera shows it now.
    void FollowTarget();

    void LateUpdate() override;

private:
    bool TargetGone() const;

    engine::Ref<ZombieRuntimeItem> _zombie;
    engine::Ref<UI_SniperSubCanvas> _sniperSubCanvas;
    engine::Ref<engine::Transform> _followTransform;
    int _tokenCost = 1;
};

}  // namespace Kestrune
