/*
 * Merges translation sheets into JSON texts held in memory, then writes them to a folder or
 * compares them with it. ReadSheets supplies the input of Build, and the Files map Build fills is
 * what Write and FirstDifference take. Build itself does not touch the disk, so a check and a
 * write start from the same result. Write and FirstDifference share one rule for which language
 * files are left over.
 */
#include "localization/LocalizationBuilder.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/FileSystem.h"
#include "localization/Language.h"
#include "localization/LanguageCode.h"

namespace Kestrune {
namespace fs = std::filesystem;
namespace {

// Both names end up in the relative paths of Files, and the folder has to agree with
// Localization::languagesPath.
constexpr const char* LOCALIZATION_FILE = "Localization.json";
constexpr const char* LANGUAGES_FOLDER = "Languages";

// Relies on the JSON library throwing when it serializes a string that is not valid UTF-8; the
// serialized text itself is dropped.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// The false leaves non-ASCII letters as they are instead of escaping them. The ordered type keeps
// keys in insertion order, so "type" stays first.
std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(2, ' ', false) + "\n";
}

std::optional<std::string> ReadText(const fs::path& file) {
    // Binary mode keeps line endings untouched, which the exact comparison in FirstDifference
    // depends on.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool LocalizationBuilder::ReadSheets(const fs::path& folder, std::vector<Sheet>& sheets, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that cannot be opened or read further sets ec, which ends the loop and is reported
    // below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".csv") files.push_back(it->path());
    }
    if (ec) {
        error = folder.string() + ": cannot read the folder (" + ec.message() + ")";
        return false;
    }
    if (files.empty()) {
        error = folder.string() + ": no translation sheets (*.csv)";
        return false;
    }
    // Directory order is unspecified, and the sheet order decides the order of languages and keys
    // in Build, so sorting keeps the output repeatable.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    // Failures above leave the caller's list alone; one below leaves the sheets read so far in it.
    sheets.clear();
    for (const fs::path& file : files) {
        std::optional<std::string> text = ReadText(file);
        if (!text) {
            error = file.string() + ": cannot be read";
            return false;
        }
        // Spreadsheet programs often start a UTF-8 export with a byte-order mark.
        if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
        auto sheet = std::make_shared<KeyedSpreadsheet>(*text);
        if (!sheet->KeyError().empty()) {
            error = file.string() + ": " + sheet->KeyError();
            return false;
        }
        sheets.push_back({file.filename().string(), std::move(sheet)});
    }
    return true;
}

