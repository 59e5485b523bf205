/*
 * Turns a template's JSON into a tree of nodes once, then builds object trees from those nodes
 * many times. Prepare checks keys, finds types and fields and converts plain values; one thing it
 * cannot lay out makes the whole result null. Build walks the nodes recursively: it makes an
 * object or a nested template's copy, then applies settings, components, children and overrides in
 * that order. Either half gives up with a plain null or false, leaving the caller to fall back to
 * the JSON. Fields point into the JSON and the type registry, so both must outlive the prepared
 * form.
 */
#include "engine/assets/PreparedTemplate.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"

namespace engine {

namespace {

using json = nlohmann::json;

// As deep as the JSON builder lets objects nest.
constexpr int MAX_DEPTH = 64;

constexpr std::string_view OBJECT_KEYS[] = {"name",       "active",   "layer",    "tag",
                                            "position",   "rotation", "scale",    "size",
                                            "components", "children", "template", "overrides"};
constexpr std::string_view OBJECT_SETTING_KEYS[] = {"name",     "active",   "layer", "tag",
                                                    "position", "rotation", "scale", "size"};

bool OneOf(std::string_view key, std::span<const std::string_view> keys) {
    for (auto k : keys) {
        if (k == key) return true;
    }
    return false;
}

// Name, flags and pose of an object node, converted.
struct ObjectSettings {
    // An empty optional means the key was absent, and Apply then leaves that setting of the object
    // as it is. This lets the same struct serve new objects and overrides of a nested copy.
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> layerName;  // looked up when built: layers may be renamed
    std::optional<std::string> tag;
    std::optional<Vec2> position;
    std::optional<float> rotation;
    std::optional<Vec2> scale;

    bool Prepare(const json& j, LoadContext& scratch) {
        bool ok = true;
        // The value type comes from the optional passed in, which picks the matching codec. A
        // failed read leaves the slot empty and clears ok, but the other keys are still read.
        auto read = [&](const char* key, auto& slot) {
            if (!j.contains(key)) return;
            typename std::remove_reference_t<decltype(slot)>::value_type value{};
            if (FieldCodec<decltype(value)>::Read(value, j[key], scratch))
                slot = std::move(value);
            else
                ok = false;
        };
        read("name", name);
        read("active", active);
        read("tag", tag);
        read("position", position);
        read("rotation", rotation);
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // A numeric layer must lie in 0 to 31: 31 is kept as an index, while 32 or -1 falls
            // through to the failure branch, as does a fraction such as 2.5.
            if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32)
                layer = static_cast<int>(l.get<int64_t>());
            else if (l.is_string())
                layerName = l.get<std::string>();
            else
                ok = false;
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            double uniform = 0;
            Vec2 v;
            // One number scales both axes, so 2 becomes {2, 2}; anything else must read as a Vec2.
            // The second test repeats the number check so that a number which fails the first is
            // not tried as a vector.
            if (s.is_number() && detail::ReadFiniteNumber(s, uniform, scratch))
                scale = Vec2{static_cast<float>(uniform), static_cast<float>(uniform)};
            else if (!s.is_number() && FieldCodec<Vec2>::Read(v, s, scratch))
                scale = v;
            else
                ok = false;
        }
        return ok;
    }

    // Returns false only for a layer name that is not known now. The settings before it have been
    // applied by then, so the caller must drop the object, as BuildNode does by returning null.
    bool Apply(GameObject& go) const {
        if (name) go.SetName(*name);
        if (active) go.SetActive(*active);
        if (layer) go.SetLayer(*layer);
        if (layerName) {
            const int found = LayerMask::NameToLayer(*layerName);
            if (found < 0) return false;
            go.SetLayer(found);
        }
        if (tag) go.SetTag(*tag);
        Transform* t = go.transform();
        if (position) t->SetLocalPosition(*position);
        if (rotation) t->SetLocalRotation(*rotation);
        if (scale) t->SetLocalScale(*scale);
        return true;
    }
};

// One authored field: found once, its value converted once where it is plain.
struct Field {
    std::string name;
    // Null until PrepareField finds the field. The info belongs to the class that declares the
    // field, which can be a base of the component's type.
    const FieldInfo* info = nullptr;
    const TypeInfo* declaring = nullptr;
    const json* value = nullptr;
    // Stays null for a field type without a convert function; such a value is read from the JSON
    // again for each copy.
    std::shared_ptr<const void> converted;
    // An asset field: what the store answered last, and the store and its
    // answers version it holds for (see ResourceStore::AnswersVersion).
    mutable std::weak_ptr<Asset> asset;
    // Used only as an identity to compare with the current store. These members are mutable
    // because building works on a const tree, so a build does write to the shared prepared form.
    mutable const ResourceStore* assetStore = nullptr;
    mutable uint64_t assetAnswers = 0;
};

