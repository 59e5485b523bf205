#include "progression/PlayerOptions.h"

#include "engine/platform/PreferenceStore.h"

namespace Kestrune {
namespace {

bool Read(const char* key) {
    return engine::PreferenceStore::Current().GetInt(key, 0) != 0;
}

void Write(const char* key, bool value) {
    if (Read(key) == value) return;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetInt(key, value ? 1 : 0);
    store.Save();
    PlayerOptions::Changed().Emit();
}

}  // namespace

bool PlayerOptions::LeftHanded() {
    return Read(LEFT_HANDED_KEY);
}
bool PlayerOptions::ReducedMotion() {
    return Read(REDUCED_MOTION_KEY);
}
bool PlayerOptions::ColourBlindWalls() {
    return Read(COLOUR_BLIND_WALLS_KEY);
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
