#pragma once

#include <map>
#include <string>

#include "localization/ILocalizedObject.h"
#include "localization/LanguageChangeSubscription.h"
#include "localization/TextAttachment.h"

namespace Kestrune {

// Fills its label with the table's text for `key` at creation and again after
// every language change (a missing term shows an empty label); stops following
// the language when destroyed.
class LocalizedText : public TextAttachment, public ILocalizedObject {
public:
    std::string key;

    using TextAttachment::SetText;
    // The label's text from the current language.
    void SetText();
    void LogTerms(std::map<std::string, std::string>& terms) override;

    void Awake() override;
    void OnDestroy() override;

private:
    LanguageChangeSubscription _languageChanged;
};

}  // namespace Kestrune
