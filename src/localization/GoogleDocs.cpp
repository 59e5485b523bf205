/*
 * Turns the address of a published spreadsheet into parsed sheets. The page is fetched and
 * searched for sheet ids, the document id is cut from the address, and each sheet is then
 * downloaded as CSV through an address built from both ids. A failure before the downloads gives
 * no result at all, while a failed sheet only leaves a null in its place.
 */
#include "localization/GoogleDocs.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/core/Log.h"
#include "localization/Webpage.h"

namespace Kestrune {
namespace {

// A document id goes into an address, so it may hold only the characters the
// service uses in one; anything else could change the request.
bool IsDocumentIDText(const std::string& id) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which a
    // plain char may hold.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

}  // namespace

std::optional<GoogleDocs::Sheets> GoogleDocs::LoadAllSpreadsheets(const std::string& url) {
    std::optional<std::vector<std::string>> sheetIDs = GetSpreadsheetIDs(url);
    if (!sheetIDs || sheetIDs->empty()) return std::nullopt;
    std::optional<std::string> documentID = ExtractDocumentID(url);
    if (!documentID) return std::nullopt;
    return LoadAllSpreadsheets(*documentID, *sheetIDs);
}

GoogleDocs::Sheets GoogleDocs::LoadAllSpreadsheets(const std::string& documentID,
                                                   const std::vector<std::string>& spreadsheetIDs) {
    std::string prefix = csvUrlTemplate;
    // The template must contain {0}: otherwise find returns npos and replace throws. Document abc
    // and sheet 7 end up as abc/pub?single=true&output=csv&gid=7.
    prefix.replace(prefix.find("{0}"), 3, documentID);
    Sheets sheets;
    sheets.reserve(spreadsheetIDs.size());
    for (const std::string& id : spreadsheetIDs) sheets.push_back(LoadSpreadsheet(prefix + id));
    return sheets;
}

std::optional<std::vector<std::string>> GoogleDocs::GetSpreadsheetIDs(const std::string& url) {
    if (url.find("/pubhtml") == std::string::npos) {
        engine::Log::Error("Bad url for extracting sheet names!");
        return std::nullopt;
    }
    std::optional<std::string> page = Webpage::GetWebpage(url);
    if (!page || page->empty()) return std::nullopt;
    return ExtractSheetIDs(*page);
}

std::shared_ptr<KeyedSpreadsheet> GoogleDocs::LoadSpreadsheet(const std::string& url) {
    std::optional<std::string> text = Webpage::GetWebpage(url);
    if (!text || text->empty()) return nullptr;
    auto sheet = std::make_shared<KeyedSpreadsheet>(*text);
    // A sheet with a repeated key has no keys, so every lookup by key would come back empty; it is
    // reported and refused instead.
    if (!sheet->KeyError().empty()) {
        engine::Log::Error(url + ": " + sheet->KeyError());
        return nullptr;
    }
    return sheet;
}

std::vector<std::string> GoogleDocs::ExtractSheetIDs(const std::string& data) {
    std::vector<std::string> ids;
    AddRegexMatches(ids, data, regexDivMatch);
    AddRegexMatches(ids, data, regexButtonMatch);
    return ids;
}

void GoogleDocs::AddRegexMatches(std::vector<std::string>& ids, const std::string& data,
                                 const std::string& matchKey) {
    const std::regex pattern(matchKey);
    for (auto it = std::sregex_iterator(data.begin(), data.end(), pattern); it != std::sregex_iterator();
         ++it) {
        const std::smatch& match = *it;
        // size() counts the whole match as well, so more than 1 means the pattern has a group:
        // <div id="12" yields 12. A pattern without groups yields all the matched text.
        std::string id = match.size() > 1 ? match[1].str() : match[0].str();
        // The list is shared by both patterns, so an id found by the first is not added again by
        // the second.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
}

std::optional<std::string> GoogleDocs::ExtractDocumentID(const std::string& url) {
    const std::string prefix = urlDocumentIDPrefix;
    const size_t at = url.find(prefix);
    if (at == std::string::npos) {
        engine::Log::Info("Url is bad for extracting key!");
        return std::nullopt;
    }
    std::string rest = url.substr(at + prefix.size());
    // Without a slash find returns npos and substr keeps the whole rest; abc/pubhtml gives abc.
    std::string id = rest.substr(0, rest.find('/'));
    if (id.empty()) return std::nullopt;
    if (!IsDocumentIDText(id)) {
        engine::Log::Info("Url is bad for extracting key!");
        return std::nullopt;
    }
    return id;
}

}  // namespace Kestrune
