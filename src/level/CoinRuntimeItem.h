#pragma once

#include "foundation/RuntimeSetItem.h"
#include "level/CoinRuntimeSet.h"

namespace Kestrune {

// A coin's membership of the coin set: in while spawned, out once released to the pool.
class CoinRuntimeItem : public TamberHelper::Sets::RuntimeSetItem<CoinRuntimeItem, CoinRuntimeSet> {
public:
    CoinRuntimeItem() : RuntimeSetItem(false) {}
};

}  // namespace Kestrune
