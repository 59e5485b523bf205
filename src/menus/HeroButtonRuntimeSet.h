#pragma once

#include "foundation/RuntimeSet.h"

namespace Kestrune {

class HeroButtonRuntimeItem;

// The hero grid's cells that are enabled right now: one per shown hero for the
// whole run, so the daily rewards can find and unlock a hero's cell.
class HeroButtonRuntimeSet : public TamberHelper::Sets::RuntimeSet<HeroButtonRuntimeItem> {};

}  // namespace Kestrune
