#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A data asset: loaded by resource path from resources/, shared by everyone
// who loads the same path, released when nothing refers to it any more.
class Asset : public Object {
public:
    // The path it was loaded from, "Settings/DefaultSettings"; empty for one made in code.
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string path) { _resourcePath = std::move(path); }

    // Runs once its authored fields are set; reset run-time state here.
    virtual void OnAfterLoad() {}

protected:
    Asset() = default;

private:
    std::string _resourcePath;
};

}  // namespace engine
