#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "foundation/Thing.h"

namespace TamberHelper::Sets {

// Deactivates the things of a set, all or one at random.
class ThingDisabler : public engine::Behaviour {
public:
    ThingDisabler() : engine::Behaviour(false) {}

    std::shared_ptr<ThingRuntimeSet> Set;

    // Backwards: each deactivation removes its entry from the list.
    void DisableAll();
    // Only for a set with at least one thing.
    void DisableRandom();
};

}  // namespace TamberHelper::Sets
