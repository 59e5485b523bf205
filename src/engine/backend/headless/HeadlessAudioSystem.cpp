#include "engine/backend/headless/HeadlessAudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessAudioSystem::~HeadlessAudioSystem() {
    StopEverything();
}

bool HeadlessAudioSystem::StartVoice(Voice& voice, float gain) {
    const PlayRequest& r = voice.request;
    PlayRecord rec;
    rec.clip = r.clip->Name();
    rec.clipPath = r.clip->ResourcePath();
    rec.volume = r.volume;
    rec.gain = gain;
    rec.currentGain = gain;
    rec.voice = voice.id;
    rec.pitch = r.pitch;
    rec.time = Time::GameTime();
    if (r.mixer && r.group >= 0 && r.group < static_cast<int>(r.mixer->groups.size())) {
        rec.group = r.mixer->groups[r.group].name;
    }
    rec.oneShot = r.oneShot;
    rec.loop = r.loop;
    _played.push_back(std::move(rec));
    voice.channel = 0;
    return true;
}

void HeadlessAudioSystem::SetVoiceGain(Voice& voice, float gain) {
    for (auto it = _played.rbegin(); it != _played.rend(); ++it) {
        if (it->voice == voice.id) {
            it->currentGain = gain;
            return;
        }
    }
}

void HeadlessAudioSystem::StopVoice(Voice& voice) {
    voice.channel = -1;
}

bool HeadlessAudioSystem::VoiceActive(const Voice& voice) const {
    if (voice.channel < 0) return false;
    if (voice.request.loop) return true;
    double lasts = voice.request.clip->length() / voice.request.pitch;
    return Time::UnscaledTime() < voice.startTime + lasts;
}

}  // namespace engine
