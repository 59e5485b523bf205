/*
 * Adds lookup by text keys on top of a parsed grid. The constructor maps the first column to row
 * indices and the first row to column indices, and a lookup turns both keys into indices for the
 * base class. A repeated key makes the whole sheet unreadable by key, though access by index still
 * works.
 */
#include "localization/KeyedSpreadsheet.h"

#include <algorithm>

namespace Kestrune {
namespace {

// The map has no useful order, so the keys are sorted by their stored index to restore the
// sheet's.
std::vector<std::string> InIndexOrder(const std::unordered_map<std::string, int>& keys) {
    std::vector<std::pair<int, std::string>> ordered;
    ordered.reserve(keys.size());
    for (const auto& [key, index] : keys) ordered.emplace_back(index, key);
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> out;
    out.reserve(ordered.size());
    for (auto& entry : ordered) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace

// The base class parses the text first; the key maps are built from its finished grid.
KeyedSpreadsheet::KeyedSpreadsheet(std::string_view csv) : Spreadsheet(csv) {
    BuildKeyMaps();
}

void KeyedSpreadsheet::BuildKeyMaps() {
    _rowKeys.clear();
    _columnKeys.clear();
    _keyError.clear();
    // Rows and columns are numbered from 1 in messages, as a spreadsheet program shows them.
    for (int r = 1; r < _rows; ++r) {
        const Cell& key = Spreadsheet::operator()(r, 0);
        if (!key || key->empty()) continue;
        auto [it, added] = _rowKeys.emplace(*key, r);
        if (!added) {
            // Indices start at 0, so a key at 1 and 4 is reported in rows 2 and 5.
            _keyError = "row key '" + *key + "' appears in rows " + std::to_string(it->second + 1) + " and " +
                        std::to_string(r + 1);
            break;
        }
    }
    // A row error skips this loop, and a column error ends it, so the first message is kept.
    for (int c = 1; _keyError.empty() && c < _columns; ++c) {
        const Cell& key = Spreadsheet::operator()(0, c);
        if (!key || key->empty()) continue;
        auto [it, added] = _columnKeys.emplace(*key, c);
        if (!added) {
            _keyError = "column key '" + *key + "' appears in columns " + std::to_string(it->second + 1) +
                        " and " + std::to_string(c + 1);
        }
    }
    if (!_keyError.empty()) {
        _rowKeys.clear();
        _columnKeys.clear();
    }
}

const Spreadsheet::Cell& KeyedSpreadsheet::operator()(const std::string& rowKey,
                                                      const std::string& columnKey) const {
    // Static because the result is a reference, which must outlive the call.
    static const Cell none;
    auto row = _rowKeys.find(rowKey);
    auto column = _columnKeys.find(columnKey);
    if (row == _rowKeys.end() || column == _columnKeys.end()) return none;
    return Spreadsheet::operator()(row->second, column->second);
}

std::vector<std::string> KeyedSpreadsheet::rowKeys() const {
    return InIndexOrder(_rowKeys);
}

std::vector<std::string> KeyedSpreadsheet::columnKeys() const {
    return InIndexOrder(_columnKeys);
}

}  // namespace Kestrune
