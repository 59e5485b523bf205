/*
 * Turns CSV text or key/value pairs into one flat, row-major grid, and the grid back into quoted
 * CSV. Both loaders set the size and the cells together, because lookups compute their index from
 * the column count. Parsing is one pass that collects uneven rows first, since the width is known
 * only once the longest row has ended. Saving writes the text to a temporary file and renames that
 * over the target.
 */
#include "localization/Spreadsheet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace Kestrune {

Spreadsheet::Spreadsheet() {
    FromCSV("");
}

Spreadsheet::Spreadsheet(std::string_view csv) {
    FromCSV(csv);
}

Spreadsheet::Spreadsheet(const std::vector<std::pair<std::string, std::string>>& entries) {
    FromDictionary(entries);
}

const Spreadsheet::Cell& Spreadsheet::operator()(int row, int column) const {
    // Static, so the reference handed out for a missing cell stays valid after the call.
    static const Cell none;
    if (row < 0 || column < 0 || row >= _rows || column >= _columns) return none;
    return _cells[static_cast<size_t>(row) * _columns + column];
}

void Spreadsheet::FromCSV(std::string_view csv) {
    std::vector<std::vector<std::string>> finished;
    std::vector<std::string> row;
    std::string cell;
    bool inCell = false;
    bool quoted = false;
    int quotes = 0;
    size_t longest = 0;

    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        inCell = false;
    };
    auto endRow = [&] {
        longest = std::max(longest, row.size());
        finished.push_back(std::move(row));
        row.clear();
    };

    // Position n (one past the last character) stands for the end of the text,
    // so the empty text is one empty cell and a trailing line feed opens a row.
    const size_t n = csv.size();
    for (size_t i = 0; i <= n; ++i) {
        // The first character decides the kind of cell. An opening quote is counted and skipped;
        // anything else falls through, so a separator here ends an empty cell at once.
        if (!inCell && i < n) {
            inCell = true;
            quoted = csv[i] == '"';
            quotes = quoted ? 1 : 0;
            if (quoted) continue;
        }
        if (i == n) {
            // Ends the cell and the row even inside an unclosed quote.
            endCell();
            endRow();
            break;
        }
        const char c = csv[i];
        const bool lineEnd = c == '\n';
        const bool separator = lineEnd || c == ',';
        // In a quoted cell a separator counts only after an even number of quotes: in "a,b",c the
        // first comma comes after one quote and is text, the second comes after two and ends the
        // cell.
        if (separator && (!quoted || quotes % 2 == 0)) {
            endCell();
            if (lineEnd) endRow();
            continue;
        }
        if (c == '"') {
            ++quotes;
            // Quotes with an odd count are kept: in "a""b" the first is skipped above, the second
            // dropped, the third kept and the fourth dropped, which gives a"b.
            if (quotes % 2 == 1) cell += c;
        } else if (c != '\r') {
            cell += c;
        }
    }

    // Short rows are padded to the longest: a few kilobytes of line feeds and
    // commas would otherwise ask for billions of cells.
    if (static_cast<double>(finished.size()) * static_cast<double>(longest) > MAX_CELLS) {
        engine::Log::Error("A sheet of " + std::to_string(finished.size()) + " rows and " +
                           std::to_string(longest) + " columns is more than " + std::to_string(MAX_CELLS) +
                           " cells; read as empty");
        _rows = 1;
        _columns = 1;
        _cells.assign(1, std::string());
        return;
    }
    _rows = static_cast<int32_t>(finished.size());
    _columns = static_cast<int32_t>(longest);
    // Every cell starts null and only parsed ones are filled: a row a,b followed by a row c gives
    // a 2 by 2 grid whose cell (1, 1) stays null.
    _cells.assign(static_cast<size_t>(_rows) * _columns, std::nullopt);
    for (size_t r = 0; r < finished.size(); ++r) {
        for (size_t c = 0; c < finished[r].size(); ++c) _cells[r * _columns + c] = std::move(finished[r][c]);
    }
}

void Spreadsheet::FromDictionary(const std::vector<std::pair<std::string, std::string>>& entries) {
    _rows = static_cast<int32_t>(entries.size());
    // Without any pairs the grid has 0 rows and 2 columns, so every lookup is null and ToCSV gives
    // the empty text.
    _columns = 2;
    _cells.clear();
    _cells.reserve(entries.size() * 2);
    for (const auto& [key, value] : entries) {
        _cells.emplace_back(key);
        _cells.emplace_back(value);
    }
}

std::string Spreadsheet::PrepareCellForCSV(const Cell& cell) {
    std::string out = "\"";
    if (cell) {
        for (char c : *cell) {
            if (c == '"') out += '"';
            out += c;
        }
    }
    out += '"';
    return out;
}

// Null and empty cells both come out as "", so padding reads back as empty cells, not as null
// ones.
std::string Spreadsheet::ToCSV() const {
    std::string out;
    for (int r = 0; r < _rows; ++r) {
        if (r > 0) out += '\n';
        for (int c = 0; c < _columns; ++c) {
            if (c > 0) out += ',';
            out += PrepareCellForCSV((*this)(r, c));
        }
    }
    return out;
}

bool Spreadsheet::SaveCSV(const std::string& path, std::string* error) const {
    // Through a neighbour file, so a failed write never leaves half a sheet behind.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string text = ToCSV();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            if (error) *error = path + ": cannot write (" + std::strerror(errno) + ")";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built first, because the remove below overwrites ec.
        if (error) *error = path + ": cannot replace (" + ec.message() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace Kestrune
