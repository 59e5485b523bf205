/*
 * Converts between tick counts and calendar fields. Both directions go through a day count
 * relative to 1970 and use years that start in March, which puts the leap day last; EPOCH_DAYS
 * moves that count to the 0001-01-01 origin of the ticks.
 */
#include "engine/platform/DateTime.h"

#include <cstdio>

namespace engine {
namespace {

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February belong to the previous March-based year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: March 1 gives 0, and February 29 gives 337 + 28 = 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01,
    // so that date yields 0.
    return era * 146097 + doe - 719468;
}

constexpr int64_t EPOCH_DAYS = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;  // 0001-01-01 to 1970

}  // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, month, day) + EPOCH_DAYS;
    return DateTime(days * TICKS_PER_DAY + ((hour * 60 + minute) * 60 + second) * TICKS_PER_SECOND);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    const int64_t z = _ticks / TICKS_PER_DAY - EPOCH_DAYS + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The correction terms take out the leap days before dividing by 365, so the last day of a
    // leap year does not spill into the next.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based shift: January and February go back to the following civil year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>(_ticks % TICKS_PER_DAY / (3600 * TICKS_PER_SECOND));
}
int DateTime::Minute() const {
    return static_cast<int>(_ticks % (3600 * TICKS_PER_SECOND) / (60 * TICKS_PER_SECOND));
}
int DateTime::Second() const {
    return static_cast<int>(_ticks % (60 * TICKS_PER_SECOND) / TICKS_PER_SECOND);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, m, d, Hour(), Minute(),
                  Second(), static_cast<long long>(_ticks % TICKS_PER_SECOND));
    return text;
}

}  // namespace engine
