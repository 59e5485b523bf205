#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class Template;
}  // namespace engine

namespace TamberHelper::Variables {
class IntVariable;
}

namespace Kestrune {

class SimpleAudioEvent;
class SniperTargetButton;
class ZombieRuntimeSet;

// The sniper overlay: one target button over the head of every target left,
// the normal controls hidden, the hero's touches off. Picking a target takes
// the shot and closes the overlay; one activation is one shot, charged only
// when a target is picked.
class UI_SniperSubCanvas : public engine::Behaviour {
public:
    UI_SniperSubCanvas() : engine::Behaviour(false) {}

    std::shared_ptr<engine::Template> targetButtonPrefab;
    std::shared_ptr<ZombieRuntimeSet> zombieRuntimeSet;
    std::shared_ptr<TamberHelper::Variables::IntVariable> specialWeapnModeState;
    std::vector<engine::Ref<engine::GameObject>> hideWhileActive;  // the normal in-level controls
    engine::Ref<engine::GameObject> targetParent;  // where the buttons go; the overlay itself when unset
    std::shared_ptr<SimpleAudioEvent> sniperShotSound;
    engine::Ref<engine::AudioSource> audioSource;

    void ActivateSniperMode(int tokenCost);
    void ClearSniperMode(bool showButtons);
    // Told of every sniper shot that hit its target (the level is no longer as it was laid out).
    static inline engine::Signal<> onShotTaken;

    // The shot at a picked target was fired: its sound, and onShotTaken.
    void ShotTaken();

    bool IsActive() const;
    // The buttons of this activation, indexed like the target set was (destroyed ones read as none).
    const std::vector<engine::Ref<SniperTargetButton>>& Buttons() const { return _sniperButtons; }

    void Awake() override;

private:
    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::Ref<SniperTargetButton>> _sniperButtons;
};

}  // namespace Kestrune
