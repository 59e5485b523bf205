#pragma once

namespace Kestrune {

// A range a value is drawn from, both ends included.
struct RangedFloat {
    float minValue = 1.0f;
    float maxValue = 1.0f;
};

}  // namespace Kestrune
