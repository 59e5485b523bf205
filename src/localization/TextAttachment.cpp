/*
 * Registers TextAttachment under engine::Behaviour, adding no fields or methods.
 */
#include "localization/TextAttachment.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(TextAttachment, engine::Behaviour) {}

}  // namespace Kestrune
