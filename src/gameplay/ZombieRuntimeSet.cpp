/*
 * Registers the zombie set and its member behaviour, whose `RuntimeSet` field is exposed by name.
 */
#include "gameplay/ZombieRuntimeSet.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(ZombieRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(ZombieRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &ZombieRuntimeItem::RuntimeSet);
}

}  // namespace Kestrune
