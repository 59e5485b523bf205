/*
 * Keeps the live settings object, moves its values to and from the save file, and guards changes
 * to the balances. Init must succeed before Instance returns anything; it loads the asset, then
 * LoadFromFile opens the save file that Save later writes through. Balance changes made here pass
 * through SetBalance, which writes to a shared variable so that other holders of it see the new
 * amount. Increments stay in memory until Save, whereas a VIP claim saves by itself.
 */
#include "progression/GameSettings.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/platform/AppVersion.h"
#include "engine/platform/Clock.h"
#include "flow/LevelGroupManager.h"
#include "localization/Localization.h"
#include "progression/FileManager.h"
#include "services/AchievementManager.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

void GameSettings::Init() {
    // A second Init keeps the live object and its unsaved changes; Reset has to come first for a
    // fresh load.
    if (_instance) return;
    engine::ResourceStore* store = engine::ResourceStore::Current();
    auto loaded = store ? store->Load<GameSettings>(SETTINGS_RESOURCE) : nullptr;
    if (!loaded) {
        engine::Log::Error(std::string("GameSettings: no settings asset at ") + SETTINGS_RESOURCE +
                           "; the game cannot start without it");
        return;
    }
    // Published before the file is read, so Instance already returns this object while
    // LoadFromFile runs.
    _instance = loaded;
    _isLoading = true;
    _instance->LoadFromFile(SAVE_FILE_NAME_KEY);
}

void GameSettings::Reset() {
    _instance.reset();
    _isLoading = false;
}

void GameSettings::SetBalance(TamberHelper::Variables::IntReference& balance, int value) {
    if (balance.UseConstant || !balance.Variable) {
        // A balance that is not a shared variable would be lost on every screen: say so loudly.
        engine::Log::Error(
            "GameSettings: a balance does not refer to an IntVariable; the value is kept as a constant");
        // The amount still counts for this reference, but no other reference sees it.
        balance.ConstantValue = value;
        return;
    }
    balance.Variable->SetCurrentValue(value);
}

void GameSettings::LoadFromFile(const std::string& fileName) {
    _saveFile = FileManager::GetSaveFile(fileName);
    SaveFile& f = *_saveFile;
    // Must be compared before the next Save, which overwrites the stored version with the running
    // one. A missing or empty version sets both flags; a different one sets only newVersion.
    const auto stored = f.GetString(APP_VERSION_KEY, std::nullopt);
    firstLaunch = newVersion = false;
    if (!stored || stored->empty()) {
        firstLaunch = newVersion = true;
    } else if (*stored != engine::AppVersion::Text()) {
        newVersion = true;
    }
    soundSetting = f.GetBool(SOUND_ON_KEY, true);
    musicSetting = f.GetBool(MUSIC_ON_KEY, true);
    vibrateSetting = f.GetBool(VIBRATE_ON_KEY, true);
    SetBalance(coins, f.GetInt(COIN_KEY, 0));
    SetBalance(tokens, f.GetInt(TOKEN_KEY, 0));
    dailyRewardIndex = f.GetInt(DAILY_REWARD_INDEX_KEY, -1);
    dailyRewardDay = f.GetInt(DAILY_REWARD_LAST_DAY_KEY, 0);
    dailyRewardMonth = f.GetInt(DAILY_REWARD_LAST_MONTH_KEY, 0);
    dailyRewardYear = f.GetInt(DAILY_REWARD_LAST_YEAR_KEY, 0);
    // Zeros stand for "never claimed": any real year is later than year 0, so a new player's VIP
    // reward is due at once.
    vipRewardDay = f.GetInt(VIP_REWARD_LAST_DAY_KEY, 0);
    vipRewardMonth = f.GetInt(VIP_REWARD_LAST_MONTH_KEY, 0);
    vipRewardYear = f.GetInt(VIP_REWARD_LAST_YEAR_KEY, 0);
    vipCurrentLevel = f.GetInt(VIP_CURRENT_LEVEL, 1);
    useBloodFX = f.GetBool(USE_BLOOD_FX_KEY, false);

    const auto heroName = f.GetString(CURRENT_HERO, std::nullopt);
    if (heroName && !heroName->empty()) {
        // A name that matches no hero leaves the hero already selected, such as the default set by
        // OnAfterLoad.
        if (auto hero = FindStoredHero(*heroName)) _currentHero = hero;
    }
}

// Tries three passes from the most to the least specific, since the text may come from another
// language. The first pass keeps the last match; the later two return the first.
std::shared_ptr<HeroType> GameSettings::FindStoredHero(const std::string& stored) const {
    if (!heroList) return nullptr;
    const int count = heroList->GetHeroCount();
    // The file holds the display name in the language of the day it was saved;
    // the current language's name comes first, and among those the last match wins.
    std::shared_ptr<HeroType> found;
    for (int i = 0; i < count; ++i) {
        // GetHeroAtIndex searches by display order, not by vector position, so a gap in the order
        // numbers gives null here.
        auto hero = heroList->GetHeroAtIndex(i);
        if (hero && hero->HeroName() == stored) found = hero;
    }
    if (found) return found;
    // The player may have changed the device's language since: try the key, then
    // the hero's name in every shipped language.
    for (int i = 0; i < count; ++i) {
        auto hero = heroList->GetHeroAtIndex(i);
        if (hero && hero->heroNameKey == stored) return hero;
    }
    Localization* table = Localization::instance();
    if (!table) return nullptr;
    for (int i = 0; i < count; ++i) {
        auto hero = heroList->GetHeroAtIndex(i);
        if (!hero) continue;
        const std::vector<std::string> names = table->TextsInEveryLanguage(hero->heroNameKey);
        if (std::find(names.begin(), names.end(), stored) != names.end()) return hero;
    }
    return nullptr;
}

