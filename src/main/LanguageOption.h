#pragma once

#include <string>

#include "main/Command.h"

namespace kestrune::cli {

// Reads "--language CODE" (a language code's text form, "JA", "EN_GB") and
// forces the localization to it. False with the message in `error` when the
// code is not one; absent, the game follows the device's language.
bool ApplyLanguageOption(ArgReader& reader, std::string& error);

}  // namespace kestrune::cli
