#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; with `allowSwitchOff` false exactly
// one: the lit toggle cannot be clicked off, and if none is lit when the
// group starts, the first one turns on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    // The toggles that are on (at most one once the group has settled).
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // `lit` has just turned on: the others turn off.
    void NotifyToggleOn(Toggle* lit);
    void EnsureValidState();

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
