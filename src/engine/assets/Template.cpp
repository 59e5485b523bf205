/*
 * Builds trees of game objects from JSON templates and loads .json files, either as templates or
 * as data assets. LoadJsonAsset tells the two apart by a top-level "type", builds a template once
 * as a trial and then gives it a prepared form. Instantiate tries that form first, falls back to
 * the JSON, then poses the detached tree and places it. BuildNode drives the JSON build and calls
 * itself for children and nested templates, while one LoadContext carries the faults and the
 * references resolved at the end. Most faults do not stop the reading, so one pass can report
 * several.
 */
#include "engine/assets/Template.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/PreparedTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NearestNames.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Template, Asset) {}

namespace {

using json = nlohmann::json;

// "size" (natural size in world units) is read by importers only.
constexpr std::string_view OBJECT_KEYS[] = {"name",       "active",   "layer",    "tag",
                                            "position",   "rotation", "scale",    "size",
                                            "components", "children", "template", "overrides"};

// BuildNode refuses an object with a key that is not listed, so a new setting has to be added to
// the list as well as read.
bool KnownObjectKey(std::string_view key) {
    for (auto k : OBJECT_KEYS) {
        if (k == key) return true;
    }
    return false;
}

// Name, flags and pose of an object node (also what an object override may set).
bool ApplyObjectSettings(GameObject& go, const json& j, LoadContext& ctx) {
    // Each key is read whatever happened to the ones before, so one pass reports every bad
    // setting. An absent key leaves the object as it is, which is what lets the same function lay
    // settings over a nested template.
    bool ok = true;
    if (j.contains("name")) {
        LoadContext::Scope at(ctx, "name");
        std::string name;
        if (FieldCodec<std::string>::Read(name, j["name"], ctx))
            go.SetName(name);
        else
            ok = false;
    }
    if (j.contains("active")) {
        LoadContext::Scope at(ctx, "active");
        bool active = true;
        // Detached trees run no hooks, so setting the flag directly is enough.
        if (FieldCodec<bool>::Read(active, j["active"], ctx))
            go.SetActive(active);
        else
            ok = false;
    }
    if (j.contains("layer")) {
        LoadContext::Scope at(ctx, "layer");
        const json& l = j["layer"];
        // A layer is given as a number from 0 to 31 or as a name; NameToLayer answers a name it
        // does not know with a negative number.
        if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) {
            go.SetLayer(static_cast<int>(l.get<int64_t>()));
        } else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0) {
            go.SetLayer(LayerMask::NameToLayer(l.get<std::string>()));
        } else {
            ok = ctx.Error("unknown layer " + JsonExcerpt(l));
        }
    }
    if (j.contains("tag")) {
        LoadContext::Scope at(ctx, "tag");
        std::string tag;
        if (FieldCodec<std::string>::Read(tag, j["tag"], ctx))
            go.SetTag(tag);
        else
            ok = false;
    }
    Transform* t = go.transform();
    if (j.contains("position")) {
        LoadContext::Scope at(ctx, "position");
        Vec2 p;
        if (FieldCodec<Vec2>::Read(p, j["position"], ctx))
            t->SetLocalPosition(p);
        else
            ok = false;
    }
    if (j.contains("rotation")) {
        LoadContext::Scope at(ctx, "rotation");
        float r = 0;
        if (FieldCodec<float>::Read(r, j["rotation"], ctx))
            t->SetLocalRotation(r);
        else
            ok = false;
    }
    if (j.contains("scale")) {
        LoadContext::Scope at(ctx, "scale");
        const json& s = j["scale"];
        Vec2 v;
        double uniform = 0;
        // A single number scales both axes, so 2 means (2, 2); anything else is read as a pair.
        if (s.is_number()) {
            if (detail::ReadFiniteNumber(s, uniform, ctx))
                t->SetLocalScale({static_cast<float>(uniform), static_cast<float>(uniform)});
            else
                ok = false;
        } else if (FieldCodec<Vec2>::Read(v, s, ctx)) {
            t->SetLocalScale(v);
        } else {
            ok = false;
        }
    }
    return ok;
}

