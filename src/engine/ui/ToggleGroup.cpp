/*
 * Keeps the list of enabled toggles and turns off the rest when one lights up. Toggles add and
 * remove themselves, and changes go back through their own Set, so graphics and listeners follow.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Toggle.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(ToggleGroup, Behaviour) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::Register(Toggle* toggle) {
    // Drops references that have gone empty; a toggle already listed is not added twice.
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    const bool listed = std::any_of(_toggles.begin(), _toggles.end(),
                                    [&](const Ref<Toggle>& t) { return t.Get() == toggle; });
    if (!listed) _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : _toggles) {
        if (t && t->isOn) on.push_back(t.Get());
    }
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* lit) {
    // Copy: turning a toggle off runs its calls, which may change the group.
    const auto toggles = _toggles;
    for (const auto& t : toggles) {
        if (t && t.Get() != lit && t->isOn) t->Set(false, true);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    const bool strict = !allowSwitchOff;
    // Lifted for the loop, since a strict group would refuse to let its last lit toggle go off.
    allowSwitchOff = true;
    const auto toggles = _toggles;
    for (const auto& t : toggles) {
        if (t) t->SetIsOn(false);
    }
    allowSwitchOff = !strict;
}

void ToggleGroup::EnsureValidState() {
    // Relies on toggles having registered in OnEnable; the first in the list is the earliest still
    // registered.
    if (allowSwitchOff || AnyTogglesOn() || _toggles.empty()) return;
    if (_toggles.front()) _toggles.front()->SetIsOn(true);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

}  // namespace engine
