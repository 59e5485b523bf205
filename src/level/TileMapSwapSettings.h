#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "level/LevelBlockTiles.h"

namespace Kestrune {

// The tile set every level template is drawn with.
class TileMapSwapSettings : public engine::Asset {
public:
    static constexpr const char* RESOURCE_PATH = "LevelBlocks/TilemapSwap";

    std::shared_ptr<LevelBlockTiles> defaultTiles;

    // The current resource store's copy; null (with the error logged) when missing.
    static TileMapSwapSettings* Instance();
    // Replaces the instance with a fresh copy of `settings` that is never saved (a tooling hook).
    static void InitializeFromDefault(const TileMapSwapSettings& settings);

private:
    static inline std::shared_ptr<TileMapSwapSettings> _replacement;
};

}  // namespace Kestrune
