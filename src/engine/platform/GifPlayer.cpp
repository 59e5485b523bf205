/*
 * Loads a GIF on a worker thread and steps through its frames on the thread that calls Update.
 * Load resolves the address, then hands a Job shared by both threads to a worker that runs Fetch
 * and sets `done` last. Update polls that flag, and Finish joins the worker and turns the frames
 * into sprites and delays. From then on Update advances the frame by elapsed time and ShowFrame
 * puts it in the image. The worker touches its Job and no member of the player, which is why it
 * can be detached at any moment.
 */
#include "engine/platform/GifPlayer.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HttpFetch.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Accepts relative paths whose parts are all real names, so a path cannot climb out of the
// resource folder by its text: "CrossPromo/Banner.gif" passes, "../x", "a//b" and "/x" do not.
bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The `<=` lets a trailing slash be seen: for "a/" the second round starts at the end, finds
    // an empty part and refuses the path.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

GifPlayer::~GifPlayer() {
    // The job is shared, so a detached download may finish after we are gone.
    if (_worker.joinable()) _worker.detach();
}

bool GifPlayer::Fetch(const std::string& address, GifAnimation& out, std::string& error) {
    std::string bytes;
    if (address.find("://") != std::string::npos) {
        if (!UrlOpener::IsWebAddress(address)) {
            error = "only http:// and https:// addresses are downloaded";
            return false;
        }
        const HttpResponse response =
            HttpGet({address, std::chrono::milliseconds(DOWNLOAD_TIMEOUT_MS), MAX_FILE_BYTES});
        if (!response.ok) {
            error = "could not download it: " + response.error;
            return false;
        }
        bytes = response.body;
    } else if (!FileSystem::Native().ReadAll(address, bytes, error, MAX_FILE_BYTES)) {
        return false;
    }
    return GifAnimation::Decode(bytes, out, error);
}

// A web address as it is, a resource path as its file; empty with `error` set when neither.
std::string GifPlayer::ResolveSource(const std::string& address, std::string& error) {
    if (address.find("://") != std::string::npos) return address;
    if (!IsSafeResourcePath(address)) {
        error = "not a web address (http:// or https://) nor a resource path inside resources/";
        return {};
    }
    std::string path = address;
    // Find gets the extension separately, so "CrossPromo/Banner.gif" is looked up as
    // "CrossPromo/Banner"; both spellings work.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".gif") == 0) path.resize(path.size() - 4);
    ResourceStore* store = ResourceStore::Current();
    auto file = store ? store->Find(path, ".gif") : std::nullopt;
    if (!file) {
        error = "no such GIF in resources/";
        return {};
    }
    return file->string();
}

void GifPlayer::Load(const std::string& address, bool playWhenLoaded) {
    // Assigning to a std::thread that is still joinable ends the program, so the old worker is let
    // go first. It keeps its own Job alive, and nobody reads that result.
    if (_worker.joinable()) _worker.detach();
    _playWhenLoaded = playWhenLoaded;
    _failed = false;
    _error.clear();
    auto job = std::make_shared<Job>();
    job->address = address;
    _job = job;
    const std::string source = ResolveSource(address, job->error);
    _worker = std::thread([job, source] {
        // An empty source skips Fetch and keeps the message ResolveSource left in the job, so a
        // bad address is reported through Finish like a failed download.
        job->ok = !source.empty() && Fetch(source, job->animation, job->error);
        // Pairs with the acquire load in Update: once `done` reads true, the other fields of the
        // job are visible there. Nothing may write to the job after this.
        job->done.store(true, std::memory_order_release);
    });
}

void GifPlayer::Finish() {
    // The worker has set `done` as its last step, so this join hardly waits. It also makes
    // IsLoading false.
    _worker.join();
    std::shared_ptr<Job> job = std::move(_job);
    if (!job->ok) {
        _failed = true;
        _error = job->error;
        Log::Error("GIF player on '" + gameObject()->Name() + "': " + job->address + ": " + job->error);
        // Leaving before the lists are cleared keeps the frames of an earlier load.
        return;
    }
    _sprites.clear();
    _delays.clear();
    for (auto& texture : job->animation.MakeTextures()) _sprites.push_back(Sprite::WholeImage(texture));
    // Update uses one index for both lists, so _delays needs an entry for each sprite.
    for (const auto& frame : job->animation.frames) _delays.push_back(frame.delay);
    _repeats = job->animation.repeats;
    _frame = 0;
    _frameTime = 0;
    _playsDone = 0;
    ShowFrame();
    if (_playWhenLoaded) Play();
}

void GifPlayer::Play() {
    if (_sprites.empty()) return;
    _playing = true;
}

void GifPlayer::ShowFrame() {
    if (image && _frame < static_cast<int>(_sprites.size())) image->sprite = _sprites[_frame];
}

void GifPlayer::Update() {
    if (_worker.joinable() && _job && _job->done.load(std::memory_order_acquire)) {
        Finish();  // the first frame shows from now
        // Returning here keeps the time spent loading from counting against the first frame.
        return;
    }
    if (!_playing || _sprites.empty()) return;
    _frameTime += Time::UnscaledDeltaTime();
    // A long frame (a hitch) may pass several GIF frames at once; the slack
    // keeps a delay made of whole frames from waiting one frame more.
    while (_frameTime + 1e-4f >= _delays[_frame]) {
        // The remainder is carried over, so timing does not drift. With delays of 0.1 s and 0.25 s
        // elapsed, two frames pass and 0.05 s is left.
        _frameTime -= _delays[_frame];
        if (_frame + 1 < static_cast<int>(_sprites.size())) {
            ++_frame;
        } else if (_repeats < 0 || _playsDone < _repeats) {
            ++_playsDone;
            _frame = 0;
        } else {
            _playing = false;  // the last frame stays up
            _frameTime = 0;
            break;
        }
    }
    ShowFrame();
}

KESTRUNE_REGISTER_TYPE(GifPlayer, Behaviour) {
    type.Field("image", &GifPlayer::image);
}

}  // namespace engine
