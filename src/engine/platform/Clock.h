#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A day of the device's local calendar.
struct LocalDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// "YYYY-MM-DD" as a real calendar day (leap years included); none for anything
// else, with `error` saying what is wrong when given.
std::optional<LocalDate> ParseLocalDate(std::string_view text, std::string* error = nullptr);
std::string ToString(const LocalDate& date);

// Wall-clock time. Game code asks Clock::Current(); tests install a
// ManualClock to stand on a chosen date.
class Clock {
public:
    virtual ~Clock() = default;
    // Now, in ticks (100 ns since 0001-01-01) of UTC.
    virtual int64_t UtcTicks() const = 0;
    // Today in the device's local calendar.
    virtual LocalDate Today() const = 0;

    static Clock& Current();
    // Installs `clock` (null: the system clock again). Returns the previous one.
    static std::shared_ptr<Clock> Set(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    int64_t UtcTicks() const override;
    LocalDate Today() const override;
};

// The system clock moved by whole days so that today is a chosen local date:
// the hours keep running, and a run started on that date crosses midnight as
// the device would.
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(LocalDate today);
    int64_t UtcTicks() const override;
    LocalDate Today() const override;

private:
    int64_t _offsetTicks = 0;  // added to the system clock's UTC ticks
    int _offsetDays = 0;       // added to the system's local date
};

// A clock that stays where it is put.
class ManualClock final : public Clock {
public:
    ManualClock(int64_t utcTicks, LocalDate today) : _ticks(utcTicks), _today(today) {}
    int64_t UtcTicks() const override { return _ticks; }
    LocalDate Today() const override { return _today; }
    void SetUtcTicks(int64_t ticks) { _ticks = ticks; }
    void Advance(int64_t ticks) { _ticks += ticks; }
    void SetToday(LocalDate today) { _today = today; }

private:
    int64_t _ticks;
    LocalDate _today;
};

}  // namespace engine
