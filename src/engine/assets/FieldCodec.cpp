/*
 * Reads JSON values into the fields of registered types. ApplyFields matches keys to fields and
 * hands the matches to ReadField, which checks the range and calls the field's reader; nested
 * structs come back through ReadValueStruct. Object references take two steps: ParseObjectPath
 * splits the text during reading, while ResolveObjectPath and FindComponentByTypeName serve the
 * deferred step. Failures go to ctx.Error, and both key loops carry on after one, so a single load
 * can list several faults and leave the good fields already set.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/Asset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/NearestNames.h"

namespace engine::detail {

// Worded with its article so that callers can append it straight after "got".
const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

std::string NumberText(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", d);
    return text;
}

bool ReadFiniteNumber(const nlohmann::json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error(std::string("expected a number, got ") + JsonTypeName(j));
    const double d = j.get<double>();
    // The limit itself passes: 1000000 is accepted, 1000001 is not.
    if (!std::isfinite(d) || std::fabs(d) > NUMBER_FIELD_LIMIT) {
        return ctx.Error("expected a number from -" + NumberText(NUMBER_FIELD_LIMIT) + " to " +
                         NumberText(NUMBER_FIELD_LIMIT) + ", got " + JsonExcerpt(j));
    }
    // The bound is the smallest normal float, about 1.18e-38, so 1e-40 is refused while an exact 0
    // passes.
    if (d != 0 && std::fabs(d) < std::numeric_limits<float>::min())
        return ctx.Error("the number " + JsonExcerpt(j) + " is too close to zero to hold");
    out = d;
    return true;
}

// Compares according to how the number is stored, so values above INT64_MAX and negative ones are
// not bent by a conversion first.
bool ReadWhole(const nlohmann::json& j, int64_t low, uint64_t high, LoadContext& ctx) {
    auto outside = [&] {
        return ctx.Error("expected a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", got " + JsonExcerpt(j));
    };
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. `low` is not compared here, so it has to be zero or less.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= high || outside();
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        // The sign is tested before the cast: -1 as uint64_t would become the largest value and
        // fail against `high`.
        return (v >= low && (v < 0 || static_cast<uint64_t>(v) <= high)) || outside();
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d))
            return ctx.Error("expected a whole number, got " + JsonExcerpt(j));
        // Compared as doubles: `high + 1` is a power of two for every integer type, so exact.
        const double above = static_cast<double>(high / 2 + 1) * 2.0;
        // For high = 255, `above` is (127 + 1) * 2 = 256, so 255.0 passes and 256.0 fails. Halving
        // first matters for UINT64_MAX, where high + 1 would wrap to 0.
        return (d >= static_cast<double>(low) && d < above) || outside();
    }
    return ctx.Error(std::string("expected a whole number, got ") + JsonTypeName(j));
}

bool ReadField(const FieldInfo& field, void* owner, const nlohmann::json& j, LoadContext& ctx) {
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too. Only a bare number is measured; lists and objects go to the reader without their
    // elements being held to the range.
    if (j.is_number() && !(j.get<double>() >= field.minimum && j.get<double>() <= field.maximum)) {
        return ctx.Error("expected " + field.name + " from " + NumberText(field.minimum) + " to " +
                         NumberText(field.maximum) + ", got " + JsonExcerpt(j));
    }
    return field.read(owner, j, ctx);
}

// `value` must point at an object of exactly `type`, since fields are written through the untyped
// pointer. Fields the JSON leaves out keep what they held, so an empty object succeeds and changes
// nothing.
bool ReadValueStruct(std::type_index type, void* value, const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return ctx.Error("no registered value type for this field (" + TypeNameOf(type) + ")");
    if (!j.is_object())
        return ctx.Error(std::string("expected an object for ") + info->name + ", got " + JsonTypeName(j));
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope at(ctx, it.key());
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            ok = ctx.Error("unknown field '" + it.key() + "' on " + info->name +
                           DidYouMean(it.key(), info->AllFieldNames()));
            continue;
        }
        // The read stands left of && so that it still runs after an earlier key has failed.
        ok = ReadField(*f, value, it.value(), ctx) && ok;
    }
    return ok;
}

// Null has two meanings, told apart by `ok`: true for an authored null or a missing optional
// asset, false once an error has been reported.
std::shared_ptr<Asset> ReadAssetPath(const nlohmann::json& j, std::type_index wanted, LoadContext& ctx,
                                     bool& ok) {
    ok = true;
    if (j.is_null()) return nullptr;
    // Read in place: a level names hundreds of assets.
    if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
        j.get_ref<const std::string&>()[0] != '@') {
        ok = ctx.Error("expected an asset path \"@Path/To/Asset\", got " + JsonExcerpt(j));
        return nullptr;
    }
    // "@Settings/DefaultSettings" becomes "Settings/DefaultSettings". The view points into the
    // string held by `j`, so it is only good while `j` lives.
    const std::string_view path = std::string_view(j.get_ref<const std::string&>()).substr(1);
    ResourceStore* store = ctx.resources() ? ctx.resources() : ResourceStore::Current();
    if (!store) {
        ok = ctx.Error("no resource store to load '" + std::string(path) + "' from");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset = store->Load(path, wanted, &error);
    if (asset) return asset;
    // `ok` stays true on this path, so the field becomes null and loading goes on.
    if (ResourceStore::IsOptionalType(wanted)) {
        // A lost sound or picture costs only itself, never the object that uses it.
        store->ReportOnce(error + " (left out wherever it is used)");
        return nullptr;
    }
    ok = ctx.Error(error);
    return asset;
}

// Takes a whole number or a registered name. An enum without registered names accepts any 32-bit
// number, but no string.
bool ReadEnum(std::type_index type, int& out, const nlohmann::json& j, LoadContext& ctx) {
    const auto* names = TypeRegistry::Get().EnumNames(type);
    // Stricter than ReadWhole: a float such as 2.0 does not get in here and ends at the last
    // error.
    if (j.is_number_integer()) {
        if (!ReadWhole(j, INT32_MIN, INT32_MAX, ctx)) return false;
        const int64_t v = j.get<int64_t>();
        if (names) {
            bool known = false;
            for (const auto& [name, value] : *names) known = known || value == v;
            if (!known) return ctx.Error("no value " + JsonExcerpt(j) + " in this list of choices");
        }
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_string() && names) {
        for (const auto& [name, value] : *names) {
            if (name == j.get<std::string>()) {
                out = value;
                return true;
            }
        }
        std::string known;
        for (const auto& [name, value] : *names) known += (known.empty() ? "" : ", ") + name;
        return ctx.Error("unknown value " + JsonExcerpt(j) + " (one of " + known + ")");
    }
    return ctx.Error(std::string("expected a whole number") + (names ? " or a name" : "") + ", got " +
                     JsonTypeName(j));
}

// "#Child:Type" gives "Child" and "Type", "#Child" leaves the type empty, and "#" leaves both
// empty. The first colon splits, so any later one ends up in the type name.
bool ParseObjectPath(const nlohmann::json& j, LoadContext& ctx, std::string& path, std::string& typeName) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
        j.get_ref<const std::string&>()[0] != '#') {
        return ctx.Error("expected an object reference \"#Child/Path\" or \"#Child:Type\", got " +
                         JsonExcerpt(j));
    }
    const std::string_view s = std::string_view(j.get_ref<const std::string&>()).substr(1);
    size_t colon = s.find(':');
    path = s.substr(0, colon);
    typeName = colon == std::string::npos ? std::string_view() : s.substr(colon + 1);
    // An empty type name tells the caller that none was asked for, so "#Child:" has to be refused
    // here rather than pass as "#Child".
    if (colon != std::string::npos && typeName.empty())
        return ctx.Error("missing type after ':' in " + JsonExcerpt(j));
    return true;
}

GameObject* ResolveObjectPath(GameObject* root, const std::string& path, LoadContext& ctx) {
    if (!root) {
        ctx.Error("object references ('#') only work inside templates");
        return nullptr;
    }
    // An empty path, from "#" or "#:Type", means the root itself.
    GameObject* object = path.empty() ? root : root->Find(path);
    if (!object) ctx.Error("no object '" + path + "' inside '" + root->Name() + "'");
    return object;
}

// `object` must not be null. The returned pointer is borrowed; the object's component list keeps
// ownership.
Component* FindComponentByTypeName(GameObject* object, const std::string& typeName, LoadContext& ctx) {
    const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
    if (!wanted) {
        ctx.Error("unknown type '" + typeName + "'" +
                  DidYouMean(typeName, TypeRegistry::Get().Names(TypeInfo::Kind::Component)));
        return nullptr;
    }
    for (const auto& c : object->Components()) {
        const TypeInfo* t = TypeRegistry::Get().TypeOf(*c);
        // The first match in component order wins, and IsA lets the name of a parent type match.
        // Components of unregistered types are passed over.
        if (t && t->IsA(*wanted)) return c.get();
    }
    // Only a miss needs the names, for the hint.
    std::vector<std::string> present;
    for (const auto& c : object->Components()) {
        if (const TypeInfo* t = TypeRegistry::Get().TypeOf(*c)) present.push_back(t->name);
    }
    ctx.Error("'" + object->Name() + "' has no " + typeName + DidYouMean(typeName, present));
    return nullptr;
}

}  // namespace engine::detail

namespace engine {

using detail::ReadFiniteNumber;
using detail::ReadWhole;

// `j` must be a JSON object, because key() throws on a list iterator, and `type` must describe
// `object`.
bool ApplyFields(Object& object, const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx,
                 std::initializer_list<std::string_view> reserved) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skip = false;
        for (auto r : reserved) skip = skip || it.key() == r;
        if (skip) continue;
        LoadContext::Scope at(ctx, it.key());
        const TypeInfo* declaring = nullptr;
        const FieldInfo* f = type.FindField(it.key(), &declaring);
        if (!f) {
            ok = ctx.Error("unknown field '" + it.key() + "' on " + type.name +
                           DidYouMean(it.key(), type.AllFieldNames()));
            continue;
        }
        // The field may be declared by a parent type, so the declaring type supplies the address
        // its reader works from, not `type`.
        void* owner = declaring->fromObject ? declaring->fromObject(&object) : nullptr;
        if (!owner) {
            ok = ctx.Error("field '" + it.key() + "' cannot be set on " + type.name);
            continue;
        }
        ok = detail::ReadField(*f, owner, it.value(), ctx) && ok;
    }
    return ok;
}

bool FieldCodec<Vec2>::Read(Vec2& out, const nlohmann::json& j, LoadContext& ctx) {
    const bool pair = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    // Exactly two keys, so {"x": 1, "y": 2, "z": 3} is refused. contains() must come first:
    // indexing a const object by a missing key is undefined.
    const bool named = j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") &&
                       j["x"].is_number() && j["y"].is_number();
    if (pair || named) {
        double x = 0, y = 0;
        if (!ReadFiniteNumber(pair ? j[0] : j["x"], x, ctx) ||
            !ReadFiniteNumber(pair ? j[1] : j["y"], y, ctx))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    return ctx.Error("expected a vector [x, y], got " + JsonExcerpt(j));
}

bool FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1 for the three-number form: [0.5, 0, 0] gives {0.5, 0, 0, 1}.
        // Components are not clamped to 0..1.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Error("expected numbers in a colour, got " + JsonExcerpt(j));
            double d = 0;
            if (!ReadFiniteNumber(j[i], d, ctx)) return false;
            v[i] = static_cast<float>(d);
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are '#' and six digits, nine add two more; the digits are checked
        // before FromHex sees the text.
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                out = Color::FromHex(s.c_str());
                return true;
            }
        }
    }
    return ctx.Error("expected a colour [r, g, b, a] or \"#rrggbb\", got " + JsonExcerpt(j));
}

bool FieldCodec<Rect>::Read(Rect& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        double v[4] = {};
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number())
                return ctx.Error("expected a rectangle [x, y, width, height], got " + JsonExcerpt(j));
            // Numbers collect in `v` first, so a bad one leaves `out` untouched.
            if (!ReadFiniteNumber(j[i], v[i], ctx)) return false;
        }
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
               static_cast<float>(v[3])};
        return true;
    }
    return ctx.Error("expected a rectangle [x, y, width, height], got " + JsonExcerpt(j));
}

bool FieldCodec<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number()) {
        if (!ReadWhole(j, 0, UINT32_MAX, ctx)) return false;
        // A double holds every 32-bit whole number exactly, so this one conversion serves both 3
        // and 3.0.
        out = LayerMask(static_cast<uint32_t>(j.get<double>()));
        return true;
    }
    if (j.is_array()) {
        LayerMask m;
        for (const auto& name : j) {
            if (!name.is_string()) return ctx.Error("expected layer names in a mask, got " + JsonExcerpt(j));
            int layer = LayerMask::NameToLayer(name.get<std::string>());
            if (layer < 0) return ctx.Error("unknown layer " + JsonExcerpt(name));
            // Layer 3 sets the bit worth 8, and naming a layer twice changes nothing. The shift
            // needs a layer below 32.
            m.value |= 1u << layer;
        }
        out = m;
        return true;
    }
    return ctx.Error("expected a layer mask (a number or a list of layer names), got " + JsonExcerpt(j));
}

}  // namespace engine
