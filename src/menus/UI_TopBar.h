#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

// The bar above the menus with the selected hero's portrait. The portrait is
// the way into the hero selection: tapping it raises `showHeroSelectEvent`.
// A hero whose portrait sprite cannot be loaded shows `fallbackPortrait`;
// the missing path is logged once per run, not on every refresh.
class UI_TopBar : public engine::Behaviour {
public:
    UI_TopBar() : engine::Behaviour(false) {}

    engine::Ref<engine::Image> selectedHero;
    std::shared_ptr<engine::Sprite> fallbackPortrait;
    std::shared_ptr<TamberHelper::Events::VoidEvent> showHeroSelectEvent;

    void Start() override;
    // Bound to the hero-selected event.
    void SelectedHeroChanged();
    void ShowHeroSelect();

    // Forgets which missing portraits were logged (tests).
    static void ResetLoggedMissing();
};

}  // namespace Kestrune
