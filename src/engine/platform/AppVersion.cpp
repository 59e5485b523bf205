/*
 * Keeps one process-wide version string that starts as the build's text; Override replaces it and
 * Reset restores the build's text.
 */
#include "engine/platform/AppVersion.h"

#include "engine/platform/BuildInfo.h"

namespace engine {
namespace {

std::string& Current() {
    static std::string text = build::VERSION_TEXT;
    return text;
}

}  // namespace

const std::string& AppVersion::Text() {
    return Current();
}
void AppVersion::Override(std::string text) {
    Current() = std::move(text);
}
void AppVersion::Reset() {
    Current() = build::VERSION_TEXT;
}

}  // namespace engine
