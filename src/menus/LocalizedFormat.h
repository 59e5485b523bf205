#pragma once

#include <string>
#include <string_view>

namespace Kestrune {

// The current language's text for `termKey` with every "{0}" replaced by
// `value`. A missing term reads as "{0}", so a number still shows.
std::string LocalizedFormat(const std::string& termKey, std::string_view value);

}  // namespace Kestrune
