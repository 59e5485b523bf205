/*
 * Runs the win screen from reset to final count. UpdateSubCanvas clears the last run, sets the
 * stars and starts PlayAnimation, which after a short delay totals and credits the coins, starts
 * the bonus and sends the level's coins flying while PlayStarAnimation sends the award coins. Both
 * routines spawn into _uiCoins, and PlayAnimation finishes once the coins gone from that list plus
 * the failed ones reach _totalCoinCount. The money is booked up front, so the flying coins and the
 * label are display only.
 */
#include "flow/UI_WinSubCanvas.h"

#include <cmath>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/UI_CoinAnim.h"
#include "flow/UI_StarImage.h"
#include "gameplay/LevelPlayState.h"
#include "level/Coin.h"
#include "level/CoinRuntimeItem.h"
#include "level/CoinRuntimeSet.h"
#include "menus/UI_IncreaseCoinsImage.h"
#include "menus/UI_WinSubCanvasUnlockHeroButton.h"
#include "progression/GameSettings.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

namespace {

using Analytics = GameAnalyticsEventManager;

// Keeps climbing after a hit, so the outermost canvas wins; null when no ancestor has one.
engine::Canvas* CanvasAbove(const engine::GameObject* object) {
    engine::Canvas* found = nullptr;
    for (const engine::GameObject* g = object; g; g = g->parent()) {
        if (auto* c = g->GetComponent<engine::Canvas>()) found = c;  // the root canvas scales
    }
    return found;
}

engine::Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Win and bonus both pass through here, and each is saved at once instead of waiting for its
// animation.
void Credit(int amount) {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) {
        engine::Log::Warning("The win screen has no game settings: " + std::to_string(amount) +
                             " coins are not credited");
        return;
    }
    settings->IncrementCoins(amount, true);
    settings->Save();
}

}  // namespace

// Entries stay in the list after their object is destroyed and then read as null, so only live
// ones count.
int UI_WinSubCanvas::FlyingCoins() const {
    int n = 0;
    for (const auto& coin : _uiCoins) n += coin ? 1 : 0;
    return n;
}

// Stops no routine left from an earlier call; the caller must have done that, or two runs would
// share the same counters.
void UI_WinSubCanvas::UpdateSubCanvas() {
    // One id per win: the win's coins and the bonus are reported under it, which ties the two
    // together.
    _analyticsTransactionId = GameManager::CurrentAnalyticsLevelName() + "_" +
                              std::to_string(GameManager::GameStarLevelForAnalytics()) + "_" +
                              Analytics::RandomPart8();
    if (herobutton) herobutton->UpdateButton();
    _totalCoinCount = 0;
    _failedCoins = 0;
    _bonusCounting = false;
    ClearUICoins();
    StartRoutine(PlayAnimation());  // waits first, so the rest of this runs before it
    SetCoinText(0);

    const LevelPlayState* state = LevelPlayState::Instance();
    // The star loops start at this value and use it as an index, so a negative one must become 0.
    _startLevelStars = state ? std::max(0, state->StartLevelStars()) : 0;
    _newLevelStars = state ? state->GetStarCount() : 0;
    Analytics::WinLevel(GameManager::CurrentAnalyticsLevelName(), _newLevelStars);

    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->SetStar(static_cast<int>(i) < _startLevelStars);
    }
    // Stars reached in this win are bright even if held before. With 3 held and 1 reached now, the
    // first is bright and the other two stay full but dimmed; with 1 held and 3 reached, the last
    // two are empty until they pop.
    for (int i = 0; i < _newLevelStars && i < static_cast<int>(stars.size()); ++i) {
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->SetStarAlpha(1.0f);
    }
}

