#pragma once

namespace Kestrune {

// Identifiers of the incremental achievements as the games service knows them.
// Their targets (100 kills, 1000 coins ...) are set up on the service.
struct Achievements {
    static constexpr const char* DEAD_ZOMBIES_100 = "achievement_dead_zombies_100";
    static constexpr const char* DEAD_ZOMBIES_1000 = "achievement_dead_zombies_1000";
    static constexpr const char* COIN_COLLECTOR_1000 = "achievement_coin_collector_1000";
    static constexpr const char* COIN_COLLECTOR_5000 = "achievement_coin_collector_5000";
    static constexpr const char* COIN_COLLECTOR_10000 = "achievement_coin_collector_10000";
    static constexpr const char* HERO_COLLECTOR = "achievement_hero_collector";
    static constexpr const char* DAYS_PLAYED_3 = "achievement_days_played_3";
    static constexpr const char* DAYS_PLAYED_7 = "achievement_days_played_7";
    static constexpr const char* DAYS_PLAYED_30 = "achievement_days_played_30";
    static constexpr const char* DAYS_PLAYED_60 = "achievement_days_played_60";
    static constexpr const char* DAYS_PLAYED_100 = "achievement_days_played_100";
};

}  // namespace Kestrune
