#include "foundation/IntVariable.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Random.h"

namespace TamberHelper::Variables {

int IntVariable::CurrentValue() const {
    return obfuscateValue ? (_zk ^ _val) : currentValue;
}

void IntVariable::SetCurrentValue(int value) {
    if (obfuscateValue) {
        const int key = engine::Random::Range(0, MAX_MASK + 1);
        _zk = key;
        // With value 12 and key 10 this stores 6, and 10 ^ 6 reads back as 12.
        _val = value ^ key;
    } else {
        currentValue = value;
    }
}

void IntVariable::OnAfterLoad() {
    // Fills both forms, so the first read is right whichever one is selected.
    currentValue = DefaultValue;
    _zk = INITIAL_MASK;
    _val = DefaultValue ^ INITIAL_MASK;
}

void IntVariable::Reflect(engine::TypeBuilder<IntVariable>& type) {
    type.Field("DefaultValue", &IntVariable::DefaultValue)
        .Field("obfuscateValue", &IntVariable::obfuscateValue);
}

KESTRUNE_REGISTER_TYPE(IntVariable, engine::Asset) {
    IntVariable::Reflect(type);
}

KESTRUNE_REGISTER_TYPE_AS(IntReference, void, "IntReference") {
    ReflectReference<IntReference>(type);
}

}  // namespace TamberHelper::Variables
