#pragma once

#include <memory>

#include "engine/assets/Asset.h"

namespace engine {
class Sprite;
class SpriteLibraryAsset;
}  // namespace engine

namespace Kestrune {

// The look of one hero, loaded only while the hero is on screen: the body's
// parts by category (the aim sprites resolve them by category and label) and
// the hand, drawn over the weapon.
class HeroData : public engine::Asset {
public:
    std::shared_ptr<engine::SpriteLibraryAsset> spriteLibrary;
    std::shared_ptr<engine::Sprite> hand;
};

}  // namespace Kestrune
