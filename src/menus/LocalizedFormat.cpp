/*
 * Looks up a localised text and puts a value into its placeholders, in a single pass from left to
 * right.
 */
#include "menus/LocalizedFormat.h"

#include "localization/Localization.h"

namespace Kestrune {

std::string LocalizedFormat(const std::string& termKey, std::string_view value) {
    Localization* table = Localization::instance();
    std::string text = table ? (*table)[termKey].value_or("") : std::string();
    if (text.empty()) text = "{0}";
    // The search resumes after the inserted value, so a value that itself contains "{0}" is not
    // expanded again and cannot loop forever.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

}  // namespace Kestrune
