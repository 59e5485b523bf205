#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace Kestrune {

class CoinRuntimeSet;
class SimpleAudioEvent;
class UI_IncreaseCoinsImage;
class UI_StarImage;
class UI_WinSubCanvasUnlockHeroButton;

// The contents of the win screen: the stars of this win filled in turn, the
// level's coins flying to the counter, a coin award for each newly earned
// star, the coins credited and saved, and the level-complete bonus that
// credits the same amount once more. The in-level interface calls
// UpdateSubCanvas when the screen opens and stops this behaviour's routines
// on every way out of it.
class UI_WinSubCanvas : public engine::Behaviour {
public:
    static constexpr float ANIMATION_START_DELAY = 0.2f;  // seconds before the stars begin
    static constexpr float STAR_INTERVAL = 0.3f;          // seconds between earned stars
    static constexpr float COIN_SPAWN_INTERVAL = 0.01f;   // seconds between flying coins
    static constexpr float BONUS_COUNT_DELAY = 1.0f;      // seconds before the bonus counts up
    static constexpr float BONUS_COUNT_STEP = 0.01f;      // seconds per counted bonus coin
    static constexpr float STAR_COIN_SPREAD = 0.8f;       // of a slot's width: where its award coins appear

    std::vector<engine::Ref<UI_StarImage>> stars;  // left to right
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> starSound;
    engine::Ref<engine::Text> coinText;
    std::shared_ptr<CoinRuntimeSet> coinSet;
    engine::Ref<engine::RectTransform> ui_coinTarget;
    std::shared_ptr<engine::Template> ui_coinPrefab;
    engine::Ref<engine::RectTransform> ui_coinPrefabParent;
    engine::Ref<UI_IncreaseCoinsImage> ui_coinImage;
    engine::Ref<UI_WinSubCanvasUnlockHeroButton> herobutton;  // shown while the next hero is affordable

    void UpdateSubCanvas();
    void GiveRewardedCoinBonus();
    void ClearUICoins();

    int StartLevelStars() const { return _startLevelStars; }
    int NewLevelStars() const { return _newLevelStars; }
    int TotalCoinCount() const { return _totalCoinCount; }
    const std::string& AnalyticsTransactionId() const { return _analyticsTransactionId; }
    int FlyingCoins() const;

private:
    engine::Routine PlayAnimation();
    engine::Routine PlayStarAnimation();
    engine::Routine IncrementCoinTextForBonus(int bonus);
    void SetCoinText(int amount);
    // Parent-local canvas units of the coin parent (top-left origin, y down).
    engine::Vec2 ParentPoint(engine::Vec2 canvasPoint) const;
    engine::Vec2 TargetPoint() const;
    void SpawnFlyingCoin(engine::Vec2 from);

    std::vector<engine::Ref<engine::GameObject>> _uiCoins;
    int _startLevelStars = 0;
    int _newLevelStars = 0;
    int _totalCoinCount = 0;
    int _failedCoins = 0;  // coins that could not be shown: they count as arrived
    bool _bonusCounting = false;
    std::string _analyticsTransactionId;
};

}  // namespace Kestrune
