/*
 * Forces the localization to the code given by --language, or explains why the text is refused and
 * lists the codes. Nothing is forced unless the code is accepted.
 */
#include "main/LanguageOption.h"

#include <algorithm>
#include <cctype>

#include "localization/LanguageCode.h"
#include "localization/Localization.h"

namespace kestrune::cli {

bool ApplyLanguageOption(ArgReader& reader, std::string& error) {
    std::string text;
    if (!reader.Value("--language", text)) return true;
    std::optional<Kestrune::LanguageCode> code = Kestrune::ParseLanguageCode(text);
    // N is refused even if it parses, and the list below leaves it out.
    if (!code || *code == Kestrune::LanguageCode::N) {
        error = "--language: '" + text + "' is not a language code";
        // Looks for a near miss: "en-gb" becomes "EN_GB", which is suggested only if it differs
        // from what was typed and parses.
        std::string upper = text;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        std::replace(upper.begin(), upper.end(), '-', '_');
        if (upper != text && Kestrune::ParseLanguageCode(upper)) error += " (did you mean " + upper + "?)";
        error += "; the codes are:";
        for (const std::string& name : Kestrune::LanguageCodeNames()) {
            if (name != "N") error += " " + name;
        }
        return false;
    }
    Kestrune::Localization::ForceLanguage(code);
    return true;
}

}  // namespace kestrune::cli
