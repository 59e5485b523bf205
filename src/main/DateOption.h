#pragma once

#include <string>

#include "main/Command.h"

namespace kestrune::cli {

// Reads "--date YYYY-MM-DD" and moves the clock so that today is that local
// date (the daily rewards see it as the device's day). False with the message
// in `error` when the date is not a real one; absent, the device's date holds.
bool ApplyDateOption(ArgReader& reader, std::string& error);

}  // namespace kestrune::cli
