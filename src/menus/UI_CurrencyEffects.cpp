/*
 * Runs a colour flash and a position shake as two separate routines, started together by one
 * request. `running` belongs to the flash and blocks new requests; `_shaking` belongs to the shake
 * and tells whether the saved resting place is still needed. Each routine restores what it
 * changed, and OnDisable does so when they are cut short.
 */
#include "menus/UI_CurrencyEffects.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

void UI_CurrencyEffects::NotEnoughCurrency() {
    if (running) return;
    // Tested before `running` is raised, so a refused request leaves nothing behind to block the
    // next one.
    if (!IsActiveAndEnabled()) {
        engine::Log::Warning("UI_CurrencyEffects on '" + gameObject()->Name() +
                             "': not-enough feedback asked while the display is hidden; nothing shows");
        return;
    }
    running = true;
    if (audioEvent) audioEvent->Play(audioSource.Get());

    // A shake outlives its flash by a frame; a request in that frame takes the
    // old shake's resting place rather than the displaced position.
    if (_shaking) {
        StopRoutine(_shake);
    } else {
        _restPosition = Position();
    }
    _shaking = true;
    _flash = StartRoutine(Flash());
    if (PlayerOptions::ReducedMotion()) {
        _shaking = false;  // the colour alone says it
    } else {
        _shake = StartRoutine(Shake());
    }
}

engine::Routine UI_CurrencyEffects::Flash() {
    if (currencyText) {
        // Saved before the tint goes on. `running` keeps a second flash from starting meanwhile
        // and saving the tint as the resting colour.
        _restColor = currencyText->color;
        currencyText->color = notEnougColor;
    }
    co_await engine::WaitForSeconds(effectTime);
    if (currencyText) currencyText->color = _restColor;
    running = false;
}

engine::Routine UI_CurrencyEffects::Shake() {
    float remaining = effectTime;
    while (remaining >= 0.0f) {
        // The phase comes from the game clock, so a shake begins wherever the sine happens to be.
        // At speed 1, 0.8 seconds cover 0.8 of the roughly 6.28 radians in a cycle.
        const float s = std::sin(static_cast<float>(engine::Time::GameTime()) * speed);
        // Added to the current position, not to the resting one, so offsets build up over the
        // frames and the final reset is needed to bring the element home.
        SetPosition(Position() + engine::Vec2{s * XAmount, s * YAmount});
        remaining -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    SetPosition(_restPosition);
    _shaking = false;
}

void UI_CurrencyEffects::OnDisable() {
    // The routines stop with the behaviour; what they would have put back is put back here.
    if (running && currencyText) currencyText->color = _restColor;
    if (_shaking) SetPosition(_restPosition);
    // A stopped routine never reaches its own reset; left up, this flag would make
    // NotEnoughCurrency return at once from then on.
    running = false;
    _shaking = false;
}

// Must choose between the two transforms just as SetPosition does, because the resting place read
// here is written back there.
engine::Vec2 UI_CurrencyEffects::Position() const {
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) return rect->anchoredPosition;
    return transform()->localPosition();
}

void UI_CurrencyEffects::SetPosition(engine::Vec2 position) {
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = position;
    } else {
        transform()->SetLocalPosition(position);
    }
}

KESTRUNE_REGISTER_TYPE(UI_CurrencyEffects, engine::Behaviour) {
    type.Field("currencyText", &UI_CurrencyEffects::currencyText)
        .Field("effectTime", &UI_CurrencyEffects::effectTime)
        .Field("speed", &UI_CurrencyEffects::speed)
        .Field("XAmount", &UI_CurrencyEffects::XAmount)
        .Field("YAmount", &UI_CurrencyEffects::YAmount)
        .Field("notEnougColor", &UI_CurrencyEffects::notEnougColor)
        .Field("audioEvent", &UI_CurrencyEffects::audioEvent)
        .Field("audioSource", &UI_CurrencyEffects::audioSource)
        .Method("NotEnoughCurrency", &UI_CurrencyEffects::NotEnoughCurrency);
}

}  // namespace Kestrune
