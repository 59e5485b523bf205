// Packs one folder's SVG sprites into a sprite atlas at a density, for the
// build: pack-sprite-atlas DENSITY OUT IN.svg...
// writes OUT.atlas and OUT-0.page, OUT-1.page ... (see SpriteAtlasIndex, PixelPage).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlasBuilder.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pack-sprite-atlas DENSITY OUT IN.svg...\n");
        return 2;
    }
    const int density = std::atoi(argv[1]);
    if (density < 1 || density > 4) {
        std::fprintf(stderr, "pack-sprite-atlas: density must be 1 to 4, not '%s'\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> svgs(argv + 3, argv + argc);
    std::string error;
    // Pages of 2048 pixels at 1x fit every phone's texture limit; the denser set doubles it.
    if (!engine::BuildSpriteAtlas(svgs, density, argv[2], error, 2048 * density)) {
        std::fprintf(stderr, "pack-sprite-atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
