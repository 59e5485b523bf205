#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/CurrentInstance.h"

namespace engine {

// Loads assets by resource path ("Settings/DefaultSettings") from one or more
// resource folders, caches them and releases those nothing else holds.
// A path names a file without its extension; loaders registered per
// extension turn files into assets (JSON is built in: data assets and templates).
//
// A cached asset stays until UnloadUnusedAssets finds nothing outside the store
// holding it (the game asks on the return to the menus), or until Release or
// Forget drops it. Templates are held by no live object, so a level played
// again while the store keeps them reads no file.
class ResourceStore : public CurrentInstance<ResourceStore> {
public:
    // How many loads may be under way inside one another (a template naming a
    // template naming a template ...).
    static constexpr size_t MAX_NESTED_LOADS = 48;

    explicit ResourceStore(std::vector<std::filesystem::path> roots);
    ~ResourceStore();

    // The folders the program looks in for its resources: $KESTRUNE_RESOURCES
    // alone when set; else, in order, resources/ beside the program, ../share/kestrune
    // from the program's folder (an installed copy), and, for a program still in
    // its build folder, the source tree's resources/.
    static std::vector<std::filesystem::path> SearchRoots();
    // The first of those that is a folder (the last one when none is).
    static std::filesystem::path DefaultRoot();
    // What the program loads from: DefaultRoot, and for a program still in its
    // build folder (without $KESTRUNE_RESOURCES) the resources built there, the
    // sprite atlases. An installed copy has them inside its one folder.
    static std::vector<std::filesystem::path> DefaultRoots();
    // "a, b, c": the folders searched, for messages when nothing was found.
    static std::string DescribeSearch();

    const std::vector<std::filesystem::path>& Roots() const { return _roots; }
    void AddRoot(std::filesystem::path root) { _roots.push_back(std::move(root)); }

    // Null (and the reason logged as an error) when missing or malformed.
    template <typename T>
    std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        auto asset = Load(path, typeid(T), &error);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed && !error.empty()) LogError(error);
        return typed;
    }
    // Without `error`, failures are logged; with it, they are reported there only.
    std::shared_ptr<Asset> Load(std::string_view path, std::type_index wanted, std::string* error = nullptr);

    // Answers `path` with this file, wherever it lies (a map opened by its
    // file name); its extension picks the loader. Replaces any earlier one.
    void PlaceFile(std::string path, std::filesystem::path file);

    // The file a resource path names with this extension, if it exists.
    std::optional<std::filesystem::path> Find(std::string_view path, std::string_view extension) const;
    // Resource paths (no extension) of the files with `extension` under `folder`.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

    // Pixels per image pixel that images are wanted at: 2 on screens larger
    // than the reference layout, where sprite atlases of twice the density are
    // used when built. Set before the images load.
    int ImageDensity() const { return _imageDensity; }
    void SetImageDensity(int density) { _imageDensity = density < 1 ? 1 : density; }

    // Changes whenever a resource path may answer with another asset than
    // before (whenever the store lets anything go or a file is placed), and
    // differs between stores: a copy of what Load answered holds while it stands.
    uint64_t AnswersVersion() const { return _answersVersion; }
    // A load is under way: what it asks for is noted as pulled in, so asking
    // cannot be skipped.
    bool LoadInProgress() const { return !_loading.empty(); }

    bool IsLoaded(std::string_view path) const;
    size_t LoadedCount() const { return _cache.size(); }
    // How many files the loaders have read so far (a cached asset costs none).
    size_t FilesRead() const { return _filesRead; }
    // Forgets the cached asset; holders keep theirs.
    void Release(std::string_view path);
    // Forgets the asset at `path` and, of what its load pulled in (nested
    // templates, the assets they name, and so on down), those whose file has
    // changed or gone since it was read: the next Load reads them afresh. For
    // an editor's saved map. Returns how many cached assets went.
    size_t Forget(std::string_view path);
    // Forgets every cached asset whose file was written since it was read (an
    // edited map, template or tileset), so the next load reads it again. Returns how many.
    size_t ReleaseChanged();
    // Drops every cached asset that nothing outside the store holds. Returns how many.
    // Nothing while the store keeps what it loaded.
    size_t UnloadUnusedAssets();
    // Keeps every loaded asset until told otherwise: a tool that builds the same
    // scene over and over reads and decodes each file once.
    void KeepLoadedAssets(bool keep) { _keepLoaded = keep; }

    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        const std::string& resourcePath, ResourceStore& store,
                                                        std::string& error)>;
    // A loader for files with `extension` producing assets of type `produces`.
    static void RegisterLoader(std::string extension, std::type_index produces, Loader loader);

    // Media a reference can go without (sounds, images): when one is missing or
    // broken, what refers to it still loads, with the field left empty, and the
    // fault is logged once per file.
    static void RegisterOptionalType(std::type_index type);
    static bool IsOptionalType(std::type_index wanted);
    // Logs `message` the first time it is given; false when it was said before.
    bool ReportOnce(const std::string& message);

    // A file the game cannot run without is there but does not load: the first
    // such fault is logged and kept, and the running command stops on it.
    void FailRequired(const std::string& message);
    const std::string& RequiredFailure() const { return _requiredFailure; }

private:
    static void LogError(const std::string& error);

    std::vector<std::filesystem::path> _roots;
    std::set<std::string, std::less<>> _reported;
    std::string _requiredFailure;
    struct Cached {
        std::shared_ptr<Asset> asset;
        std::filesystem::path file;
        std::filesystem::file_time_type writeTime;
        std::vector<std::string> pulledIn;  // cache keys its load asked for
    };
    // A load under way and the cache keys it has asked for so far.
    struct Loading {
        std::string key;
        std::vector<std::string> pulledIn;
    };
    void NotePulledIn(const std::string& key);
    bool FileChanged(const Cached& cached) const;

    // What Load(path, type) found before, so asking again walks no loaders and
    // builds no strings. Emptied whenever the cache lets anything go.
    struct Asked {
        std::string_view path;
        std::type_index type;
    };
    struct AskedLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view pa(a.path), pb(b.path);
            return pa < pb || (pa == pb && a.type < b.type);
        }
    };
    struct Found {
        std::string path;
        std::type_index type;
        std::string key;
        std::shared_ptr<Asset> asset;
    };
    void Remember(std::string_view path, std::type_index wanted, const std::string& key,
                  const std::shared_ptr<Asset>& asset);
    // Empties `_found` and moves the answers version on.
    void ForgetAnswers();

    std::set<Found, AskedLess> _found;
    std::map<std::string, Cached, std::less<>> _cache;  // key: path + extension
    std::vector<Loading> _loading;                      // innermost last
    size_t _filesRead = 0;
    std::map<std::string, std::filesystem::path, std::less<>> _placedFiles;
    bool _keepLoaded = false;
    int _imageDensity = 1;
    uint64_t _answersVersion;
};

}  // namespace engine
