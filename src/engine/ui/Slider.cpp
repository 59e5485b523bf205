/*
 * Keeps a number in its range and the fill and handle anchors in step with it. Every setter, and a
 * pointer press or drag by way of FollowPointer, ends in Set, which clamps, stores, redraws and
 * then notifies. Pointer positions arrive in canvas space and are taken into the track's local
 * space, so the track may be moved or scaled freely. _grabOffset is set at each accepted press and
 * used by the drags that follow it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Slider, Selectable) {
    TypeRegistry::Get().AddEnum(
        typeid(Slider::Direction),
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    type.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::ClampValue(float v) const {
    // A range may run backwards: minValue 10 and maxValue 0 clamp to 0..10, while the Lerp in
    // SetNormalizedValue still starts at 10. NaN and both infinities become the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range has no span to divide by, so it counts as being at the start.
    if (minValue == maxValue) return 0;
    return math::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float normalized) {
    Set(math::Lerp(minValue, maxValue, normalized), true);
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::Set(float newValue, bool notify) {
    const float v = ClampValue(newValue);
    const bool changed = v != value;
    value = v;
    UpdateVisuals();
    // Invoked last, so a handler that reads the slider finds the new value and anchors in place.
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value, false);  // a template's value may lie outside its range
}

RectTransform* Slider::Track() const {
    if (handleRect && handleRect->parentRect()) return handleRect->parentRect();
    if (fillRect && fillRect->parentRect()) return fillRect->parentRect();
    return rectTransform();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    auto along = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect.Get()) {
        // Both axes are reset first, so a changed direction leaves no old anchors on the other
        // axis. For a range of 0 to 10 and value 3, n is 0.3: LeftToRight fills 0 to 0.3,
        // RightToLeft fills 0.7 to 1 with the handle at 0.7.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        along(fill->anchorMin) = Reversed() ? 1 - n : 0;
        along(fill->anchorMax) = Reversed() ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        along(handle->anchorMin) = along(handle->anchorMax) = Reversed() ? 1 - n : n;
    }
}

void Slider::FollowPointer(Vec2 canvasPoint) {
    RectTransform* track = Track();
    if (!track) return;
    const Rect r = track->rect();
    const Vec2 local = track->LocalToCanvas().Inverse().TransformPoint(canvasPoint) - _grabOffset;
    const float length = Horizontal() ? r.width : r.height;
    if (!(length > 0)) return;
    // For a track with r.x -100 and width 200, a local x of -50 gives t = 0.25, or 0.75 once
    // reversed. Clamping holds the value at an end when the pointer runs past it.
    float t = Horizontal() ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    t = math::Clamp01(t);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    _grabOffset = {};
    RectTransform* track = Track();
    RectTransform* handle = handleRect.Get();
    if (track && handle && handle->ContainsCanvasPoint(data.position)) {
        // Taken by the handle: it keeps its place under the pointer.
        const Affine2 toTrack = track->LocalToCanvas().Inverse();
        const Rect h = handle->rect();
        const Vec2 centre =
            handle->LocalToCanvas().TransformPoint({h.x + h.width * 0.5f, h.y + h.height * 0.5f});
        // Both points are taken into track space before subtracting, so the handle's own scale
        // does not distort the offset. Pressed at 60 with the centre at 55, the offset is 5, and a
        // drag to 80 is read as 75. The value stays put until a drag.
        _grabOffset = toTrack.TransformPoint(data.position) - toTrack.TransformPoint(centre);
        return;
    }
    FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (!IsInteractable()) return;
    FollowPointer(data.position);
}

}  // namespace engine
