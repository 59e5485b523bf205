/*
 * Answers text lookups from one loaded language at a time. Prepare indexes the authored keys and
 * languages, picks a language and loads its asset; a lookup then goes from key to position, and
 * from position to the text at that place in the loaded Language. Both Prepare and
 * SetCurrentLanguage switch through SwitchLanguage, which settles on a supported code, loads it
 * and tells text shaping. The forced code is static, so it can be set before a table exists and is
 * picked up when one is prepared.
 */
#include "localization/Localization.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/text/TextLanguage.h"
#include "progression/HeroType.h"

namespace Kestrune {
namespace {

// The separator is left out while the result is still empty, so EN_GB and FR give "EN_GB, FR".
std::string CodeList(const std::vector<LanguageCode>& codes) {
    std::string out;
    for (LanguageCode code : codes) out += (out.empty() ? "" : ", ") + std::string(LanguageCodeName(code));
    return out;
}

}  // namespace

std::optional<std::string> Localization::operator[](const std::string& termKey) const {
    if (!_currentLanguage) return std::nullopt;
    auto it = _organizedTermKeys.find(termKey);
    if (it == _organizedTermKeys.end()) return std::nullopt;
    const auto& terms = _currentLanguage->terms;
    // A language asset shorter than the key list (built from older sheets) has no text there.
    if (it->second >= static_cast<int>(terms.size())) return std::nullopt;
    // The entry is itself optional, so a known term with no text in this language also comes back
    // as null.
    return terms[it->second];
}

// Reports the code stored in the loaded asset, not the one asked for, so a fallback shows up here.
LanguageCode Localization::currentLanguage() const {
    return _currentLanguage ? _currentLanguage->language : LanguageCode::N;
}

void Localization::SetCurrentLanguage(LanguageCode code) {
    // The code asked for is compared with the one loaded. Asking for EN while EN_GB is loaded
    // passes this test and runs the switch, but the cached object is the same, so no signal is
    // raised below.
    if (!_prepared || code == currentLanguage()) return;
    // Holding the old object through the switch keeps its address from being reused, so the
    // pointer comparison is reliable.
    const std::shared_ptr<Language> before = _currentLanguage;
    SwitchLanguage(code);
    // A failed load counts as a change too: the pointer goes from an object to null and listeners
    // are told.
    if (_currentLanguage != before) onLanguageChanged();
}

// Only plain EN and PT try a regional variant before the default. With EN_US and FR supported and
// FR as the default, EN gives EN_US but EN_AU gives FR.
LanguageCode Localization::Resolve(LanguageCode code) const {
    if (_organizedLanguages.contains(code)) return code;
    if (code == LanguageCode::EN) {
        if (_organizedLanguages.contains(LanguageCode::EN_GB)) return LanguageCode::EN_GB;
        if (_organizedLanguages.contains(LanguageCode::EN_US)) return LanguageCode::EN_US;
    } else if (code == LanguageCode::PT) {
        if (_organizedLanguages.contains(LanguageCode::PT_BR)) return LanguageCode::PT_BR;
    }
    return _defaultLanguage;
}

// Gives null when there is no store, the load fails or the asset is not a Language. For EN_GB the
// path is "Languages/EN_GB", without an extension.
std::shared_ptr<Language> Localization::LoadLanguage(LanguageCode code) const {
    engine::ResourceStore* store = engine::ResourceStore::Current();
    const std::string path = std::string(languagesPath) + LanguageCodeName(code);
    if (!store) return nullptr;
    std::string error;
    // The store caches: asking again for the same code gives the same object.
    auto language = std::dynamic_pointer_cast<Language>(store->Load(path, typeid(Language), &error));
    if (!language && !error.empty()) engine::Log::Warning("Localization: " + error);
    return language;
}

// Reads _languages without testing it, so call it only once Prepare has accepted the table.
void Localization::WarnIfUnsupported(LanguageCode code) const {
    if (_organizedLanguages.contains(code)) return;
    engine::Log::Warning(std::string("Localization: ") + LanguageCodeName(code) +
                         " is not one of the supported languages (" + CodeList(*_languages) + "); showing " +
                         LanguageCodeName(Resolve(code)));
}

// Raises no signal itself: SetCurrentLanguage does that after comparing, while Prepare stays
// silent. When the load fails the previous language is not kept.
void Localization::SwitchLanguage(LanguageCode code) {
    const LanguageCode chosen = Resolve(code);
    _currentLanguage = LoadLanguage(chosen);
    // Labels shape and pick faces for the language they show.
    engine::TextLanguage::Set(_currentLanguage ? LanguageTag(chosen) : "");
    if (!_currentLanguage) {
        engine::Log::Warning(std::string("Localization: no language asset at ") + languagesPath +
                             LanguageCodeName(chosen) + "; every text is empty");
    }
}

std::vector<std::string> Localization::TextsInEveryLanguage(const std::string& termKey) const {
    std::vector<std::string> texts;
    auto it = _organizedTermKeys.find(termKey);
    // The _prepared test also guarantees that _languages has a value for the loop below.
    if (!_prepared || it == _organizedTermKeys.end()) return texts;
    // Each code is loaded as it stands, without Resolve, so a missing asset is skipped rather than
    // replaced by a fallback's text. The current language is not touched.
    for (LanguageCode code : *_languages) {
        std::shared_ptr<Language> language = LoadLanguage(code);
        if (!language || it->second >= static_cast<int>(language->terms.size())) continue;
        const auto& text = language->terms[it->second];
        if (text && !text->empty()) texts.push_back(*text);
    }
    return texts;
}

// Gives a plain language code wherever possible and leaves the choice of region to Resolve:
// English becomes EN here and may then become EN_GB. Traditional Chinese is the one case that
// names a region itself.
LanguageCode Localization::SystemLanguageToCode(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Afrikaans:
            return LanguageCode::AF;
        case SystemLanguage::Arabic:
            return LanguageCode::AR;
        case SystemLanguage::Basque:
            return LanguageCode::EU;
        case SystemLanguage::Belarusian:
            return LanguageCode::BE;
        case SystemLanguage::Bulgarian:
            return LanguageCode::BG;
        case SystemLanguage::Catalan:
            return LanguageCode::CA;
        case SystemLanguage::Chinese:
            return LanguageCode::ZH;
        case SystemLanguage::Czech:
            return LanguageCode::CS;
        case SystemLanguage::Danish:
            return LanguageCode::DA;
        case SystemLanguage::Dutch:
            return LanguageCode::NL;
        case SystemLanguage::English:
            return LanguageCode::EN;
        case SystemLanguage::Estonian:
            return LanguageCode::ET;
        case SystemLanguage::Faroese:
            return LanguageCode::FO;
        case SystemLanguage::Finnish:
            return LanguageCode::FI;
        case SystemLanguage::French:
            return LanguageCode::FR;
        case SystemLanguage::German:
            return LanguageCode::DE;
        case SystemLanguage::Greek:
            return LanguageCode::EL;
        case SystemLanguage::Hebrew:
            return LanguageCode::HE;
        case SystemLanguage::Hungarian:
            return LanguageCode::HU;
        case SystemLanguage::Icelandic:
            return LanguageCode::IS;
        case SystemLanguage::Indonesian:
            return LanguageCode::ID;
        case SystemLanguage::Italian:
            return LanguageCode::IT;
        case SystemLanguage::Japanese:
            return LanguageCode::JA;
        case SystemLanguage::Korean:
            return LanguageCode::KO;
        case SystemLanguage::Latvian:
            return LanguageCode::LV;
        case SystemLanguage::Lithuanian:
            return LanguageCode::LT;
        case SystemLanguage::Norwegian:
            return LanguageCode::NO;
        case SystemLanguage::Polish:
            return LanguageCode::PL;
        case SystemLanguage::Portuguese:
            return LanguageCode::PT;
        case SystemLanguage::Romanian:
            return LanguageCode::RO;
        case SystemLanguage::Russian:
            return LanguageCode::RU;
        case SystemLanguage::SerboCroatian:
            return LanguageCode::SH;
        case SystemLanguage::Slovak:
            return LanguageCode::SK;
        case SystemLanguage::Slovenian:
            return LanguageCode::SL;
        case SystemLanguage::Spanish:
            return LanguageCode::ES;
        case SystemLanguage::Swedish:
            return LanguageCode::SV;
        case SystemLanguage::Thai:
            return LanguageCode::TH;
        case SystemLanguage::Turkish:
            return LanguageCode::TR;
        case SystemLanguage::Ukrainian:
            return LanguageCode::UK;
        case SystemLanguage::Vietnamese:
            return LanguageCode::VI;
        case SystemLanguage::ChineseSimplified:
            return LanguageCode::ZH;
        case SystemLanguage::ChineseTraditional:
            return LanguageCode::ZH_TW;
        // Resolve turns N into the default language, as long as the table does not list N as
        // supported.
        case SystemLanguage::Unknown:
            return LanguageCode::N;
    }
    // The switch has no default label, so a value that matches no case ends up here.
    return LanguageCode::N;
}