bool AddComponents(GameObject& go, const json& list, LoadContext& ctx) {
    LoadContext::Scope at(ctx, "components");
    if (!list.is_array()) return ctx.Error("expected a list of components");
    bool ok = true;
    // A faulty entry is reported and skipped, and the rest of the list is still read.
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        const json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ok = ctx.Error("a component needs a \"type\"");
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type || type->kind != TypeInfo::Kind::Component) {
            ok = ctx.Error("unknown component type '" + typeName + "'" +
                           DidYouMean(typeName, TypeRegistry::Get().Names(TypeInfo::Kind::Component)));
            continue;
        }
        Component* component = nullptr;
        // An object already has its Transform, so an entry of that type sets the fields of the
        // existing one and attaches nothing.
        if (type->cppType == std::type_index(typeid(Transform))) {
            component = go.transform();
        } else if (!type->create) {
            ok = ctx.Error("component type '" + typeName + "' cannot be created (abstract)");
            continue;
        } else {
            std::unique_ptr<Object> made = type->create();
            // The cast relies on the check above that the type is registered as a component.
            // Ownership goes from one unique_ptr to the other and then to the object; component
            // stays as a plain pointer for setting the fields.
            std::unique_ptr<Component> owned(static_cast<Component*>(made.release()));
            component = go.AttachComponent(std::move(owned), false);
        }
        if (c.contains("enabled")) {
            LoadContext::Scope e(ctx, "enabled");
            bool enabled = true;
            // Only a Behaviour can be switched off, so "enabled" on any other component is an
            // error.
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!b) {
                ok = ctx.Error(typeName + " has no enabled flag");
            } else if (FieldCodec<bool>::Read(enabled, c["enabled"], ctx)) {
                b->SetEnabled(enabled);
            } else {
                ok = false;
            }
        }
        // The call stands before "&& ok" so that the fields are read even after an earlier fault.
        // "type" and "enabled" are passed along because they were dealt with above and are not
        // fields of the component.
        ok = ApplyFields(*component, *type, c, ctx, {"type", "enabled"}) && ok;
    }
    return ok;
}

// AddChildren and BuildNode call each other, so one must be declared ahead.
std::unique_ptr<GameObject> BuildNode(const json& j, LoadContext& ctx, int depth);

bool AddChildren(GameObject& go, const json& list, LoadContext& ctx, int depth) {
    LoadContext::Scope at(ctx, "children");
    if (!list.is_array()) return ctx.Error("expected a list of children");
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        // A null child has already left its reason in the context, so only the failure is passed
        // up. Its siblings are still built.
        if (auto child = BuildNode(list[i], ctx, depth + 1)) {
            go.AddChild(std::move(child));
        } else {
            ok = false;
        }
    }
    return ok;
}

