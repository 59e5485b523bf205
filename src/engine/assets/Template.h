#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class LoadContext;
class PreparedTemplate;

// A stored object tree (a prefab): JSON read once, instantiated many times.
//
//   {"name": "Bullet", "layer": "Bullet", "position": [0, 0], "rotation": 0, "scale": [1, 1],
//    "active": true, "tag": "",
//    "components": [{"type": "Bullet", "speed": 20}, ...],
//    "children": [{...}, {"template": "Effects/Spark", "name": "Spark",
//                         "overrides": {"Glow:SpriteRenderer": {"color": "#ffcc00"},
//                                       ":Spark": {"lifetime": 0.5},
//                                       "Glow": {"active": false}}}]}
//
// A node with "template" instantiates that template; its other keys then
// apply on top ("components" and "children" are added). Override keys are
// "Child/Path" for object settings and "Child/Path:Type" (":Type" for the
// nested root) for component fields. A root may state "size": [w, h], its
// natural size in world units, which importers scale drawn objects against.
class Template : public Asset {
public:
    nlohmann::json data;
    // Authoring data that no component reads, kept for tools (a Tiled map's
    // custom properties by name, such as its stored "solution").
    nlohmann::json properties = nlohmann::json::object();
    // The extension of the file it came from, for messages (".json", ".tmj").
    std::string fileExtension = ".json";
    // The ready form instances are built from, made by the store's loaders
    // (PreparedTemplate.h); none for a template made in code.
    std::shared_ptr<const PreparedTemplate> prepared;
};

// Lays out `source.prepared` from its data (after it has built once with
// every check); left empty when the data holds what the ready form lacks.
void PrepareTemplate(Template& source);

// The name its root object gets: the "name" in the file, else the file's own name.
std::string TemplateObjectName(const Template& source);

// Builds the tree detached from any scene; no lifecycle hook runs. Null on
// errors, which are in `ctx`.
std::unique_ptr<GameObject> BuildTemplate(const Template& source, LoadContext& ctx);

struct InstantiateParams {
    GameObject* parent = nullptr;
    bool overridePose = false;  // place at `position` and `rotation` (world) instead of the template's pose
    Vec2 position{};
    float rotation = 0.0f;
    bool active = true;  // false: the root starts inactive (pools prepare instances so)
};

// A live copy in the active scene (or under the parent). Null, with the
// errors logged, when the template cannot be built.
GameObject* Instantiate(const Template& source, const InstantiateParams& params);
GameObject* Instantiate(const Template& source, Vec2 position, float rotation, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);

}  // namespace engine
