#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace TamberHelper::Sets {

// A behaviour that is a member of `RuntimeSet` while it is enabled. Self is
// the derived item type; derived classes that override OnEnable or OnDisable
// call these too.
template <typename Self, typename Set>
class RuntimeSetItem : public engine::Behaviour {
public:
    std::shared_ptr<Set> RuntimeSet;

    void OnEnable() override {
        if (RuntimeSet) RuntimeSet->Add(static_cast<Self*>(this));
    }
    void OnDisable() override {
        if (RuntimeSet) RuntimeSet->Remove(static_cast<Self*>(this));
    }

protected:
    RuntimeSetItem() = default;
    explicit RuntimeSetItem(bool wantsFrameCallbacks) : engine::Behaviour(wantsFrameCallbacks) {}
};

}  // namespace TamberHelper::Sets
