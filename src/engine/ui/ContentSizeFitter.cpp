/*
 * Replaces one axis of its object's size per SetLayout call with the minimum or preferred size
 * LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(ContentSizeFitter, Behaviour) {
    // The numbers follow the declaration order of FitMode, so the two must change together.
    TypeRegistry::Get().AddEnum(typeid(ContentSizeFitter::FitMode),
                                {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetLayout(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rt) return;
    Vec2 size = rt->size();
    // Axis picks one component of the copy, so the other axis is written back as it was.
    LayoutUtility::Axis(size, axis) = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                               : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSize(size);
}

}  // namespace engine
