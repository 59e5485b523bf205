/*
 * Resolves the data folder from an override or the environment, and creates it when the resolved
 * path differs from the last one handled.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> folder;
    return folder;
}

std::string PlatformDefault() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrune";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kestrune";
    return "kestrune-data";
}

}  // namespace

const std::string& DataFolder::Path() {
    static std::string current;
    static std::string created;
    // Resolved again on each call, so Set and Reset take effect at once. The returned reference
    // shows the new text after a later call.
    current = Override() ? *Override() : PlatformDefault();
    if (created != current) {
        std::string error;
        if (!FileSystem::Native().CreateDirectories(current, error)) Log::Error(error);
        // Recorded even after a failure, so repeated calls neither retry nor log again for the
        // same folder.
        created = current;
    }
    return current;
}

void DataFolder::Set(std::string folder) {
    Override() = std::move(folder);
}
void DataFolder::Reset() {
    Override().reset();
}
std::string DataFolder::File(const std::string& name) {
    return Path() + "/" + name;
}

}  // namespace engine
