/*
 * Replaces the engine's clock with one shifted to the date given by --date. A date that does not
 * parse leaves the clock as it was and returns the parser's reason, prefixed with the option's
 * name.
 */
#include "main/DateOption.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace kestrune::cli {

bool ApplyDateOption(ArgReader& reader, std::string& error) {
    std::string text;
    if (!reader.Value("--date", text)) return true;  // a missing value is reported by Finish
    std::string why;
    const std::optional<engine::LocalDate> date = engine::ParseLocalDate(text, &why);
    if (!date) {
        error = "--date: " + why;
        return false;
    }
    engine::Clock::Set(std::make_shared<engine::ShiftedClock>(*date));
    engine::Log::Info("the local date is set to " + engine::ToString(*date));
    return true;
}

}  // namespace kestrune::cli