bool PrepareField(const TypeInfo& type, const std::string& name, const json& value, LoadContext& scratch,
                  Field& out) {
    out.name = name;
    out.info = type.FindField(name, &out.declaring);
    // Without fromObject there is no way to get from an object to the part that holds the field,
    // so the field cannot be applied later.
    if (!out.info || !out.declaring->fromObject) return false;
    out.value = &value;
    if (out.info->convert) {
        // Written as "not inside the range" so that a NaN, which fails both comparisons, is turned
        // down too. Only numbers are checked here; values without a converter go through ReadField
        // when built.
        if (value.is_number() &&
            !(value.get<double>() >= out.info->minimum && value.get<double>() <= out.info->maximum))
            return false;
        out.converted = out.info->convert(value, scratch);
        if (!out.converted) return false;
    }
    return true;
}

bool PrepareFields(const TypeInfo& type, const json& j, LoadContext& scratch,
                   std::initializer_list<std::string_view> reserved, std::vector<Field>& out) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Reserved keys are handled by the caller and would otherwise be looked up as fields and
        // fail.
        if (OneOf(it.key(), reserved)) continue;
        Field f;
        if (!PrepareField(type, it.key(), it.value(), scratch, f)) return false;
        out.push_back(std::move(f));
    }
    return true;
}

// Fields of one component mostly share the class that declares them: its
// cast is kept between them.
struct OwnerCache {
    // Holds for one object only, so ApplyFields starts a fresh one on each call.
    const TypeInfo* declaring = nullptr;
    void* owner = nullptr;
};

// An asset field asks the store only when the store may answer otherwise
// than last time: a level names hundreds of assets.
bool ApplyAssetField(const Field& f, const FieldInfo& info, void* owner, LoadContext& ctx) {
    ResourceStore* store = ctx.resources() ? ctx.resources() : ResourceStore::Current();
    // While a load is in progress an answer is neither reused nor kept.
    const bool keepable = store && !store->LoadInProgress();
    if (keepable && f.assetStore == store && f.assetAnswers == store->AnswersVersion()) {
        // Only a weak pointer is held, so the prepared form does not keep the asset loaded. If the
        // asset has gone, the store is asked again below.
        if (std::shared_ptr<Asset> kept = f.asset.lock()) {
            info.assignAsset(owner, kept);
            return true;
        }
    }
    bool ok = true;
    std::shared_ptr<Asset> asset = detail::ReadAssetPath(*f.value, info.assetType, ctx, ok);
    if (!ok) return false;
    // A null asset with ok still true is a valid answer and is assigned, but it is not kept, so
    // the next copy asks again.
    info.assignAsset(owner, asset);
    if (asset && keepable) {
        f.asset = asset;
        f.assetStore = store;
        // Taken after the lookup, so that it is the version in force once the answer was given.
        f.assetAnswers = store->AnswersVersion();
    }
    return true;
}

bool ApplyField(const Field& f, const FieldInfo& info, const TypeInfo& declaring, Object& object,
                LoadContext& ctx, OwnerCache& cache) {
    // The cast is redone only when the declaring class changes. With two fields from a base and
    // one from the derived class in that order, it runs twice.
    if (cache.declaring != &declaring) cache = {&declaring, declaring.fromObject(&object)};
    void* owner = cache.owner;
    if (!owner) return false;
    // A converted value is untyped and fits only the field it was converted for. When a more
    // derived type supplies another field under the same name, the infos differ and the value is
    // read from the JSON instead.
    if (f.converted && &info == f.info) {
        info.assign(owner, f.converted.get());
        return true;
    }
    if (info.assignAsset && &info == f.info && f.value->is_string())
        return ApplyAssetField(f, info, owner, ctx);
    return detail::ReadField(info, owner, *f.value, ctx);
}

// `type` is the registered type of `object`; fields prepared on another
// (a base named by an override) are looked up again on it.
bool ApplyFields(const std::vector<Field>& fields, const TypeInfo* preparedOn, const TypeInfo& type,
                 Object& object, LoadContext& ctx) {
    OwnerCache cache;
    for (const Field& f : fields) {
        if (preparedOn == &type) {
            if (!ApplyField(f, *f.info, *f.declaring, object, ctx, cache)) return false;
            continue;
        }
        // Happens for overrides: one naming a base class may land on a derived component, whose
        // type can resolve the same name to a different field.
        const TypeInfo* declaring = nullptr;
        const FieldInfo* info = type.FindField(f.name, &declaring);
        if (!info || !declaring->fromObject || !ApplyField(f, *info, *declaring, object, ctx, cache))
            return false;
    }
    return true;
}

struct PreparedComponent {
    const TypeInfo* type = nullptr;
    bool isTransform = false;
    std::optional<bool> enabled;
    std::vector<Field> fields;
};

