#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class Toggle;
}  // namespace engine

namespace Kestrune {

class WebPageSettings;

// The settings panel: music and sound through the mixer (0 dB on, -80 dB
// off), vibration, blood effects (never offered in Korean), the player's
// comfort options, and the feedback and legal pages. The game settings keep
// the choices until their next save; the comfort options are written to the
// preference store at once.
class SettingsPanel : public engine::Behaviour {
public:
    static constexpr float VOLUME_ON_DB = 0.0f;
    static constexpr float VOLUME_OFF_DB = -80.0f;

    SettingsPanel() : engine::Behaviour(false) {}

    engine::Ref<engine::Canvas> settingsCanvas;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Toggle> bloodFXToggle;
    engine::Ref<engine::Toggle> leftHandedToggle;
    engine::Ref<engine::Toggle> reducedMotionToggle;
    engine::Ref<engine::Toggle> colourBlindToggle;
    std::shared_ptr<WebPageSettings> webPages;

    void Start() override;

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void SetVibrate(bool value);
    void SetBloodFX(bool value);

    void ToggleMusic();
    void ToggleSound();
    void ToggleVibrate();
    void ToggleBloodFX();
    void ToggleLeftHanded();
    void ToggleReducedMotion();
    void ToggleColourBlind();

    void OpenPanel();
    void ClosePanel();

    void GiveFeedback();
    void OpenPrivacyPolicy();
    void OpenTOS();

private:
    static void Open(const std::shared_ptr<WebPageSettings>& pages, const std::string& url, const char* what);
};

}  // namespace Kestrune
