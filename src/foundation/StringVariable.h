#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "foundation/Reference.h"

namespace TamberHelper::Variables {

// A shared string value; the run-time value starts from DefaultValue on every load.
class StringVariable : public engine::Asset {
public:
    std::string DefaultValue{};
    std::string currentValue{};  // run-time

    const std::string& CurrentValue() const { return currentValue; }
    void SetCurrentValue(std::string value) { currentValue = std::move(value); }
    std::string ReferenceValue() const { return currentValue; }

    void OnAfterLoad() override { currentValue = DefaultValue; }
};

using StringReference = Reference<std::string, StringVariable>;

}  // namespace TamberHelper::Variables
