#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/IntVariable.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Kestrune {

// One star slot of the win screen. Its three looks are small animations of
// its own: "UI_StarFull" and "UI_StarEmpty" show the full or the empty star,
// "UI_StarEarned" pops the full star in (grows past its size and settles).
class UI_StarImage : public engine::Behaviour {
public:
    static constexpr const char* STAR_EARNED = "UI_StarEarned";
    static constexpr const char* STAR_FULL = "UI_StarFull";
    static constexpr const char* STAR_EMPTY = "UI_StarEmpty";
    static constexpr float FULL_ALPHA = 0.6f;         // a star held before, not earned again, stays dimmed
    static constexpr float EARNED_DURATION = 0.3f;    // seconds of the pop
    static constexpr float EARNED_OVERSHOOT = 1.35f;  // peak scale of the pop

    TamberHelper::Variables::IntReference starAwardAmount;  // coins for earning this star for the first time
    engine::Ref<engine::Text> coinAmountText;
    engine::Ref<engine::Image> starImage;
    std::shared_ptr<engine::Sprite> fullSprite;
    std::shared_ptr<engine::Sprite> emptySprite;

    void SetStar(bool full);
    void SetStarAlpha(float alpha);
    void PlayEarnedAnim();

    // The look last played, one of the three names above (empty before any).
    const std::string& CurrentState() const { return _state; }

    void Awake() override;
    void Update() override;

private:
    void Play(const char* state);

    std::string _state;
    float _earnedTime = -1.0f;  // seconds into the pop; negative when none runs
};

}  // namespace Kestrune
