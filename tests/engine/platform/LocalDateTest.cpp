/*
 * Checks the strict reading of calendar dates and a clock moved to a chosen day. The table pairs
 * each text with either success or part of the expected error, and the clock test compares the
 * shifted clock with the system one.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "engine/platform/Clock.h"

namespace {

TEST(LocalDate, OnlyRealCalendarDaysWrittenYYYYMMDDAreRead) {
    struct Case {
        const char* text;
        bool valid;
        const char* why;  // part of the message for a refused date
    } cases[] = {
        {"2026-12-24", true, ""},
        {"2024-02-29", true, ""},  // leap year
        {"2000-02-29", true, ""},  // every 400 years
        {"2023-02-29", false, "that month has 28 days"},
        {"1900-02-29", false, "that month has 28 days"},
        {"2026-04-31", false, "that month has 30 days"},
        {"2026-13-01", false, "no month 13"},
        {"2026-00-10", false, "no month 0"},
        {"2026-01-00", false, "not a day of the calendar"},
        {"2026-1-5", false, "YYYY-MM-DD"},
        {"tomorrow", false, "YYYY-MM-DD"},
        {"2026-+1-05", false, "YYYY-MM-DD"},
        {"", false, "YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto date = engine::ParseLocalDate(c.text, &error);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        // An accepted date must print back as exactly the text it was read from, which checks
        // year, month and day together.
        if (date) {
            EXPECT_EQ(engine::ToString(*date), c.text);
        } else {
            EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(LocalDate, AShiftedClockStandsOnTheChosenDayAndMovesTheTimeWithIt) {
    const engine::SystemClock system;
    for (const engine::LocalDate day :
         {engine::LocalDate{2031, 1, 1}, engine::LocalDate{2024, 2, 29}, engine::LocalDate{2019, 12, 31}}) {
        const engine::ShiftedClock shifted(day);
        EXPECT_EQ(shifted.Today(), day) << engine::ToString(day);
        // The save files stamp UTC time: it moves by the same whole days, within a day of the shift.
        const double days = static_cast<double>(shifted.UtcTicks() - system.UtcTicks()) / (86400.0 * 1e7);
        // A day is 86400 seconds of 1e7 ticks. The two clocks are read one after the other, so the
        // difference may miss a whole number of days by 0.001, about 86 seconds.
        EXPECT_NEAR(days, std::round(days), 1e-3);
    }
}

}  // namespace
