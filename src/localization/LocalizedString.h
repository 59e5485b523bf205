#pragma once

#include <map>
#include <string>

#include "localization/ILocalizedObject.h"

namespace Kestrune {

// A text that may be localized: the table's text for `key`, or `defaultText`
// when the key is empty or the table has no text for it.
struct LocalizedString : ILocalizedObject {
    std::string key;
    std::string defaultText;

    std::string text() const;
    void LogTerms(std::map<std::string, std::string>& terms) override;
};

}  // namespace Kestrune
