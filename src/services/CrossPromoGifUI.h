#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class GifPlayer;
class Text;
}  // namespace engine

namespace Kestrune {

class CrossPromoGifData;

// The cross-promotion banner. Hidden until the loader has applied settings
// that allow it and its animation is playing; from then on it stays up. A
// banner whose GIF never loads stays hidden. Tapping it opens the promoted
// game's store page. The GIF player sits outside the hidden frame, so it
// keeps loading while the frame is off.
class CrossPromoGifUI : public engine::Behaviour {
public:
    std::shared_ptr<CrossPromoGifData> gifData;
    engine::Ref<engine::Text> gameNameText;
    engine::Ref<engine::Text> gameDescText;
    engine::Ref<engine::GameObject> crosspromoFrame;
    engine::Ref<engine::GifPlayer> gifPlayer;

    void ButtonClick();

    bool IsShowing() const { return _showing; }

    void Awake() override;
    void Update() override;

private:
    bool _isGifLoaded = false;  // the settings have been seen (whether or not they allow a banner)
    bool _showing = false;
};

}  // namespace Kestrune
