/*
 * Shows one star slot by swapping its sprite and scaling its rectangle. Play applies a look at
 * once; for the earned look it also starts a clock at zero scale, which Update advances by frame
 * time until the pop ends. SetStar sets the opacity too, while PlayEarnedAnim leaves it as it was,
 * so a caller wanting a bright pop sets the alpha beforehand.
 */
#include "flow/UI_StarImage.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Easing.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kestrune {

void UI_StarImage::Awake() {
    if (coinAmountText) coinAmountText->text = "+" + std::to_string(starAwardAmount.Value());
}

void UI_StarImage::SetStar(bool full) {
    Play(full ? STAR_FULL : STAR_EMPTY);
    SetStarAlpha(full ? FULL_ALPHA : 1.0f);
}

void UI_StarImage::SetStarAlpha(float alpha) {
    if (starImage) starImage->color.a = alpha;
}

void UI_StarImage::PlayEarnedAnim() {
    Play(STAR_EARNED);
}

void UI_StarImage::Play(const char* state) {
    _state = state;
    const bool full = _state != STAR_EMPTY;
    if (starImage) starImage->sprite = full ? fullSprite : emptySprite;
    auto* rect = starImage ? starImage->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // Any other look sets the clock negative, which cancels a pop still running.
    _earnedTime = _state == STAR_EARNED ? 0.0f : -1.0f;
    if (rect) rect->scale = _state == STAR_EARNED ? engine::Vec2{0, 0} : engine::Vec2{1, 1};
}

void UI_StarImage::Update() {
    if (_earnedTime < 0.0f || !starImage) return;
    auto* rect = starImage->gameObject()->GetComponent<engine::RectTransform>();
    _earnedTime += engine::Time::DeltaTime();
    const float t = _earnedTime / EARNED_DURATION;
    float s = 1.0f;
    // The first 60% grows to the overshoot, the rest settles to 1: at 0.24 s t is 0.8, half way
    // through the settling.
    if (t < 0.6f) {
        s = engine::Easing::Evaluate(engine::EaseType::QuadOut, 0.0f, EARNED_OVERSHOOT, t / 0.6f);
    } else if (t < 1.0f) {
        s = engine::Easing::Evaluate(engine::EaseType::QuadInOut, EARNED_OVERSHOOT, 1.0f, (t - 0.6f) / 0.4f);
    } else {
        // s is still 1 here, so the last frame lands on the exact size.
        _earnedTime = -1.0f;
    }
    if (rect) rect->scale = {s, s};
}

KESTRUNE_REGISTER_TYPE(UI_StarImage, engine::Behaviour) {
    type.Field("starAwardAmount", &UI_StarImage::starAwardAmount)
        .Field("coinAmountText", &UI_StarImage::coinAmountText)
        .Field("starImage", &UI_StarImage::starImage)
        .Field("fullSprite", &UI_StarImage::fullSprite)
        .Field("emptySprite", &UI_StarImage::emptySprite)
        .Method("PlayEarnedAnim", &UI_StarImage::PlayEarnedAnim);
}

}  // namespace Kestrune