bool GameSettings::Save() {
    // Without a prior LoadFromFile there is no file to write to.
    if (!_saveFile) return false;
    SaveFile& f = *_saveFile;
    f.SetBool(SOUND_ON_KEY, soundSetting);
    f.SetBool(MUSIC_ON_KEY, musicSetting);
    f.SetBool(VIBRATE_ON_KEY, vibrateSetting);
    // Storing the running version is what stops the next load from reporting a new version again.
    f.SetString(APP_VERSION_KEY, engine::AppVersion::Text());
    // A hero without a name in this language is stored as empty text, which loads as the default hero.
    HeroType* hero = CurrentHero();
    f.SetString(CURRENT_HERO, hero ? hero->HeroName().value_or("") : "");
    f.SetInt(COIN_KEY, coins.Value());
    f.SetInt(TOKEN_KEY, tokens.Value());
    f.SetInt(DAILY_REWARD_INDEX_KEY, dailyRewardIndex);
    f.SetInt(DAILY_REWARD_LAST_DAY_KEY, dailyRewardDay);
    f.SetInt(DAILY_REWARD_LAST_MONTH_KEY, dailyRewardMonth);
    f.SetInt(DAILY_REWARD_LAST_YEAR_KEY, dailyRewardYear);
    f.SetInt(VIP_REWARD_LAST_DAY_KEY, vipRewardDay);
    f.SetInt(VIP_REWARD_LAST_MONTH_KEY, vipRewardMonth);
    f.SetInt(VIP_REWARD_LAST_YEAR_KEY, vipRewardYear);
    f.SetInt(VIP_CURRENT_LEVEL, vipCurrentLevel);
    f.SetBool(USE_BLOOD_FX_KEY, useBloodFX);
    return f.Save();
}

HeroType* GameSettings::CurrentHero() const {
    // A call on another GameSettings object is redirected to the live one, so all callers share
    // one selection; before Init the object answers for itself. SetCurrentHero follows the same
    // rule.
    const GameSettings* live = _instance ? _instance.get() : this;
    return live->_currentHero.get();
}

void GameSettings::SetCurrentHero(std::shared_ptr<HeroType> hero) {
    GameSettings* live = _instance ? _instance.get() : this;
    live->_currentHero = std::move(hero);
}

void GameSettings::IncrementCoins(int value, bool earned) {
    // Counts the value as passed, before the balance is limited. Payments pass a negative value
    // with earned false, which leaves the achievement counter alone.
    if (earned) AchievementManager::IncrementAllCoinsEarned(value);
    // In 64 bits so a huge credit saturates instead of wrapping negative.
    const int64_t sum = static_cast<int64_t>(coins.Value()) + value;
    // For example, 2,147,483,600 plus 100 is held at 2,147,483,647, and 50 minus 80 becomes 0, not
    // -30.
    SetBalance(coins, static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

void GameSettings::IncrementTokens(int value) {
    const int64_t sum = static_cast<int64_t>(tokens.Value()) + value;
    SetBalance(tokens, static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

bool GameSettings::IsLaterThan(int year, int month, int day, int storedYear, int storedMonth, int storedDay) {
    // A larger unit decides alone once it differs: day 1, month 1 of year 2 is later than day 31,
    // month 12 of year 1, although both day and month are smaller.
    if (year != storedYear) return year > storedYear;
    if (month != storedMonth) return month > storedMonth;
    return day > storedDay;
}

bool GameSettings::VIPRewardAvailable() const {
    const engine::LocalDate today = engine::Clock::Current().Today();
    // The same day or an earlier one is refused, so turning the clock back does not make the
    // reward due again.
    return IsLaterThan(today.year, today.month, today.day, vipRewardYear, vipRewardMonth, vipRewardDay);
}

int GameSettings::StarLevelForAnalytics() const {
    return levelGroupManager ? levelGroupManager->GetTotalStarCount() : 0;
}

bool GameSettings::ClaimVIPReward() {
    if (!VIPRewardAvailable()) return false;
    const std::string starLevel = std::to_string(StarLevelForAnalytics());
    const std::string transactionId =
        "VIPReward" + starLevel + "_" + GameAnalyticsEventManager::RandomPart7();
    IncrementTokens(1);
    GameAnalyticsEventManager::AcquireItem(GameAnalyticsEventManager::CurrencyType::Soft, "VIP Reward", 1,
                                           "Token", "Currency", starLevel, transactionId);
    ++vipCurrentLevel;
    // Recording today makes VIPRewardAvailable false until the local date moves on. It comes
    // before Save so that the token, the level and the date are written together.
    const engine::LocalDate today = engine::Clock::Current().Today();
    vipRewardDay = today.day;
    vipRewardMonth = today.month;
    vipRewardYear = today.year;
    Save();
    return true;
}

// The reward dates and the VIP level are not asset fields; they come from the save file. The
// sound, music, vibration and blood values are registered, but LoadFromFile replaces them with the
// stored value or its own default.
KESTRUNE_REGISTER_TYPE(GameSettings, engine::Asset) {
    type.Field("coins", &GameSettings::coins)
        .Field("tokens", &GameSettings::tokens)
        .Field("heroList", &GameSettings::heroList)
        .Field("levelGroupManager", &GameSettings::levelGroupManager)
        .Field("_defaultHero", &GameSettings::_defaultHero)
        .Field("soundSetting", &GameSettings::soundSetting)
        .Field("musicSetting", &GameSettings::musicSetting)
        .Field("vibrateSetting", &GameSettings::vibrateSetting)
        .Field("useBloodFX", &GameSettings::useBloodFX);
}

}  // namespace Kestrune
