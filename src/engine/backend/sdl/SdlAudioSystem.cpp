/*
 * Plays clips through SDL_mixer, reached by function pointers bound at run time. Open loads the
 * library, starts SDL's audio and opens the one device; the destructor shuts that down and lets a
 * later Open succeed. StartVoice has PrepareClip decode a clip that is not decoded yet, wraps its
 * samples in a chunk of the voice's own, resampled when the pitch is not 1, and plays it on a free
 * mixer channel. The other voice methods act only while VoiceActive finds that same chunk on the
 * channel.
 */
#include "engine/backend/sdl/SdlAudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

constexpr int DEVICE_FREQUENCY = 44100;  // samples per second
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_BUFFER = 1024;  // sample frames per callback: about 23 ms
constexpr int FIRST_MIX_CHANNELS = 32;
constexpr int MAX_MIX_CHANNELS = 256;

// SDL_mixer, and the codec libraries it links (MIDI synthesis, tracker
// music, FLAC, MP3, Opus), are loaded when the device opens: a headless run
// never loads them.
struct MixerLibrary {
    // Doubles as the flag for a usable library: Open tests this pointer alone.
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    std::string error;  // why there is none
};

// The static is built on the first call only, so a failed load is remembered too and later calls
// return the same error.
const MixerLibrary& LoadMixerOnce() {
    static const MixerLibrary mixer = [] {
        MixerLibrary m;
        SharedLibrary library("libSDL2_mixer-2.0.so.0");
        if (!(library.Bind(m.Init, "Mix_Init") && library.Bind(m.Quit, "Mix_Quit") &&
              library.Bind(m.OpenAudioDevice, "Mix_OpenAudioDevice") &&
              library.Bind(m.QuerySpec, "Mix_QuerySpec") &&
              library.Bind(m.AllocateChannels, "Mix_AllocateChannels") &&
              library.Bind(m.HaltChannel, "Mix_HaltChannel") &&
              library.Bind(m.CloseAudio, "Mix_CloseAudio") && library.Bind(m.LoadWAV_RW, "Mix_LoadWAV_RW") &&
              library.Bind(m.FreeChunk, "Mix_FreeChunk") &&
              library.Bind(m.GroupAvailable, "Mix_GroupAvailable") && library.Bind(m.Volume, "Mix_Volume") &&
              library.Bind(m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
              library.Bind(m.Playing, "Mix_Playing") && library.Bind(m.GetChunk, "Mix_GetChunk") &&
              library.Bind(m.Pause, "Mix_Pause") && library.Bind(m.Resume, "Mix_Resume"))) {
            // The chain stops at the first symbol that fails, leaving earlier pointers set;
            // clearing Init marks the whole table unusable.
            m.Init = nullptr;
            m.error = library.error();
        }
        return m;
    }();
    return mixer;
}

const MixerLibrary* mix = nullptr;  // once a device has opened; it stays loaded for the chunks' deleters

// SDL_mixer is one global device.
bool deviceOpen = false;
bool audioLeftInitialised = false;  // by an Open that found no device
// Each system takes a fresh token, so a clip decoded for an earlier device is decoded again for
// the next one.
uint64_t nextToken = 1;

// Each sound plays its own chunk header (over the clip's samples or a
// resampled copy), so a mixer channel reused by a later sound is never
// mistaken for the earlier one.
struct VoiceChunk {
    Mix_Chunk chunk{};
    std::vector<Sint16> resampled;
};

// Gain 1 gives 128 and 0.5 gives 64, while 2 is held at 128. The lower bound matters because
// Mix_Volume takes a negative volume as a query and changes nothing.
int MixVolume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlAudioSystem> SdlAudioSystem::Open() {
    if (deviceOpen) {
        Log::Warning("The audio device is already open for another application; this one plays no sound");
        return nullptr;
    }
    const MixerLibrary& mixer = LoadMixerOnce();
    if (!mixer.Init) {
        Log::Warning("No sound: " + mixer.error);
        return nullptr;
    }
    mix = &mixer;
    if (audioLeftInitialised) {
        // Started again, so a driver chosen since is the one used.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioLeftInitialised = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); running without sound");
        return nullptr;
    }
    // Lacking Ogg support is only a warning, since clips in other formats can still play.
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("Ogg Vorbis sounds cannot be decoded: ") + SDL_GetError());
    }
    if (mix->OpenAudioDevice(DEVICE_FREQUENCY, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_BUFFER, nullptr, 0) !=
        0) {
        Log::Warning(std::string("No audio device could be opened (") + SDL_GetError() +
                     "); running without sound");
        mix->Quit();
        // Quitting SDL's audio now would wait for its device-watching thread
        // (a tenth of a second) before the first frame; the next Open does it.
        audioLeftInitialised = true;
        return nullptr;
    }
    // The constructor gets the values the device reports, because StartVoice relies on them to
    // interpret decoded samples.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix->QuerySpec(&frequency, &format, &channels);
    mix->AllocateChannels(FIRST_MIX_CHANNELS);
    deviceOpen = true;
    return std::unique_ptr<SdlAudioSystem>(new SdlAudioSystem(frequency, channels, format));
}

