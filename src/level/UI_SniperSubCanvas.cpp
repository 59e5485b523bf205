/*
 * Opens and closes an overlay for picking one target. Activation hides the listed controls,
 * enables the canvas and makes a button for each entry of the target set; clearing destroys the
 * buttons and disables the canvas again. Each button receives this overlay, its target, a
 * transform to follow and the token cost, and nothing is charged here. The button list keeps the
 * positions the targets had at activation.
 */
#include "level/UI_SniperSubCanvas.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "foundation/IntVariable.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/SniperTargetButton.h"

namespace Kestrune {

void UI_SniperSubCanvas::Awake() {
    _canvas = gameObject()->GetComponent<engine::Canvas>();
    if (_canvas) _canvas->SetEnabled(false);  // until a weapon is used
}

bool UI_SniperSubCanvas::IsActive() const {
    return _canvas && _canvas->IsLive();
}

void UI_SniperSubCanvas::ActivateSniperMode(int tokenCost) {
    if (specialWeapnModeState) specialWeapnModeState->SetCurrentValue(1);
    for (const auto& object : hideWhileActive) {
        if (object) object->SetActive(false);
    }
    // The overlay counts as open from here on, even when a check below returns before there are
    // buttons, so it still takes ClearSniperMode to close it.
    if (_canvas) _canvas->SetEnabled(true);

    _sniperButtons.clear();
    if (!zombieRuntimeSet) return;
    if (!targetButtonPrefab) {
        engine::Log::Error("UI_SniperSubCanvas: no targetButtonPrefab; the sniper has nothing to show");
        return;
    }
    const auto& targets = zombieRuntimeSet->Items;
    // Sized up front because the slots are filled by index from the back; a target whose button
    // could not be made keeps an empty slot and the others keep their positions.
    _sniperButtons.resize(targets.size());
    engine::GameObject* parent = targetParent ? targetParent.Get() : gameObject();
    // The test compares before it decrements, so three targets give 2, 1, 0 and an empty set skips
    // the body without the unsigned index wrapping inside it.
    for (size_t n = targets.size(); n-- > 0;) {
        ZombieRuntimeItem* target = targets[n];
        // The button follows the target itself unless it is a zombie with a head collider.
        engine::Transform* follow = target->transform();
        if (auto* zombie = target->gameObject()->GetComponent<ZombieController>();
            zombie && zombie->headCollider)
            follow = zombie->headCollider->transform();
        engine::GameObject* made = engine::Instantiate(*targetButtonPrefab, parent);
        auto* button = made ? made->GetComponent<SniperTargetButton>() : nullptr;
        if (!button) {
            engine::Log::Error("UI_SniperSubCanvas: the target button template has no SniperTargetButton");
            // Without the component the object could not be set up as a target, so it is not left
            // on the overlay.
            if (made) engine::GameObject::Destroy(made);
            continue;
        }
        made->SetName("Target" + std::to_string(n));
        button->SetButton(this, target, follow, tokenCost);
        _sniperButtons[n] = button;
    }
}

void UI_SniperSubCanvas::ClearSniperMode(bool showButtons) {
    for (const auto& object : hideWhileActive) {
        // Passing false closes the overlay but keeps the normal controls hidden.
        if (object) object->SetActive(showButtons);
    }
    for (size_t n = _sniperButtons.size(); n-- > 0;) {
        if (SniperTargetButton* button = _sniperButtons[n].Get())
            engine::GameObject::Destroy(button->gameObject());
    }
    _sniperButtons.clear();
    if (_canvas) _canvas->SetEnabled(false);
    if (specialWeapnModeState) specialWeapnModeState->SetCurrentValue(0);
}

void UI_SniperSubCanvas::ShotTaken() {
    if (sniperShotSound && audioSource) sniperShotSound->Play(audioSource.Get());
    // Emitted with or without a sound; the signal is static, so listeners need no particular
    // overlay.
    onShotTaken.Emit();
}

KESTRUNE_REGISTER_TYPE(UI_SniperSubCanvas, engine::Behaviour) {
    type.Field("targetButtonPrefab", &UI_SniperSubCanvas::targetButtonPrefab)
        .Field("zombieRuntimeSet", &UI_SniperSubCanvas::zombieRuntimeSet)
        .Field("specialWeapnModeState", &UI_SniperSubCanvas::specialWeapnModeState)
        .Field("hideWhileActive", &UI_SniperSubCanvas::hideWhileActive)
        .Field("targetParent", &UI_SniperSubCanvas::targetParent)
        .Field("sniperShotSound", &UI_SniperSubCanvas::sniperShotSound)
        .Field("audioSource", &UI_SniperSubCanvas::audioSource);
}

}  // namespace Kestrune
