// The small menu behaviours: the quit confirmation, the version label and
// the per-platform marker.
#include "engine/app/Application.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppVersion.h"
#include "engine/ui/RichText.h"
#include "menus/LocalizedFormat.h"
#include "menus/PlaformSpecificUI.h"
#include "menus/UI_Quit_Popup.h"
#include "menus/UI_VersionText.h"

namespace Kestrune {

// With no running application there is nothing to close, so the tap leaves a warning in the log
// and the popup stays as it is.
void UI_Quit_Popup::QuitApp() {
    if (engine::Application* app = engine::Application::Current()) {
        app->Quit();
    } else {
        engine::Log::Warning("UI_Quit_Popup: no application is running to quit");
    }
}

// Needs a RichText on the same object; without one, nothing is written.
void UI_VersionText::Awake() {
    _versionText = gameObject()->GetComponent<engine::RichText>();
    if (!_versionText) return;
    const std::string& version = engine::AppVersion::Text();
    // An empty formatKey shows the bare version. Otherwise the version goes into the term's text:
    // "v{0}" with version 1.2 reads "v1.2".
    _versionText->SetText(formatKey.empty() ? version : LocalizedFormat(formatKey, version));
}

// Both flags must be true for the object to stay: android true with useWithGooglePlay false still
// removes it. The whole object goes, not just this component.
void PlaformSpecificUI::Awake() {
    if (!android || !useWithGooglePlay) engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_Quit_Popup, engine::Behaviour) {
    type.Method("QuitApp", &UI_Quit_Popup::QuitApp);
}
KESTRUNE_REGISTER_TYPE(UI_VersionText, engine::Behaviour) {
    type.Field("formatKey", &UI_VersionText::formatKey);
}
KESTRUNE_REGISTER_TYPE(PlaformSpecificUI, engine::Behaviour) {
    type.Field("iOS", &PlaformSpecificUI::iOS)
        .Field("android", &PlaformSpecificUI::android)
        .Field("useWithGooglePlay", &PlaformSpecificUI::useWithGooglePlay);
}

}  // namespace Kestrune
