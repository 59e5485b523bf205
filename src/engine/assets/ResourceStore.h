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

    bool IsLoaded(std::string_view path) const;
    size_t LoadedCount() const { return _cache.size(); }
    // Forgets the cached asset; holders keep theirs.
    void Release(std::string_view path);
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
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _cache;  // key: path + extension
    struct Source {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
    };
    std::map<std::string, Source, std::less<>> _sources;  // same keys: the file each came from
    std::map<std::string, std::filesystem::path, std::less<>> _placedFiles;
    std::set<std::string, std::less<>> _loading;
    bool _keepLoaded = false;
    int _imageDensity = 1;
};

}  // namespace engine
