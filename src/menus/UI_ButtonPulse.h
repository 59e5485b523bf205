#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace Kestrune {

// A button's breathing pulse as a two-state animation: playing the pulse
// state (the hero unlock button's is "UnlockHeroButton") scales the button
// up and down, the trigger "StopAnimation" puts it back at rest.
class UI_ButtonPulse : public engine::Behaviour {
public:
    static constexpr const char* STOP_TRIGGER = "StopAnimation";

    float amplitude = 0.06f;  // added scale at the peak
    float period = 0.9f;      // seconds per pulse
    std::string startState;   // played whenever the button is shown; empty: at rest until told

    void Play(std::string_view state);
    void SetTrigger(std::string_view trigger);
    // The state playing now; empty at rest.
    const std::string& CurrentState() const { return _state; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetScale(float scale);

    engine::Ref<engine::RectTransform> _rectTransform;
    std::string _state;
    float _time = 0.0f;  // seconds into the pulse
};

}  // namespace Kestrune
