#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// One zombie skin a level may draw: the label its sprites carry in the
// zombie sprite library.
class ZombieType : public engine::Asset {
public:
    std::string libraryKey;
};

}  // namespace Kestrune
