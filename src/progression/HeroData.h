#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// The look of one hero, loaded only while the hero is on screen.
class HeroData : public engine::Asset {
public:
    std::string spriteLibrary;  // resource path of the animated body's sprite library
    std::string hand;           // sprite resource path of the hand
};

}  // namespace Kestrune
