/*
 * Registers the shared layer mask and its reference type, so that `Value` and the three reference
 * fields can be authored in data.
 */
#include "foundation/LayerMaskVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace TamberHelper::Variables {

KESTRUNE_REGISTER_TYPE(LayerMaskVariable, engine::Asset) {
    type.Field("Value", &LayerMaskVariable::Value);
}

KESTRUNE_REGISTER_TYPE_AS(LayerMaskReference, void, "LayerMaskReference") {
    ReflectReference<LayerMaskReference>(type);
}

}  // namespace TamberHelper::Variables
