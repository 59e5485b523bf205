// The wall-look swap: the default tile set, and replacing one set by another.
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Tilemap.h"
#include "level/TileMapSwapSettings.h"
#include "level/TilemapSwitcher.h"

namespace Kestrune {

TileMapSwapSettings* TileMapSwapSettings::Instance() {
    if (!_instance) {
        if (engine::ResourceStore* store = engine::ResourceStore::Current()) {
            _instance = store->Load<TileMapSwapSettings>(RESOURCE_PATH);
        }
    }
    return _instance.get();
}

void TileMapSwapSettings::InitializeFromDefault(const TileMapSwapSettings& settings) {
    _instance.reset();
    auto copy = std::make_shared<TileMapSwapSettings>();
    copy->defaultTiles = settings.defaultTiles;
    _instance = std::move(copy);
}

void TilemapSwitcher::SwapTiles(engine::Tilemap* tilemap, const LevelBlockTiles& oldTiles,
                                const LevelBlockTiles& newTiles) {
    if (!tilemap) return;
    if (newTiles.tiles.size() < oldTiles.tiles.size()) {
        engine::Log::Warning("Tile set '" + newTiles.ResourcePath() + "' has fewer tiles than '" +
                             oldTiles.ResourcePath() + "'; the extra kinds keep their look");
    }
    const size_t count = std::min(oldTiles.tiles.size(), newTiles.tiles.size());
    for (size_t i = 0; i < count; ++i) tilemap->SwapTile(oldTiles.tiles[i], newTiles.tiles[i]);
}

KESTRUNE_REGISTER_TYPE(LevelBlockTiles, engine::TileSet) {}
KESTRUNE_REGISTER_TYPE(TileMapSwapSettings, engine::Asset) {
    type.Field("defaultTiles", &TileMapSwapSettings::defaultTiles);
}

}  // namespace Kestrune
