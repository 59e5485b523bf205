#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/ResourceStore.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/FileSystem.h"
#include "main/Command.h"
#include "progression/ObfuscatedSmFile.h"
#include "progression/SaveFileFormat.h"
#include "progression/SaveKeyCatalog.h"
#include "progression/TamberHash.h"

namespace {

using Kestrune::SaveFileData;
using Kestrune::SaveFileFormat;
using Kestrune::SaveReadResult;

constexpr const char* USAGE =
    "save dump|check <file|logical name> [--data-dir D] | save set <logical name> <key> <integer> "
    "[--data-dir D]";

// A path to an existing file, or a logical name ("kestrune_settings") looked up in the data folder.
std::string Resolve(const std::string& what, const std::string& dataDir) {
    // An existing file wins over a logical name, so a file in the working directory called like a
    // save is the one opened.
    if (std::filesystem::is_regular_file(what)) return what;
    // Here --data-dir is used directly and the global data folder stays as it was; only SetRecord
    // changes it.
    const std::string folder = dataDir.empty() ? engine::DataFolder::Path() : dataDir;
    return folder + "/" + Kestrune::ObfuscatedSmFile::DataFileName(what);
}

// Makes text printable on one line: a quote or backslash gets a backslash before it, and a control
// byte becomes hex, so a newline prints as \x0a. Bytes from 0x20 up pass through unchanged, UTF-8
// included. The loop variable must be unsigned, because with a signed char every byte from 0x80 up
// would be negative and fall into the control branch.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // The longest escape is four characters and the terminating zero, so eight bytes are
            // enough.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Hero unlock keys (heroNameKey + "v1") of every hero in the shipped data, read
// straight from the files so that inspecting a save loads nothing else.
void AddHeroKeys(std::unordered_map<std::string, std::string>& names) {
    // With the error code, a missing or unreadable folder ends the loop instead of throwing, and
    // the dump goes on with the names it has.
    std::error_code ec;
    const auto heroes = engine::ResourceStore::DefaultRoot() / "Hero";
    for (auto it = std::filesystem::recursive_directory_iterator(heroes, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        // With exceptions turned off, malformed JSON gives a discarded value, which is not an
        // object, so the file is skipped by the test below.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.value("type", "") == "HeroType" &&
            j.value("heroNameKey", nlohmann::json()).is_string()) {
            Kestrune::SaveKeyCatalog::AddKey(names, j["heroNameKey"].get<std::string>() + "v1");
        }
    }
}

void Dump(const std::string& path, const SaveFileData& data, const SaveReadResult& result) {
    auto names = Kestrune::SaveKeyCatalog::HashedNames();
    AddHeroKeys(names);
    // A hash absent from the table is shown as "?", which also tells the integer loop below that
    // no mask can be looked up for it.
    auto nameOf = [&](const std::string& hash) {
        auto it = names.find(hash);
        return it == names.end() ? std::string("?") : it->second;
    };
    std::printf("file: %s\n", path.c_str());
    std::printf("version: %d\n", data.version);
    const engine::DateTime savedAt(data.savedAt);
    // Ticks outside the calendar still print as a raw number, but are not turned into a date.
    std::printf("saved at: %lld ticks (%s UTC)\n", static_cast<long long>(data.savedAt),
                engine::DateTime::IsValidTicks(data.savedAt) ? savedAt.ToIsoString().c_str()
                                                             : "outside the calendar");
    std::printf("integer records: %zu\n", data.ints.Size());
    for (const auto& [hash, stored] : data.ints) {
        const std::string name = nameOf(hash);
        std::printf("  %s  %-28s stored %11d", hash.c_str(), name.c_str(), stored);
        // Mask records are listed with their stored number only, since they have no mask of their
        // own. The suffix is 7 characters long, so the length test asks for a name in front of it.
        const bool isMask = name.size() > 7 && name.ends_with(" (mask)");
        if (name != "?" && !isMask) {
            // The mask is a separate integer record, stored under the hash of the plain name plus
            // MASK_SUFFIX. XOR with it gives the real value: stored 6 with mask 5 prints value 3.
            const int32_t* mask =
                data.ints.Find(Kestrune::TamberHash::GetHash(name + Kestrune::ObfuscatedSmFile::MASK_SUFFIX));
            if (mask) {
                std::printf("  value %d", stored ^ *mask);
            } else {
                std::printf("  value ? (mask record missing)");
            }
        }
        std::printf("\n");
    }
    std::printf("string records: %zu\n", data.strings.Size());
    for (const auto& [hash, value] : data.strings) {
        std::printf("  %s  %-28s %s\n", hash.c_str(), nameOf(hash).c_str(), Quote(value).c_str());
    }
    // Printed after the records, so whatever Read put into data is shown even when the file has a
    // problem.
    if (result.Ok()) {
        std::printf("digest: %s (matches)\n", result.storedDigest.c_str());
    } else {
        std::printf("problem: %s\n", result.message.c_str());
    }
}

// Writes one integer record the way the game does (masked, digested, through
// the temporary file): a tester's set-up step, such as coins for a play-through.
int SetRecord(const std::vector<std::string>& positionals, const std::string& dataDir, bool asText) {
    // Save() calls this only with exactly four positionals: "set", the logical name, the key and
    // the value.
    const std::string& text = positionals[3];
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops at the a and is refused, as are
    // 2147483648, which overflows, and "+5", since from_chars takes no plus sign. With --text the
    // parse result is ignored.
    if (!asText && (ec != std::errc() || end != text.data() + text.size())) {
        std::fprintf(stderr, "kestrune save: set needs a whole number that fits 32 bits, not '%s'\n",
                     text.c_str());
        return 2;
    }
    // Must come before the file object is made, which takes its folder from DataFolder::Path().
    if (!dataDir.empty()) engine::DataFolder::Set(dataDir);
    // Written before the command returns, so a failure is its exit status.
    auto file = std::make_unique<Kestrune::ObfuscatedSmFile>(positionals[1], engine::DataFolder::Path(),
                                                             engine::FileSystem::Native());
    if (asText)
        file->SetString(positionals[2], text);
    else
        file->SetInt(positionals[2], value);
    if (!file->Save()) {
        std::fprintf(stderr, "kestrune save: could not write '%s' in %s (see the log)\n",
                     positionals[1].c_str(), engine::DataFolder::Path().c_str());
        return 1;
    }
    std::printf("%s: %s = %s\n", positionals[1].c_str(), positionals[2].c_str(),
                asText ? Quote(text).c_str() : std::to_string(value).c_str());
    return 0;
}

int Save(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string dataDir;
    reader.Value("--data-dir", dataDir);
    const bool asText = reader.Flag("--text");
    const auto positionals = reader.Positionals();
    std::string error = reader.Finish();
    // Tested first because "set" is the one form with four positionals; a "set" with another
    // number of them falls through to the usage message.
    if (error.empty() && positionals.size() == 4 && positionals[0] == "set")
        return SetRecord(positionals, dataDir, asText);
    // An error from the reader is kept and not replaced by the usage text.
    if (error.empty() &&
        (positionals.size() != 2 || (positionals[0] != "dump" && positionals[0] != "check"))) {
        error = "usage: kestrune " + std::string(USAGE);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "kestrune save: %s\n", error.c_str());
        return 2;
    }
    const std::string path = Resolve(positionals[1], dataDir);
    std::string bytes;
    // A missing file gets its own message, apart from one that exists but cannot be read; both
    // exit with 1.
    if (!engine::FileSystem::Native().Exists(path)) {
        std::fprintf(stderr, "kestrune save: no save file at %s\n", path.c_str());
        return 1;
    }
    if (!engine::FileSystem::Native().ReadAll(path, bytes, error)) {
        std::fprintf(stderr, "kestrune save: %s\n", error.c_str());
        return 1;
    }
    SaveFileData data;
    const SaveReadResult result = SaveFileFormat::Read(bytes, data);
    if (positionals[0] == "dump") {
        Dump(path, data, result);
    } else if (result.Ok()) {
        std::printf("%s: sound (%zu integer and %zu string records)\n", path.c_str(), data.ints.Size(),
                    data.strings.Size());
    } else {
        std::printf("%s: %s: %s\n", path.c_str(),
                    result.status == SaveReadResult::DIGEST_MISMATCH ? "digest mismatch" : "unreadable",
                    result.message.c_str());
    }
    // The status follows the read result for dump as well as for check, so a dump that printed
    // records can still exit with 1.
    return result.Ok() ? 0 : 1;
}

}  // namespace

KESTRUNE_COMMAND({"save", USAGE,
                  "prints a save file's records (dump), tells whether it is sound (check, exit 1 when not), "
                  "or writes one record (set: an integer, or text with --text, e.g. CoinKey or CurrentHero)",
                  &Save});
