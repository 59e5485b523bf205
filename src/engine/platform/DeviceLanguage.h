#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language settings a device reports, one per language the platforms name,
// with Chinese also split by script. Unknown covers everything else.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

const char* SystemLanguageName(SystemLanguage language);

// One locale as the platforms write it: "pt_BR", "pt-BR", "zh_Hant_TW", "en",
// "de_DE.UTF-8". Unknown for "C", "POSIX" and languages outside the list.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// The first locale of the list that maps to a known language.
SystemLanguage SystemLanguageFromLocales(const std::vector<std::string>& locales);

// The device's preferred languages, most preferred first, as "language_COUNTRY"
// (SDL_GetPreferredLocales; needs no video). Empty when the platform says nothing.
std::vector<std::string> PreferredLocales();
// The device's language setting: the first preferred locale that is known.
SystemLanguage DeviceLanguage();

}  // namespace engine
