/*
 * Keeps the settings toggles, the stored settings and the audio volumes in step. Start pushes the
 * stored values out to the audio and the toggles. After that the Toggle methods read a toggle and
 * write its state back, the music, sound, vibration and blood ones through the matching setter
 * into GameSettings, the other three straight into PlayerOptions. Opening and closing the panel
 * just switches its canvas, and the link methods share one helper that reports missing page
 * settings.
 */
#include "menus/SettingsPanel.h"

#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "flow/WebPageSettings.h"
#include "localization/Localization.h"
#include "progression/GameSettings.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {
namespace {

// Sets the toggle without its change notification, so that showing a stored value does not run the
// toggle's handlers as if the player had tapped it.
void Show(engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

// On means within 0.01 dB of 0: 0.005 counts as on, -3 as off. VOLUME_ON_DB has to lie inside that
// band and VOLUME_OFF_DB outside it, or the volume setters would store the opposite of what the
// toggle shows.
bool IsOn(float decibels) {
    return std::fabs(decibels) < 0.01f;
}

}  // namespace

// Hides the panel, then applies what was stored, so the saved volumes take effect without the
// panel being opened.
void SettingsPanel::Start() {
    if (settingsCanvas) settingsCanvas->SetEnabled(false);
    GameSettings* settings = GameSettings::Instance();
    // Without GameSettings the volumes and these four toggles keep the state they had; the
    // PlayerOptions toggles below are filled in either way.
    if (settings) {
        // The setter also writes the flag back. On and off map to volumes that IsOn reads as the
        // same on and off, so the stored choice survives the round trip.
        SetMusicVolume(settings->musicSetting ? VOLUME_ON_DB : VOLUME_OFF_DB);
        Show(musicToggle.Get(), settings->musicSetting);
        SetSoundVolume(settings->soundSetting ? VOLUME_ON_DB : VOLUME_OFF_DB);
        Show(soundToggle.Get(), settings->soundSetting);
        SetVibrate(settings->vibrateSetting);
        Show(vibrateToggle.Get(), settings->vibrateSetting);
        SetBloodFX(settings->useBloodFX);
        Show(bloodFXToggle.Get(), settings->useBloodFX);
    }
    Show(leftHandedToggle.Get(), PlayerOptions::LeftHanded());
    Show(reducedMotionToggle.Get(), PlayerOptions::ReducedMotion());
    Show(colourBlindToggle.Get(), PlayerOptions::ColourBlindWalls());

    const Localization* table = Localization::instance();
    if (table && table->currentLanguage() == LanguageCode::KO) {
        // Blood effects are never shown in Korean, whatever was stored.
        if (settings) settings->useBloodFX = false;
        // Hides the toggle's whole object, so the choice is gone from the panel as well as from
        // the settings.
        if (bloodFXToggle) bloodFXToggle->gameObject()->SetActive(false);
    }
}

// Takes decibels. The volume and the stored flag are handled independently, so a missing
// AudioManager does not stop the choice from being stored, nor a missing GameSettings the volume
// from changing.
void SettingsPanel::SetMusicVolume(float value) {
    if (AudioManager* audio = AudioManager::instance()) audio->SetMusicVolume(value);
    if (GameSettings* settings = GameSettings::Instance()) settings->musicSetting = IsOn(value);
}

// One choice drives two volumes, interface and effects, which get the same value and share the
// single soundSetting flag.
void SettingsPanel::SetSoundVolume(float value) {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->SetUIVolume(value);
        audio->SetSFXVolume(value);
    }
    if (GameSettings* settings = GameSettings::Instance()) settings->soundSetting = IsOn(value);
}

// Stores the choice and does nothing else; no vibration is started or stopped here.
void SettingsPanel::SetVibrate(bool value) {
    if (GameSettings* settings = GameSettings::Instance()) settings->vibrateSetting = value;
}

void SettingsPanel::SetBloodFX(bool value) {
    if (GameSettings* settings = GameSettings::Instance()) settings->useBloodFX = value;
}

// Takes the new state from the toggle rather than from an argument, so it must run after isOn has
// changed; called earlier, it would store the old state. The other Toggle methods work the same
// way.
void SettingsPanel::ToggleMusic() {
    if (musicToggle) SetMusicVolume(musicToggle->isOn ? VOLUME_ON_DB : VOLUME_OFF_DB);
}

void SettingsPanel::ToggleSound() {
    if (soundToggle) SetSoundVolume(soundToggle->isOn ? VOLUME_ON_DB : VOLUME_OFF_DB);
}

