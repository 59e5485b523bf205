/*
 * Turns a pointer click or a direct Press call into an optional sound followed by the onClick
 * calls, with both routes sharing the same active and interactable checks.
 */
#include "engine/ui/Button.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Button, Selectable) {
    type.Field("onClick", &Button::onClick)
        .Field("clickSound", &Button::clickSound)
        .Method("Press", &Button::Press);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (clickSound) {
        auto* source = gameObject()->GetComponent<AudioSource>();
        // The added source stays on the object, so later presses find and reuse it.
        if (!source) {
            source = gameObject()->AddComponent<AudioSource>();
            source->playOnAwake = false;
        }
        source->PlayOneShot(clickSound);
    }
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine
