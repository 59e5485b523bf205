#pragma once

namespace Kestrune {

class UIVisibleCanvasUpdateRuntimeSet;

// The per-frame drive of the animated menu items: from the last registered to
// the first, UpdateRuntimeItem on each whose canvas is enabled. Items without
// a canvas are skipped. An item may leave the set (or make others leave)
// during its update; the walk then goes on with those still listed.
void UpdateVisibleCanvasItems(UIVisibleCanvasUpdateRuntimeSet& set);

}  // namespace Kestrune
