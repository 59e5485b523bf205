#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace Kestrune {

class HeroButtonRuntimeSet;
class HeroType;

// The window announcing a hero won from the daily rewards, with a button to
// play as that hero at once.
class UI_DailyRewardHeroSubCanvas : public engine::Behaviour {
public:
    UI_DailyRewardHeroSubCanvas() : engine::Behaviour(false) {}

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Canvas> canvas;
    std::shared_ptr<HeroButtonRuntimeSet> heroButtonRuntimeSet;

    void UpdateSubCanvas(std::shared_ptr<HeroType> hero);
    void SetCanvasVisable(bool visible);
    // The use button: the new hero becomes the current one, as by its cell.
    void SelectUseNewHero();
    // The window goes for good.
    void Close();

    HeroType* NewHero() const { return _newHero.get(); }

private:
    std::shared_ptr<HeroType> _newHero;
};

}  // namespace Kestrune
