/*
 * Registers the row and column groups as types that add no fields to their shared base.
 */
#include "engine/assets/TypeBuilder.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
KESTRUNE_REGISTER_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
