/*
 * Runs the settings client against a small local HTTP server and checks where its values come
 * from: the server, the cached document or the shipped defaults. A fetch is started, then polled
 * until it completes, and completion is announced through a signal. The number of lives differs
 * between the server's document and the defaults, so reading it shows which source is in use. Log
 * messages are checked together with the origin, so a fallback must also give its reason.
 */
#include "engine/platform/RemoteSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RemoteSettings;
using Origin = engine::RemoteSettings::Origin;

namespace {

const char* DOCUMENT = R"({"assignmentId": "promo-b", "settings": {"CrossPromoGif": true,
    "CrossPromoGifURL": "https://cdn.example.org/b.gif", "Lives": 3}})";

// Holds the paths and the defaults file for a test. The folder is declared first because the two
// paths after it are built from it during construction.
struct Fixture {
    testing_support::TempFolder folder;
    std::string cache = folder.File("remote_settings.json");
    std::string defaults = folder.File("defaults.json");

    Fixture() { Write(defaults, R"({"settings": {"CrossPromoGif": false, "Lives": 5}})"); }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // Each call makes a new client on the same cache and defaults, which is how a later run of the
    // game is imitated.
    std::unique_ptr<RemoteSettings> Client(const std::string& address, int timeoutMs = 3000) const {
        return std::make_unique<RemoteSettings>(
            RemoteSettings::Options{address, std::chrono::milliseconds(timeoutMs), cache, defaults});
    }
    // Fetches and hands over on "frames", as the game does; the bound only
    // keeps a broken client from hanging the suite.
    static Origin Fetch(RemoteSettings& settings) {
        std::optional<Origin> seen;
        // Connected before the fetch starts, so the announcement cannot be missed.
        settings.fetchCompleted.Connect([&seen](Origin o) { seen = o; });
        settings.Fetch();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!settings.Poll() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Also fails when the time limit ended the loop, since no announcement has arrived then.
        EXPECT_TRUE(seen.has_value());
        EXPECT_EQ(seen.value_or(Origin::Default), settings.origin());
        return settings.origin();
    }
};

TEST(RemoteSettings, FreshThenCachedThenDamagedCacheFallsBackToTheDefaults) {
    Fixture f;
    {
        // The server lives only in this block, while the cache file stays for the blocks after it.
        testing_support::LoopbackHttpServer server(DOCUMENT);
        auto settings = f.Client(server.Url());
        EXPECT_EQ(Fixture::Fetch(*settings), Origin::Remote);
        EXPECT_TRUE(settings->GetBool("CrossPromoGif"));
        EXPECT_EQ(settings->GetString("CrossPromoGifURL"), "https://cdn.example.org/b.gif");
        EXPECT_EQ(settings->GetInt("Lives"), 3);
        EXPECT_EQ(settings->GetString("Lives", "x"), "x");  // wrong type: the caller's default
        EXPECT_FALSE(settings->GetBool("Missing", false));
        EXPECT_EQ(settings->assignmentId(), "promo-b");
        EXPECT_EQ(server.Requests(), 1);
    }
    {
        // The server is gone: the document kept last time is used.
        LogCapture log;
        auto settings = f.Client("http://127.0.0.1:9/settings.json");
        EXPECT_EQ(Fixture::Fetch(*settings), Origin::Cached);
        EXPECT_EQ(settings->GetInt("Lives"), 3);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not fetch http://127.0.0.1:9/settings.json"));
    }
    {
        // Overwrites the good cache from the first block with cut-off JSON, so neither a server
        // nor a usable cache is left.
        Fixture::Write(f.cache, R"({"settings": )");
        LogCapture log;
        auto settings = f.Client("");
        EXPECT_EQ(Fixture::Fetch(*settings), Origin::Default);
        EXPECT_EQ(settings->GetInt("Lives"), 5);
        // The fallback argument is the opposite of the stored value, so false can only have come
        // from the defaults document.
        EXPECT_FALSE(settings->GetBool("CrossPromoGif", true));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "remote_settings.json are damaged (not JSON); using the defaults"));
    }
}

TEST(RemoteSettings, BadAnswersAndAddressesAreRefusedWithTheReason) {
    struct Case {
        const char* body;
        int status;
        const char* address;  // null: the server's
        LogLevel level;
        const char* message;
    };
    const Case cases[] = {
        {"<html>hello</html>", 200, nullptr, LogLevel::Error, "bad settings document (not JSON)"},
        {R"({"CrossPromoGif": true})", 200, nullptr, LogLevel::Error, "has no \"settings\" object"},
        {DOCUMENT, 404, nullptr, LogLevel::Warning, "HTTP 404"},
        {DOCUMENT, 200, "file:///etc/passwd", LogLevel::Error, "only http:// and https:// addresses"},
        {DOCUMENT, 200, "ftp://127.0.0.1/settings.json", LogLevel::Error, "only http:// and https://"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts without a cache, so a refused answer has to end at
        // the defaults and any cache file found later was written by this fetch.
        Fixture f;
        testing_support::LoopbackHttpServer server(c.body, "application/json", c.status);
        LogCapture log;
        auto settings = f.Client(c.address ? c.address : server.Url());
        EXPECT_EQ(Fixture::Fetch(*settings), Origin::Default) << c.message;
        EXPECT_EQ(settings->GetInt("Lives"), 5) << c.message;
        EXPECT_TRUE(log.Contains(c.level, c.message)) << c.message;
        EXPECT_FALSE(std::filesystem::exists(f.cache)) << "a bad answer must not replace the cache";
        if (c.address) {
            // The server is running but must not be contacted: the address is refused before any
            // request goes out.
            EXPECT_EQ(server.Requests(), 0);
        }
    }
}

TEST(RemoteSettings, AServerThatNeverAnswersTimesOutWithoutHoldingAFrame) {
    Fixture f;
    // Placed in advance so that the timeout has a cached document to fall back on.
    Fixture::Write(f.cache, DOCUMENT);
    testing_support::LoopbackHttpServer server(DOCUMENT, "application/json", 200, /*silent=*/true);
    // 300 ms, which the log message below gives as 0.3 s.
    auto settings = f.Client(server.Url(), 300);
    LogCapture log;
    settings->Fetch();
    // The fetch runs on its own: the frame that started it goes on at once.
    EXPECT_TRUE(settings->IsFetching());
    // Poll does not wait for the silent server; it returns false while the fetch is under way.
    EXPECT_FALSE(settings->Poll());
    EXPECT_EQ(Fixture::Fetch(*settings), Origin::Cached);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "timed out after 0.3 s"));
    // The helper called Fetch a second time while the first was still running. One request in
    // total shows that the second call joined it.
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
