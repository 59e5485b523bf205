/*
 * Maps the locale names a device reports to a SystemLanguage value. The path runs from SDL's
 * preferred list, through strings such as "pt_BR", to lower-case parts whose first entry is looked
 * up in a code table; only Chinese looks at the remaining parts. The list is tried in order of
 * preference until one entry is known. Nothing is cached, so each DeviceLanguage call asks SDL
 * again.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Splits "zh-Hant_TW.UTF-8@euro" into lower-case parts: {"zh", "hant", "tw"}.
std::vector<std::string> LocaleParts(std::string_view locale) {
    // Drops the encoding and modifier. Without either, find_first_of returns npos and substr keeps
    // the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // start may equal the size after a trailing separator: "en_" gives one last empty part, which
    // is skipped before the loop ends.
    while (start <= locale.size()) {
        const size_t end = locale.find_first_of("_-", start);
        const std::string_view part = locale.substr(start, end == std::string_view::npos ? end : end - start);
        // Skipping empty parts also means that a leading separator moves the next part to the
        // front: "_US" becomes {"us"}, which is then looked up as a language.
        if (!part.empty()) parts.push_back(Lower(part));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// ISO 639 codes (two letters, and the older or three-letter ones devices still report).
constexpr std::pair<std::string_view, SystemLanguage> BY_CODE[] = {
    {"af", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},
    {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::ChineseSimplified},
    {"cmn", SystemLanguage::ChineseSimplified},
    {"yue", SystemLanguage::ChineseTraditional},
};

// Chinese by script first, then by region: Taiwan, Hong Kong and Macau write
// traditional characters; the mainland, Singapore and a bare "zh" simplified.
SystemLanguage ChineseFrom(const std::vector<std::string>& parts, SystemLanguage fallback) {
    // Starts at 1 because part 0 is the language code. The script gets a pass of its own, so it
    // wins wherever it stands: "zh_Hans_HK" and "zh_HK_Hans" are both simplified.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant") return SystemLanguage::ChineseTraditional;
        if (parts[i] == "hans") return SystemLanguage::ChineseSimplified;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        // "mo" means Macau only here, after the language code; as the first part, the table reads
        // it as Romanian.
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
            return SystemLanguage::ChineseTraditional;
        if (parts[i] == "cn" || parts[i] == "sg") return SystemLanguage::ChineseSimplified;
    }
    // Without a known script or region the table's own choice stands: "zh" stays simplified and
    // "yue" traditional, while "yue_CN" has already returned simplified above.
    return fallback;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    // Indexed by the enumerator's value, so the order must match SystemLanguage exactly. An
    // enumerator inserted there without a name here would shift the names after it by one.
    static constexpr std::array<const char*, 43> NAMES = {"Afrikaans",
                                                          "Arabic",
                                                          "Basque",
                                                          "Belarusian",
                                                          "Bulgarian",
                                                          "Catalan",
                                                          "Chinese",
                                                          "Czech",
                                                          "Danish",
                                                          "Dutch",
                                                          "English",
                                                          "Estonian",
                                                          "Faroese",
                                                          "Finnish",
                                                          "French",
                                                          "German",
                                                          "Greek",
                                                          "Hebrew",
                                                          "Hungarian",
                                                          "Icelandic",
                                                          "Indonesian",
                                                          "Italian",
                                                          "Japanese",
                                                          "Korean",
                                                          "Latvian",
                                                          "Lithuanian",
                                                          "Norwegian",
                                                          "Polish",
                                                          "Portuguese",
                                                          "Romanian",
                                                          "Russian",
                                                          "SerboCroatian",
                                                          "Slovak",
                                                          "Slovenian",
                                                          "Spanish",
                                                          "Swedish",
                                                          "Thai",
                                                          "Turkish",
                                                          "Ukrainian",
                                                          "Vietnamese",
                                                          "ChineseSimplified",
                                                          "ChineseTraditional",
                                                          "Unknown"};
    const auto index = static_cast<size_t>(language);
    // A value cast from outside the enumeration falls back to "Unknown" instead of reading past
    // the array; a negative one becomes a huge index and is caught as well.
    return index < NAMES.size() ? NAMES[index] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    const std::vector<std::string> parts = LocaleParts(locale);
    // Reached for an empty text, or one such as ".UTF-8" that has nothing before the encoding;
    // parts[0] below needs at least one part.
    if (parts.empty()) return SystemLanguage::Unknown;
    for (const auto& [code, language] : BY_CODE) {
        // The whole first part must equal the code, so "en_GB" matches "en" but "eng_GB" matches
        // nothing and ends as Unknown.
        if (parts[0] != code) continue;
        // Either Chinese result is only a starting point that script and region can override. For
        // the other languages the region is ignored, so "pt_BR" and "pt_PT" both give Portuguese.
        if (language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional)
            return ChineseFrom(parts, language);
        return language;
    }
    // "C" and "POSIX" end here too, as their lower-case forms are not in the table.
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromLocales(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        const SystemLanguage language = SystemLanguageFromLocale(locale);
        // An unlisted language does not end the search: {"ga_IE", "fr_FR"} gives French, because
        // "ga" has no entry.
        if (language != SystemLanguage::Unknown) return language;
    }
    return SystemLanguage::Unknown;
}

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string locale = l->language;
        // SDL leaves the country null when the platform names only a language, and then the bare
        // code is used.
        if (l->country) locale += std::string("_") + l->country;
        out.push_back(std::move(locale));
    }
    // The array belongs to the caller and is released with a single SDL_free. The strings were
    // copied into `out` first, since they must not be read after this.
    SDL_free(locales);
    return out;
}

SystemLanguage DeviceLanguage() {
    return SystemLanguageFromLocales(PreferredLocales());
}

}  // namespace engine