bool ApplyOverrides(GameObject& instance, const json& overrides, LoadContext& ctx) {
    LoadContext::Scope at(ctx, "overrides");
    if (!overrides.is_object()) return ctx.Error("expected an object of overrides");
    bool ok = true;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        LoadContext::Scope item(ctx, it.key());
        const std::string& key = it.key();
        // The first colon splits the key: "Lamp:Light" means the component Light on the object
        // Lamp, ":Light" a component on the instance itself, and "Lamp" alone the settings of that
        // object.
        size_t colon = key.find(':');
        std::string path = key.substr(0, colon);
        GameObject* target = path.empty() ? &instance : instance.Find(path);
        if (!target) {
            ok = ctx.Error("no object '" + path + "' in '" + instance.Name() + "' to override");
            continue;
        }
        if (!it.value().is_object()) {
            ok = ctx.Error("expected an object of settings");
            continue;
        }
        if (colon == std::string::npos) {
            // This loop only reports keys that do not belong in an object override; the settings
            // themselves are applied after it.
            for (auto k = it.value().begin(); k != it.value().end(); ++k) {
                if (k.key() != "components" && k.key() != "children" && KnownObjectKey(k.key()) &&
                    k.key() != "template" && k.key() != "overrides") {
                    continue;
                }
                LoadContext::Scope bad(ctx, k.key());
                ok = ctx.Error(
                    "an object override sets only name, active, layer, tag, position, rotation and scale");
            }
            ok = ApplyObjectSettings(*target, it.value(), ctx) && ok;
            continue;
        }
        Component* component = detail::FindComponentByTypeName(target, key.substr(colon + 1), ctx);
        if (!component) {
            ok = false;
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().TypeOf(*component);
        if (it.value().contains("enabled")) {
            if (auto* b = dynamic_cast<Behaviour*>(component); b && it.value()["enabled"].is_boolean()) {
                b->SetEnabled(it.value()["enabled"].get<bool>());
            }
        }
        ok = ApplyFields(*component, *type, it.value(), ctx, {"enabled"}) && ok;
    }
    return ok;
}

// Children and nested templates count against the same limit. The root is at depth 0, so depth 64
// still builds and 65 is refused.
constexpr int MAX_DEPTH = 64;

// Makes one object with everything below it, or returns null with the reason in the context. The
// base comes first, either a nested template's tree or an empty object; settings, components,
// children and overrides are then laid over it in that order.
std::unique_ptr<GameObject> BuildNode(const json& j, LoadContext& ctx, int depth) {
    if (depth > MAX_DEPTH) {
        ctx.Error("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + detail::JsonTypeName(j));
        return nullptr;
    }
    bool ok = true;
    // An unknown key, such as a misspelt one, fails the object, but building goes on so that its
    // other faults are found as well.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!KnownObjectKey(it.key())) {
            LoadContext::Scope at(ctx, it.key());
            ok = ctx.Error("unknown key '" + it.key() + "' on an object");
        }
    }

    std::unique_ptr<GameObject> go;
    if (j.contains("template")) {
        LoadContext::Scope at(ctx, "template");
        if (!j["template"].is_string()) {
            ctx.Error("expected a template path");
            return nullptr;
        }
        const std::string path = j["template"].get<std::string>();
        std::string error;
        // Given an error string, the store does not log the failure itself; the reason becomes
        // part of the context's message and is reported once, with the place that named the
        // template.
        auto nested =
            std::dynamic_pointer_cast<Template>((ctx.resources() ? ctx.resources() : ResourceStore::Current())
                                                    ->Load(path, typeid(Template), &error));
        if (!nested) {
            ctx.Error("template '" + path + "' could not be loaded: " + error);
            return nullptr;
        }
        {
            // While the nested nodes are read the context carries the nested file's name, and the
            // outer file's again when the scope ends.
            LoadContext::FileScope file(ctx, path + nested->fileExtension);
            // Built anew from the nested template's JSON each time, so what is laid over the
            // result below never reaches the shared asset.
            go = BuildNode(nested->data, ctx, depth + 1);
        }
        if (!go) return nullptr;
        if (ctx.rootCell() && !*ctx.rootCell()) ctx.SetRoot(go.get());
    } else {
        go = GameObject::CreateDetached("GameObject");
        // An object is made before its children, so the outer one finds the root cell empty and
        // its descendants find it filled.
        if (!*ctx.rootCell()) ctx.SetRoot(go.get());
    }

    // These settings come after the nested template's own, so a name or position given here
    // replaces the one from the template.
    ok = ApplyObjectSettings(*go, j, ctx) && ok;
    if (j.contains("components")) ok = AddComponents(*go, j["components"], ctx) && ok;
    if (j.contains("children")) ok = AddChildren(*go, j["children"], ctx, depth) && ok;
    if (j.contains("overrides")) {
        if (!j.contains("template")) {
            LoadContext::Scope at(ctx, "overrides");
            ok = ctx.Error("overrides apply to a nested \"template\" only");
        } else {
            // Applied last, so an override can also name objects and components added by the lines
            // above.
            ok = ApplyOverrides(*go, j["overrides"], ctx) && ok;
        }
    }
    // Returning null also destroys the partly built tree, which go still owns.
    if (!ok) return nullptr;
    return go;
}

