#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and switches off a whole branch of the interface: `alpha` multiplies
// every graphic below (nested groups multiply), `interactable` false makes the
// controls below ignore the pointer and show their disabled look, and
// `blocksRaycasts` false lets the pointer pass through the branch to what
// lies under it. `ignoreParentGroups` starts a new chain here.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
