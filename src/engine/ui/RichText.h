#pragma once

#include "engine/ui/Text.h"

namespace engine {

// A label whose text carries markup: <b>, <color=#RRGGBB[AA]>, <size=N> and <br>.
class RichText : public Text {
public:
    RichText() = default;
};

}  // namespace engine
