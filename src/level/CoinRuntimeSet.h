#pragma once

#include "foundation/RuntimeSet.h"

namespace Kestrune {

class CoinRuntimeItem;

// The coins lying in the level right now (spawned and not yet released).
class CoinRuntimeSet : public TamberHelper::Sets::RuntimeSet<CoinRuntimeItem> {};

}  // namespace Kestrune
