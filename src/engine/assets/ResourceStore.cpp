/*
 * Turns a resource path into a shared asset by trying registered loaders against a list of root
 * folders. Load answers from remembered answers first, then from the cache, and only then lets a
 * loader read the file. A loader may call Load again, so a stack of loads under way records which
 * cache keys each one asked for, and Forget later follows those records down to changed files. The
 * loader and optional-type lists belong to the whole program, while cache, answers and placed
 * files belong to one store. Remembered answers hold assets too, so code that drops cache entries
 * clears them first.
 */
#include "engine/assets/ResourceStore.h"

#include <algorithm>
#include <cstdlib>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// One registered way to make an asset. The extension includes its dot, because it is appended
// straight to the path, and Load tries the entries in the order they were registered.
struct LoaderEntry {
    std::string extension;
    std::type_index produces;
    ResourceStore::Loader load;
};

// A static inside the function is made on the first call, so a registration that runs while
// another source file's globals are being set up finds the list ready.
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry> loaders;
    return loaders;
}

std::vector<std::type_index>& OptionalTypes() {
    static std::vector<std::type_index> types;
    return types;
}

// A loader is worth trying when what it makes could be what was asked for.
bool Compatible(std::type_index produces, std::type_index wanted) {
    // An exact match needs no registry entry, so a type that was never registered can still be
    // loaded by a loader that names it.
    if (produces == wanted) return true;
    const TypeRegistry& reg = TypeRegistry::Get();
    const TypeInfo* p = reg.Find(produces);
    const TypeInfo* w = reg.Find(wanted);
    // Without type information on both sides no ancestry can be checked, so the only relation
    // accepted is the one with the common base, Asset.
    if (!p || !w)
        return wanted == std::type_index(typeid(Asset)) || produces == std::type_index(typeid(Asset));
    // Both directions count. A loader of a derived type satisfies a request for its base, and a
    // loader that promises only a base may turn out to make the derived type, which Load checks on
    // the finished asset.
    return p->IsA(*w) || w->IsA(*p);
}

// Accepts only names joined by single slashes, so a path appended to a root cannot climb out of it
// by its text. "Settings/Default" passes; "/a", "a//b", "a/" and "a/../b" do not.
bool SafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The comparison includes the size itself so that a trailing slash is caught: for "a/" start
    // becomes 2, equal to the size, and the empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

