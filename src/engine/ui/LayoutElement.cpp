/*
 * Makes the element's size overrides, its ignoreLayout switch and its priority available as
 * registered fields. Each width and height is a separate field, so one axis can be overridden
 * while the other keeps its negative default.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(LayoutElement, Behaviour) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace engine
