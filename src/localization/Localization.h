#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/platform/DeviceLanguage.h"
#include "foundation/SingletonDataAsset.h"
#include "localization/KeyedSpreadsheet.h"
#include "localization/Language.h"
#include "localization/LanguageCode.h"

namespace Kestrune {

// The localization table: the term keys, the supported languages and the one
// language loaded now. Loaded once from resources/Localization.json on first use;
// it then follows the device's language (no choice is stored), unless a language
// was forced (kestrune --language) or currentLanguage is set.
class Localization : public SingletonDataAsset<Localization> {
public:
    static constexpr SingletonDataAssetPath singletonDataAssetPathAttribute{"Localization", "resources"};
    static constexpr const char* languagesPath = "Languages/";
    // Where the authoring step writes the Language assets; not used at run time.
    static constexpr const char* languagesResourcesPath = "resources/Languages/";

    // Authored data, filled from the spreadsheets by `kestrune l10n build`.
    std::optional<std::vector<LanguageCode>> _languages;
    std::optional<std::vector<std::string>> _termKeys;
    LanguageCode _defaultLanguage = LanguageCode::N;

    // Raised after the loaded language changed.
    engine::Signal<> onLanguageChanged;

    // The current language's text for the key; null when no language is loaded,
    // the key is not a term, or the language has no text for it. There is no
    // fallback to another language for a single term.
    std::optional<std::string> operator[](const std::string& termKey) const;
    std::optional<std::string> Item(const std::string& termKey) const { return (*this)[termKey]; }

    // N when no language is loaded.
    LanguageCode currentLanguage() const;
    // Switches (with the EN and PT fallbacks) and raises onLanguageChanged when
    // the loaded Language object is another one. Nothing happens for the code
    // already loaded, or before the table is prepared.
    void SetCurrentLanguage(LanguageCode code);

    // The texts of the term in every supported language whose asset exists,
    // empty and missing texts left out (for finding what a stored name was).
    std::vector<std::string> TextsInEveryLanguage(const std::string& termKey) const;

    static LanguageCode SystemLanguageToCode(engine::SystemLanguage language);

    // Shows `code` instead of the device's language: applied now when the table
    // is loaded, else when it loads. Null goes back to following the device.
    static void ForceLanguage(std::optional<LanguageCode> code);
    static std::optional<LanguageCode> ForcedLanguage();

    // The table prepared from its authored data for a device language (or the
    // forced one); OnLoaded does this with the device's setting.
    void Prepare(engine::SystemLanguage deviceLanguage);
    void OnLoaded() override;

    // The held table, to observe without keeping it alive.
    static std::weak_ptr<Localization> Held() { return _instance; }

    // Builds the Language assets: an authoring step (kestrune l10n build), nothing in the game.
    static void CreateLanguages(const std::vector<std::shared_ptr<KeyedSpreadsheet>>&) {}

private:
    // Picks the supported code for `code` and loads its asset.
    void SwitchLanguage(LanguageCode code);
    LanguageCode Resolve(LanguageCode code) const;
    std::shared_ptr<Language> LoadLanguage(LanguageCode code) const;
    // A forced code the table does not have is shown as its fallback: say which.
    void WarnIfUnsupported(LanguageCode code) const;

    bool _prepared = false;
    std::set<LanguageCode> _organizedLanguages;
    std::unordered_map<std::string, int> _organizedTermKeys;
    std::shared_ptr<Language> _currentLanguage;
    static inline std::optional<LanguageCode> _forcedLanguage;
};

}  // namespace Kestrune
