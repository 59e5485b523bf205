#include "localization/LocalizedText.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "localization/Localization.h"

namespace Kestrune {

void LocalizedText::Awake() {
    TextAttachment::Awake();
    _languageChanged.Connect([this] { SetText(); });
    SetText();
}

void LocalizedText::OnDestroy() {
    _languageChanged.Disconnect();
}

void LocalizedText::SetText() {
    Localization* table = Localization::instance();
    SetText(table ? (*table)[key].value_or("") : std::string());
}

void LocalizedText::LogTerms(std::map<std::string, std::string>& terms) {
    LogObjectTerm(terms, key, text(), gameObject()->Name());
}

KESTRUNE_REGISTER_TYPE(LocalizedText, TextAttachment) {
    type.Field("key", &LocalizedText::key)
        .Method("SetText", static_cast<void (LocalizedText::*)()>(&LocalizedText::SetText));
}

}  // namespace Kestrune
