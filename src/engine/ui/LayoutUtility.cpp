/*
 * Answers size queries for one object by scanning its components and letting the ILayoutElement
 * with the highest priority win. The three getters share LayoutProperty, and GetPreferredSize
 * calls it twice so that it can raise the result to the minimum. Nothing is cached, so a change to
 * a component shows in the next call.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::LayoutUtility {

namespace {

enum class Property { Min, Preferred, Flexible };

float LayoutProperty(const RectTransform& rect, int axis, Property property) {
    float best = 0;
    // Starting value for the search; an element with a priority below it is not considered.
    int bestPriority = -1000000;
    for (const auto& component : rect.gameObject()->Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element) continue;
        if (const auto* b = dynamic_cast<const Behaviour*>(component.get()); b && !b->IsLive()) continue;
        const float value = property == Property::Min         ? element->MinSize(axis)
                            : property == Property::Preferred ? element->PreferredSize(axis)
                                                              : element->FlexibleSize(axis);
        // A negative answer drops out before its priority counts: -1 at priority 5 leaves 30 at
        // priority 1 as the result.
        if (value < 0) continue;
        const int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis, Property::Min);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float preferred = LayoutProperty(rect, axis, Property::Preferred);
    return preferred > min ? preferred : min;
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis, Property::Flexible);
}

}  // namespace engine::LayoutUtility
