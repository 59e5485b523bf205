/*
 * Writes an integer reference into a rich-text label, once on waking and then whenever a per-frame
 * comparison finds a new value. Show is the single place that writes both the label and the
 * remembered value.
 */
#include "menus/UIText_IntVariable.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrune {

void UIText_IntVariable::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::RichText>();
    if (!text)
        engine::Log::Warning("UIText_IntVariable on '" + gameObject()->Name() +
                             "': no rich-text label to write into; the value is not shown");
    if (!intReference.UseConstant && !intReference.Variable)
        engine::Log::Warning("UIText_IntVariable on '" + gameObject()->Name() +
                             "': intReference names no variable; it shows its constant");
    // Called without a comparison: `_currentInt` starts at 0, so Update alone would never write an
    // initial 0.
    Show(intReference.Value());
}

void UIText_IntVariable::Update() {
    const int value = intReference.Value();
    if (value != _currentInt) Show(value);
}

void UIText_IntVariable::Show(int value) {
    // Remembered even without a label, so Update does not call Show again for the same value.
    _currentInt = value;
    if (text) text->SetText(std::to_string(value));
}

KESTRUNE_REGISTER_TYPE(UIText_IntVariable, engine::Behaviour) {
    type.Field("text", &UIText_IntVariable::text).Field("intReference", &UIText_IntVariable::intReference);
}

}  // namespace Kestrune
