/*
 * Runs the game scene with its settings panel and checks that the stored choices, the toggles and
 * their effects stay in step. Start writes the choices before the scene runs, because the panel
 * applies them as it starts; afterwards the tests work the toggles and read the mixer, the
 * settings or the preference file. The forced language and the link handler belong to the whole
 * process and not to the scene, so the fixture takes both back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "flow/GameFlowWorld.h"
#include "flow/WebPageSettings.h"
#include "localization/Localization.h"
#include "menus/SettingsPanel.h"
#include "menus/UI_LeftHandedMirror.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {
namespace {

// The settings panel of the game scene, over the player's stored settings.
class SettingsPanelFlow : public testing_flow::GameFlowWorld {
protected:
    void TearDown() override {
        Localization::ForceLanguage(std::nullopt);
        // The handler set by the links test refers to a vector on that test's stack, so it must
        // not stay installed for later tests.
        engine::UrlOpener::SetHandler({});
        GameFlowWorld::TearDown();
    }
    // Starts the game with these stored choices.
    SettingsPanel& Start(bool music, bool sound, bool blood) {
        // Init comes first so that there is an instance to write to, and the scene comes last so
        // that it finds the values already stored.
        GameSettings::Init();
        GameSettings::Instance()->musicSetting = music;
        GameSettings::Instance()->soundSetting = sound;
        GameSettings::Instance()->useBloodFX = blood;
        RunGameScene();
        Frames(2);
        auto panels = app->world().FindObjectsOfType<SettingsPanel>(true);
        EXPECT_EQ(panels.size(), 1u);
        return *panels.front();
    }
    // The value starts at 1, which is neither of the levels expected here, so a parameter that
    // could not be read cannot pass for 0 or -80.
    float Decibels(const char* parameter) {
        float db = 1;
        EXPECT_TRUE(AudioManager::instance()->mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }
};

TEST_F(SettingsPanelFlow, StartAppliesTheStoredChoicesToTheMixerAndTheToggles) {
    SettingsPanel& panel = Start(false, true, true);
    EXPECT_FALSE(panel.settingsCanvas->enabled()) << "the panel starts closed";
    EXPECT_EQ(Decibels("MusicVolume"), -80);
    // One sound setting drives two mixer parameters, effects and interface, so both are checked
    // each time it changes.
    EXPECT_EQ(Decibels("SFXVolume"), 0);
    EXPECT_EQ(Decibels("UIVolume"), 0);
    EXPECT_FALSE(panel.musicToggle->isOn);
    EXPECT_TRUE(panel.soundToggle->isOn);
    EXPECT_TRUE(panel.bloodFXToggle->isOn);

    // Switched on through the toggle as a tap does: 0 dB and the setting on.
    panel.musicToggle->SetIsOn(true);
    EXPECT_EQ(Decibels("MusicVolume"), 0);
    EXPECT_TRUE(GameSettings::Instance()->musicSetting);
    panel.soundToggle->SetIsOn(false);
    EXPECT_EQ(Decibels("SFXVolume"), -80);
    EXPECT_EQ(Decibels("UIVolume"), -80);
    EXPECT_FALSE(GameSettings::Instance()->soundSetting);
    // The slider value alone decides the setting: the silent level of -80 turns it off without the
    // toggle being touched.
    panel.SetMusicVolume(-80);
    EXPECT_FALSE(GameSettings::Instance()->musicSetting);
    panel.vibrateToggle->SetIsOn(false);
    EXPECT_FALSE(GameSettings::Instance()->vibrateSetting);

    // A level silences the music; back in the menus the setting decides.
    panel.SetMusicVolume(0);
    GameManager::Instance()->LoadNextLevelFromMainMenu(Group("Short"));
    EXPECT_EQ(Decibels("MusicVolume"), -80);
    // The music returns at 0 dB because SetMusicVolume(0) switched the setting on just before the
    // level; with the setting still off it would stay at -80.
    GameManager::LoadMainMenu();
    EXPECT_EQ(Decibels("MusicVolume"), 0);
}

TEST_F(SettingsPanelFlow, BloodEffectsAreNeverOfferedInKorean) {
    for (LanguageCode language : {LanguageCode::EN_GB, LanguageCode::KO}) {
        SCOPED_TRACE(LanguageCodeName(language));
        const bool korean = language == LanguageCode::KO;
        Localization::ForceLanguage(language);
        SettingsPanel& panel = Start(true, true, true);
        EXPECT_EQ(panel.bloodFXToggle->gameObject()->activeSelf(), !korean);
        // Start stored true in both passes, so in Korean the scene itself must have turned the
        // setting off, beyond hiding the toggle.
        EXPECT_EQ(GameSettings::Instance()->useBloodFX, !korean) << "whatever was stored";
        // Each language gets a world of its own, so the fixture is taken down and set up by hand.
        // The panel reference is dead from here on, the forced language is lifted, and the last
        // SetUp is matched by the test's regular TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsPanelFlow, ComfortOptionsLiveInThePreferenceStoreAndMirrorTheLevelControls) {
    SettingsPanel& panel = Start(true, true, false);
    EXPECT_FALSE(panel.leftHandedToggle->isOn);
    panel.leftHandedToggle->SetIsOn(true);
    panel.reducedMotionToggle->SetIsOn(true);
    EXPECT_TRUE(PlayerOptions::LeftHanded());
    EXPECT_TRUE(PlayerOptions::ReducedMotion());
    // Not touched above, so it shows that switching two options leaves the third alone.
    EXPECT_FALSE(PlayerOptions::ColourBlindWalls());
    app->StepFrame();  // the frame's end hands the file to the save writer
    // The file is written by the save writer, so the test waits for it before reading; otherwise
    // it could see no file or an older one.
    engine::SaveWriter::Shared().WaitFor(folder.File("prefs.json"));
    std::stringstream written;
    written << std::ifstream(folder.File("prefs.json")).rdbuf();
    EXPECT_NE(written.str().find("Options:LeftHanded"), std::string::npos) << "written by the frame's end";

    // The in-level controls, authored right-handed, take their mirror image and come back.
    auto mirrors = app->world().FindObjectsOfType<UI_LeftHandedMirror>(true);
    ASSERT_EQ(mirrors.size(), 1u);
    engine::GameObject* hud = mirrors.front()->targets.front()->gameObject();
    auto* home = hud->Find("Home")->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(home);
    // Mirroring turns a horizontal anchor or pivot x into 1 - x and flips the sign of the offset:
    // the control sits at 1 with a negative offset when right-handed, and at 0 with a positive one
    // now.
    EXPECT_EQ(home->anchorMin.x, 0);
    EXPECT_EQ(home->pivot.x, 0);
    EXPECT_GT(home->anchoredPosition.x, 0);
    // The controls move back within the toggle call itself, as no frame is stepped before the
    // checks.
    panel.leftHandedToggle->SetIsOn(false);
    EXPECT_EQ(home->anchorMin.x, 1);
    EXPECT_EQ(home->pivot.x, 1);
    EXPECT_LT(home->anchoredPosition.x, 0);
}

TEST_F(SettingsPanelFlow, LinksOpenOnlyWebAddressesInTheBrowser) {
    SettingsPanel& panel = Start(true, true, false);
    std::vector<std::string> opened;
    // Stands in for the browser: it records each address and reports success, so nothing is really
    // opened.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    panel.GiveFeedback();
    panel.OpenPrivacyPolicy();
    panel.OpenTOS();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], panel.webPages->contactUrl);
    EXPECT_EQ(opened[1], panel.webPages->privacyPolicyUrl);
    EXPECT_EQ(opened[2], panel.webPages->termsOfServiceUrl);

    panel.webPages->contactUrl = "file:///etc/passwd";
    engine::LogCapture log;
    panel.GiveFeedback();
    // Still three entries: the file address was turned down before it could reach the handler, and
    // an error was logged instead.
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Refused to open"));
    // The page settings were changed in place, so a web address goes back in before the test ends.
    panel.webPages->contactUrl = "https://kestrune.example.org/contact";
}

}  // namespace
}  // namespace Kestrune