void Localization::ForceLanguage(std::optional<LanguageCode> code) {
    // Stored before the table is looked at, so that a table prepared later still finds it.
    _forcedLanguage = code;
    // Reads the held pointer directly, so forcing a language before first use does not load the
    // table.
    Localization* held = _instance.get();
    if (!held || !held->_prepared) return;
    if (code) held->WarnIfUnsupported(*code);
    held->SetCurrentLanguage(code ? *code : SystemLanguageToCode(engine::DeviceLanguage()));
}

std::optional<LanguageCode> Localization::ForcedLanguage() {
    return _forcedLanguage;
}

void Localization::Prepare(engine::SystemLanguage deviceLanguage) {
    // Everything derived is dropped first, so the table can be prepared again. If the authored
    // data is then refused, no language is loaded, lookups give null and SetCurrentLanguage does
    // nothing.
    _prepared = false;
    _organizedLanguages.clear();
    _organizedTermKeys.clear();
    _currentLanguage.reset();
    if (!_languages || !_termKeys || _defaultLanguage == LanguageCode::N) {
        engine::Log::Error(
            "Localization: " + (ResourcePath().empty() ? std::string("the table") : ResourcePath()) +
            " needs _languages, _termKeys and a _defaultLanguage other than N; every text is "
            "empty (run kestrune l10n build)");
        return;
    }
    _organizedLanguages.insert(_languages->begin(), _languages->end());
    for (size_t i = 0; i < _termKeys->size(); ++i) {
        // Maps each key to its position in _termKeys. The keys A, B, A give A 0 and B 1; position
        // 2 still counts, so the keys after it stay in step with their texts.
        auto [it, added] = _organizedTermKeys.emplace((*_termKeys)[i], static_cast<int>(i));
        if (!added) {
            // The texts are parallel to the keys, so the later entry cannot be told apart: keep the first.
            engine::Log::Error("Localization: term key '" + (*_termKeys)[i] +
                               "' appears twice in _termKeys (at " + std::to_string(it->second) + " and " +
                               std::to_string(i) + "); the first is used");
        }
    }
    _prepared = true;
    if (_forcedLanguage) WarnIfUnsupported(*_forcedLanguage);
    // Calls SwitchLanguage rather than SetCurrentLanguage because nothing is loaded yet and the
    // current code is N. An unknown device language is also N, so SetCurrentLanguage would return
    // early and the default would never load.
    SwitchLanguage(_forcedLanguage ? *_forcedLanguage : SystemLanguageToCode(deviceLanguage));
}

void Localization::OnLoaded() {
    // With a forced language the device is not asked; the Unknown passed here is ignored by
    // Prepare.
    Prepare(_forcedLanguage ? engine::SystemLanguage::Unknown : engine::DeviceLanguage());
    // Hero names follow whichever table is held; HeroType asks on every read, so
    // a language switch needs no cache to be cleared.
    HeroType::SetNameLookup([](const std::string& key) -> std::optional<std::string> {
        // The table is looked up on each call and held only for its duration, so the stored
        // callback does not keep it alive. Without a table the key itself is the answer; with one,
        // a missing term gives null.
        std::shared_ptr<Localization> held = Held().lock();
        if (!held) return key;
        return (*held)[key];
    });
}

// These field names are also the JSON keys LocalizationBuilder writes, so a rename has to be made
// in both places.
KESTRUNE_REGISTER_TYPE(Localization, engine::Asset) {
    type.Field("_languages", &Localization::_languages)
        .Field("_termKeys", &Localization::_termKeys)
        .Field("_defaultLanguage", &Localization::_defaultLanguage);
}

}  // namespace Kestrune
