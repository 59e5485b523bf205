#include "localization/LocalizedRichText.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "localization/Localization.h"

namespace Kestrune {

void LocalizedRichText::Awake() {
    RichTextAttachment::Awake();
    _languageChanged.Connect([this] { SetText(); });
    SetText();
}

void LocalizedRichText::OnDestroy() {
    _languageChanged.Disconnect();
}

void LocalizedRichText::SetText() {
    Localization* table = Localization::instance();
    SetText(table ? (*table)[key].value_or("") : std::string());
}

void LocalizedRichText::LogTerms(std::map<std::string, std::string>& terms) {
    LogObjectTerm(terms, key, text(), gameObject()->Name());
}

KESTRUNE_REGISTER_TYPE(LocalizedRichText, RichTextAttachment) {
    type.Field("key", &LocalizedRichText::key)
        .Method("SetText", static_cast<void (LocalizedRichText::*)()>(&LocalizedRichText::SetText));
}

}  // namespace Kestrune
