#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The known names closest to a misspelt one (edit distance, letter case
// ignored), nearest first; only those near enough to be a plausible slip.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& known,
                                      size_t most = 3);

// "; did you mean 'health'?" (or "'a' or 'b'"), empty when nothing is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& known);

}  // namespace engine
