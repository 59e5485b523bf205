// The wall-look swap: the default tile set, and replacing one set by another.
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Tilemap.h"
#include "level/TileMapSwapSettings.h"
#include "level/TilemapSwitcher.h"

namespace Kestrune {

TileMapSwapSettings* TileMapSwapSettings::Instance() {
    if (_replacement) return _replacement.get();
    // Asked of the current store every time, which keeps it: a copy held from
    // an earlier store would name tiles no level of this store is drawn with.
    engine::ResourceStore* store = engine::ResourceStore::Current();
    return store ? store->Load<TileMapSwapSettings>(RESOURCE_PATH).get() : nullptr;
}

void TileMapSwapSettings::InitializeFromDefault(const TileMapSwapSettings& settings) {
    auto copy = std::make_shared<TileMapSwapSettings>();
    copy->defaultTiles = settings.defaultTiles;
    _replacement = std::move(copy);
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
