/*
 * Drives the published-spreadsheet loader without a network, by installing a page fetcher that
 * answers from a map. The loader fetches the document page, takes the sheet ids out of its HTML
 * and then fetches one CSV per id, so a test fills the pages before it calls the loader. Failures
 * come back as null, and several are also checked by their log message.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "localization/GoogleDocs.h"
#include "localization/Webpage.h"

using Kestrune::GoogleDocs;
using Kestrune::Webpage;

namespace {

// Serves fixed pages instead of the network and remembers what was asked.
class FakeWeb {
public:
    // SetFetcher hands back the fetcher it replaces, which is kept for the destructor. The lambda
    // captures this, so the object must stay where it is while installed.
    FakeWeb() {
        _previous = Webpage::SetFetcher([this](const std::string& url, std::string& error) {
            asked.push_back(url);
            auto it = pages.find(url);
            // An address with no page acts like a failed request: the error text is set and the
            // result is empty.
            if (it == pages.end()) {
                error = "HTTP/1.1 404 Not Found";
                return std::optional<std::string>();
            }
            return std::optional<std::string>(it->second);
        });
    }
    // Without this the installed lambda would go on pointing at a destroyed object in later tests.
    ~FakeWeb() { Webpage::SetFetcher(std::move(_previous)); }

    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;

private:
    Webpage::Fetcher _previous;
};

const std::string DOC = "2PACX-1vAbC_d-9";
const std::string PAGE_URL = std::string(GoogleDocs::urlDocumentIDPrefix) + DOC + "/pubhtml";
const std::string CSV_URL =
    std::string(GoogleDocs::urlDocumentIDPrefix) + DOC + "/pub?single=true&output=csv&gid=";

TEST(GoogleDocs, ImportsEverySheetOfAPublishedDocumentInOrder) {
    FakeWeb web;
    // Id 0 appears as a button and twice as a div, 77 only as a button, and x1 is not a number.
    // That leaves 0, 123 and 77.
    web.pages[PAGE_URL] =
        "<ul><li id=\"sheet-button-0\">Menus</li><li id=\"sheet-button-77\">Heroes</li></ul>"
        "<div id=\"0\"></div><div id=\"123\"></div><div id=\"0\"></div><div id=\"x1\"></div>";
    web.pages[CSV_URL + "0"] = "key,EN_GB\nPLAY,Play";
    web.pages[CSV_URL + "123"] = "key,EN_GB\nQUIT,Quit";
    // Sheet 77 is missing on the server: its entry is null, the others still load.

    engine::LogCapture log;
    auto sheets = GoogleDocs::LoadAllSpreadsheets(PAGE_URL);
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 3u);
    // The entries follow the id order: index 0 is sheet 0, index 1 is sheet 123 and index 2 is the
    // missing sheet 77. A sheet is read by row key, then column heading.
    EXPECT_EQ((*(*sheets)[0])("PLAY", "EN_GB"), std::optional<std::string>("Play"));
    EXPECT_EQ((*(*sheets)[1])("QUIT", "EN_GB"), std::optional<std::string>("Quit"));
    EXPECT_EQ((*sheets)[2], nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HTTP/1.1 404 Not Found"));
    // Div ids first, then buttons, each once.
    EXPECT_EQ(GoogleDocs::ExtractSheetIDs(web.pages[PAGE_URL]), (std::vector<std::string>{"0", "123", "77"}));
}

TEST(GoogleDocs, EveryFailureGivesNullWithItsMessage) {
    FakeWeb web;
    engine::LogCapture log;
    EXPECT_FALSE(
        GoogleDocs::LoadAllSpreadsheets(std::string(GoogleDocs::urlDocumentIDPrefix) + DOC + "/edit"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bad url for extracting sheet names!"));
    // The address is turned down by its form alone, before anything is fetched.
    EXPECT_TRUE(web.asked.empty());

    // This page loads and even contains a sheet id, but its address lacks the document prefix, so
    // no document id can be taken from it.
    web.pages["https://elsewhere.example/x/pubhtml"] = "<div id=\"5\"></div>";
    EXPECT_FALSE(GoogleDocs::LoadAllSpreadsheets("https://elsewhere.example/x/pubhtml"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Url is bad for extracting key!"));

    // A page without sheet ids and an empty page both give null, not an empty list.
    web.pages[PAGE_URL] = "<p>no sheets here</p>";
    EXPECT_FALSE(GoogleDocs::LoadAllSpreadsheets(PAGE_URL));
    web.pages[PAGE_URL] = "";
    EXPECT_FALSE(GoogleDocs::LoadAllSpreadsheets(PAGE_URL));

    // A document id that would change the request is refused.
    EXPECT_FALSE(
        GoogleDocs::ExtractDocumentID(std::string(GoogleDocs::urlDocumentIDPrefix) + "abc?gid=1#x/pubhtml"));
    // An empty document id is refused as well.
    EXPECT_FALSE(GoogleDocs::ExtractDocumentID(std::string(GoogleDocs::urlDocumentIDPrefix) + "/pubhtml"));
    EXPECT_EQ(GoogleDocs::ExtractDocumentID(PAGE_URL), DOC);

    // A sheet with a repeated key does not load.
    web.pages[CSV_URL + "9"] = "key,EN_GB\nA,1\nA,2";
    // Row numbers count the heading as row 1, so the two A rows are 2 and 3.
    EXPECT_EQ(GoogleDocs::LoadSpreadsheet(CSV_URL + "9"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row key 'A' appears in rows 2 and 3"));
}

TEST(Webpage, TheGameHasNoFetcher) {
    engine::LogCapture log;
    // The fetcher in place before is kept and put back at the end, so this test does not affect
    // those that run after it.
    Webpage::Fetcher none = Webpage::SetFetcher(nullptr);
    EXPECT_FALSE(Webpage::GetWebpage("https://example.org/"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot fetch https://example.org/"));
    Webpage::SetFetcher(std::move(none));
}

}  // namespace
