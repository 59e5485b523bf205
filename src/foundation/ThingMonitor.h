#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/Thing.h"

namespace TamberHelper::Sets {

// Shows how many things a set holds, rewriting its label only when the count changes.
class ThingMonitor : public engine::Behaviour {
public:
    std::shared_ptr<ThingRuntimeSet> Set;
    engine::Ref<engine::Text> Text;
    int previousCount = -1;

    void OnEnable() override;
    void Update() override;

private:
    void UpdateText();
};

}  // namespace TamberHelper::Sets
