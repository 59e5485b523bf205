#pragma once

namespace Kestrune {

// Strength of a camera shake, weakest first.
enum CameraShakePower { SMALL = 0, MEDIUM = 1, LARGE = 2 };

}  // namespace Kestrune