// Holds one of two forms, told apart by objectSettings: either changes to the object itself, or
// changes to one of its components, with componentType set.
struct Override {
    std::string path;  // below the nested template's root; empty for the root
    bool objectSettings = false;
    ObjectSettings settings;
    const TypeInfo* componentType = nullptr;
    std::optional<bool> enabled;  // set only when given as true or false, as the JSON builder does
    std::vector<Field> fields;
};

}  // namespace

// With nestedTemplate set, the rest of the node is applied on top of a copy of that template;
// without it, on top of a new empty object. Overrides are accepted only in the first case.
struct PreparedTemplate::Node {
    std::optional<std::string> nestedTemplate;
    ObjectSettings settings;
    std::vector<PreparedComponent> components;
    std::vector<Node> children;
    std::vector<Override> overrides;
};

namespace {

bool PrepareComponent(const json& c, LoadContext& scratch, PreparedComponent& out) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return false;
    out.type = TypeRegistry::Get().Find(c["type"].get<std::string>());
    if (!out.type || out.type->kind != TypeInfo::Kind::Component) return false;
    out.isTransform = out.type->cppType == std::type_index(typeid(Transform));
    // A Transform needs no create function, because the one the object already has is used.
    if (!out.isTransform && !out.type->create) return false;
    if (c.contains("enabled")) {
        bool enabled = true;
        if (!FieldCodec<bool>::Read(enabled, c["enabled"], scratch)) return false;
        out.enabled = enabled;
    }
    return PrepareFields(*out.type, c, scratch, {"type", "enabled"}, out.fields);
}

bool PrepareOverride(const std::string& key, const json& settings, LoadContext& scratch, Override& out) {
    if (!settings.is_object()) return false;
    // The first colon splits the key: "Arm/Hand:Transform" gives path "Arm/Hand" and type
    // Transform, and ":Transform" means the root's own. Without a colon, substr takes the whole
    // key as the path and the settings go to the object.
    const size_t colon = key.find(':');
    out.path = key.substr(0, colon);
    if (colon == std::string::npos) {
        for (auto k = settings.begin(); k != settings.end(); ++k) {
            if (!OneOf(k.key(), OBJECT_SETTING_KEYS)) return false;
        }
        out.objectSettings = true;
        return out.settings.Prepare(settings, scratch);
    }
    out.componentType = TypeRegistry::Get().Find(std::string_view(key).substr(colon + 1));
    if (!out.componentType) return false;
    if (settings.contains("enabled") && settings["enabled"].is_boolean())
        out.enabled = settings["enabled"].get<bool>();
    return PrepareFields(*out.componentType, settings, scratch, {"enabled"}, out.fields);
}

// The root has depth 0, so a node at depth 64 is still accepted and one at 65 fails the whole
// template. An unknown key fails it too.
bool PrepareNode(const json& j, LoadContext& scratch, PreparedTemplate::Node& out, int depth) {
    if (depth > MAX_DEPTH || !j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!OneOf(it.key(), OBJECT_KEYS)) return false;
    }
    if (j.contains("template")) {
        if (!j["template"].is_string()) return false;
        out.nestedTemplate = j["template"].get<std::string>();
    }
    if (!out.settings.Prepare(j, scratch)) return false;
    if (j.contains("components")) {
        const json& list = j["components"];
        if (!list.is_array()) return false;
        out.components.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            if (!PrepareComponent(list[i], scratch, out.components[i])) return false;
        }
    }
    if (j.contains("children")) {
        const json& list = j["children"];
        if (!list.is_array()) return false;
        out.children.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            if (!PrepareNode(list[i], scratch, out.children[i], depth + 1)) return false;
        }
    }
    if (j.contains("overrides")) {
        const json& overrides = j["overrides"];
        // Overrides change a nested template's copy, so they make no sense on a node that names
        // none.
        if (!out.nestedTemplate || !overrides.is_object()) return false;
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Override o;
            if (!PrepareOverride(it.key(), it.value(), scratch, o)) return false;
            out.overrides.push_back(std::move(o));
        }
    }
    return true;
}

// The first component of `object` that is a `wanted`, as "#Path:Type" finds it.
Component* FindComponentOfType(GameObject& object, const TypeInfo& wanted) {
    for (const auto& c : object.Components()) {
        const TypeInfo* t = TypeRegistry::Get().TypeOf(*c);
        // A component derived from the wanted type matches too, so callers must look up the actual
        // type of what they get.
        if (t && t->IsA(wanted)) return c.get();
    }
    return nullptr;
}

