/*
 * Registers the asset base type with no parent and an empty body.
 */
#include "engine/assets/Asset.h"

#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Asset, void) {}

}  // namespace engine
