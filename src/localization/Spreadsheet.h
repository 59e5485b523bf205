#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrune {

// A rectangular grid of text cells read from CSV text (or from key/value pairs)
// and written back as CSV. Rows shorter than the longest one are padded with
// null cells, which is how "no cell" and "an empty cell" stay apart.
//
// The reader keeps the quirks the translation sheets were authored against:
// inside a quoted cell a doubled quote is one quote and commas and line feeds
// are text; text after a closing quote joins the same cell; in an unquoted cell
// every second quote is dropped; carriage returns never survive.
class Spreadsheet {
public:
    using Cell = std::optional<std::string>;
    // The most cells a sheet read from CSV may have (rows times the longest row).
    static constexpr size_t MAX_CELLS = size_t{1} << 22;

    Spreadsheet();  // one row of one empty cell, as the empty text reads
    explicit Spreadsheet(std::string_view csv);
    // Two columns, one row per pair in the order given: key, then value.
    explicit Spreadsheet(const std::vector<std::pair<std::string, std::string>>& entries);
    virtual ~Spreadsheet() = default;

    int rows() const { return _rows; }
    int columns() const { return _columns; }

    // Null outside the grid and for the cells a short row lacks.
    const Cell& operator()(int row, int column) const;

    // Every cell quoted; rows joined by line feeds, none after the last.
    std::string ToCSV() const;
    // Replaces the file at `path` with ToCSV() in UTF-8; false with the reason in `error`.
    bool SaveCSV(const std::string& path, std::string* error = nullptr) const;
    // The cell as a quoted field: quotes doubled; a null cell is "".
    static std::string PrepareCellForCSV(const Cell& cell);

protected:
    void FromCSV(std::string_view csv);
    void FromDictionary(const std::vector<std::pair<std::string, std::string>>& entries);

    std::vector<Cell> _cells;  // row-major: row r, column c at r * _columns + c
    int32_t _rows = 0;
    int32_t _columns = 0;
};

}  // namespace Kestrune
