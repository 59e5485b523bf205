#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class RectTransform;
class Template;
}  // namespace engine

namespace TamberHelper::Variables {
class IntVariable;
}

namespace Kestrune {

class SimpleAudioEvent;
class ZombieRuntimeSet;

// The airstrike: a plane crosses the top of the screen and every target left
// is struck in turn, from the end of the target set to its start,
// STRIKE_INTERVAL apart; a shell falls on each target during the wait before
// its strike. The overlay closes STRIKE_END_DELAY after the last strike and
// takes the explosions with it. The normal controls stay hidden: the level is
// over.
class UI_AirstrikeSubCanvas : public engine::Behaviour {
public:
    static constexpr float STRIKE_INTERVAL = 0.3f;   // seconds before each strike
    static constexpr float STRIKE_END_DELAY = 1.0f;  // seconds after the last one
    static constexpr int STRIKE_DAMAGE = 10000;
    static constexpr float STRIKE_BULLET_SPEED = 20.0f;  // world units per second, for the knock-back
    static constexpr float SHELL_DROP_HEIGHT = 9.0f;     // world units above the target a shell starts
    static const int m_HashExplosionAnimation;           // state "ExplosionBright"

    UI_AirstrikeSubCanvas() : engine::Behaviour(false) {}

    std::shared_ptr<engine::Template> explosionPrefab;
    std::shared_ptr<engine::Template> shellPrefab;  // optional: the falling shell
    std::shared_ptr<ZombieRuntimeSet> zombieRuntimeSet;
    std::shared_ptr<TamberHelper::Variables::IntVariable> specialWeapnModeState;
    std::vector<engine::Ref<engine::GameObject>> hideWhileActive;
    engine::Ref<engine::RectTransform> plane;  // flies across the overlay during the strike
    float blastRadius = 0.6f;                  // world units around each strike that the blast reaches
    int blastDamage = 1;                       // to everything else in the blast
    engine::LayerMask blastLayers;             // what the blast searches
    std::shared_ptr<SimpleAudioEvent> whistleSound;
    std::shared_ptr<SimpleAudioEvent> explosionSound;
    engine::Ref<engine::AudioSource> audioSource;

    void ActivateAirstrikeMode();
    void ClearAirstrikeMode(bool clearExplosions);

    bool IsActive() const;
    // The explosions of the running strike, indexed like the target set was.
    const std::vector<engine::Ref<engine::GameObject>>& Explosions() const { return _explosions; }

    void Awake() override;

private:
    engine::Routine StrikeSequence();
    engine::Routine FlyPlane(float seconds);
    void Strike(int index);
    void DropShell(int index);
    void PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound);

    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::Ref<engine::GameObject>> _explosions;
    engine::RoutineId _sequence = 0;
    engine::RoutineId _flight = 0;
};

}  // namespace Kestrune
