#pragma once

#include <map>
#include <string>

namespace Kestrune {

// Something that shows a localized text: it can report its key and the text it
// shows now, so a tool can collect every term the screens use.
class ILocalizedObject {
public:
    virtual ~ILocalizedObject() = default;
    // Adds key -> text to `terms`; an empty key or a clash is logged as a warning
    // and the map keeps what it had.
    virtual void LogTerms(std::map<std::string, std::string>& terms) = 0;
};

// LogTerms of a label on the object named `objectName`.
void LogObjectTerm(std::map<std::string, std::string>& terms, const std::string& key, const std::string& text,
                   const std::string& objectName);

}  // namespace Kestrune
