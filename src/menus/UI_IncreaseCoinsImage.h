#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Easing.h"
#include "engine/ui/RectTransform.h"

namespace Kestrune {

// The coin icon of the level-complete screen: pulses between `fromScale` and
// `toScale` along `springEase`, over and over, while coins are counted in.
class UI_IncreaseCoinsImage : public engine::Behaviour {
public:
    engine::EaseType springEase = engine::EaseType::Spring;
    float easeSpeed = 2.0f;  // pulses per second
    float fromScale = 1.0f;
    float toScale = 1.0f;

    void StartAnimation();
    void EndAnimation();

    bool IsMoving() const { return _moving; }

    void Update() override;

private:
    std::function<float(float, float, float)> _sprintFunction;
    bool _moving = false;
    float _time = 0.0f;  // progress 0..1 of the running pulse
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Kestrune
