#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/KeyedSpreadsheet.h"

namespace Kestrune {

// Imports every sheet of a spreadsheet published on the web as CSV: an
// authoring step, fetching through Webpage. Every failure gives null.
class GoogleDocs {
public:
    // The sheet ids on the published page. The patterns capture the digits in
    // group 1 (the regular expressions here have no look-behind).
    static constexpr const char* regexDivMatch = R"re(<div id="([0-9]+)")re";
    static constexpr const char* regexButtonMatch = R"re(<li id="sheet-button-([0-9]+)">)re";
    // Published documents live under this prefix; the segment after it is the document id.
    static constexpr const char* urlDocumentIDPrefix = "https://docs.google.com/spreadsheets/d/e/";
    // The prefix, the document id at {0}, then the query; the sheet id is appended.
    static constexpr const char* csvUrlTemplate =
        "https://docs.google.com/spreadsheets/d/e/{0}/pub?single=true&output=csv&gid=";

    using Sheets = std::vector<std::shared_ptr<KeyedSpreadsheet>>;

    // `url` is the document's published page (it contains "/pubhtml").
    static std::optional<Sheets> LoadAllSpreadsheets(const std::string& url);
    // One entry per sheet id, in order; null where that sheet could not be loaded.
    static Sheets LoadAllSpreadsheets(const std::string& documentID,
                                      const std::vector<std::string>& spreadsheetIDs);
    static std::optional<std::vector<std::string>> GetSpreadsheetIDs(const std::string& url);
    static std::shared_ptr<KeyedSpreadsheet> LoadSpreadsheet(const std::string& url);
    // Div ids first, then sheet-button ids, each once, in order of first appearance.
    static std::vector<std::string> ExtractSheetIDs(const std::string& data);
    static void AddRegexMatches(std::vector<std::string>& ids, const std::string& data,
                                const std::string& matchKey);
    static std::optional<std::string> ExtractDocumentID(const std::string& url);
};

}  // namespace Kestrune
