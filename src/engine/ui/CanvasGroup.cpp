/*
 * Registers the group's four fields by name with the type system; the fading and blocking are not
 * done here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(CanvasGroup, Component) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
