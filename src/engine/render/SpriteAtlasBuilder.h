#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Rasterises SVG images with the decoder the game loads them with and packs
// them into the pages of a SpriteAtlas: `out` + ".atlas" and `out` + "-N.page".
// At density 2 each image is rasterised at twice its size. Pages are at most
// `maxPageSide` pixels on a side unless one image alone is larger.
// False with `error` naming the file when an image cannot be read or a file
// cannot be written.
bool BuildSpriteAtlas(const std::vector<std::filesystem::path>& svgs, int density,
                      const std::filesystem::path& out, std::string& error, int maxPageSide = 2048);

}  // namespace engine
