/*
 * Describes engine templates to the Tiled editor as JSON, so that a map's objects can pick a
 * template as their class and edit its fields. TemplateClass comes first: it loads a template,
 * merges the root components of its whole base chain and turns their fields into typed members
 * with default values. The resulting classes feed TiledPropertyTypes and TiledObjectTypes, two
 * renderings of the same list. TiledPictureTileset and TiledObjectTemplate form a second pair,
 * tied together by a picture's position in the list, which both use to number tiles.
 */
#include "engine/assets/tiled/TiledProject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

#include "engine/assets/PersistentCall.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Counted from 0 at the template asked for, so 16 bases below it are accepted and a 17th is an
// error. The limit also ends the recursion of CollectComponents should templates name each other
// in a circle.
constexpr int MAX_TEMPLATE_DEPTH = 16;  // templates naming templates
// Joins two places that must agree: the propertyType MemberFor gives a call list and the class
// TiledPropertyTypes declares under that name.
constexpr const char* CALL_CLASS = "Call";

// How Tiled shows a field, when it can.
std::optional<TiledMember> MemberFor(const FieldInfo& f) {
    // Plain types leave the value null here; TemplateClass fills it from the template, a fresh
    // component or a neutral default.
    const std::type_index t = f.cppType;
    TiledMember m;
    // A list of points is offered as an object because the importer accepts a drawn polyline or
    // polygon for it. 0 is Tiled's id for no object.
    if (f.objectReference || t == typeid(std::vector<Vec2>)) {
        m.type = "object";
        m.value = 0;
    } else if (t == typeid(PersistentCallList)) {
        m.type = "class";
        m.propertyType = CALL_CLASS;
        m.value = json::object();
    } else if (const auto* names = TypeRegistry::Get().EnumNames(t)) {
        m.type = "string";
        m.propertyType = TypeNameOf(t);
        // Sorted by number so that the choices follow the enum's numeric order rather than that of
        // the registry; names sharing a number fall back to alphabetical order.
        std::vector<std::pair<int, std::string>> byNumber;
        for (const auto& [name, number] : *names) byNumber.push_back({number, name});
        std::sort(byNumber.begin(), byNumber.end());
        for (auto& [number, name] : byNumber) m.enumValues.push_back(std::move(name));
    } else if (t == typeid(bool)) {
        m.type = "bool";
    } else if (t == typeid(int) || t == typeid(unsigned) || t == typeid(int64_t) || t == typeid(uint64_t) ||
               t == typeid(int16_t) || t == typeid(uint16_t) || t == typeid(int8_t) || t == typeid(uint8_t)) {
        m.type = "int";
    } else if (t == typeid(float) || t == typeid(double)) {
        m.type = "float";
    } else if (t == typeid(std::string)) {
        m.type = "string";
    } else if (t == typeid(Color)) {
        m.type = "color";
    } else {
        // The caller leaves such a field out of the class.
        return std::nullopt;
    }
    return m;
}

// "#rrggbbaa" (the engine's) as "#aarrggbb" (Tiled's).
std::string TiledColour(const std::string& s) {
    // "#11223344" becomes "#44112233": the last two digits move to the front. The six-digit form
    // below gains an opaque alpha, "#112233" giving "#ff112233", and a string of another shape
    // passes through unchanged.
    if (s.size() == 9 && s[0] == '#') return "#" + s.substr(7, 2) + s.substr(1, 6);
    if (s.size() == 7 && s[0] == '#') return "#ff" + s.substr(1);
    return s;
}

// The value a member shows: enums by name, colours in Tiled's order.
json TiledValue(const TiledMember& m, const FieldInfo& f, const json& v) {
    // Enum members are stored in Tiled as strings, so a number is looked up by value. When several
    // names share it, the first one in the registry's order is shown.
    if (const auto* names = TypeRegistry::Get().EnumNames(f.cppType); names && v.is_number_integer()) {
        for (const auto& [name, number] : *names) {
            if (number == v.get<int64_t>()) return name;
        }
    }
    if (m.type == "color" && v.is_string()) return TiledColour(v.get<std::string>());
    if (m.type == "float" && v.is_number_float()) {
        // A float field read back as a double: shown with a float's digits (0.4, not 0.4000000059604645).
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", v.get<double>());
        return std::strtod(text, nullptr);
    }
    return v;
}

