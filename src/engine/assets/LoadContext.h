#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class ResourceStore;

// State of one load: the file being read, where in its JSON we are, the
// errors found so far and the references to resolve once every object exists.
class LoadContext {
public:
    LoadContext(std::string file, ResourceStore* resources) : _file(std::move(file)), _resources(resources) {}

    const std::string& file() const { return _file; }
    ResourceStore* resources() const { return _resources; }

    // Records "file: at path: message". Always returns false, for `return ctx.Error(...)`.
    bool Error(const std::string& message);
    bool HasErrors() const { return !_errors.empty(); }
    const std::vector<std::string>& Errors() const { return _errors; }
    std::string JsonPath() const;

    // Enters a key or an index of the JSON while it lives.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string segment) : _ctx(ctx) { _ctx._path.push_back(std::move(segment)); }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, "[" + std::to_string(index) + "]") {}
        ~Scope() { _ctx._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& _ctx;
    };

    // Switches to another file (a nested template) while it lives.
    class FileScope {
    public:
        FileScope(LoadContext& ctx, std::string file);
        ~FileScope();

    private:
        LoadContext& _ctx;
        std::string _file;
        std::vector<std::string> _path;
        std::shared_ptr<GameObject*> _root;
    };

    // The root of the template being built: "#" references start from it.
    std::shared_ptr<GameObject*> rootCell() const { return _root; }
    void SetRoot(GameObject* root) { *_root = root; }

    // Runs after every object of the load exists, with the context as it is
    // now (file and path), so late errors still say where they came from.
    void Defer(std::function<void(LoadContext&)> step);
    // Runs the deferred steps; false if any of them reported an error.
    bool ResolveDeferred();

private:
    struct Deferred {
        std::string file;
        std::vector<std::string> path;
        std::function<void(LoadContext&)> step;
    };

    std::string _file;
    ResourceStore* _resources;
    std::vector<std::string> _path;
    std::vector<std::string> _errors;
    std::vector<Deferred> _deferred;
    std::shared_ptr<GameObject*> _root = std::make_shared<GameObject*>(nullptr);
};

}  // namespace engine
