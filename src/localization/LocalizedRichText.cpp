/*
 * Registers the label's key and its SetText without arguments; the cast picks that overload by its
 * signature.
 */
#include "localization/LocalizedRichText.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(LocalizedRichText, RichTextAttachment) {
    type.Field("key", &LocalizedRichText::key)
        .Method("SetText", static_cast<void (LocalizedRichText::*)()>(&LocalizedRichText::SetText));
}

}  // namespace Kestrune
