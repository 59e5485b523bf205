/*
 * Reads and writes the player's on/off choices as integers in the preference store. Getters ask
 * the store on each call and keep no copy, while setters go through one helper that stores, saves
 * and then announces a change.
 */
#include "progression/PlayerOptions.h"

#include <string>

#include "engine/platform/PreferenceStore.h"

namespace Kestrune {
namespace {

// A key that was never stored reads as 0, so options start switched off.
bool Read(const std::string& key) {
    return engine::PreferenceStore::Current().GetInt(key, 0) != 0;
}

// Emits last, so listeners that call the getters already see the new value. Setting the present
// value does nothing.
void Write(const char* key, bool value) {
    if (Read(key) == value) return;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetInt(key, value ? 1 : 0);
    store.Save();
    PlayerOptions::Changed().Emit();
}

}  // namespace

// The keys' texts are made once: some options are asked every frame or on every bounce.
bool PlayerOptions::LeftHanded() {
    static const std::string key(LEFT_HANDED_KEY);
    return Read(key);
}
bool PlayerOptions::ReducedMotion() {
    static const std::string key(REDUCED_MOTION_KEY);
    return Read(key);
}
bool PlayerOptions::ColourBlindWalls() {
    static const std::string key(COLOUR_BLIND_WALLS_KEY);
    return Read(key);
}
void PlayerOptions::SetLeftHanded(bool value) {
    Write(LEFT_HANDED_KEY, value);
}
void PlayerOptions::SetReducedMotion(bool value) {
    Write(REDUCED_MOTION_KEY, value);
}
void PlayerOptions::SetColourBlindWalls(bool value) {
    Write(COLOUR_BLIND_WALLS_KEY, value);
}

engine::Signal<>& PlayerOptions::Changed() {
    static engine::Signal<> changed;
    return changed;
}

}  // namespace Kestrune
