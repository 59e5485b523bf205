#pragma once

#include <map>
#include <string>

#include "localization/ILocalizedObject.h"
#include "localization/LanguageChangeSubscription.h"
#include "localization/Localization.h"

namespace Kestrune {

// Fills its label with the table's text for `key` at creation and again after
// every language change (a missing term shows an empty label); stops following
// the language when destroyed. `Attachment` is the label binder it builds on.
template <typename Attachment>
class LocalizedLabel : public Attachment, public ILocalizedObject {
public:
    std::string key;

    using Attachment::SetText;
    // The label's text from the current language.
    void SetText() {
        Localization* table = Localization::instance();
        SetText(table ? (*table)[key].value_or("") : std::string());
    }
    void LogTerms(std::map<std::string, std::string>& terms) override {
        LogObjectTerm(terms, key, this->text(), this->gameObject()->Name());
    }

    void Awake() override {
        Attachment::Awake();
        _languageChanged.Connect([this] { SetText(); });
        SetText();
    }
    void OnDestroy() override { _languageChanged.Disconnect(); }

private:
    LanguageChangeSubscription _languageChanged;
};

}  // namespace Kestrune
