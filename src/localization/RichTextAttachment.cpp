/*
 * Registers RichTextAttachment under engine::Behaviour, adding no fields or methods.
 */
#include "localization/RichTextAttachment.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(RichTextAttachment, engine::Behaviour) {}

}  // namespace Kestrune
