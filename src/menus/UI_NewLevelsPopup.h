#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Asset;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace Kestrune {

class LevelGroupType;

// The popup of the win screen announcing a level group this win unlocked.
class UI_NewLevelsPopup : public engine::Behaviour {
public:
    UI_NewLevelsPopup() : engine::Behaviour(false) {}

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> newGameModeText;
    std::string newGameModeUnlockedKey;  // a format with {0} = the group's shown name
    engine::Ref<engine::Image> bannerImage;

    // `banner` is a sprite; anything else leaves the banner image as it is.
    void ShowPopup(const std::shared_ptr<LevelGroupType>& levelGroupType,
                   const std::shared_ptr<engine::Asset>& banner);
};

}  // namespace Kestrune