bool LocalizationBuilder::Build(const std::vector<Sheet>& sheets, Files& files, std::string& error) {
    std::vector<LanguageCode> languages;
    std::vector<std::string> termKeys;
    std::set<std::string> seenKeys;
    std::vector<std::shared_ptr<KeyedSpreadsheet>> all;
    for (const Sheet& entry : sheets) {
        const KeyedSpreadsheet& sheet = *entry.sheet;
        // Row 0 holds the headings and column 0 the keys, so languages start at column 1. Messages
        // count from 1: c = 1 is reported as column 2.
        for (int c = 1; c < sheet.columns(); ++c) {
            const auto& cell = sheet(0, c);
            // A column without a heading names no language and is passed over, though its cells
            // must still be UTF-8.
            if (!cell || cell->empty()) continue;
            std::optional<LanguageCode> code = ParseLanguageCode(*cell);
            // N parses as a code but stands for no language, so it is refused as a heading.
            if (!code || *code == LanguageCode::N) {
                error = entry.name + ": column " + std::to_string(c + 1) + " is headed '" + *cell +
                        "', which is not a language code (such as EN_GB, FR, PT_BR)";
                return false;
            }
            if (std::find(languages.begin(), languages.end(), *code) == languages.end())
                languages.push_back(*code);
        }
        // Checked before anything is serialized, since Dump would throw on such bytes and this way
        // the message can name the cell.
        for (int r = 0; r < sheet.rows(); ++r) {
            for (int c = 0; c < sheet.columns(); ++c) {
                const auto& cell = sheet(r, c);
                if (cell && !IsUtf8(*cell)) {
                    error = entry.name + ": row " + std::to_string(r + 1) + ", column " +
                            std::to_string(c + 1) + " is not valid UTF-8 text";
                    return false;
                }
            }
        }
        // A key shared by sheets is listed once, where it first appears: x, y followed by y, z
        // gives x, y, z.
        for (const std::string& key : sheet.rowKeys()) {
            if (seenKeys.insert(key).second) termKeys.push_back(key);
        }
        all.push_back(entry.sheet);
    }

    // Devices whose language the sheets lack are shown the default, so it must be there.
    const LanguageCode defaultLanguage = LanguageCode::EN_GB;
    if (std::find(languages.begin(), languages.end(), defaultLanguage) == languages.end()) {
        error = std::string("no sheet has a column for the default language ") +
                LanguageCodeName(defaultLanguage);
        return false;
    }

    // Cleared only after the checks have passed, so a refused build leaves the caller's map as it
    // was.
    files.clear();
    nlohmann::ordered_json table;
    table["type"] = "Localization";
    table["_languages"] = nlohmann::ordered_json::array();
    for (LanguageCode code : languages) table["_languages"].push_back(LanguageCodeName(code));
    table["_termKeys"] = termKeys;
    table["_defaultLanguage"] = LanguageCodeName(defaultLanguage);
    files[LOCALIZATION_FILE] = Dump(table);

    for (LanguageCode code : languages) {
        Language language;
        // Every language gets the same key list, which keeps its texts parallel to _termKeys as
        // Localization expects.
        language.PopulateTerms(code, termKeys, all);
        nlohmann::ordered_json asset;
        asset["type"] = "Language";
        asset["language"] = LanguageCodeName(code);
        asset["terms"] = nlohmann::ordered_json::array();
        // A missing text is written as null rather than left out; otherwise the texts after it
        // would move to the wrong keys.
        for (const auto& term : language.terms)
            asset["terms"].push_back(term ? nlohmann::ordered_json(*term) : nullptr);
        files[std::string(LANGUAGES_FOLDER) + "/" + LanguageCodeName(code) + ".json"] = Dump(asset);
    }
    return true;
}

// A folder that is absent or cannot be read gives an empty list, so a first build has nothing to
// remove.
std::vector<std::string> LocalizationBuilder::StaleLanguageFiles(const Files& files, const fs::path& folder) {
    std::vector<std::string> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder / LANGUAGES_FOLDER, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // Only files named by a language code are the builder's; anything else is left alone.
        if (path.extension() != ".json" || !ParseLanguageCode(path.stem().string())) continue;
        const std::string relative = std::string(LANGUAGES_FOLDER) + "/" + path.filename().string();
        if (!files.contains(relative)) stale.push_back(relative);
    }
    // Sorted so that FirstDifference names the same file on each run.
    std::sort(stale.begin(), stale.end());
    return stale;
}

bool LocalizationBuilder::Write(const Files& files, const fs::path& folder, std::string& error) {
    engine::FileSystem& native = engine::FileSystem::Native();
    for (const auto& [relative, contents] : files) {
        const fs::path path = folder / relative;
        // Creates the Languages folder when the first file in it is written.
        if (!native.CreateDirectories(path.parent_path().string(), error)) return false;
        if (!engine::WriteFileAtomic(native, path.string(), path.string() + ".tmp", contents, error))
            return false;
    }
    // Removal comes last, so if a write fails no old language file has been deleted yet.
    for (const std::string& relative : StaleLanguageFiles(files, folder)) {
        if (!native.Remove((folder / relative).string(), error)) return false;
    }
    return true;
}

std::optional<std::string> LocalizationBuilder::FirstDifference(const Files& files, const fs::path& folder) {
    // The map is sorted by path, so the files under Languages/ are compared before
    // Localization.json.
    for (const auto& [relative, contents] : files) {
        std::optional<std::string> committed = ReadText(folder / relative);
        if (!committed) return relative + " is missing";
        // The comparison is byte for byte, so changed line endings alone count as a difference.
        if (*committed != contents) return relative + " differs from what the sheets give";
    }
    std::vector<std::string> stale = StaleLanguageFiles(files, folder);
    if (!stale.empty()) return stale.front() + " is no longer built from the sheets";
    return std::nullopt;
}

}  // namespace Kestrune
