/*
 * Replaces one wall tile with another across the tilemaps below this object, at Start when the
 * player's option is on.
 */
#include "level/ColourBlindWallLook.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tilemap.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

void ColourBlindWallLook::Start() {
    if (PlayerOptions::ColourBlindWalls()) Apply(true);
}

int ColourBlindWallLook::Apply(bool colourBlind) {
    // Both tiles are needed whichever way the swap runs, as false turns safeTile back into
    // normalTile; with either unset nothing changes and the count is 0.
    if (!normalTile || !safeTile) return 0;
    const auto& from = colourBlind ? normalTile : safeTile;
    const auto& to = colourBlind ? safeTile : normalTile;
    int changed = 0;
    for (auto* tilemap : gameObject()->GetComponentsInChildren<engine::Tilemap>(true))
        changed += tilemap->SwapTile(from, to);
    return changed;
}

KESTRUNE_REGISTER_TYPE(ColourBlindWallLook, engine::Behaviour) {
    type.Field("normalTile", &ColourBlindWallLook::normalTile)
        .Field("safeTile", &ColourBlindWallLook::safeTile);
}

}  // namespace Kestrune
