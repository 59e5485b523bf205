#include "localization/TextAttachment.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrune {

void TextAttachment::Awake() {
    _text = gameObject()->GetComponent<engine::Text>();
    if (!_text)
        engine::Log::Warning("No text label on object " + gameObject()->Name() + " for its localized text");
}

void TextAttachment::SetText(std::string value) {
    if (_text) _text->SetText(std::move(value));
}

KESTRUNE_REGISTER_TYPE(TextAttachment, engine::Behaviour) {}

}  // namespace Kestrune
