#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/GifAnimation.h"

namespace engine {

class Image;
class Sprite;

// Plays an animated GIF in an interface image.
//
//   {"type": "GifPlayer", "image": "#Frame/Picture:Image"}
//
// Load takes a web address (http:// or https://, downloaded with a time-out)
// or a resource path of a shipped file ("CrossPromo/Banner.gif"); fetching
// and decoding run on a worker thread, so no frame waits. A file that cannot
// be fetched or decoded is logged with the reason and leaves the image as it
// was: IsPlaying never turns true. Frames follow the file's own delays and
// repeat count; time is unscaled, so a paused game still animates its menus.
//
// States: empty -> loading -> loaded (playing, or stopped) | failed.
class GifPlayer : public Behaviour {
public:
    static constexpr int DOWNLOAD_TIMEOUT_MS = 8000;
    static constexpr size_t MAX_FILE_BYTES = 8u << 20;

    ~GifPlayer() override;

    Ref<Image> image;  // where the frames show

    // Starts loading; a load under way is left to finish and its result dropped.
    void Load(const std::string& address, bool playWhenLoaded = true);
    void Play();
    void Stop() { _playing = false; }

    bool IsLoading() const { return _worker.joinable(); }
    bool IsLoaded() const { return !_sprites.empty(); }
    bool HasFailed() const { return _failed; }
    bool IsPlaying() const { return _playing; }
    int CurrentFrame() const { return _frame; }
    int FrameCount() const { return static_cast<int>(_sprites.size()); }
    const std::string& Error() const { return _error; }

    void Update() override;

    // Downloads a web address or reads a file into `out` on the calling thread (what the worker does).
    static bool Fetch(const std::string& address, GifAnimation& out, std::string& error);
    static std::string ResolveSource(const std::string& address, std::string& error);

private:
    struct Job {
        std::string address;
        GifAnimation animation;
        std::string error;
        bool ok = false;
        std::atomic<bool> done{false};
    };

    void Finish();
    void ShowFrame();

    std::thread _worker;
    std::shared_ptr<Job> _job;
    bool _playWhenLoaded = true;
    bool _failed = false;
    bool _playing = false;
    std::string _error;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::vector<float> _delays;  // seconds per frame
    int _repeats = 0;            // -1 forever
    int _playsDone = 0;
    int _frame = 0;
    float _frameTime = 0;  // seconds the current frame has been up
};

}  // namespace engine
