/*
 * Registers LocalizedText under TextAttachment, exposing its key and the SetText overload that
 * takes no arguments.
 */
#include "localization/LocalizedText.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(LocalizedText, TextAttachment) {
    type.Field("key", &LocalizedText::key)
        .Method("SetText", static_cast<void (LocalizedText::*)()>(&LocalizedText::SetText));
}

}  // namespace Kestrune
