#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace Kestrune {

class HeroType;

// The hero's portrait sprite from its resource path; none (with a warning
// naming the hero and the path) when the picture is missing.
std::shared_ptr<engine::Sprite> LoadHeroPortrait(const HeroType& hero);

}  // namespace Kestrune
