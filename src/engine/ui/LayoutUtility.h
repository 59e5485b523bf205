#pragma once

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// What the layout groups read from an element: the answers of its
// ILayoutElement components (highest priority first; at equal priority the
// larger value), canvas units. Axis 0 is the width, 1 the height.
namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
// Never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

inline float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace LayoutUtility
}  // namespace engine
