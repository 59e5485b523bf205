#pragma once

#include "engine/assets/PersistentCall.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips `isOn`, `graphic` (a check mark) is shown
// while on, and `onValueChanged` gets the new value (wire a method taking a
// bool without "arg"). In a `group`, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    PersistentCallList onValueChanged;

    // Sets the value and tells onValueChanged when it changed; a group that
    // allows no switch-off keeps its only lit toggle on.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    Ref<ToggleGroup> _registeredWith;
};

}  // namespace engine
