/*
 * Fills one language's texts from imported sheets, with terms[i] belonging to termKeys[i].
 */
#include "localization/Language.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

void Language::PopulateTerms(LanguageCode code, const std::vector<std::string>& termKeys,
                             const std::vector<std::shared_ptr<KeyedSpreadsheet>>& spreadsheets) {
    language = code;
    // Resets every slot, so a second run keeps no old texts.
    terms.assign(termKeys.size(), std::nullopt);
    const std::string column = LanguageCodeName(code);
    for (const auto& sheet : spreadsheets) {
        if (!sheet) continue;
        for (size_t i = 0; i < termKeys.size(); ++i) {
            const KeyedSpreadsheet::Cell& cell = (*sheet)(termKeys[i], column);
            // After "Hi", a later empty cell changes nothing, while a later "Hello" replaces it.
            if (cell && !cell->empty()) terms[i] = *cell;
        }
    }
}

KESTRUNE_REGISTER_TYPE(Language, engine::Asset) {
    type.Field("language", &Language::language).Field("terms", &Language::terms);
}

}  // namespace Kestrune
