/*
 * Keeps a written log of sounds in place of playing them. StartVoice fills the next record, and
 * the gain and pause calls find that record again through the voice's id. Whether a voice still
 * plays is worked out from its channel, its clip and the clock, so losing a record never ends a
 * sound.
 */
#include "engine/backend/headless/HeadlessAudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr size_t RECORD_NAME_RESERVE = 48;  // characters
}

HeadlessAudioSystem::HeadlessAudioSystem() {
    _played.resize(PLAY_RECORD_LIMIT);
    // Room for usual names, so reusing a record rarely needs more.
    for (PlayRecord& record : _played) {
        record.clip.reserve(RECORD_NAME_RESERVE);
        record.clipPath.reserve(RECORD_NAME_RESERVE);
        record.group.reserve(RECORD_NAME_RESERVE);
    }
}

HeadlessAudioSystem::~HeadlessAudioSystem() {
    // Done here because virtual calls made from the base destructor would no longer reach this
    // class's overrides.
    StopEverything();
}

bool HeadlessAudioSystem::StartVoice(Voice& voice, float gain) {
    // At 2048 records the newest 1024 move to the front, and this start is written at index 1024.
    if (_playedCount == PLAY_RECORD_LIMIT) {
        // Swapped, not destroyed: the dropped records' strings are reused below.
        std::rotate(_played.begin(), _played.begin() + PLAY_RECORD_LIMIT / 2, _played.end());
        _playedCount = PLAY_RECORD_LIMIT / 2;
    }
    const PlayRequest& r = voice.request;
    PlayRecord& rec = _played[_playedCount++];
    rec.clip.assign(r.clip->Name());
    rec.clipPath.assign(r.clip->ResourcePath());
    rec.volume = r.volume;
    rec.gain = gain;
    rec.currentGain = gain;
    rec.voice = voice.id;
    rec.pitch = r.pitch;
    rec.time = Time::GameTime();
    // A reused record still holds its former group name, which would remain for a sound without a
    // group.
    rec.group.clear();
    if (r.mixer && r.group >= 0 && r.group < static_cast<int>(r.mixer->groups.size())) {
        rec.group.assign(r.mixer->groups[r.group].name);
    }
    rec.oneShot = r.oneShot;
    rec.loop = r.loop;
    rec.paused = false;
    voice.channel = 0;
    return true;
}

HeadlessAudioSystem::PlayRecord* HeadlessAudioSystem::RecordOf(const Voice& voice) {
    // Searches from the newest; a voice whose record was dropped or cleared gives null, which
    // callers must check.
    for (size_t i = _playedCount; i-- > 0;) {
        if (_played[i].voice == voice.id) return &_played[i];
    }
    return nullptr;
}

void HeadlessAudioSystem::SetVoiceGain(Voice& voice, float gain) {
    if (PlayRecord* rec = RecordOf(voice)) rec->currentGain = gain;
}

void HeadlessAudioSystem::PauseVoice(Voice& voice) {
    if (PlayRecord* rec = RecordOf(voice)) rec->paused = true;
}

void HeadlessAudioSystem::ResumeVoice(Voice& voice) {
    if (PlayRecord* rec = RecordOf(voice)) rec->paused = false;
}

void HeadlessAudioSystem::StopVoice(Voice& voice) {
    voice.channel = -1;
}

bool HeadlessAudioSystem::VoiceActive(const Voice& voice) const {
    if (voice.channel < 0) return false;
    if (voice.request.loop) return true;
    // A 3 second clip at pitch 1.5 lasts 2 seconds.
    double lasts = voice.request.clip->length() / voice.request.pitch;
    // A paused sound stands still where it was paused.
    const double now = voice.pausedAt >= 0.0 ? voice.pausedAt : Time::UnscaledTime();
    return now < voice.startTime + lasts;
}

}  // namespace engine
