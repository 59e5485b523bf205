#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/LayerMask.h"
#include "foundation/Reference.h"

namespace TamberHelper::Variables {

// A shared physics layer mask. It has no run-time copy: everyone reads `Value`.
class LayerMaskVariable : public engine::Asset {
public:
    engine::LayerMask Value;

    engine::LayerMask ReferenceValue() const { return Value; }
};

using LayerMaskReference = Reference<engine::LayerMask, LayerMaskVariable>;

}  // namespace TamberHelper::Variables