namespace {
// Shared by every store, so no two stores ever stand at the same version.
uint64_t NextAnswersVersion() {
    // The first version handed out is 1, so no store ever stands at 0.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

ResourceStore::ResourceStore(std::vector<fs::path> roots)
    : _roots(std::move(roots)), _answersVersion(NextAnswersVersion()) {}

ResourceStore::~ResourceStore() = default;

namespace {

// On Linux /proc/self/exe links to the running program, which makes the result independent of the
// working directory. An empty path means the link could not be read.
fs::path ProgramFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// True when `folder` is `root` or lies below it.
bool Within(const fs::path& folder, const fs::path& root) {
    // Compares whole path parts, not characters: /a/bc is not within /a/b, though its text starts
    // the same way.
    return std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
}

bool IsFolder(const fs::path& path) {
    // With an error code a missing or unreadable path simply gives false, where the other overload
    // would throw.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

std::vector<fs::path> ResourceStore::SearchRoots() {
    std::vector<fs::path> roots;
    // An explicit choice is the only place looked: a wrong one is reported, not
    // quietly replaced by whatever else is around.
    if (const char* env = std::getenv("KESTRUNE_RESOURCES"); env && *env) return {fs::path(env)};
    const fs::path program = ProgramFolder();
    if (!program.empty()) {
        roots.push_back(program / "resources");
        roots.push_back((program / ".." / "share" / "kestrune").lexically_normal());
    }
#if defined(KESTRUNE_SOURCE_DIR) && defined(KESTRUNE_BUILD_DIR)
    // Only a developer's build falls back to the source tree, so an installed
    // or copied program never picks up a checkout that happens to be around.
    if (program.empty() || Within(program, fs::path(KESTRUNE_BUILD_DIR).lexically_normal()))
        roots.push_back(fs::path(KESTRUNE_SOURCE_DIR) / "resources");
#endif
    // Relative to the working directory, and the guarantee that the list is never empty, which
    // DefaultRoot relies on when it takes the last entry.
    if (roots.empty()) roots.emplace_back("resources");
    return roots;
}

fs::path ResourceStore::DefaultRoot() {
    const std::vector<fs::path> roots = SearchRoots();
    for (const fs::path& root : roots) {
        if (IsFolder(root)) return root;
    }
    return roots.back();
}

std::vector<fs::path> ResourceStore::DefaultRoots() {
    std::vector<fs::path> roots{DefaultRoot()};
#if defined(KESTRUNE_GENERATED_RESOURCES_DIR) && defined(KESTRUNE_BUILD_DIR)
    // The generated folder is added second, and Find takes the first root that has a file, so the
    // default root wins when both hold the same path. A non-empty KESTRUNE_RESOURCES keeps the
    // generated folder out.
    const char* env = std::getenv("KESTRUNE_RESOURCES");
    const fs::path program = ProgramFolder();
    if (!(env && *env) && !program.empty() &&
        Within(program, fs::path(KESTRUNE_BUILD_DIR).lexically_normal()) &&
        IsFolder(KESTRUNE_GENERATED_RESOURCES_DIR))
        roots.emplace_back(KESTRUNE_GENERATED_RESOURCES_DIR);
#endif
    return roots;
}

std::string ResourceStore::DescribeSearch() {
    std::string text;
    for (const fs::path& root : SearchRoots()) {
        text += (text.empty() ? "" : ", ") + root.string();
        if (!IsFolder(root)) text += " (missing)";
    }
    return text;
}

// Several loaders may share an extension. When more than one suits a request, Load uses the one
// registered first.
void ResourceStore::RegisterLoader(std::string extension, std::type_index produces, Loader loader) {
    Loaders().push_back({std::move(extension), produces, std::move(loader)});
}

void ResourceStore::RegisterOptionalType(std::type_index type) {
    OptionalTypes().push_back(type);
}

bool ResourceStore::IsOptionalType(std::type_index wanted) {
    const TypeInfo* w = TypeRegistry::Get().Find(wanted);
    for (std::type_index type : OptionalTypes()) {
        if (type == wanted) return true;
        const TypeInfo* t = TypeRegistry::Get().Find(type);
        // A type derived from an optional one is optional as well, but a base of an optional type
        // is not.
        if (t && w && w->IsA(*t)) return true;
    }
    return false;
}

bool ResourceStore::ReportOnce(const std::string& message) {
    // The text itself is the identity, so messages that differ in any character are logged
    // separately.
    if (!_reported.insert(message).second) return false;
    LogError(message);
    return true;
}

void ResourceStore::FailRequired(const std::string& message) {
    // Later failures are neither kept nor logged; the first one stays the reason.
    if (!_requiredFailure.empty()) return;
    _requiredFailure = message;
    LogError(message);
}

void ResourceStore::LogError(const std::string& error) {
    Log::Error(error);
}

void ResourceStore::PlaceFile(std::string path, fs::path file) {
    ForgetAnswers();  // what was found under that path before no longer answers it
    _placedFiles[std::move(path)] = std::move(file);
}

std::optional<fs::path> ResourceStore::Find(std::string_view path, std::string_view extension) const {
    // A placed file comes before the roots and before the path check, so its path may be one the
    // check would refuse. If its extension is not the one asked for, the search goes on in the
    // roots.
    if (auto placed = _placedFiles.find(path); placed != _placedFiles.end()) {
        if (placed->second.extension() == extension) return placed->second;
    }
    if (!SafeResourcePath(path)) return std::nullopt;
    for (const auto& root : _roots) {
        fs::path file = root / (std::string(path) + std::string(extension));
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::vector<std::string> ResourceStore::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    for (const auto& root : _roots) {
        fs::path dir = root / std::string(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
            // Made relative to the root and not to the folder, so a result can be handed straight
            // to Load: Maps/Cave.json below a root is listed as "Maps/Cave".
            fs::path rel = fs::relative(entry.path(), root, ec);
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    // unique only removes equal neighbours, which is why the sort comes first. A path found in two
    // roots is listed once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view path, std::type_index wanted,
                                           std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<Asset> {
        if (error) {
            *error = message;
        } else {
            LogError(message);
        }
        return nullptr;
    };
    if (auto it = _found.find(Asked{path, wanted}); it != _found.end()) {
        // Even a remembered answer has to be noted, or the load under way would lack this key and
        // Forget could not follow it.
        NotePulledIn(it->key);
        return it->asset;
    }
    if (!SafeResourcePath(path)) {
        return fail("Resource path '" + std::string(path) +
                    "' is not a plain path inside the resource folder");
    }
    const TypeInfo* wantedInfo = TypeRegistry::Get().Find(wanted);
    const std::string wantedName = wantedInfo ? wantedInfo->name : "asset";

    std::vector<std::string> tried;
    for (const auto& loader : Loaders()) {
        if (!Compatible(loader.produces, wanted)) continue;
        const std::string display = std::string(path) + loader.extension;
        // One file may make several kinds of asset (an image: a Texture, or a
        // whole-image Sprite); each kind is cached on its own.
        const std::string key = loader.produces == std::type_index(typeid(Asset))
                                    ? display
                                    : display + "|" + loader.produces.name();
        // Once an extension has been tried, another compatible loader for it is passed over.
        if (std::find(tried.begin(), tried.end(), loader.extension) != tried.end()) continue;
        tried.push_back(loader.extension);

        // The entry may have been made by a request for another type. Remembering it under this
        // type as well lets the next such request stop at the lookup above.
        if (auto it = _cache.find(key); it != _cache.end()) {
            NotePulledIn(key);
            Remember(path, wanted, key, it->second.asset);
            return it->second.asset;
        }
        auto file = Find(path, loader.extension);
        // A missing file only moves on to the next loader. Once a file is found, any failure ends
        // the search, so a broken file is reported and not hidden by another one.
        if (!file) continue;
        // An asset enters the cache only after its load ends, so a file that names itself would be
        // read again and again until the nesting limit. Finding its key on the stack stops that at
        // the first repeat.
        const bool circular =
            std::any_of(_loading.begin(), _loading.end(), [&](const Loading& l) { return l.key == key; });
        if (circular) return fail(display + ": refers to itself through its own references");
        // Each nested load is a level of the stack: a long enough chain of files would overflow it.
        if (_loading.size() >= MAX_NESTED_LOADS) {
            return fail(display + ": assets nest more than " + std::to_string(MAX_NESTED_LOADS) +
                        " deep (each names the next)");
        }

        std::error_code ec;
        // Taken before the file is read, so a write that lands during the load makes the asset
        // count as changed later.
        const fs::file_time_type writeTime = fs::last_write_time(*file, ec);
        _loading.push_back({key, {}});
        ++_filesRead;
        std::string why;
        std::shared_ptr<Asset> asset = loader.load(*file, std::string(path), *this, why);
        // Nested loads have popped their own entries by now, so the last one is this load's again.
        // Its list must be moved out before the pop destroys it.
        std::vector<std::string> pulledIn = std::move(_loading.back().pulledIn);
        _loading.pop_back();
        if (!asset) return fail(why.empty() ? display + ": could not be loaded" : why);
        // Compatible lets a loader through on what it might make, so the real type is checked
        // here. An asset that fails is not cached.
        if (wantedInfo) {
            const TypeInfo* actual = TypeRegistry::Get().TypeOf(*asset);
            if (actual && !actual->IsA(*wantedInfo)) {
                return fail(display + ": is a " + actual->name + ", not a " + wantedName);
            }
        }
        asset->SetResourcePath(std::string(path));
        _cache[key] = Cached{asset, *file, writeTime, std::move(pulledIn)};
        // This load is off the stack now, so the key is credited to the load that asked for it, if
        // there is one.
        NotePulledIn(key);
        Remember(path, wanted, key, asset);
        return asset;
    }
    std::string looked;
    for (const auto& ext : tried) looked += (looked.empty() ? "" : ", ") + std::string(path) + ext;
    std::string folders;
    for (const auto& root : _roots) {
        folders += (folders.empty() ? "" : ", ") + root.string();
        if (!IsFolder(root)) folders += " (missing)";
    }
    return fail("Resource not found: '" + std::string(path) + "' (" + wantedName + "; looked for " +
                (looked.empty() ? "no file type that makes one" : looked) + " in " +
                (folders.empty() ? "no resource folder" : folders) + ")");
}

// Only successful loads are remembered; a path that failed is searched for again at each request.
void ResourceStore::Remember(std::string_view path, std::type_index wanted, const std::string& key,
                             const std::shared_ptr<Asset>& asset) {
    _found.insert(Found{std::string(path), wanted, key, asset});
}

void ResourceStore::ForgetAnswers() {
    _found.clear();
    _answersVersion = NextAnswersVersion();
}

void ResourceStore::NotePulledIn(const std::string& key) {
    // Only the innermost load gets the key. If A asks for B and B asks for C, then C is listed
    // under B, and Forget reaches it from A by way of B's entry.
    if (_loading.empty()) return;
    std::vector<std::string>& list = _loading.back().pulledIn;
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

bool ResourceStore::FileChanged(const Cached& cached) const {
    std::error_code ec;
    const fs::file_time_type now = fs::last_write_time(cached.file, ec);
    // A file that can no longer be queried counts as changed. Any difference in time counts, so
    // putting back an older copy is noticed too.
    return ec || now != cached.writeTime;
}

bool ResourceStore::IsLoaded(std::string_view path) const {
    // Searches by the asset's own path, because the cache keys also carry the extension and
    // sometimes a type name.
    for (const auto& [key, cached] : _cache) {
        if (cached.asset->ResourcePath() == path) return true;
    }
    return false;
}

void ResourceStore::Release(std::string_view path) {
    ForgetAnswers();
    std::erase_if(_cache, [&](const auto& kv) { return kv.second.asset->ResourcePath() == path; });
}

size_t ResourceStore::Forget(std::string_view path) {
    ForgetAnswers();
    std::vector<std::string> pending;  // keys whose pulled-in assets are still to look at
    std::set<std::string, std::less<>> seen;
    size_t forgotten = 0;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second.asset->ResourcePath() != path) {
            ++it;
            continue;
        }
        seen.insert(it->first);
        // Copied before the erase below, which destroys the list. Several entries can match, one
        // for each extension or kind of asset made from this path.
        pending.insert(pending.end(), it->second.pulledIn.begin(), it->second.pulledIn.end());
        it = _cache.erase(it);
        ++forgotten;
    }
    // An unchanged template may still name a changed one further down.
    while (!pending.empty()) {
        const std::string key = std::move(pending.back());
        pending.pop_back();
        // A key asked for by several assets is looked at once, which also ends the walk should the
        // lists lead back to a key already seen.
        if (!seen.insert(key).second) continue;
        auto it = _cache.find(key);
        if (it == _cache.end()) continue;
        pending.insert(pending.end(), it->second.pulledIn.begin(), it->second.pulledIn.end());
        if (FileChanged(it->second)) {
            _cache.erase(it);
            ++forgotten;
        }
    }
    return forgotten;
}

size_t ResourceStore::ReleaseChanged() {
    ForgetAnswers();
    // Judges each asset by its own file alone; one that merely pulled in a changed file stays
    // cached.
    return std::erase_if(_cache, [&](const auto& kv) { return FileChanged(kv.second); });
}

size_t ResourceStore::UnloadUnusedAssets() {
    // Returns before the answers are forgotten, so their version does not move either.
    if (_keepLoaded) return 0;
    // It holds the assets too: emptied first, so they count as unused.
    ForgetAnswers();
    // Releasing one asset can leave others it held unused, so repeat until stable.
    size_t total = 0;
    for (;;) {
        // A count of 1 is the cache's own pointer. If A holds B, B stands at 2 until A goes, so B
        // may need a second pass, depending on which key comes first.
        size_t n = std::erase_if(_cache, [](const auto& kv) { return kv.second.asset.use_count() == 1; });
        if (n == 0) break;
        total += n;
    }
    return total;
}

}  // namespace engine
