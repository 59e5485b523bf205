#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Kestrune {

// A behaviour that drives the plain text label on its own object. The label is
// found once, at creation; without one the text reads empty and writes are dropped.
class TextAttachment : public engine::Behaviour {
public:
    std::string text() const { return _text ? _text->text : std::string(); }
    void SetText(std::string value);

    void Awake() override;

protected:
    TextAttachment() : engine::Behaviour(false) {}

    engine::Ref<engine::Text> _text;
};

}  // namespace Kestrune
