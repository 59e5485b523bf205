/*
 * Registers the float variable and its reference type; currentValue is left out because loading
 * resets it from DefaultValue.
 */
#include "foundation/FloatVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace TamberHelper::Variables {

KESTRUNE_REGISTER_TYPE(FloatVariable, engine::Asset) {
    type.Field("DefaultValue", &FloatVariable::DefaultValue);
}

KESTRUNE_REGISTER_TYPE_AS(FloatReference, void, "FloatReference") {
    ReflectReference<FloatReference>(type);
}

}  // namespace TamberHelper::Variables
