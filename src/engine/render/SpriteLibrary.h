#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/SpriteLibraryAsset.h"

namespace engine {

// The library the SpriteResolvers on this object and below read from.
class SpriteLibrary : public Behaviour {
public:
    SpriteLibrary() : Behaviour(false) {}

    std::shared_ptr<SpriteLibraryAsset> spriteLibraryAsset;

    // Replaces the library; resolvers below show its sprites from the next frame's LateUpdate.
    void SetLibrary(std::shared_ptr<SpriteLibraryAsset> library);
    std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label) const;
    uint64_t version() const { return _version; }

private:
    uint64_t _version = 1;
};

}  // namespace engine
