#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Easing.h"
#include "engine/ui/RectTransform.h"
#include "foundation/VoidEvent.h"

namespace Kestrune {

// Slides a screen element between two anchored positions along eased curves
// (one per axis) and announces the end through `onFinishedEvent`. The element
// lands exactly on `toPosition` in the frame the event is raised.
class UI_Ease_AnchoredPosition : public engine::Behaviour {
public:
    UI_Ease_AnchoredPosition() : Behaviour(false) {}

    engine::EaseType xEase = engine::EaseType::Linear;
    engine::EaseType yEase = engine::EaseType::Linear;
    float easeSpeed = 2.0f;  // progress per second: 2 makes a 0.5 s slide
    std::shared_ptr<TamberHelper::Events::VoidEvent> onFinishedEvent;  // optional

    engine::Vec2 fromPosition;  // anchored positions, canvas units
    engine::Vec2 toPosition;

    void StartMovement(engine::Vec2 from, engine::Vec2 to);
    void StartMovement();

    bool IsMoving() const { return _moving; }

    // The moved element; its own RectTransform when none is set.
    engine::Ref<engine::RectTransform> _rectTransform;

    void Awake() override;

private:
    engine::Routine Slide();

    std::function<float(float, float, float)> _xFunction;
    std::function<float(float, float, float)> _yFunction;
    bool _moving = false;
    float _time = 0.0f;  // progress 0..1
    engine::RoutineId _slide = 0;
};

}  // namespace Kestrune
