#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A point in time as a count of ticks: 100-nanosecond intervals since
// 0001-01-01 00:00:00 of the proleptic Gregorian calendar. It carries no time
// zone; what the ticks mean (UTC or local) is up to whoever stored them.
class DateTime {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    // Ticks of 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : _ticks(ticks) {}
    // Midnight of a calendar date; fields are not range-checked beyond the calendar.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr bool IsValidTicks(int64_t ticks) { return ticks >= 0 && ticks <= MAX_TICKS; }

    constexpr int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;
    int Minute() const;
    int Second() const;
    // "2024-03-09T14:05:00.1234567"
    std::string ToIsoString() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }

private:
    void Civil(int& year, int& month, int& day) const;
    int64_t _ticks = 0;
};

}  // namespace engine
