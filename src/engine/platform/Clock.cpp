/*
 * Supplies the current time through one replaceable, process-wide clock, and converts local dates
 * to and from text. Dates are shifted by way of day numbers taken from DateTime, so month and year
 * ends need no special handling. ShiftedClock reads the system clock on every call and adds an
 * offset fixed when it was constructed.
 */
#include "engine/platform/Clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/platform/DateTime.h"

namespace engine {
namespace {

std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

int64_t DayNumber(const LocalDate& date) {
    return DateTime::FromDate(date.year, date.month, date.day).Ticks() / DateTime::TICKS_PER_DAY;
}

LocalDate FromDayNumber(int64_t days) {
    const DateTime at(days * DateTime::TICKS_PER_DAY);
    return {at.Year(), at.Month(), at.Day()};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

bool ReadNumber(std::string_view text, int& out) {
    if (text.empty()) return false;
    // std::from_chars accepts a leading minus, so digits are checked first; otherwise "-123" would
    // pass as a year.
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<LocalDate> ParseLocalDate(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<LocalDate> {
        if (error) *error = "'" + std::string(text) + "' " + why;
        return std::nullopt;
    };
    LocalDate date;
    // The length test comes first, which keeps the indexing and the substr calls within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ReadNumber(text.substr(0, 4), date.year) ||
        !ReadNumber(text.substr(5, 2), date.month) || !ReadNumber(text.substr(8, 2), date.day)) {
        return fail("is not a date written YYYY-MM-DD (for example 2026-03-09)");
    }
    if (date.year < 1) return fail("has no year 0");
    if (date.month < 1 || date.month > 12) return fail("has no month " + std::to_string(date.month));
    // The month must already be known to be 1-12 here, because DaysInMonth uses it as an array
    // index.
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month))
        return fail("is not a day of the calendar: that month has " +
                    std::to_string(DaysInMonth(date.year, date.month)) + " days");
    return date;
}

std::string ToString(const LocalDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

Clock& Clock::Current() {
    return *Installed();
}

std::shared_ptr<Clock> Clock::Set(std::shared_ptr<Clock> clock) {
    // This copy keeps the replaced clock alive for the caller, who can pass it back to Set to
    // restore it.
    auto previous = Installed();
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

int64_t SystemClock::UtcTicks() const {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, so a second after the Unix epoch is 1,000,000,000 / 100 = 10,000,000
    // ticks.
    return DateTime::UNIX_EPOCH_TICKS + since / 100;
}

LocalDate SystemClock::Today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ShiftedClock::ShiftedClock(LocalDate today) {
    // If the system says 2026-03-09 and `today` is 2026-03-01, the offset is -8 days; both clock
    // readings then move by that amount.
    _offsetDays = static_cast<int>(DayNumber(today) - DayNumber(SystemClock().Today()));
    _offsetTicks = static_cast<int64_t>(_offsetDays) * DateTime::TICKS_PER_DAY;
}

int64_t ShiftedClock::UtcTicks() const {
    return SystemClock().UtcTicks() + _offsetTicks;
}

LocalDate ShiftedClock::Today() const {
    return FromDayNumber(DayNumber(SystemClock().Today()) + _offsetDays);
}

}  // namespace engine