bool AddComponents(GameObject& go, const std::vector<PreparedComponent>& components, LoadContext& ctx) {
    for (const PreparedComponent& c : components) {
        Component* component = nullptr;
        if (c.isTransform) {
            component = go.transform();
        } else {
            std::unique_ptr<Object> made = c.type->create();
            // The static cast relies on PrepareComponent having accepted only types of kind
            // Component. Ownership goes from the Object pointer to the Component pointer without a
            // gap that could leak.
            std::unique_ptr<Component> owned(static_cast<Component*>(made.release()));
            component = go.AttachComponent(std::move(owned), false);
        }
        if (c.enabled) {
            auto* b = dynamic_cast<Behaviour*>(component);
            // An "enabled" value on a component that is not a Behaviour fails the build here,
            // whereas an override below just skips it.
            if (!b) return false;
            b->SetEnabled(*c.enabled);
        }
        if (!ApplyFields(c.fields, c.type, *c.type, *component, ctx)) return false;
    }
    return true;
}

bool ApplyOverrides(GameObject& instance, const std::vector<Override>& overrides, LoadContext& ctx) {
    for (const Override& o : overrides) {
        // The path is searched from the instance, so it can reach the nested template's objects
        // and the children this node added.
        GameObject* target = o.path.empty() ? &instance : instance.Find(o.path);
        if (!target) return false;
        if (o.objectSettings) {
            if (!o.settings.Apply(*target)) return false;
            continue;
        }
        Component* component = FindComponentOfType(*target, *o.componentType);
        if (!component) return false;
        // Looked up again because the match may be a derived type; ApplyFields compares the two
        // and finds the fields anew when they differ. It cannot be null, since FindComponentOfType
        // has just matched on it.
        const TypeInfo* type = TypeRegistry::Get().TypeOf(*component);
        if (o.enabled) {
            if (auto* b = dynamic_cast<Behaviour*>(component)) b->SetEnabled(*o.enabled);
        }
        if (!ApplyFields(o.fields, o.componentType, *type, *component, ctx)) return false;
    }
    return true;
}

}  // namespace

PreparedTemplate::PreparedTemplate() : _root(std::make_unique<Node>()) {}
PreparedTemplate::~PreparedTemplate() = default;

std::unique_ptr<PreparedTemplate> PreparedTemplate::Prepare(const json& data) {
    std::unique_ptr<PreparedTemplate> prepared(new PreparedTemplate());
    // Conversions of plain values need no store and record no references.
    LoadContext scratch("", nullptr);
    // Recorded errors count as failure too, even if each step returned true. On failure the
    // half-filled tree is freed with the unique pointer.
    if (!PrepareNode(data, scratch, *prepared->_root, 0) || scratch.HasErrors()) return nullptr;
    return prepared;
}

std::unique_ptr<GameObject> PreparedTemplate::Build(LoadContext& ctx) const {
    return BuildNode(*_root, ctx, 0);
}

// Each return of null frees what was built so far, as the tree is owned by go until it is handed
// back. The depth runs on into nested templates, so templates that contain one another also stop
// past 64.
std::unique_ptr<GameObject> PreparedTemplate::BuildNode(const Node& node, LoadContext& ctx, int depth) {
    if (depth > MAX_DEPTH) return nullptr;
    std::unique_ptr<GameObject> go;
    if (node.nestedTemplate) {
        ResourceStore* store = ctx.resources() ? ctx.resources() : ResourceStore::Current();
        if (!store) return nullptr;
        std::string error;
        auto nested =
            std::dynamic_pointer_cast<Template>(store->Load(*node.nestedTemplate, typeid(Template), &error));
        // A nested template without a prepared form makes this whole build return null, not just
        // its own part.
        if (!nested || !nested->prepared) return nullptr;
        {
            // "#" references inside the nested template start from its own root.
            LoadContext::FileScope file(ctx, std::string());
            // The scope has put in an empty root cell, so the nested root fills that one and
            // leaves the outer cell alone.
            go = BuildNode(*nested->prepared->_root, ctx, depth + 1);
        }
        if (!go) return nullptr;
        // The scope has ended and the outer cell is back. It is still empty only when this node is
        // the outer template's root; for a child, the parent has already filled it.
        if (ctx.rootCell() && !*ctx.rootCell()) ctx.SetRoot(go.get());
    } else {
        go = GameObject::CreateDetached("GameObject");
        // Set before the children are built, so the first object made in a file stays its root.
        if (!*ctx.rootCell()) ctx.SetRoot(go.get());
    }
    // Applied after the nested copy is complete, so a name or position given on this node replaces
    // the one from the nested template.
    if (!node.settings.Apply(*go)) return nullptr;
    if (!AddComponents(*go, node.components, ctx)) return nullptr;
    for (const Node& child : node.children) {
        auto built = BuildNode(child, ctx, depth + 1);
        if (!built) return nullptr;
        go->AddChild(std::move(built));
    }
    // Comes last so that paths into the added children can be found and an override wins over what
    // the earlier steps set.
    if (!ApplyOverrides(*go, node.overrides, ctx)) return nullptr;
    return go;
}

}  // namespace engine
