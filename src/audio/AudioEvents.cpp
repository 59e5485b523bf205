/*
 * Picks and plays sounds described as data, and registers their fields by name. A composite event
 * draws one entry by weight and hands the source on to it, which may be another composite. A
 * simple event ends the chain: it draws a clip, volume and pitch, sets them on the source and
 * starts a one-shot.
 */
#include "audio/CompositeAudioEvent.h"
#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace Kestrune {

void SimpleAudioEvent::Play(engine::AudioSource* source) {
    if (clips.empty() || !source) return;
    source->clip = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
    source->volume = engine::Random::Range(volume.minValue, volume.maxValue);
    source->pitch = engine::Random::Range(pitch.minValue, pitch.maxValue);
    source->PlayOneShot(source->clip);
}

void CompositeAudioEvent::Play(engine::AudioSource* source) {
    float total = 0.0f;
    for (const auto& e : Entries) total += e.Weight;
    float r = engine::Random::Range(0.0f, total);
    for (const auto& e : Entries) {
        // With weights 1 and 3, r is drawn from 0 to 4: a draw of 2.5 passes the first entry,
        // drops to 1.5 and lands in the second.
        if (r <= e.Weight) {
            // An entry without an event still takes its share of the draws and gives silence.
            if (e.Event) e.Event->Play(source);
            return;
        }
        r -= e.Weight;
    }
}

KESTRUNE_REGISTER_TYPE(RangedFloat, void) {
    type.Field("minValue", &RangedFloat::minValue).Field("maxValue", &RangedFloat::maxValue);
}
KESTRUNE_REGISTER_TYPE(AudioEvent, engine::Asset) {
    type.Method("Play", &AudioEvent::Play);
}
KESTRUNE_REGISTER_TYPE(SimpleAudioEvent, AudioEvent) {
    type.Field("clips", &SimpleAudioEvent::clips)
        .Field("volume", &SimpleAudioEvent::volume)
        .Field("pitch", &SimpleAudioEvent::pitch);
}
KESTRUNE_REGISTER_TYPE(CompositeEntry, void) {
    type.Field("Event", &CompositeEntry::Event).Field("Weight", &CompositeEntry::Weight);
}
KESTRUNE_REGISTER_TYPE(CompositeAudioEvent, AudioEvent) {
    type.Field("Entries", &CompositeAudioEvent::Entries);
}

}  // namespace Kestrune
