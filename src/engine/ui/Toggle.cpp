/*
 * Holds an on/off state and settles it with an optional group. Clicks and both setters go through
 * Set, which may refuse a switch-off, then updates the group, the graphic and the listeners in
 * that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Toggle, Selectable) {
    type.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group) {
        // Registering comes first: the group counts only listed toggles, so the others could not
        // yield to this one before it is listed.
        group->Register(this);
        _registeredWith = group;
        if (isOn) group->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    // Leaves the group it joined, even if `group` has since been reassigned.
    if (_registeredWith) _registeredWith->Unregister(this);
    _registeredWith.Reset();
    Selectable::OnDisable();
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    // The lit toggle of a strict group stays lit until another takes over.
    if (!value && _registeredWith && !_registeredWith->allowSwitchOff && IsActiveAndEnabled()) {
        bool anotherOn = false;
        for (Toggle* t : _registeredWith->ActiveToggles()) anotherOn |= t != this;
        if (!anotherOn) return;
    }
    // Stored before the group is told, so the toggles being turned off find another one lit and
    // pass the strict check above.
    isOn = value;
    if (isOn && _registeredWith) _registeredWith->NotifyToggleOn(this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

}  // namespace engine
