#pragma once

#include "engine/app/Application.h"

namespace testing_support {

// A headless application over tests/fixtures (and the project's resources, after them).
inline engine::ApplicationConfig FixtureConfig() {
    engine::ApplicationConfig config;
    config.headless = true;
    config.resourceRoots = {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
    return config;
}

}  // namespace testing_support
