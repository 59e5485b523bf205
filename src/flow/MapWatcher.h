#pragma once

#include <filesystem>

namespace Kestrune {

// Notices that a file was saved again: a map edited in Tiled while its level
// plays. It looks at the modification time at most once a second, so a
// window can ask every frame without touching the disk each time.
class MapWatcher {
public:
    static constexpr double POLL_SECONDS = 1.0;

    MapWatcher() = default;
    explicit MapWatcher(std::filesystem::path file);

    const std::filesystem::path& file() const { return _file; }
    // True once after the file was written (or vanished and came back);
    // `nowSeconds` is any steady clock.
    bool Changed(double nowSeconds);
    // Takes the file as it is now as seen, after a reload the watcher did not start.
    void Seen();

private:
    std::filesystem::path _file;
    std::filesystem::file_time_type _written{};
    double _lastPoll = 0;
    bool _polled = false;
};

}  // namespace Kestrune
