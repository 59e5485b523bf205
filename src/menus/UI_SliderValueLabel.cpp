/*
 * Writes a slider's position as a rounded percentage into the Text on its own object. Start,
 * SetValue and the language-change callback all go through Show, which reads the slider afresh
 * each time.
 */
#include "menus/UI_SliderValueLabel.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {

void UI_SliderValueLabel::Start() {
    _label = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
    _languageChanged.Connect([this] { Show(); });
    Show();
}

void UI_SliderValueLabel::OnDestroy() {
    // The callback captures this, so it must be disconnected before the object goes away.
    _languageChanged.Disconnect();
}

void UI_SliderValueLabel::SetValue(float) {
    Show();
}

void UI_SliderValueLabel::Show() {
    engine::Text* label = _label.Get();
    if (!label) return;
    const engine::Slider* source = slider.Get();
    // A normalized value of 0.456 becomes 46; with no slider set the label shows 0.
    const int percent = source ? static_cast<int>(std::lround(source->normalizedValue() * 100.0f)) : 0;
    label->SetText(LocalizedFormat(formatKey, std::to_string(percent)));
}

KESTRUNE_REGISTER_TYPE(UI_SliderValueLabel, engine::Behaviour) {
    type.Field("slider", &UI_SliderValueLabel::slider)
        .Field("formatKey", &UI_SliderValueLabel::formatKey)
        .Method("SetValue", &UI_SliderValueLabel::SetValue);
}

}  // namespace Kestrune
