/*
 * Finds the piece of a prebuilt atlas page that holds a given SVG. FindImage derives the index's
 * resource path from the image's folder, loads it through the store, which calls the loader
 * registered here, and compares the SVG's bytes with the recorded fingerprint. Only on a match
 * does PageTexture supply the page, shared by the images on it. The atlas refers to its pages
 * weakly, while each page is created with a shared pointer to the atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <fstream>
#include <iterator>

#include "engine/assets/JsonText.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/Texture.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(SpriteAtlas, Asset) {}

namespace fs = std::filesystem;

// A struct rather than a free function because SpriteAtlas names it as a friend, which lets it
// fill the private folder and page list.
struct SpriteAtlasLoader {
    static std::shared_ptr<Asset> Load(const fs::path& file, const std::string& resourcePath, ResourceStore&,
                                       std::string& error) {
        nlohmann::json j;
        auto atlas = std::make_shared<SpriteAtlas>();
        if (!ParseJsonFile(file, j, error) || !atlas->index.FromJson(j, error)) {
            error = resourcePath + ".atlas: " + error + "; rebuild the atlases";
            return nullptr;
        }
        atlas->_folder = file.parent_path();
        // One empty slot per page; the index has already checked that each image's page number
        // lies in this range, so PageTexture can use it directly.
        atlas->_pages.resize(atlas->index.pages.size());
        return atlas;
    }
};

namespace {

const bool registeredLoader = [] {
    ResourceStore::RegisterLoader(".atlas", typeid(SpriteAtlas), &SpriteAtlasLoader::Load);
    return true;
}();

bool ReadFileBytes(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string SpriteAtlas::ResourcePathFor(std::string_view folder, int density) {
    return "Atlases/" + std::to_string(density) + "x/" + std::string(folder);
}

// An expired slot is refilled with a new deferred texture that takes its size from the index. The
// page number must be within the index's pages.
std::shared_ptr<Texture> SpriteAtlas::PageTexture(const std::shared_ptr<SpriteAtlas>& atlas, int page) {
    std::shared_ptr<Texture> texture = atlas->_pages[page].lock();
    if (texture) return texture;
    const SpriteAtlasIndex::Page& p = atlas->index.pages[page];
    texture = Texture::Deferred(atlas->_folder / p.file, p.width, p.height, atlas);
    texture->SetName(atlas->ResourcePath() + "-" + std::to_string(page));
    atlas->_pages[page] = texture;
    return texture;
}

std::shared_ptr<Texture> SpriteAtlas::FindImage(ResourceStore& store, const std::string& resourcePath,
                                                const fs::path& svgFile) {
    const size_t slash = resourcePath.rfind('/');
    // Atlases are made per folder, so a path without one has none. "Sprites/Objects/Crate" splits
    // into "Sprites/Objects" and "Crate".
    if (slash == std::string::npos) return nullptr;
    const std::string_view folder = std::string_view(resourcePath).substr(0, slash);
    const std::string_view name = std::string_view(resourcePath).substr(slash + 1);
    std::string svg;
    // The SVG is read at most once, and only after some index lists its name.
    bool svgRead = false;
    const int preferred = store.ImageDensity();
    const std::vector<int> densities = preferred == 1 ? std::vector<int>{1} : std::vector<int>{preferred, 1};
    for (int density : densities) {
        const std::string atlasPath = ResourcePathFor(folder, density);
        // An absent atlas is ordinary and skipped silently; one that exists but fails to load is
        // reported below.
        if (!store.Find(atlasPath, ".atlas")) continue;
        std::string error;
        auto atlas =
            std::dynamic_pointer_cast<SpriteAtlas>(store.Load(atlasPath, typeid(SpriteAtlas), &error));
        if (!atlas) {
            // The SVG is drawn as before the atlases existed; the fault is said once.
            store.ReportOnce(error);
            continue;
        }
        auto it = atlas->index.images.find(name);
        if (it == atlas->index.images.end()) continue;
        const SpriteAtlasIndex::Image& image = it->second;
        if (!svgRead) {
            svgRead = true;
            // Gives up entirely instead of trying the next density, which would need the same
            // bytes.
            if (!ReadFileBytes(svgFile, svg)) return nullptr;
        }
        // The length is compared first, so the hash is computed only when lengths agree. A
        // mismatch means the atlas holds other content, and the next density may still match.
        if (svg.size() != image.bytes || SpriteAtlasIndex::Hash(svg) != image.hash) continue;
        // The rect is in page pixels but width and height are the size at density 1: a 64 pixel
        // image at density 2 has a rect 128 wide.
        return Texture::Region(PageTexture(atlas, image.page), image.rect, image.width, image.height);
    }
    return nullptr;
}

}  // namespace engine
