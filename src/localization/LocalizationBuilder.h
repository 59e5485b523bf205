#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/KeyedSpreadsheet.h"

namespace Kestrune {

// Turns the translation sheets into the localization assets: Localization.json
// (every language column and every term key, in order of first appearance) and
// one Languages/<CODE>.json per language. The text is deterministic (2-space
// indent, one term per line) so a change to a sheet reads as a small diff.
class LocalizationBuilder {
public:
    struct Sheet {
        std::string name;  // file name, for messages: "Menus.csv"
        std::shared_ptr<KeyedSpreadsheet> sheet;
    };
    // Relative path ("Localization.json", "Languages/EN_GB.json") to contents.
    using Files = std::map<std::string, std::string>;

    // Every *.csv in `folder`, in file-name order. False with the reason when the
    // folder cannot be read, holds no sheet, or a sheet has a repeated key.
    static bool ReadSheets(const std::filesystem::path& folder, std::vector<Sheet>& sheets,
                           std::string& error);
    // False when a column key is not a language code or a text is not UTF-8.
    static bool Build(const std::vector<Sheet>& sheets, Files& files, std::string& error);
    // Writes every file under `folder` (each replaced whole) and removes the
    // Languages/<CODE>.json files the sheets no longer produce.
    static bool Write(const Files& files, const std::filesystem::path& folder, std::string& error);
    // The first file under `folder` that differs from `files` (or that the sheets
    // no longer produce), with why; null when the folder matches.
    static std::optional<std::string> FirstDifference(const Files& files,
                                                      const std::filesystem::path& folder);

private:
    static std::vector<std::string> StaleLanguageFiles(const Files& files,
                                                       const std::filesystem::path& folder);
};

}  // namespace Kestrune
