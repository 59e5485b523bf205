/*
 * Suggests known names for a misspelt word. Each candidate is scored by edit distance without
 * regard to case, those beyond a limit that grows with the word's length are dropped, and the rest
 * are sorted and cut to a few. DidYouMean joins the survivors into a phrase that can follow an
 * error message.
 */
#include "engine/core/NearestNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {

char Lower(char c) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance, one row at a time.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // diagonal is the previous row's value at j - 1, saved before row[j - 1] was
            // overwritten.
            const size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& known,
                                      size_t most) {
    // A third of the word may be wrong, and never fewer than two letters, so
    // short names still find their slips without every short name matching.
    const size_t allowed = std::max<size_t>(2, word.size() / 3);
    std::vector<std::pair<size_t, std::string>> near;
    for (const std::string& name : known) {
        // Only an exact match is skipped; "Health" is still offered for "health", at distance 0.
        if (name == word) continue;
        const size_t d = EditDistance(word, name);
        // Five letters allow 2 edits (5 / 3 is 1, raised to 2); twelve allow 4.
        if (d <= allowed) near.emplace_back(d, name);
    }
    // Stable, so equally distant names keep their order in known.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [d, name] : near) {
        if (out.size() == most) break;
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
    return out;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
    const std::vector<std::string> near = NearestNames(word, known);
    if (near.empty()) return "";
    std::string text = "; did you mean ";
    for (size_t i = 0; i < near.size(); ++i) {
        // Three names read "'a', 'b' or 'c'".
        if (i > 0) text += i + 1 == near.size() ? " or " : ", ";
        text += "'" + near[i] + "'";
    }
    return text + "?";
}

}  // namespace engine
