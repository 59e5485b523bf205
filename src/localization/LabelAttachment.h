#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// A behaviour that drives the label of type `Label` on its own object, found
// once at creation; without one the text reads empty and writes are dropped.
// `kind` names the label in the warning ("text", "rich-text").
template <typename Label, const char* kind>
class LabelAttachment : public engine::Behaviour {
public:
    std::string text() const { return _text ? _text->text : std::string(); }
    void SetText(std::string value) {
        if (_text) _text->SetText(std::move(value));
    }

    void Awake() override {
        _text = gameObject()->template GetComponent<Label>();
        if (!_text) {
            engine::Log::Warning(std::string("No ") + kind + " label on object " + gameObject()->Name() +
                                 " for its localized text");
        }
    }

protected:
    LabelAttachment() : engine::Behaviour(false) {}

    engine::Ref<Label> _text;
};

}  // namespace Kestrune
