#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;

void WriteTemplate(const fs::path& file, const std::string& name) {
    std::ofstream(file) << R"({"name": ")" + name + R"("})";
}

// Saved again: a new modification time even within the file system's tick.
void Touch(const fs::path& file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
}

// A file placed under a resource path answers it from anywhere; once edited,
// it is read again, while untouched assets stay as they were loaded.
TEST(ResourceStoreFiles, PlacedFilesAndEditedFilesAreReadAgain) {
    testing_support::TempFolder folder;
    const fs::path placed = folder.File("Draft.json");
    WriteTemplate(placed, "First");
    engine::Application app(testing_support::FixtureConfig());
    engine::ResourceStore& store = app.resources();
    store.PlaceFile("Drafts/Draft", placed);

    auto first = store.Load<engine::Template>("Drafts/Draft");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data.value("name", ""), "First");
    auto untouched = store.Load<engine::Template>("Tiled/Walker");
    ASSERT_TRUE(untouched);

    EXPECT_EQ(store.ReleaseChanged(), 0u);
    WriteTemplate(placed, "Second");
    Touch(placed, 2);
    EXPECT_EQ(store.ReleaseChanged(), 1u);
    auto second = store.Load<engine::Template>("Drafts/Draft");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->data.value("name", ""), "Second");
    EXPECT_EQ(store.Load<engine::Template>("Tiled/Walker"), untouched);
}

}  // namespace
