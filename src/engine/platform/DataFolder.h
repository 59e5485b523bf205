#pragma once

#include <string>

namespace engine {

// The application's persistent, writable folder: $XDG_DATA_HOME/kestrune, or
// ~/.local/share/kestrune when XDG_DATA_HOME is unset. `--data-dir` and tests
// point it elsewhere with Set.
class DataFolder {
public:
    // The folder, created on first use (a failure to create it is logged once).
    static const std::string& Path();
    static void Set(std::string folder);
    // Back to the platform default.
    static void Reset();
    // Path() + "/" + name.
    static std::string File(const std::string& name);
};

}  // namespace engine
