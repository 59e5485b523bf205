#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

// One flame of a burning barrel: hidden until played, then it flickers.
class FlameEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::string animationName;  // the animator state of the flicker
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    FlameEffect() : Behaviour(false) {}

    void Play();
};

}  // namespace Kestrune
