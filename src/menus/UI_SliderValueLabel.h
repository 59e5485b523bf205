#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "localization/LanguageChangeSubscription.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Kestrune {

// Shows a slider's value as a whole percentage through a localized format
// ("{0}%"): wire the slider's onValueChanged to SetValue. The label on this
// object is written at start and after every language change.
class UI_SliderValueLabel : public engine::Behaviour {
public:
    UI_SliderValueLabel() : engine::Behaviour(false) {}

    engine::Ref<engine::Slider> slider;
    std::string formatKey = "GALLERY_SLIDER_VALUE";

    // `value` is the slider's own value; the label shows its normalized share.
    void SetValue(float value);

    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    engine::Ref<engine::Text> _label;
    LanguageChangeSubscription _languageChanged;
};

}  // namespace Kestrune
