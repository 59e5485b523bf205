/*
 * Registers `DefaultValue` as the variable's one authored field; `currentValue` stays out because
 * loading overwrites it with the default.
 */
#include "foundation/StringVariable.h"

#include "engine/assets/TypeBuilder.h"

namespace TamberHelper::Variables {

KESTRUNE_REGISTER_TYPE(StringVariable, engine::Asset) {
    type.Field("DefaultValue", &StringVariable::DefaultValue);
}

KESTRUNE_REGISTER_TYPE_AS(StringReference, void, "StringReference") {
    ReflectReference<StringReference>(type);
}

}  // namespace TamberHelper::Variables
