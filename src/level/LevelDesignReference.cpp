/*
 * Builds a Markdown reference of the level templates from the Tiled project's classes and puts it
 * into an existing document. Generate writes a table for each class that has fields and gathers
 * the enums it meets on the way for a closing list. Splice replaces what stands between two
 * markers. Both return nullopt on failure, and neither writes a file.
 */
#include "level/LevelDesignReference.h"

#include <map>
#include <vector>

#include "engine/assets/tiled/TiledProject.h"
#include "level/TiledProjectFiles.h"

namespace Kestrune {
namespace {

// The default as a table cell. Objects and calls are settled by type before the value is looked
// at; an empty string gets a word, since empty backquotes would not show. Other values are printed
// as JSON, so a true flag reads `true`.
std::string Shown(const engine::TiledMember& m) {
    if (m.type == "object") return "(none)";
    if (m.type == "class") return "(no call)";
    if (m.value.is_string()) {
        const std::string s = m.value.get<std::string>();
        return s.empty() ? "(empty)" : "`" + s + "`";
    }
    return "`" + m.value.dump() + "`";
}

// A member with a property type is a call if its type is "class", otherwise an enum. The object
// check therefore serves members without a property type.
std::string TypeOf(const engine::TiledMember& m) {
    if (!m.propertyType.empty()) return m.type == "class" ? "call" : "enum `" + m.propertyType + "`";
    if (m.type == "object") return "object";
    return m.type;
}

}  // namespace

std::optional<std::string> LevelDesignReference::Generate(engine::ResourceStore& store, std::string& error) {
    std::vector<engine::TiledClass> classes;
    if (!TiledProjectFiles::Classes(store, classes, error)) return std::nullopt;
    std::string out = "## Templates and their fields\n\n";
    out +=
        "Each is a class in the Tiled project and an object template under `resources/Templates/`. "
        "Set a field as a custom property of the object, named as in the first column; a field left "
        "unset keeps the default.\n";
    // Keyed by name, so an enum used by several fields is listed once, and the list comes out in
    // alphabetical order whatever the order of the classes.
    std::map<std::string, std::vector<std::string>> enums;
    for (const auto& c : classes) {
        out += "\n### " + c.name + "\n\n";
        if (c.members.empty()) {
            out += "No fields a map sets.\n";
            continue;
        }
        out += "| Property | Type | Default |\n|---|---|---|\n";
        for (const auto& m : c.members) {
            out += "| `" + m.name + "` | " + TypeOf(m) + " | " + Shown(m) + " |\n";
            if (!m.enumValues.empty()) enums[m.propertyType] = m.enumValues;
        }
    }
    out += "\n## Enums\n\n";
    for (const auto& [name, values] : enums) {
        out += "- `" + name + "`:";
        // Values A and B give " `A`, `B`": the first gets a space in front, the rest a comma and a
        // space.
        for (size_t i = 0; i < values.size(); ++i) out += (i ? ", `" : " `") + values[i] + "`";
        out += "\n";
    }
    out +=
        "\nA call (`Switch.OnSwitch`) names a `target`, `#Layer/Object:Component`, and a `method` of it.\n";
    return out;
}

std::optional<std::string> LevelDesignReference::Splice(const std::string& document,
                                                        const std::string& generated) {
    const size_t begin = document.find(BEGIN_MARKER);
    const size_t end = document.find(END_MARKER);
    if (begin == std::string::npos || end == std::string::npos || end < begin) return std::nullopt;
    // The cut starts after the begin marker and stops before the end marker. Both markers stay in
    // the document, so it can be spliced again, and the old text between them is dropped.
    const size_t from = begin + std::string(BEGIN_MARKER).size();
    return document.substr(0, from) + "\n\n" + generated + "\n" + document.substr(end);
}

}  // namespace Kestrune
