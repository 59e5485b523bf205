/*
 * Registers Fan and Spikes, which have no fields or methods to declare.
 */
#include "level/LevelMechanismMarkers.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(Fan, engine::Behaviour) {}
KESTRUNE_REGISTER_TYPE(Spikes, engine::Behaviour) {}

}  // namespace Kestrune
