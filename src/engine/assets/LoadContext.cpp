/*
 * Tracks which file and JSON path a load is at, so an error carries its place, and queues work
 * that must wait for other objects. Entering another file parks the file, path and root cell in a
 * FileScope, whose destructor puts them back. Deferred steps keep a copy of the place they were
 * queued from, and ResolveDeferred swaps it in around each step.
 */
#include "engine/assets/LoadContext.h"

#include <utility>

namespace engine {

std::string LoadContext::JsonPath() const {
    std::string out;
    for (const auto& seg : _path) {
        if (!seg.empty() && seg[0] == '[') {
            out += seg;
        } else {
            if (!out.empty()) out += '.';
            out += seg;
        }
    }
    return out;
}

bool LoadContext::Error(const std::string& message) {
    std::string where = JsonPath();
    _errors.push_back(_file + (where.empty() ? "" : ": at " + where) + ": " + message);
    return false;
}

LoadContext::FileScope::FileScope(LoadContext& ctx, std::string file)
    : _ctx(ctx), _file(std::move(ctx._file)), _path(std::move(ctx._path)), _root(ctx._root) {
    _ctx._file = std::move(file);
    _ctx._path.clear();
    // A new cell rather than a null written into the old one, since deferred steps may still share
    // the old cell.
    _ctx._root = std::make_shared<GameObject*>(nullptr);
}

LoadContext::FileScope::~FileScope() {
    _ctx._file = std::move(_file);
    _ctx._path = std::move(_path);
    _ctx._root = std::move(_root);
}

void LoadContext::Defer(std::function<void(LoadContext&)> step) {
    // A zombie alone defers dozens of references: skip the first few regrowths.
    if (_deferred.empty()) _deferred.reserve(64);
    _deferred.push_back({_file, _path, std::move(step)});
}

bool LoadContext::ResolveDeferred() {
    const size_t before = _errors.size();
    // Index loop: a step may defer more.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        // Moved out before it runs: a step that defers more can reallocate the vector.
        Deferred d = std::move(_deferred[i]);
        std::string savedFile = std::exchange(_file, d.file);
        std::vector<std::string> savedPath = std::exchange(_path, d.path);
        d.step(*this);
        _file = std::move(savedFile);
        _path = std::move(savedPath);
    }
    _deferred.clear();
    return _errors.size() == before;
}

}  // namespace engine
