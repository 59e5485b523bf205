#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Kestrune {

class HeroButtonRuntimeItem;
class HeroList;
class HeroType;

// One cell of the hero grid: the hero's portrait (a black silhouette while
// locked), its name once owned, a tick when selected, a lock while locked,
// and how a locked hero is obtained. Only an owned hero's cell selects it.
class HeroButton : public engine::Behaviour {
public:
    HeroButton() : engine::Behaviour(false) {}

    engine::Ref<engine::Text> heroNameText;
    engine::Ref<engine::Text> coinAmountText;  // the price, or how a locked hero is obtained
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Image> checkImage;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Image> currencyImage;
    std::shared_ptr<engine::Sprite> selectedBackground;
    std::shared_ptr<engine::Sprite> unselectedBackground;
    std::shared_ptr<engine::Sprite> lockedBackground;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> tokenSprite;
    std::shared_ptr<engine::Sprite> chipSprite;
    engine::Color selectedFontColor = engine::Color::White();
    engine::Color unselectedFontColor{0.106f, 0.106f, 0.141f, 1.0f};
    std::shared_ptr<HeroType> hero;

    bool IsLocked() const { return !_unLocked; }

    void SetHeroButton(std::shared_ptr<HeroType> heroType, bool unlocked, std::shared_ptr<HeroList> heroList);
    void SetCurrency(bool unLocked);
    void SetSelected(bool selected);
    // The cell's own button: an owned hero becomes the current one.
    void ButtonClicked();
    // Unlocks (and pays for) the hero through the roster; with updateUI the
    // cell is redrawn, unselected, whether or not the unlock went through.
    void UnlockHero(bool setAsSelectedHero, bool updateUI);

    void Awake() override;

private:
    static void Show(const engine::Ref<engine::Image>& image, bool shown);
    static void Show(const engine::Ref<engine::Text>& text, bool shown);

    engine::Ref<engine::Button> _button;
    engine::Ref<HeroButtonRuntimeItem> _heroButtonRuntime;
    bool _unLocked = false;
    bool _useSilhouette = true;
    std::shared_ptr<HeroList> _heroList;
};

}  // namespace Kestrune
