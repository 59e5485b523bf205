#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Tile;
}

namespace Kestrune {

// On the level root: with the player's colour-blind option on, walls that
// destroy bullets show `safeTile`, a lattice in blue and yellow that differs
// from every other wall by its pattern and brightness, not only by its red.
// Runs at Start, after the level has put its sub-group's tiles in place.
class ColourBlindWallLook : public engine::Behaviour {
public:
    ColourBlindWallLook() : engine::Behaviour(false) {}

    std::shared_ptr<engine::Tile> normalTile;
    std::shared_ptr<engine::Tile> safeTile;

    void Start() override;
    // Swaps the look of every tilemap under the level; returns the cells changed.
    int Apply(bool colourBlind);
};

}  // namespace Kestrune
