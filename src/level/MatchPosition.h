#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrune {

// Follows another object's world position every frame.
class MatchPosition : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> matchToTransform;
    void Update() override {
        if (matchToTransform) transform()->SetPosition(matchToTransform->position());
    }
};

}  // namespace Kestrune
