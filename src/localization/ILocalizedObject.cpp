/*
 * Collects label texts by key, warning about unusable entries.
 */
#include "localization/ILocalizedObject.h"

#include "engine/core/Log.h"

namespace Kestrune {

void LogObjectTerm(std::map<std::string, std::string>& terms, const std::string& key, const std::string& text,
                   const std::string& objectName) {
    if (key.empty()) {
        engine::Log::Warning("Empty key on object " + objectName);
        return;
    }
    // emplace keeps an existing entry, so the first text wins; repeating the same text is no
    // clash.
    auto [it, added] = terms.emplace(key, text);
    if (!added && it->second != text)
        engine::Log::Warning("Duplicate key on object " + objectName + ": " + key);
}

}  // namespace Kestrune
