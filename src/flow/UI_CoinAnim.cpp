/*
 * Moves a coin from one point to another with separate easing for x and y, which bends its path.
 * StartMovement sets the ends and curves; until then Update does nothing.
 */
#include "flow/UI_CoinAnim.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Kestrune {

namespace {
std::function<float(float, float, float)> CurveOf(engine::EaseType type) {
    return [type](float from, float to, float t) { return engine::Easing::Evaluate(type, from, to, t); };
}
}  // namespace

void UI_CoinAnim::StartMovement(engine::Vec2 from, engine::Vec2 to) {
    _fromPosition = from;
    _toPosition = to;
    _xFunction = CurveOf(xEase);
    _yFunction = CurveOf(yEase);
    _time = 0.0f;
    _moving = true;
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) rect->anchoredPosition = from;
}

void UI_CoinAnim::Update() {
    if (!_moving) return;
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 p{_xFunction(_fromPosition.x, _toPosition.x, _time),
                   _yFunction(_fromPosition.y, _toPosition.y, _time)};
    // Advanced after the position is computed, so the first update still draws the start point. At
    // easeSpeed 2, a frame of 0.02 s adds 0.04.
    _time += engine::Time::DeltaTime() * easeSpeed;
    if (_time >= 1.0f) {
        _moving = false;
        // The position above was eased with the progress before this step and falls short, so the
        // exact target replaces it.
        p = _toPosition;
        engine::GameObject::Destroy(gameObject());
    }
    if (rect) rect->anchoredPosition = p;
}

KESTRUNE_REGISTER_TYPE(UI_CoinAnim, engine::Behaviour) {
    type.Field("xEase", &UI_CoinAnim::xEase)
        .Field("yEase", &UI_CoinAnim::yEase)
        .Field("easeSpeed", &UI_CoinAnim::easeSpeed);
}

}  // namespace Kestrune