void LogErrors(const LoadContext& ctx) {
    for (const auto& e : ctx.Errors()) Log::Error(e);
}

// The JSON loader: a file with "type" is a data asset of that type, any other
// object is a template.
std::shared_ptr<Asset> LoadJsonAsset(const std::filesystem::path& file, const std::string& resourcePath,
                                     ResourceStore& store, std::string& error);

// Registered while the program's globals are set up, before any store is asked. Promising only
// Asset makes this loader a candidate for every asset type, since a JSON file's real type is known
// only after reading it.
const bool registeredJsonLoader = [] {
    ResourceStore::RegisterLoader(".json", typeid(Asset), &LoadJsonAsset);
    return true;
}();

}  // namespace

// The name written on the template's top object, or the asset's own name when there is none; for a
// loaded template that is the file name without its extension.
std::string TemplateObjectName(const Template& source) {
    if (source.data.is_object() && source.data.contains("name") && source.data["name"].is_string()) {
        return source.data["name"].get<std::string>();
    }
    return source.Name();
}

std::unique_ptr<GameObject> BuildTemplate(const Template& source, LoadContext& ctx) {
    auto go = BuildNode(source.data, ctx, 0);
    if (!go || ctx.HasErrors()) return nullptr;
    // References wait until the whole tree stands, because one may point to an object that comes
    // later in the file.
    if (!ctx.ResolveDeferred()) return nullptr;
    return go;
}

// The prepared form is derived from the data and is what Instantiate tries first, so after a
// change to the data it has to be made again.
void PrepareTemplate(Template& source) {
    source.prepared = PreparedTemplate::Prepare(source.data);
}

namespace {

// From the ready form; null on any fault, which the JSON build then names.
std::unique_ptr<GameObject> BuildPrepared(const Template& source) {
    if (!source.prepared) return nullptr;
    // The context has no file name because its messages are never shown: on a fault Instantiate
    // builds again from the JSON, under the real name.
    LoadContext ctx(std::string(), ResourceStore::Current());
    std::unique_ptr<GameObject> go = source.prepared->Build(ctx);
    if (!go || ctx.HasErrors() || !ctx.ResolveDeferred()) return nullptr;
    return go;
}

}  // namespace

GameObject* Instantiate(const Template& source, const InstantiateParams& params) {
    std::unique_ptr<GameObject> go = BuildPrepared(source);
    // The slower way, for a template that has no prepared form or whose prepared form failed. Only
    // a failure here is logged, and then nothing is placed.
    if (!go) {
        LoadContext ctx(source.ResourcePath() + source.fileExtension, ResourceStore::Current());
        go = BuildTemplate(source, ctx);
        if (!go) {
            LogErrors(ctx);
            return nullptr;
        }
    }
    // The pose asked for is in world terms and replaces the template's own position and rotation;
    // its scale stays.
    if (params.overridePose) {
        Transform* t = go->transform();
        if (params.parent) {
            Transform* p = params.parent->transform();
            // The tree is not attached yet, so the world pose is turned into the parent's terms by
            // hand.
            t->SetLocalPosition(p->InverseTransformPoint(params.position));
            // With the parent at 30 and 90 wanted, the local rotation is 60. Under a mirrored
            // parent turns run the other way, so it becomes -60.
            float delta = params.rotation - p->rotation();
            t->SetLocalRotation(p->IsMirrored() ? -delta : delta);
        } else {
            t->SetLocalPosition(params.position);
            t->SetLocalRotation(params.rotation);
        }
    }
    // Switched off before it is placed, so the object enters the scene already inactive.
    if (!params.active) go->SetActive(false);
    // Ownership of the tree passes to Place; the caller gets a plain pointer and must not delete
    // it.
    return GameObject::Place(std::move(go), params.parent);
}

