#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "localization/KeyedSpreadsheet.h"
#include "localization/LanguageCode.h"

namespace Kestrune {

// The texts of one language, parallel to the localization's term keys. Stored
// under resources/Languages/ and named by the code's text form ("Languages/EN_GB").
class Language : public engine::Asset {
public:
    LanguageCode language = LanguageCode::N;
    // Null where the language has no text for that term.
    std::vector<std::optional<std::string>> terms;

    // The authoring step: one text per term key, read from the column named by
    // the code. Sheets later in the list override earlier ones; an empty or
    // missing cell never erases a text. Null sheets (failed imports) are skipped.
    void PopulateTerms(LanguageCode code, const std::vector<std::string>& termKeys,
                       const std::vector<std::shared_ptr<KeyedSpreadsheet>>& spreadsheets);
};

}  // namespace Kestrune
