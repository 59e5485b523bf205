#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/platform/Easing.h"

namespace Kestrune {

// A coin flying across the win screen to the coin counter. Positions are
// canvas units of the coin's canvas (top-left origin, y down); the coin's
// RectTransform is expected to be anchored at its parent's top-left corner,
// so its anchored position is the canvas point. It removes itself on arrival.
class UI_CoinAnim : public engine::Behaviour {
public:
    engine::EaseType xEase = engine::EaseType::Linear;
    engine::EaseType yEase = engine::EaseType::CircInOut;
    float easeSpeed = 2.0f;  // progress per second: 2 is a flight of 0.5 s

    void StartMovement(engine::Vec2 from, engine::Vec2 to);
    bool IsMoving() const { return _moving; }

    void Update() override;

private:
    std::function<float(float, float, float)> _xFunction;
    std::function<float(float, float, float)> _yFunction;
    bool _moving = false;
    float _time = 0.0f;  // progress 0..1
    engine::Vec2 _fromPosition;
    engine::Vec2 _toPosition;
};

}  // namespace Kestrune