// The root's components in order of appearance, each with the values the
// template (and the templates it builds on) gives its fields.
bool CollectComponents(const json& data, ResourceStore& store, std::vector<std::string>& order,
                       std::map<std::string, json>& values, std::string& error, int depth) {
    if (depth > MAX_TEMPLATE_DEPTH) {
        error = "templates nest more than " + std::to_string(MAX_TEMPLATE_DEPTH) + " deep";
        return false;
    }
    // Merges field by field. The first mention of a type fixes its place in the order, while later
    // calls overwrite just the fields they carry: after {max: 5, regen: 1}, a {max: 9} leaves max
    // 9 and regen 1.
    auto take = [&](const std::string& type, const json& fields) {
        if (!values.count(type)) order.push_back(type);
        json& slot = values[type];
        if (!slot.is_object()) slot = json::object();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // "type" names the component and is not one of its fields.
            if (it.key() != "type") slot[it.key()] = it.value();
        }
    };
    // The base goes first, into the same order and values, so that whatever this template says
    // afterwards wins over it.
    if (data.contains("template") && data["template"].is_string()) {
        auto base = store.Load<Template>(data["template"].get<std::string>());
        if (!base) {
            error = "its template '" + data["template"].get<std::string>() + "' does not load";
            return false;
        }
        if (!CollectComponents(base->data, store, order, values, error, depth + 1)) return false;
        const json overrides = data.value("overrides", json::object());
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            // A key with nothing before the colon addresses the root: ":Health" is taken as
            // "Health", while "Body:Health" belongs to a child and is passed over, since the class
            // describes the root's components alone.
            if (it.key().rfind(':', 0) == 0 && it.value().is_object()) take(it.key().substr(1), it.value());
        }
    }
    // Taken last, so a component written out here wins over an override of the same type.
    for (const auto& c : data.value("components", json::array())) {
        if (c.is_object() && c.contains("type") && c["type"].is_string())
            take(c["type"].get<std::string>(), c);
    }
    return true;
}

}  // namespace

// On failure `out` is left as it was, because it is first written after loading and collecting
// have both succeeded. Errors from collecting get the path put in front.
bool TemplateClass(const std::string& path, ResourceStore& store, TiledClass& out, std::string& error) {
    auto tmpl = std::dynamic_pointer_cast<Template>(store.Load(path, typeid(Template), &error));
    if (!tmpl) return false;
    std::vector<std::string> order;
    std::map<std::string, json> values;
    if (!CollectComponents(tmpl->data, store, order, values, error, 0)) {
        error = path + ": " + error;
        return false;
    }
    out.name = path;
    out.members.clear();
    for (const std::string& component : order) {
        const TypeInfo* type = TypeRegistry::Get().Find(component);
        if (!type) continue;  // the template itself does not build; its own load says why
        // A fresh component for the defaults the template does not set.
        std::unique_ptr<Object> fresh = type->create ? type->create() : nullptr;
        // Fields stay paired with the type that declares them, whose fromObject yields the pointer
        // that the field's write is given further down.
        std::vector<std::pair<const TypeInfo*, const FieldInfo*>> fields;
        std::vector<const TypeInfo*> chain;
        // Inserting at the front turns the walk from derived to base around, so inherited fields
        // are listed before the component's own.
        for (const TypeInfo* t = type; t; t = t->Base()) chain.insert(chain.begin(), t);
        for (const TypeInfo* t : chain) {
            for (const FieldInfo& f : t->fields) fields.push_back({t, &f});
        }
        const json& set = values[component];
        for (const auto& [declaring, f] : fields) {
            std::optional<TiledMember> m = MemberFor(*f);
            if (!m) continue;
            // Uses the component's own type even for an inherited field, which gives the
            // "Component.field" form that the importer reads back from an object's properties.
            m->name = component + "." + f->name;
            if (set.contains(f->name)) {
                // Wired inside the template: not the map's to change.
                if (m->type == "object" && !set[f->name].is_null()) continue;
                // Object and class members keep the starting value from MemberFor; a call list the
                // template sets is therefore not copied into the class.
                if (m->type != "object" && m->type != "class") m->value = TiledValue(*m, *f, set[f->name]);
            } else if (f->write && fresh && declaring->fromObject) {
                if (const void* owner = declaring->fromObject(fresh.get())) {
                    m->value = TiledValue(*m, *f, f->write(owner));
                }
            }
            // Reached when there was no fresh component or writer to ask, and also when the
            // template sets the field to null. The filler matches the member's type.
            if (m->value.is_null()) {
                if (m->type == "int" || m->type == "float") m->value = 0;
                if (m->type == "bool") m->value = false;
                if (m->type == "string") m->value = "";
                if (m->type == "color") m->value = "";
            }
            out.members.push_back(std::move(*m));
        }
    }
    return true;
}

