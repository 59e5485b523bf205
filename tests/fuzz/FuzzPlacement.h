#pragma once

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzWorkspace.h"

namespace fuzzing {

// Whatever loaded as a template is placed in the world and stepped for a few
// frames, physics included, then taken away again.
inline void PlaceAndStep(FuzzWorkspace& workspace, const std::shared_ptr<engine::Asset>& asset) {
    auto tmpl = std::dynamic_pointer_cast<engine::Template>(asset);
    if (!tmpl) return;
    engine::GameObject* placed = engine::Instantiate(*tmpl);
    if (!placed) return;
    for (int frame = 0; frame < 3; ++frame) workspace.app().StepFrame();
    engine::GameObject::Destroy(placed);
    workspace.app().StepFrame();
}

}  // namespace fuzzing
