/*
 * Scrolls by writing the content's anchoredPosition, from a drag, from the glide or spring in
 * LateUpdate, or from the normalized setters. Content and view are compared as boxes in the view's
 * space, and CalculateOffset turns that comparison into the correction that OnDrag and LateUpdate
 * apply. OnBeginDrag stores the starting points that OnDrag measures from. During a drag
 * LateUpdate tracks the speed, which carries the content on once OnEndDrag clears the drag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(ScrollRect, Behaviour) {
    // The numbers must match the order of the enumerators in MovementType.
    TypeRegistry::Get().AddEnum(typeid(ScrollRect::MovementType),
                                {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content pulled `overStretch` past an edge shows: less and less the
// further it goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // Written as a negation so that a NaN size is turned away along with zero and negative ones,
    // before the division.
    if (!(viewSize > 0)) return 0;
    // A stretch of 100 in a view of 200 gives 1 - 1 / 1.275, about 0.216, and so shows as about 43
    // units.
    const float pull = 1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1);
    return pull * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that arrives in about
// `smoothTime` seconds without overshooting.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame does
    // not make the spring blow up.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed the target: going from 0 to 10, an out of 10.5 makes both sides
    // true. The result is then pinned to the target and the spring rests.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.Get();
    return gameObject()->GetComponent<RectTransform>();
}

Vec2 ScrollRect::ToView(Vec2 canvasPoint) const {
    RectTransform* view = View();
    return view ? view->LocalToCanvas().Inverse().TransformPoint(canvasPoint) : canvasPoint;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = View();
    if (!view) return {};
    const Rect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    // Without content the two boxes are equal, which leaves no room to scroll.
    if (!content) return ViewBounds();
    Vec2 corners[4];
    content->GetCanvasCorners(corners);
    Bounds b{ToView(corners[0]), ToView(corners[0])};
    for (const Vec2& c : corners) {
        const Vec2 p = ToView(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view sits where its pivot puts it: a short
    // list with its pivot at the top stays at the top.
    const Bounds view = ViewBounds();
    // For a view 200 high, content 80 high and a pivot y of 0, the excess of 120 all goes below.
    // The empty space then counts as content, so CalculateOffset finds no gap there to close.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
        if (excess > 0) {
            const float pivot = Axis(content->pivot, axis);
            Axis(b.min, axis) -= excess * pivot;
            Axis(b.max, axis) += excess * (1 - pivot);
        }
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    // The delta is in anchoredPosition units, which are view units when the content is a direct
    // child of the view.
    b.min += delta;
    b.max += delta;
    const bool moves[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        // With the view at 0..200 and the content at 30..530, the offset is -30. ContentBounds is
        // at least as large as the view, so there cannot be a gap at both ends.
        if (Axis(b.min, axis) > Axis(view.min, axis)) {
            Axis(offset, axis) = Axis(view.min, axis) - Axis(b.min, axis);
        } else if (Axis(b.max, axis) < Axis(view.max, axis)) {
            Axis(offset, axis) = Axis(view.max, axis) - Axis(b.max, axis);
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    if (!content) return;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

Vec2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = Axis(b.size(), axis) - Axis(view.size(), axis);
        float t;
        // Content that fits has no range to divide by, so the result is one of the two ends.
        if (room <= 0.001f) {
            t = Axis(view.min, axis) > Axis(b.min, axis) ? 1.0f : 0.0f;
        } else {
            // With the view at 0..200 and the content at -75..425, t is 75 / 300 = 0.25, which
            // reads as 0.75 on the y axis.
            t = (Axis(view.min, axis) - Axis(b.min, axis)) / room;
        }
        Axis(out, axis) = axis == 0 ? t : 1 - t;  // y: 1 at the top
    }
    return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    // A NaN or infinity written to anchoredPosition would spoil every later calculation made from
    // it.
    if (!content || !std::isfinite(value)) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    const float room = Axis(b.size(), axis) - Axis(view.size(), axis);
    const float t = axis == 0 ? value : 1 - value;
    const float wantedMin = Axis(view.min, axis) - t * std::max(room, 0.0f);
    Vec2 position = content->anchoredPosition;
    // Moves by the difference between wanted and present edge, because the absolute
    // anchoredPosition also depends on the content's anchors and pivot. Values outside 0..1 are
    // not clamped here.
    Axis(position, axis) += wantedMin - Axis(b.min, axis);
    content->anchoredPosition = position;
    _velocity = {};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(1, y);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate take the current position as its baseline, so movement while
    // disabled raises no event and adds no speed.
    _hasPrevious = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // A finger on a gliding list holds it still.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    // A second finger is ignored while the first one drags.
    if (!content || _dragging) return;
    _dragging = true;
    _dragPointer = data.pointerId;
    _pointerStart = ToView(data.position);
    _contentStartPosition = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_dragging || data.pointerId != _dragPointer || !content) return;
    // Measured from the start of the drag and not from the last frame, so the resistance past an
    // edge does not build up from frame to frame.
    const Vec2 delta = ToView(data.position) - _pointerStart;
    Vec2 position = _contentStartPosition + delta;
    // CalculateOffset works from where the content is now, so it gets the step from there to the
    // wanted position.
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0) {
                // The position is already back at the edge; this lets part of the stretch through
                // again. An offset of -100 in a view of 200 leaves the content about 43 units past
                // the edge.
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(viewSize, axis));
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (data.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!_hasPrevious) {
        _previousPosition = content->anchoredPosition;
        _hasPrevious = true;
    }
    if (dt > 0 && !_dragging) {
        const Vec2 offset = CalculateOffset({});
        if (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0) {
            Vec2 position = content->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Axis(_velocity, axis);
                // Each axis is handled alone: one can spring back while the other still glides.
                if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                    const float from = Axis(position, axis);
                    Axis(position, axis) = SmoothDamp(from, from + Axis(offset, axis), speed, elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                    // 1000 is 135 after one second, however many frames that took.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    Axis(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // The glide may have crossed an edge in this step, so the correction is taken at
                // the new position before it is written.
                position += CalculateOffset(position - content->anchoredPosition);
            }
            SetContentPosition(position);
        }
    }
    // Has to run before _previousPosition is updated below, or the measured speed would be zero.
    // Blending by dt * 10 takes in about 16% of the new speed at 0.016 seconds, so one uneven
    // frame does not decide the glide.
    if (dt > 0 && _dragging && inertia) {
        const Vec2 frameVelocity = (content->anchoredPosition - _previousPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, frameVelocity, dt * 10);
    }
    if (!horizontal) _velocity.x = 0;
    if (!vertical) _velocity.y = 0;
    if (content->anchoredPosition != _previousPosition) {
        // Stored before the call, so if a handler moves the content, the next LateUpdate sees that
        // as a new change.
        _previousPosition = content->anchoredPosition;
        onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace engine
