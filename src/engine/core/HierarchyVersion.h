#pragma once

#include <cstdint>

namespace engine {

// Goes up whenever any object anywhere changes parent or gains or loses a
// component, so whatever was found by walking up an object's parents holds
// for as long as the number stands.
uint64_t HierarchyVersion();
void NoteHierarchyChanged();

}  // namespace engine
