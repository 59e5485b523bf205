#include "localization/RichTextAttachment.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrune {

void RichTextAttachment::Awake() {
    _text = gameObject()->GetComponent<engine::RichText>();
    if (!_text) {
        engine::Log::Warning("No rich-text label on object " + gameObject()->Name() +
                             " for its localized text");
    }
}

void RichTextAttachment::SetText(std::string value) {
    if (_text) _text->SetText(std::move(value));
}

KESTRUNE_REGISTER_TYPE(RichTextAttachment, engine::Behaviour) {}

}  // namespace Kestrune