// Position and rotation are world values even when a parent is given.
GameObject* Instantiate(const Template& source, Vec2 position, float rotation, GameObject* parent) {
    InstantiateParams p;
    p.parent = parent;
    p.overridePose = true;
    p.position = position;
    p.rotation = rotation;
    return Instantiate(source, p);
}

// Leaves the pose as the template has it, so under a parent that pose is relative to the parent.
GameObject* Instantiate(const Template& source, GameObject* parent) {
    InstantiateParams p;
    p.parent = parent;
    return Instantiate(source, p);
}

namespace {

std::shared_ptr<Asset> LoadJsonAsset(const std::filesystem::path& file, const std::string& resourcePath,
                                     ResourceStore& store, std::string& error) {
    const std::string display = resourcePath + ".json";
    json data;
    if (std::string why; !ParseJsonFile(file, data, why)) {
        error = display + ": " + why;
        return nullptr;
    }
    if (!data.is_object()) {
        error = display + ": expected a JSON object at the top";
        return nullptr;
    }

    LoadContext ctx(display, &store);
    if (data.contains("type")) {
        const json& t = data["type"];
        const TypeInfo* type = t.is_string() ? TypeRegistry::Get().Find(t.get<std::string>()) : nullptr;
        // The kind check is what makes the cast to Asset below valid, and a type without a create
        // function cannot be made from a file.
        if (!type || type->kind != TypeInfo::Kind::Asset || !type->create) {
            LoadContext::Scope at(ctx, "type");
            ctx.Error("unknown asset type " + JsonExcerpt(t));
            error = ctx.Errors().front();
            return nullptr;
        }
        std::unique_ptr<Object> made = type->create();
        std::shared_ptr<Asset> asset(static_cast<Asset*>(made.release()));
        asset->SetName(file.stem().string());
        // The results of this and the next call are not needed: every fault lands in the context,
        // which is checked after both, so bad fields and unresolved references are reported
        // together.
        ApplyFields(*asset, *type, data, ctx, {"type"});
        ctx.ResolveDeferred();
        if (ctx.HasErrors()) {
            // Every fault of the file at once; the first one is the summary.
            for (size_t i = 1; i < ctx.Errors().size(); ++i) Log::Error(ctx.Errors()[i]);
            error = ctx.Errors().front();
            return nullptr;
        }
        // Set here, although the store sets it again afterwards, so that OnAfterLoad already sees
        // the path along with the finished fields.
        asset->SetResourcePath(resourcePath);
        asset->OnAfterLoad();
        return asset;
    }

    auto tmpl = std::make_shared<Template>();
    tmpl->SetName(file.stem().string());
    tmpl->SetResourcePath(resourcePath);
    tmpl->data = std::move(data);
    // Build it once off-scene so a fault shows at load, not at the first use.
    if (!BuildTemplate(*tmpl, ctx)) {
        // Starts at 1 because the first message goes back through error, and the store or its
        // caller reports that one.
        for (size_t i = 1; i < ctx.Errors().size(); ++i) Log::Error(ctx.Errors()[i]);
        // A build can fail without leaving a message, so a general one stands in.
        error = ctx.Errors().empty() ? display + ": could not be built" : ctx.Errors().front();
        return nullptr;
    }
    // Done only after the trial build has passed, so a prepared form is never made from data that
    // does not build. The trial tree itself is already gone.
    PrepareTemplate(*tmpl);
    return tmpl;
}

}  // namespace
}  // namespace engine
