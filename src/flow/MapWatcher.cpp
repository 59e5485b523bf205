#include "flow/MapWatcher.h"

#include <utility>

namespace Kestrune {

namespace fs = std::filesystem;

MapWatcher::MapWatcher(fs::path file) : _file(std::move(file)) {
    Seen();
}

void MapWatcher::Seen() {
    std::error_code ec;
    _written = fs::last_write_time(_file, ec);
}

bool MapWatcher::Changed(double nowSeconds) {
    if (_file.empty()) return false;
    if (_polled && nowSeconds - _lastPoll < POLL_SECONDS) return false;
    _polled = true;
    _lastPoll = nowSeconds;
    std::error_code ec;
    const auto written = fs::last_write_time(_file, ec);
    // Half-way through a save the file may be missing: wait for it to come back.
    if (ec || written == _written) return false;
    _written = written;
    return true;
}

}  // namespace Kestrune