void SettingsPanel::ToggleVibrate() {
    if (vibrateToggle) SetVibrate(vibrateToggle->isOn);
}

void SettingsPanel::ToggleBloodFX() {
    if (bloodFXToggle) SetBloodFX(bloodFXToggle->isOn);
}

// This and the next two write to PlayerOptions, so they do not depend on a GameSettings instance.
void SettingsPanel::ToggleLeftHanded() {
    if (leftHandedToggle) PlayerOptions::SetLeftHanded(leftHandedToggle->isOn);
}

void SettingsPanel::ToggleReducedMotion() {
    if (reducedMotionToggle) PlayerOptions::SetReducedMotion(reducedMotionToggle->isOn);
}

void SettingsPanel::ToggleColourBlind() {
    if (colourBlindToggle) PlayerOptions::SetColourBlindWalls(colourBlindToggle->isOn);
}

// Enables the canvas and leaves the toggles as they stand; the stored settings are read in Start,
// not on opening.
void SettingsPanel::OpenPanel() {
    if (settingsCanvas) settingsCanvas->SetEnabled(true);
}

void SettingsPanel::ClosePanel() {
    if (settingsCanvas) settingsCanvas->SetEnabled(false);
}

// The text in what serves the log message alone. Missing page settings are reported there and
// nothing is opened.
void SettingsPanel::Open(const std::shared_ptr<WebPageSettings>& pages, const std::string& url,
                         const char* what) {
    if (!pages) {
        engine::Log::Error(std::string("SettingsPanel: no web page settings for the ") + what + " link");
        return;
    }
    // The opener takes only http and https addresses and hands them to the system browser, never a shell.
    engine::UrlOpener::Open(url);
}

void SettingsPanel::GiveFeedback() {
    // The argument is evaluated before Open can check pages, so the null test has to be made here
    // too; the empty string is just a filler that Open does not use in that case. The two links
    // below follow the same pattern.
    Open(webPages, webPages ? webPages->contactUrl : std::string(), "feedback");
}

void SettingsPanel::OpenPrivacyPolicy() {
    Open(webPages, webPages ? webPages->privacyPolicyUrl : std::string(), "privacy policy");
}

void SettingsPanel::OpenTOS() {
    Open(webPages, webPages ? webPages->termsOfServiceUrl : std::string(), "terms of service");
}

// The quoted names are plain strings: renaming a member in C++ leaves them unchanged, and whatever
// refers to a field or method by name depends on them.
KESTRUNE_REGISTER_TYPE(SettingsPanel, engine::Behaviour) {
    type.Field("settingsCanvas", &SettingsPanel::settingsCanvas)
        .Field("soundToggle", &SettingsPanel::soundToggle)
        .Field("musicToggle", &SettingsPanel::musicToggle)
        .Field("vibrateToggle", &SettingsPanel::vibrateToggle)
        .Field("bloodFXToggle", &SettingsPanel::bloodFXToggle)
        .Field("leftHandedToggle", &SettingsPanel::leftHandedToggle)
        .Field("reducedMotionToggle", &SettingsPanel::reducedMotionToggle)
        .Field("colourBlindToggle", &SettingsPanel::colourBlindToggle)
        .Field("webPages", &SettingsPanel::webPages)
        .Method("SetMusicVolume", &SettingsPanel::SetMusicVolume)
        .Method("SetSoundVolume", &SettingsPanel::SetSoundVolume)
        .Method("SetVibrate", &SettingsPanel::SetVibrate)
        .Method("SetBloodFX", &SettingsPanel::SetBloodFX)
        .Method("ToggleMusic", &SettingsPanel::ToggleMusic)
        .Method("ToggleSound", &SettingsPanel::ToggleSound)
        .Method("ToggleVibrate", &SettingsPanel::ToggleVibrate)
        .Method("ToggleBloodFX", &SettingsPanel::ToggleBloodFX)
        .Method("ToggleLeftHanded", &SettingsPanel::ToggleLeftHanded)
        .Method("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion)
        .Method("ToggleColourBlind", &SettingsPanel::ToggleColourBlind)
        .Method("OpenPanel", &SettingsPanel::OpenPanel)
        .Method("ClosePanel", &SettingsPanel::ClosePanel)
        .Method("GiveFeedback", &SettingsPanel::GiveFeedback)
        .Method("OpenPrivacyPolicy", &SettingsPanel::OpenPrivacyPolicy)
        .Method("OpenTOS", &SettingsPanel::OpenTOS);
}

}  // namespace Kestrune
