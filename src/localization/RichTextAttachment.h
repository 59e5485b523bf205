#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"

namespace Kestrune {

// A behaviour that drives the rich-text label on its own object, found once at
// creation; without one the text reads empty and writes are dropped.
class RichTextAttachment : public engine::Behaviour {
public:
    std::string text() const { return _text ? _text->text : std::string(); }
    void SetText(std::string value);

    void Awake() override;

protected:
    RichTextAttachment() : engine::Behaviour(false) {}

    engine::Ref<engine::RichText> _text;
};

}  // namespace Kestrune