engine::Routine UI_WinSubCanvas::PlayAnimation() {
    co_await engine::WaitForSeconds(ANIMATION_START_DELAY);
    StartRoutine(PlayStarAnimation());

    const int coins = coinSet ? static_cast<int>(coinSet->Items.size()) : 0;
    int starCoins = 0;
    // Must cover the same stars as PlayStarAnimation, which spawns the coins counted here;
    // otherwise the final count would never match. Matching or falling short of the held stars
    // gives no award.
    for (int i = _startLevelStars; i < _newLevelStars && i < static_cast<int>(stars.size()); ++i) {
        if (stars[static_cast<size_t>(i)])
            starCoins += stars[static_cast<size_t>(i)]->starAwardAmount.Value();
    }
    _totalCoinCount = coins + starCoins;
    // Credited before the count finishes, so leaving the screen while coins still fly costs the
    // player nothing.
    Credit(_totalCoinCount);
    const std::string level = GameManager::CurrentAnalyticsLevelName();
    Analytics::AcquireItem(Analytics::CurrencyType::Soft, "LevelWin", static_cast<float>(_totalCoinCount),
                           "Coin", "Currency", level, _analyticsTransactionId);

    if (herobutton) herobutton->UpdateButton();  // the new balance may now pay for a hero

    // Remembered so that EndAnimation is called only if StartAnimation was, many frames earlier.
    const bool counterStarted = _totalCoinCount > 0 && ui_coinImage;
    if (counterStarted) ui_coinImage->StartAnimation();
    GiveRewardedCoinBonus();
    if (herobutton) herobutton->UpdateButton();

    engine::Camera* camera = engine::Camera::main();
    auto* render = engine::RenderSystem::Current();
    const engine::Canvas* canvas =
        ui_coinPrefabParent ? CanvasAbove(ui_coinPrefabParent->gameObject()) : nullptr;
    // Each pass must take its item out of the set, as the loop ends only when the set is empty.
    while (coinSet && !coinSet->Items.empty()) {
        CoinRuntimeItem* item = coinSet->Items.back();
        // Without a camera, device or canvas the coin starts on its target, so it is still spawned
        // and counted.
        engine::Vec2 from = TargetPoint();
        if (camera && render && render->device() && canvas) {
            const engine::Vec2 screen = camera->WorldToScreenPoint(item->transform()->position());
            // Flips y to count down from the top: on a screen 1920 high, 1500 becomes 420.
            const engine::Vec2 layout{screen.x, camera->screenSize.y - screen.y};
            from = ParentPoint(canvas->OutputToCanvas(render->device()->LayoutToOutput(layout)));
        }
        SpawnFlyingCoin(from);
        if (Coin* coin = item->gameObject()->GetComponent<Coin>()) {
            coin->DeSpawnCoin();
        } else {
            item->gameObject()->SetActive(false);  // leaves the set either way
        }
        co_await engine::WaitForSeconds(COIN_SPAWN_INTERVAL);
    }

    // Coins not spawned yet are neither null entries nor failures, so the loop waits for them too.
    // With a total of 15, 12 entries gone and 1 failure, 13 have arrived and 2 are awaited; a
    // total of 0 ends on the first pass.
    while (true) {
        int arrived = _failedCoins;
        for (const auto& coin : _uiCoins) arrived += coin ? 0 : 1;
        if (!_bonusCounting) SetCoinText(arrived);
        if (_totalCoinCount - arrived <= 0) break;
        co_await engine::NextFrame{};
    }
    if (counterStarted && ui_coinImage) ui_coinImage->EndAnimation();
}

