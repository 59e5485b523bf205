/*
 * Converts language codes to and from their text names and builds language tags from them. One
 * macro list supplies the name array, and the lookup map, the type registry and the list of names
 * are filled from that array. A code's number is its index there, so the order of the list
 * matters.
 */
#include "localization/LanguageCode.h"

#include <array>
#include <cctype>
#include <unordered_map>

#include "engine/assets/TypeRegistry.h"

namespace Kestrune {
namespace {

constexpr std::array<const char*, LANGUAGE_CODE_COUNT> NAMES = {
#define KESTRUNE_LANGUAGE_CODE_NAME(name) #name,
    KESTRUNE_LANGUAGE_CODES(KESTRUNE_LANGUAGE_CODE_NAME)
#undef KESTRUNE_LANGUAGE_CODE_NAME
};

// Numbers other code depends on; a list edit that moves one is caught here.
static_assert(static_cast<int>(LanguageCode::EN) == 44 && static_cast<int>(LanguageCode::EN_US) == 45 &&
              static_cast<int>(LanguageCode::EN_GB) == 51 && static_cast<int>(LanguageCode::KO) == 117 &&
              static_cast<int>(LanguageCode::PT) == 147 && static_cast<int>(LanguageCode::PT_BR) == 148 &&
              static_cast<int>(LanguageCode::ZH_TW) == 200 && static_cast<int>(LanguageCode::ZU) == 204);

// The map is built on the first call. Its string_view keys point at string literals, which last as
// long as the program.
const std::unordered_map<std::string_view, LanguageCode>& ByName() {
    static const auto byName = [] {
        std::unordered_map<std::string_view, LanguageCode> map;
        for (int i = 0; i < LANGUAGE_CODE_COUNT; ++i) map.emplace(NAMES[i], static_cast<LanguageCode>(i));
        return map;
    }();
    return byName;
}

// JSON names the codes by text; numbers are read too, as for every enumeration.
[[maybe_unused]] const bool registered = [] {
    std::vector<std::pair<std::string, int>> names;
    names.reserve(LANGUAGE_CODE_COUNT);
    for (int i = 0; i < LANGUAGE_CODE_COUNT; ++i) names.emplace_back(NAMES[i], i);
    engine::TypeRegistry::Get().AddEnum(typeid(LanguageCode), std::move(names));
    return true;
}();

}  // namespace

const char* LanguageCodeName(LanguageCode code) {
    const int index = static_cast<int>(code);
    // A number outside the list gets the first name, so callers never receive null.
    return index >= 0 && index < LANGUAGE_CODE_COUNT ? NAMES[index] : NAMES[0];
}

std::optional<LanguageCode> ParseLanguageCode(std::string_view name) {
    const auto& byName = ByName();
    auto it = byName.find(name);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

const std::vector<std::string>& LanguageCodeNames() {
    static const std::vector<std::string> names(NAMES.begin(), NAMES.end());
    return names;
}

std::string LanguageTag(LanguageCode code) {
    if (code == LanguageCode::N) return "";
    const std::string name = LanguageCodeName(code);
    // The first two letters are the language: PT_BR gives pt here, and the tag becomes pt-BR.
    std::string language = name.substr(0, 2);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // These three are withdrawn ISO 639 codes, replaced by their current forms. The comparison is
    // in lower case, so it must follow the loop above.
    if (language == "iw") language = "he";
    if (language == "ji") language = "yi";
    if (language == "in") language = "id";
    // The region starts after the underscore, at index 3; a two-letter name such as EN has none
    // and gives just en.
    return name.size() > 3 ? language + "-" + name.substr(3) : language;
}

}  // namespace Kestrune
