#pragma once

#include <utility>

#include "engine/assets/Asset.h"
#include "foundation/Reference.h"

namespace TamberHelper::Variables {

// A shared float value; the run-time value starts from DefaultValue on every load.
class FloatVariable : public engine::Asset {
public:
    float DefaultValue{};
    float currentValue{};  // run-time

    const float& CurrentValue() const { return currentValue; }
    void SetCurrentValue(float value) { currentValue = std::move(value); }
    float ReferenceValue() const { return currentValue; }

    void OnAfterLoad() override { currentValue = DefaultValue; }
};

using FloatReference = Reference<float, FloatVariable>;

}  // namespace TamberHelper::Variables