// Ids run on through enums, the call class and then the template classes: with two enums those
// take 1 and 2, the call class 3 and the first template class 4. The enums and the call class thus
// stand before the members that refer to them by propertyType.
json TiledPropertyTypes(const std::vector<TiledClass>& classes) {
    json types = json::array();
    int id = 0;
    // Keyed by name so that an enum used by several fields or classes is declared once, and
    // sorted, which keeps the output order independent of the order of classes.
    std::map<std::string, std::vector<std::string>> enums;
    for (const auto& c : classes) {
        for (const auto& m : c.members) {
            if (!m.enumValues.empty()) enums[m.propertyType] = m.enumValues;
        }
    }
    for (const auto& [name, values] : enums) {
        types.push_back({{"id", ++id},
                         {"name", name},
                         {"type", "enum"},
                         {"storageType", "string"},
                         {"values", values},
                         {"valuesAsFlags", false}});
    }
    // Usable as a property's type but not as an object's class; the template classes below are the
    // reverse.
    types.push_back({{"id", ++id},
                     {"name", CALL_CLASS},
                     {"type", "class"},
                     {"color", "#ff808080"},
                     {"drawFill", true},
                     {"useAs", json::array({"property"})},
                     {"members", json::array({{{"name", "target"}, {"type", "string"}, {"value", ""}},
                                              {{"name", "method"}, {"type", "string"}, {"value", ""}}})}});
    for (const auto& c : classes) {
        json members = json::array();
        for (const auto& m : c.members) {
            json j = {{"name", m.name}, {"type", m.type}, {"value", m.value}};
            if (!m.propertyType.empty()) j["propertyType"] = m.propertyType;
            members.push_back(std::move(j));
        }
        types.push_back({{"id", ++id},
                         {"name", c.name},
                         {"type", "class"},
                         {"color", "#ffa0a0a4"},
                         {"drawFill", true},
                         {"useAs", json::array({"object"})},
                         {"members", std::move(members)}});
    }
    return types;
}

// Has no ids and no propertyType, so an enum member keeps its name as a plain string without the
// list of choices.
json TiledObjectTypes(const std::vector<TiledClass>& classes) {
    json types = json::array();
    for (const auto& c : classes) {
        json properties = json::array();
        for (const auto& m : c.members) {
            // The object-types list knows plain types only: enums show as text, calls are added by hand.
            if (m.type == "class") continue;
            properties.push_back({{"name", m.name}, {"type", m.type}, {"value", m.value}});
        }
        types.push_back({{"name", c.name}, {"color", "#ffa0a0a4"}, {"properties", std::move(properties)}});
    }
    return types;
}

json TiledPictureTileset(const std::vector<TiledPicture>& pictures) {
    // Starting at 1 keeps the tile size positive for an empty list or pictures without a size.
    int widest = 1, tallest = 1;
    json tiles = json::array();
    for (size_t i = 0; i < pictures.size(); ++i) {
        widest = std::max(widest, pictures[i].width);
        tallest = std::max(tallest, pictures[i].height);
        // The tile id is the picture's index, so reordering the list changes which picture an
        // already written object template shows.
        tiles.push_back({{"id", i},
                         {"image", pictures[i].image},
                         {"imagewidth", pictures[i].width},
                         {"imageheight", pictures[i].height}});
    }
    // Zero columns marks a collection of separate images instead of one sheet cut into a grid.
    // Centre alignment makes a tile object's position its middle, where Tiled would otherwise use
    // the bottom left corner on an orthogonal map.
    return {{"type", "tileset"},
            {"version", "1.8"},
            {"tiledversion", "1.8.2"},
            {"name", "Templates"},
            {"tilewidth", widest},
            {"tileheight", tallest},
            {"tilecount", pictures.size()},
            {"columns", 0},
            {"margin", 0},
            {"spacing", 0},
            {"objectalignment", "center"},
            {"grid", {{"orientation", "orthogonal"}, {"width", 1}, {"height", 1}}},
            {"properties", json::array({{{"name", "objectImages"}, {"type", "bool"}, {"value", true}}})},
            {"tiles", std::move(tiles)}};
}

// `index` must be the position of `picture` in the list given to TiledPictureTileset. A gid is
// firstgid plus the tile id, so index 2 gives gid 3; the added one also keeps the first picture
// off gid 0, which means no tile. Width and height start at the picture's own size.
json TiledObjectTemplate(const std::string& cls, size_t index, const TiledPicture& picture,
                         const std::string& tilesetSource) {
    return {{"type", "template"},
            {"tileset", {{"firstgid", 1}, {"source", tilesetSource}}},
            {"object",
             {{"gid", index + 1},
              {"name", ""},
              {"type", cls},
              {"width", picture.width},
              {"height", picture.height},
              {"rotation", 0},
              {"visible", true}}}};
}

}  // namespace engine
