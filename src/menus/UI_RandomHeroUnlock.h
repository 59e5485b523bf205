#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace Kestrune {

class AudioEvent;
class HeroButton;
class HeroButtonRuntimeSet;

// The random hero unlock popup: the winner among the locked coin heroes is
// drawn and paid for first, then the popup spins through their silhouettes,
// slows down and reveals the winner in colour with its ok and close buttons.
class UI_RandomHeroUnlock : public engine::Behaviour {
public:
    UI_RandomHeroUnlock() : engine::Behaviour(false) {}

    std::shared_ptr<HeroButtonRuntimeSet> heroButtonRuntimeSet;
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> titleText;
    std::string titleTextSpinKey;
    std::string titleTextUnlockKey;  // a format with {0} = the hero's name
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<AudioEvent> audioEventCycle;
    std::shared_ptr<AudioEvent> audioEventStop;

    void StartRandomHeroUnlock();
    // The use button: the winner becomes the current hero.
    void SelectUseNewHero();

    // The hero won by the last spin (set as soon as the spin starts).
    HeroButton* NewHero() const { return _newHero.Get(); }
    bool Spinning() const { return _spinning; }

private:
    engine::Routine PlayRandomSequence(std::vector<HeroButton*> lockedHeroes);
    void ShowPortrait(const HeroButton& cell, bool revealed);
    void SetTitle(const std::string& text);
    static void ShowButton(const engine::Ref<engine::Button>& button, bool shown);

    engine::Ref<HeroButton> _newHero;
    bool _spinning = false;
};

}  // namespace Kestrune