engine::Routine UI_WinSubCanvas::PlayStarAnimation() {
    for (int i = _startLevelStars; i < _newLevelStars && i < static_cast<int>(stars.size()); ++i) {
        UI_StarImage* star = stars[static_cast<size_t>(i)].Get();
        if (!star) continue;
        if (starSound && audioSource) starSound->Play(audioSource.Get());
        star->PlayEarnedAnim();
        auto* slot = star->gameObject()->GetComponent<engine::RectTransform>();
        const engine::Rect box = slot ? slot->CanvasRect() : engine::Rect{};
        const engine::Vec2 centre = ParentPoint(Centre(box));
        for (int c = 0; c < star->starAwardAmount.Value(); ++c) {
            const float angle = engine::Random::Range(0.0f, 6.2831853f);
            // The square root spreads the coins evenly over the disc instead of crowding its
            // centre. On a slot 100 wide, a draw of 0.25 gives 0.5 * 0.8 * 100 = 40.
            const float radius = std::sqrt(engine::Random::Value()) * STAR_COIN_SPREAD * box.width;
            SpawnFlyingCoin(centre + engine::Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
        co_await engine::WaitForSeconds(STAR_INTERVAL);
    }
}

// Doubles the win by crediting _totalCoinCount again, so it has to run after PlayAnimation has set
// that total; before then it is 0.
void UI_WinSubCanvas::GiveRewardedCoinBonus() {
    const int bonus = _totalCoinCount;
    Credit(bonus);
    Analytics::AcquireItem(Analytics::CurrencyType::Soft, "LevelWinAd", static_cast<float>(bonus), "Coin",
                           "Currency", GameManager::CurrentAnalyticsLevelName(), _analyticsTransactionId);
    StartRoutine(IncrementCoinTextForBonus(bonus));
}

engine::Routine UI_WinSubCanvas::IncrementCoinTextForBonus(int bonus) {
    co_await engine::WaitForSeconds(BONUS_COUNT_DELAY);
    // From here the bonus owns the label, so it ends at twice the win's coins.
    _bonusCounting = bonus > 0;
    for (int i = 0; i < bonus; ++i) {
        // Continues from the win's total: with 12 coins the label runs from 13 to 24.
        // PlayAnimation leaves the label alone meanwhile.
        SetCoinText(_totalCoinCount + i + 1);
        co_await engine::WaitForSeconds(BONUS_COUNT_STEP);
    }
}

// PlayAnimation counts arrivals from this list, so clear it only while that routine is not
// running, or its count falls short of the total.
void UI_WinSubCanvas::ClearUICoins() {
    for (auto it = _uiCoins.rbegin(); it != _uiCoins.rend(); ++it) {
        if (*it) engine::GameObject::Destroy(it->Get());
    }
    _uiCoins.clear();
}

void UI_WinSubCanvas::SetCoinText(int amount) {
    if (coinText) coinText->text = "+" + std::to_string(amount);
}

engine::Vec2 UI_WinSubCanvas::ParentPoint(engine::Vec2 canvasPoint) const {
    if (!ui_coinPrefabParent) return canvasPoint;
    const engine::Rect box = ui_coinPrefabParent->CanvasRect();
    // Relative to the parent's top-left corner: with the parent at (100, 50), (500, 300) becomes
    // (400, 250).
    return {canvasPoint.x - box.x, canvasPoint.y - box.y};
}

engine::Vec2 UI_WinSubCanvas::TargetPoint() const {
    return ui_coinTarget ? ParentPoint(Centre(ui_coinTarget->CanvasRect())) : engine::Vec2{};
}

void UI_WinSubCanvas::SpawnFlyingCoin(engine::Vec2 from) {
    engine::GameObject* coin = ui_coinPrefab && ui_coinPrefabParent
                                   ? engine::Instantiate(*ui_coinPrefab, ui_coinPrefabParent->gameObject())
                                   : nullptr;
    UI_CoinAnim* anim = coin ? coin->GetComponent<UI_CoinAnim>() : nullptr;
    if (!anim) {
        // Warns for the first failure of a run only; UpdateSubCanvas resets the count.
        if (_failedCoins == 0) {
            engine::Log::Warning(
                "The win screen on '" + gameObject()->Name() +
                "' has no flying coin template with a UI_CoinAnim (ui_coinPrefab); coins are "
                "credited without flying");
        }
        if (coin) engine::GameObject::Destroy(coin);
        // Counted as arrived, since PlayAnimation would otherwise wait for this coin forever.
        ++_failedCoins;
        return;
    }
    _uiCoins.emplace_back(coin);
    anim->StartMovement(from, TargetPoint());
}

KESTRUNE_REGISTER_TYPE(UI_WinSubCanvas, engine::Behaviour) {
    type.Field("stars", &UI_WinSubCanvas::stars)
        .Field("audioSource", &UI_WinSubCanvas::audioSource)
        .Field("starSound", &UI_WinSubCanvas::starSound)
        .Field("coinText", &UI_WinSubCanvas::coinText)
        .Field("coinSet", &UI_WinSubCanvas::coinSet)
        .Field("ui_coinTarget", &UI_WinSubCanvas::ui_coinTarget)
        .Field("ui_coinPrefab", &UI_WinSubCanvas::ui_coinPrefab)
        .Field("ui_coinPrefabParent", &UI_WinSubCanvas::ui_coinPrefabParent)
        .Field("ui_coinImage", &UI_WinSubCanvas::ui_coinImage)
        .Field("herobutton", &UI_WinSubCanvas::herobutton)
        .Method("GiveRewardedCoinBonus", &UI_WinSubCanvas::GiveRewardedCoinBonus)
        .Method("ClearUICoins", &UI_WinSubCanvas::ClearUICoins);
}

}  // namespace Kestrune
