#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/SpriteAtlasIndex.h"

namespace engine {

class ResourceStore;
class Texture;

// A sprite atlas the build made from one folder of SVG images (see
// SpriteAtlasIndex). For the folder "Sprites/Objects" at density 1 the files are
//   Atlases/1x/Sprites/Objects.atlas     the index
//   Atlases/1x/Sprites/Objects-0.page    its pages (see PixelPage)
// in a resource folder: the build's own beside the sources, or the installed one.
// Its pages are decoded only when something is drawn from them.
class SpriteAtlas : public Asset {
public:
    SpriteAtlasIndex index;

    // Where the atlas of `folder` at `density` lives as a resource path.
    static std::string ResourcePathFor(std::string_view folder, int density);

    // The region of a built atlas that holds the SVG at `svgFile` (resource
    // path `resourcePath`), at the store's image density, or else at density 1;
    // null when no atlas holds it as it is now (a new or edited SVG).
    static std::shared_ptr<Texture> FindImage(ResourceStore& store, const std::string& resourcePath,
                                              const std::filesystem::path& svgFile);

private:
    // Pages keep their atlas alive while anything draws from them, so a later
    // load from the same folder finds the same page instead of a second copy.
    static std::shared_ptr<Texture> PageTexture(const std::shared_ptr<SpriteAtlas>& atlas, int page);

    std::filesystem::path _folder;  // where the index was read
    std::vector<std::weak_ptr<Texture>> _pages;

    friend struct SpriteAtlasLoader;
};

}  // namespace engine