SdlAudioSystem::SdlAudioSystem(int frequency, int channels, uint16_t format)
    : _frequency(frequency), _channels(channels), _format(format), _token(nextToken++) {}

// Voices and channels stop before the device closes, so nothing is still being mixed. Clearing
// deviceOpen comes last and allows another Open; `mix` stays set because clips may free their
// chunks later.
SdlAudioSystem::~SdlAudioSystem() {
    StopEverything();
    mix->HaltChannel(-1);
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// Decoding converts to the open device's format, so the result is stored under this system's token
// and a repeated call returns at once.
bool SdlAudioSystem::PrepareClip(AudioClip& clip, const std::string& displayName, std::string& error) {
    if (clip.NativeData(_token)) return true;
    // The final 1 makes SDL_mixer close the file itself, on failure as well. A file that cannot be
    // opened yields a null stream, which also ends in the error branch.
    Mix_Chunk* chunk = mix->LoadWAV_RW(SDL_RWFromFile(clip.file().string().c_str(), "rb"), 1);
    if (!chunk) {
        error = displayName + ": cannot be decoded (" + SDL_GetError() + ")";
        return false;
    }
    clip.SetNativeData(
        _token, std::shared_ptr<void>(chunk, [](void* p) { mix->FreeChunk(static_cast<Mix_Chunk*>(p)); }));
    return true;
}

// Passing -1 to AllocateChannels only asks for the count. With all 32 busy it grows to 64 and
// returns 32, the first new channel, as numbering starts at 0; at 256 busy it returns -1. The
// channel is not reserved, so it must be used straight away.
int SdlAudioSystem::FreeMixChannel() {
    int free = mix->GroupAvailable(-1);
    if (free >= 0) return free;
    int count = mix->AllocateChannels(-1);
    if (count >= MAX_MIX_CHANNELS) return -1;
    mix->AllocateChannels(std::min(count * 2, MAX_MIX_CHANNELS));
    return count;
}

bool SdlAudioSystem::StartVoice(Voice& voice, float gain) {
    AudioClip& clip = *voice.request.clip;
    auto* decoded = static_cast<Mix_Chunk*>(clip.NativeData(_token));
    if (!decoded) {
        std::string error;
        if (!PrepareClip(clip, clip.ResourcePath(), error)) {
            Log::Error(error);
            return false;
        }
        decoded = static_cast<Mix_Chunk*>(clip.NativeData(_token));
    }

    auto own = std::make_shared<VoiceChunk>();
    // Zero tells SDL_mixer that it does not own the buffer: the samples belong to the clip's chunk
    // or to `resampled`.
    own->chunk.allocated = 0;
    own->chunk.abuf = decoded->abuf;
    own->chunk.alen = decoded->alen;
    own->chunk.volume = MIX_MAX_VOLUME;

    const float pitch = voice.request.pitch;
    if (std::fabs(pitch - 1.0f) > 0.001f) {
        if (_format != AUDIO_S16SYS || _channels <= 0) {
            if (!_warnedPitch) Log::Warning("Sounds play at their own pitch: the audio device is not 16-bit");
            _warnedPitch = true;
        } else {
            // Linear interpolation between neighbouring sample frames.
            const auto* in = reinterpret_cast<const Sint16*>(decoded->abuf);
            const size_t frames = decoded->alen / (sizeof(Sint16) * _channels);
            // At pitch 2, 1000 frames become 500; at 0.5 they become 2000. An empty clip gives
            // zero, so the loop never computes `frames - 1` from 0.
            const size_t outFrames = frames > 0 ? static_cast<size_t>(std::ceil(frames / pitch)) : 0;
            own->resampled.resize(outFrames * _channels);
            for (size_t i = 0; i < outFrames; ++i) {
                // At pitch 1.5, output frame 3 reads position 4.5, halfway between frames 4 and 5.
                // Near the end both indices clamp to the last frame: with 4 frames at pitch 0.5,
                // output frame 7 reads 3.5 and repeats frame 3.
                double pos = static_cast<double>(i) * pitch;
                size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
                size_t i1 = std::min(i0 + 1, frames - 1);
                float f = static_cast<float>(pos - static_cast<double>(i0));
                for (int c = 0; c < _channels; ++c) {
                    float s = in[i0 * _channels + c] * (1.0f - f) + in[i1 * _channels + c] * f;
                    own->resampled[i * _channels + c] = static_cast<Sint16>(std::lround(s));
                }
            }
            // The pointer stays valid because the vector is not resized again and lives in the
            // same VoiceChunk as the chunk.
            own->chunk.abuf = reinterpret_cast<Uint8*>(own->resampled.data());
            own->chunk.alen = static_cast<Uint32>(own->resampled.size() * sizeof(Sint16));
        }
    }

    int channel = FreeMixChannel();
    if (channel < 0) {
        Log::Warning("'" + clip.Name() + "' not played: all " + std::to_string(MAX_MIX_CHANNELS) +
                     " mixer channels are busy");
        return false;
    }
    // Set before playing, so the sound does not begin at the volume left by the channel's previous
    // user.
    mix->Volume(channel, MixVolume(gain));
    // A loop count of -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
    if (mix->PlayChannelTimed(channel, &own->chunk, voice.request.loop ? -1 : 0, -1) < 0) {
        Log::Warning("'" + clip.Name() + "' not played: " + SDL_GetError());
        return false;
    }
    // The voice is changed only once playback has started. Its shared pointer keeps the chunk and
    // any resampled samples alive while the mixer reads them.
    voice.channel = channel;
    voice.owned = own;
    return true;
}

// Both tests are needed: a finished channel can still report its last chunk, and a playing one may
// carry a later sound. A paused channel counts as playing.
bool SdlAudioSystem::VoiceActive(const Voice& voice) const {
    if (voice.channel < 0 || !voice.owned) return false;
    auto* own = static_cast<VoiceChunk*>(voice.owned.get());
    return mix->Playing(voice.channel) && mix->GetChunk(voice.channel) == &own->chunk;
}

// Halting without the check could cut off another sound that now has the channel. Resetting the
// channel to -1 makes later calls on this voice do nothing.
void SdlAudioSystem::StopVoice(Voice& voice) {
    if (VoiceActive(voice)) mix->HaltChannel(voice.channel);
    voice.channel = -1;
}

void SdlAudioSystem::SetVoiceGain(Voice& voice, float gain) {
    if (VoiceActive(voice)) mix->Volume(voice.channel, MixVolume(gain));
}

void SdlAudioSystem::PauseVoice(Voice& voice) {
    if (VoiceActive(voice)) mix->Pause(voice.channel);
}

// Works on a paused voice because pausing does not make Mix_Playing report the channel as stopped.
void SdlAudioSystem::ResumeVoice(Voice& voice) {
    if (VoiceActive(voice)) mix->Resume(voice.channel);
}

}  // namespace engine
