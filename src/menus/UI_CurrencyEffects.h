#pragma once

#include <memory>

#include "audio/AudioEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"

namespace Kestrune {

// The currency display's answer to a purchase the player cannot afford: a
// sound, the balance flashing in `notEnougColor` and the display shaking, all
// for `effectTime` seconds. Requests during a running flash are ignored.
//
// The shake moves the element's RectTransform (anchored position) when it has
// one, else its Transform. Switching the display off mid-effect puts colour
// and position back at once, so a closed bar never reopens red or displaced.
class UI_CurrencyEffects : public engine::Behaviour {
public:
    UI_CurrencyEffects() : Behaviour(false) {}

    engine::Ref<engine::RichText> currencyText;  // the balance label that flashes
    float effectTime = 0.8f;                     // seconds
    float speed = 1.0f;                          // radians of the shake's sine per game second
    float XAmount = 1.0f;                        // offset per frame at the sine's peak, canvas units
    float YAmount = 1.0f;                        // (world units for an element without a RectTransform)
    engine::Color notEnougColor{1, 0, 0, 1};
    std::shared_ptr<AudioEvent> audioEvent;
    engine::Ref<engine::AudioSource> audioSource;

    // Wired to the not-enough-coins and not-enough-tokens events.
    void NotEnoughCurrency();

    bool IsRunning() const { return running; }

    void OnDisable() override;

private:
    engine::Routine Flash();
    engine::Routine Shake();
    engine::Vec2 Position() const;
    void SetPosition(engine::Vec2 position);

    bool running = false;
    bool _shaking = false;
    engine::Color _restColor;
    engine::Vec2 _restPosition;  // where the shake started, and ends
    engine::RoutineId _flash = 0;
    engine::RoutineId _shake = 0;
};

}  // namespace Kestrune
