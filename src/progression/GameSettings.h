#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "foundation/IntVariable.h"
#include "progression/HeroList.h"
#include "progression/HeroType.h"
#include "progression/SaveFile.h"

namespace Kestrune {

class LevelGroupManager;

// The player's settings, balances, selected hero and reward dates: one data
// asset ("Settings/DefaultSettings") filled from the "kestrune_settings" file.
class GameSettings : public engine::Asset {
public:
    static constexpr const char* SETTINGS_RESOURCE = "Settings/DefaultSettings";
    static constexpr const char* SAVE_FILE_NAME_KEY = "kestrune_settings";
    static constexpr const char* APP_VERSION_KEY = "appVersion";
    static constexpr const char* SOUND_ON_KEY = "SoundOnKey";
    static constexpr const char* MUSIC_ON_KEY = "MusicOnKey";
    static constexpr const char* VIBRATE_ON_KEY = "VibrageOnKey";
    static constexpr const char* CURRENT_HERO = "CurrentHero";
    static constexpr const char* COIN_KEY = "CoinKey";
    static constexpr const char* TOKEN_KEY = "TokenKey";
    static constexpr const char* DAILY_REWARD_INDEX_KEY = "dailyRewardIndex";
    static constexpr const char* DAILY_REWARD_LAST_DAY_KEY = "dailyRewardLastDay";
    static constexpr const char* DAILY_REWARD_LAST_MONTH_KEY = "dailyRewardLastMonth";
    static constexpr const char* DAILY_REWARD_LAST_YEAR_KEY = "dailyRewardLastYear";
    static constexpr const char* VIP_REWARD_LAST_DAY_KEY = "VIPRewardLastDay";
    static constexpr const char* VIP_REWARD_LAST_MONTH_KEY = "VIPRewardLastMonth";
    static constexpr const char* VIP_REWARD_LAST_YEAR_KEY = "VIPRewardLastYear";
    static constexpr const char* VIP_CURRENT_LEVEL = "VIPCurrentLevel";
    static constexpr const char* USE_BLOOD_FX_KEY = "UseBloodFX";

    TamberHelper::Variables::IntReference coins;   // must refer to a shared IntVariable
    TamberHelper::Variables::IntReference tokens;  // same
    bool firstLaunch = false;
    bool newVersion = false;
    bool soundSetting = true;
    bool musicSetting = true;
    bool vibrateSetting = true;
    int dailyRewardIndex = -1;
    int dailyRewardDay = 0, dailyRewardMonth = 0, dailyRewardYear = 0;
    int vipRewardDay = 0, vipRewardMonth = 0, vipRewardYear = 0;
    int vipCurrentLevel = 1;
    bool useBloodFX = false;
    std::shared_ptr<HeroList> heroList;
    // Gives the player's total stars for analytics' star level.
    std::shared_ptr<LevelGroupManager> levelGroupManager;

    static void Init();
    static GameSettings* Instance() { return _instance.get(); }
    static bool IsLoading() { return _isLoading; }
    // Drops the live object so Init loads afresh (a new data folder, a test).
    static void Reset();

    void LoadFromFile(const std::string& fileName);
    bool Save();

    HeroType* CurrentHero() const;
    void SetCurrentHero(std::shared_ptr<HeroType> hero);

    void IncrementCoins(int value, bool earned);
    void IncrementTokens(int value);
    bool VIPRewardAvailable() const;
    bool ClaimVIPReward();
    // Today (local calendar) later than the stored day, month, year: year first, then month, then day.
    static bool IsLaterThan(int year, int month, int day, int storedYear, int storedMonth, int storedDay);
    // Total stars over every group, written as the analytics star level.
    int StarLevelForAnalytics() const;

    void OnAfterLoad() override { _currentHero = _defaultHero; }

    std::shared_ptr<HeroType> _defaultHero;  // editor-set

private:
    static void SetBalance(TamberHelper::Variables::IntReference& balance, int value);
    // The hero a stored "CurrentHero" text names: by display name in the current
    // language, else by key, else by its name in any shipped language.
    std::shared_ptr<HeroType> FindStoredHero(const std::string& stored) const;

    std::shared_ptr<HeroType> _currentHero;
    std::unique_ptr<SaveFile> _saveFile;
    static inline std::shared_ptr<GameSettings> _instance;
    static inline bool _isLoading = false;
};

}  // namespace Kestrune
