#pragma once

#include "foundation/RuntimeSet.h"
#include "foundation/RuntimeSetItem.h"

namespace Kestrune {

class ZombieRuntimeItem;

// The zombies alive in the level; the level is won when it is empty.
class ZombieRuntimeSet : public TamberHelper::Sets::RuntimeSet<ZombieRuntimeItem> {};

// On every zombie: a member of the set while the zombie is enabled.
class ZombieRuntimeItem : public TamberHelper::Sets::RuntimeSetItem<ZombieRuntimeItem, ZombieRuntimeSet> {
public:
    ZombieRuntimeItem() : RuntimeSetItem(false) {}
};

}  // namespace Kestrune
