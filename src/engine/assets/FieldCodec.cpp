#include "engine/assets/FieldCodec.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"

namespace engine::detail {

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

bool ReadValueStruct(std::type_index type, void* value, const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return ctx.Error(std::string("no registered value type for this field (") + type.name() + ")");
    if (!j.is_object())
        return ctx.Error(std::string("expected an object for ") + info->name + ", got " + JsonTypeName(j));
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope at(ctx, it.key());
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            ok = ctx.Error("unknown field '" + it.key() + "' on " + info->name);
            continue;
        }
        ok = f->read(value, it.value(), ctx) && ok;
    }
    return ok;
}

std::shared_ptr<Asset> ReadAssetPath(const nlohmann::json& j, std::type_index wanted, LoadContext& ctx,
                                     bool& ok) {
    ok = true;
    if (j.is_null()) return nullptr;
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@') {
        ok = ctx.Error("expected an asset path \"@Path/To/Asset\", got " + j.dump());
        return nullptr;
    }
    const std::string path = j.get<std::string>().substr(1);
    ResourceStore* store = ctx.resources() ? ctx.resources() : ResourceStore::Current();
    if (!store) {
        ok = ctx.Error("no resource store to load '" + path + "' from");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset = store->Load(path, wanted, &error);
    if (!asset) ok = ctx.Error(error);
    return asset;
}

bool ReadEnum(std::type_index type, int& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        out = j.get<int>();
        return true;
    }
    const auto* names = TypeRegistry::Get().EnumNames(type);
    if (j.is_string() && names) {
        for (const auto& [name, value] : *names) {
            if (name == j.get<std::string>()) {
                out = value;
                return true;
            }
        }
        std::string known;
        for (const auto& [name, value] : *names) known += (known.empty() ? "" : ", ") + name;
        return ctx.Error("unknown value " + j.dump() + " (one of " + known + ")");
    }
    return ctx.Error(std::string("expected a whole number") + (names ? " or a name" : "") + ", got " +
                     JsonTypeName(j));
}

bool ParseObjectPath(const nlohmann::json& j, LoadContext& ctx, std::string& path, std::string& typeName) {
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '#') {
        return ctx.Error("expected an object reference \"#Child/Path\" or \"#Child:Type\", got " + j.dump());
    }
    std::string s = j.get<std::string>().substr(1);
    size_t colon = s.find(':');
    path = s.substr(0, colon);
    typeName = colon == std::string::npos ? "" : s.substr(colon + 1);
    if (colon != std::string::npos && typeName.empty())
        return ctx.Error("missing type after ':' in " + j.dump());
    return true;
}

GameObject* ResolveObjectPath(GameObject* root, const std::string& path, LoadContext& ctx) {
    if (!root) {
        ctx.Error("object references ('#') only work inside templates");
        return nullptr;
    }
    GameObject* object = path.empty() ? root : root->Find(path);
    if (!object) ctx.Error("no object '" + path + "' inside '" + root->Name() + "'");
    return object;
}

Component* FindComponentByTypeName(GameObject* object, const std::string& typeName, LoadContext& ctx) {
    const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
    if (!wanted) {
        ctx.Error("unknown type '" + typeName + "'");
        return nullptr;
    }
    for (const auto& c : object->Components()) {
        const TypeInfo* t = TypeRegistry::Get().TypeOf(*c);
        if (t && t->IsA(*wanted)) return c.get();
    }
    ctx.Error("'" + object->Name() + "' has no " + typeName);
    return nullptr;
}

}  // namespace engine::detail

namespace engine {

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
            ok = ctx.Error("unknown field '" + it.key() + "' on " + type.name);
            continue;
        }
        void* owner = declaring->fromObject ? declaring->fromObject(&object) : nullptr;
        if (!owner) {
            ok = ctx.Error("field '" + it.key() + "' cannot be set on " + type.name);
            continue;
        }
        ok = f->read(owner, it.value(), ctx) && ok;
    }
    return ok;
}

bool FieldCodec<Vec2>::Read(Vec2& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") && j["x"].is_number() &&
        j["y"].is_number()) {
        out = {j["x"].get<float>(), j["y"].get<float>()};
        return true;
    }
    return ctx.Error("expected a vector [x, y], got " + j.dump());
}

bool FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Error("expected numbers in a colour, got " + j.dump());
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                out = Color::FromHex(s.c_str());
                return true;
            }
        }
    }
    return ctx.Error("expected a colour [r, g, b, a] or \"#rrggbb\", got " + j.dump());
}

bool FieldCodec<Rect>::Read(Rect& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        for (const auto& v : j) {
            if (!v.is_number())
                return ctx.Error("expected a rectangle [x, y, width, height], got " + j.dump());
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        return true;
    }
    return ctx.Error("expected a rectangle [x, y, width, height], got " + j.dump());
}

bool FieldCodec<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
        out = LayerMask(j.get<uint32_t>());
        return true;
    }
    if (j.is_array()) {
        LayerMask m;
        for (const auto& name : j) {
            if (!name.is_string()) return ctx.Error("expected layer names in a mask, got " + j.dump());
            int layer = LayerMask::NameToLayer(name.get<std::string>());
            if (layer < 0) return ctx.Error("unknown layer " + name.dump());
            m.value |= 1u << layer;
        }
        out = m;
        return true;
    }
    return ctx.Error("expected a layer mask (a number or a list of layer names), got " + j.dump());
}

}  // namespace engine
