#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "gameplay/Bullet.h"

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

// A shell that splits into grenades (one per `spreadAngle` entry, turned by
// that many degrees from its direction of travel) when the player taps, or
// when its bounces run out exactly.
//
// The HUD's split control shows while any shell flies: showUI is raised when
// the first shell of a shot leaves, hideUI when the last one is gone, split or
// not (a bumper may turn one shell into several, a destroying wall may end one
// whole), so each shot shows and hides it once.
class BulletTripleGrenade : public Bullet {
public:
    std::shared_ptr<engine::Template> explosionPrefab;        // unused
    std::shared_ptr<engine::Template> grenadePrefab;          // each a bullet
    std::vector<float> spreadAngle;                           // degrees
    std::shared_ptr<TamberHelper::Events::VoidEvent> showUI;  // the first shell in flight
    std::shared_ptr<TamberHelper::Events::VoidEvent> hideUI;  // no shell left in flight

    static int ShellsInFlight() { return _shellsInFlight; }

    void BulletFired() override;
    void FlightEnded() override;
    void SecondaryWeaponFired() override;
    void OnFinalBounce() override;
    void OnDisable() override;

    void SpawnGrenades();
    // `v` turned counter-clockwise by `degrees`.
    static engine::Vec2 Rotate(engine::Vec2 v, float degrees);

private:
    bool _inFlight = false;
    static inline int _shellsInFlight = 0;
};

}  // namespace Kestrune
