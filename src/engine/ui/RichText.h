#pragma once

#include "engine/ui/Text.h"

namespace engine {

// A label whose text carries markup: <b>, <color=#RRGGBB[AA]>, <size=N> and <br>.
// A colour tag sets the colour outright; the label's colour fills the rest.
class RichText : public Text {
public:
    RichText() = default;

protected:
    bool IsRich() const override { return true; }
};

}  // namespace engine
