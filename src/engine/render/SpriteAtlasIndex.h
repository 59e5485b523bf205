#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

// What a sprite atlas holds: the SVG images of one resource folder,
// rasterised at build time at one density (page pixels per image pixel) and
// packed into pages. Written by the packer as JSON, read by SpriteAtlas:
//
//   {"density": 1, "pages": [{"file": "Objects-0.page", "size": [512, 256]}],
//    "images": {"Crate": {"page": 0, "rect": [2, 2, 128, 128], "size": [128, 128],
//                         "bytes": 1834, "hash": "9f0c1d2e3a4b5c6d"}}}
//
// `size` is the image's own size; `bytes` and `hash` (FNV-1a, 64 bits) are
// those of the SVG it was made from, so an SVG edited since the build is
// rasterised again instead of drawn stale.
struct SpriteAtlasIndex {
    // Pixels copied outward around each image, so filtering at its edge reads
    // the edge again, as it would at the border of a texture of its own.
    static constexpr int EXTRUDE = 2;

    struct Image {
        int page = 0;
        Rect rect;                  // page pixels, inside the extrusion
        int width = 0, height = 0;  // image pixels
        uint64_t bytes = 0;
        uint64_t hash = 0;
    };
    struct Page {
        std::string file;  // beside the index
        int width = 0, height = 0;
    };

    int density = 1;
    std::vector<Page> pages;
    std::map<std::string, Image, std::less<>> images;  // by file name without ".svg"

    static uint64_t Hash(std::string_view bytes);

    std::string ToJson() const;
    // False with `error` saying what is wrong when `j` is not a whole, consistent index.
    bool FromJson(const nlohmann::json& j, std::string& error);
};

}  // namespace engine
