#pragma once

#include <memory>

#include "engine/assets/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

class AudioClip;

// A control that runs its calls when clicked: pressed and released on it with
// no drag in between, while interactable.
//
//   {"type": "Button", "clickSound": "@Sounds/Click",
//    "onClick": [{"target": "#:MenuScreen", "method": "Open"}]}
//
// The click sound plays through an AudioSource on the button's object, so a
// mixer group set there applies; a button without one gets a plain source.
class Button : public Selectable, public IPointerClickHandler {
public:
    PersistentCallList onClick;
    std::shared_ptr<AudioClip> clickSound;  // optional

    // What a click does, for code that clicks without a pointer (a back key).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
