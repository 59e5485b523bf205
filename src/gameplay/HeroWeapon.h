#pragma once

namespace Kestrune {

// The weapon of a level, chosen by its hero marker; stored as an int.
enum HeroWeapon { STANDARD_RIFLE = 0, GRENADE_LAUNCHER = 1, RIFLE_TRIPLE_GRENADES = 2 };

}  // namespace Kestrune
