#pragma once

// What the loader fuzz targets share: a resource folder that looks like the
// shipped one (every entry linked) with one file of its own, which each input
// replaces, and an application to load, place and step what it makes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace fuzzing {

class FuzzWorkspace {
public:
    // `inputPath` is the input's resource path with its extension ("Fuzz/Input.json").
    explicit FuzzWorkspace(const std::string& inputPath) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(KESTRUNE_SOURCE_DIR) / "resources";
        _root = fs::temp_directory_path() / ("kestrune-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        // Folders on the input's path are real, so its own file does not land in the shipped tree.
        const fs::path inputFolder = fs::path(inputPath).parent_path();
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path name = entry.path().filename();
            if (!inputFolder.empty() && name == *inputFolder.begin() && entry.is_directory()) {
                fs::create_directories(_root / name);
                for (const auto& inner : fs::directory_iterator(entry.path()))
                    fs::create_symlink(inner.path(), _root / name / inner.path().filename());
            } else {
                fs::create_symlink(entry.path(), _root / name);
            }
        }
        fs::create_directories(_root / inputFolder);
        _input = _root / inputPath;
        std::string resource = inputPath.substr(0, inputPath.rfind('.'));
        _resource = resource;

        // Loader messages are what the inputs provoke: not worth printing a million times.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = false;
        config.resourceRoots = {_root};
        _app = std::make_unique<engine::Application>(config);
    }

    ~FuzzWorkspace() {
        _app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    engine::Application& app() { return *_app; }
    const std::string& resource() const { return _resource; }

    // Replaces the input file and forgets whatever was loaded from the last one.
    void Write(const uint8_t* data, size_t size) {
        _app->resources().Release(_resource);
        std::ofstream out(_input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path _root;
    std::filesystem::path _input;
    std::string _resource;
    std::unique_ptr<engine::Application> _app;
};

}  // namespace fuzzing
