#pragma once

namespace Kestrune {

// How a zombie's death looks: the comic word and blood it shows. `None` is
// for kills that show neither (the special weapons).
enum class ZombieEffectType { Splat = 0, Crunch = 1, Pop = 2, None = 3 };

}  // namespace Kestrune
