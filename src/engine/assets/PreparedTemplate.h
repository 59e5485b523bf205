#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class LoadContext;

// A template made ready to instantiate: every component type, field and
// nested template looked up once, plain field values converted once, and a
// nested template's overrides kept as a small list of changes to its copy.
// Building from it walks no JSON keys and looks up no names; values that
// depend on the instance (object references, wired calls) or on the store
// (nested templates) are still resolved for every copy. An asset field keeps
// what the store answered until the store may answer otherwise (it let an
// asset go, or a file was placed), so an asset or a template reloaded from
// disk still shows in the next copy.
//
// Made by the store's loaders after the template has built once with every
// check, and owned by the template, so it goes when the store lets the
// template go. It points into the template's JSON, which must not change.
class PreparedTemplate {
public:
    // Null when the data holds something this form does not lay out; the
    // template is then built from its JSON as before.
    static std::unique_ptr<PreparedTemplate> Prepare(const nlohmann::json& data);
    ~PreparedTemplate();

    // The detached tree, or null on any fault; the caller then builds from
    // the JSON, which says what is wrong. Deferred references are left in `ctx`.
    std::unique_ptr<GameObject> Build(LoadContext& ctx) const;

    struct Node;

private:
    PreparedTemplate();
    static std::unique_ptr<GameObject> BuildNode(const Node& node, LoadContext& ctx, int depth);
    std::unique_ptr<Node> _root;
};

}  // namespace engine
