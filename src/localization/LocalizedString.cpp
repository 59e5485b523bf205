/*
 * Looks up a key's text in the localization table on each call, and collects keys with their
 * default texts.
 */
#include "localization/LocalizedString.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "localization/Localization.h"

namespace Kestrune {

std::string LocalizedString::text() const {
    if (key.empty()) return defaultText;
    Localization* table = Localization::instance();
    std::optional<std::string> found = table ? (*table)[key] : std::nullopt;
    // An empty text in the table counts as missing.
    return found && !found->empty() ? *found : defaultText;
}

void LocalizedString::LogTerms(std::map<std::string, std::string>& terms) {
    if (key.empty()) {
        engine::Log::Warning("Empty key on localized string: " + defaultText);
        return;
    }
    // The first default recorded for a key stays; a later one is only warned about, and only if it
    // differs.
    auto [it, added] = terms.emplace(key, defaultText);
    if (!added && it->second != defaultText) {
        engine::Log::Warning("Duplicate key on object localized string: " + key + ": " + defaultText);
    }
}

KESTRUNE_REGISTER_TYPE(LocalizedString, void) {
    type.Field("key", &LocalizedString::key).Field("defaultText", &LocalizedString::defaultText);
}

}  // namespace Kestrune
