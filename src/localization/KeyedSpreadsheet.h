#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/Spreadsheet.h"

namespace Kestrune {

// A spreadsheet read by keys: row 0 holds the column keys from column 1 on,
// column 0 holds the row keys from row 1 on, and the top-left cell is ignored.
// In the translation sheets the rows are term keys and the columns language codes.
class KeyedSpreadsheet : public Spreadsheet {
public:
    explicit KeyedSpreadsheet(std::string_view csv);

    // Null when either key is not one of the sheet's, or when the keys could not
    // be built (a repeated key: see KeyError).
    const Cell& operator()(const std::string& rowKey, const std::string& columnKey) const;
    using Spreadsheet::operator();

    // In sheet order.
    std::vector<std::string> rowKeys() const;
    std::vector<std::string> columnKeys() const;
    bool ContainsRowKey(const std::string& key) const { return _rowKeys.contains(key); }
    bool ContainsColumnKey(const std::string& key) const { return _columnKeys.contains(key); }

    // Empty when the keys are sound; else what is wrong, such as
    // "row key 'HELLO' appears in rows 2 and 5". A sheet with a repeated key has no keys.
    const std::string& KeyError() const { return _keyError; }

private:
    void BuildKeyMaps();

    std::unordered_map<std::string, int> _rowKeys;
    std::unordered_map<std::string, int> _columnKeys;
    std::string _keyError;
};

}  // namespace Kestrune
