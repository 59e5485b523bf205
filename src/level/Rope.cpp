/*
 * Makes the rope's layout settings known to the type registry by name, along with the names of its
 * two enums' values; nothing here builds or moves a segment.
 */
#include "level/Rope.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

namespace {
// The lambda runs once, when static variables are initialised; the returned true only gives the
// constant a value.
[[maybe_unused]] const bool ropeModeNames = [] {
    // The numbers must equal the enumerators in Rope.h, or a name would stand for a different
    // mode.
    engine::TypeRegistry::Get().AddEnum(typeid(Rope::SegmentSelectionMode),
                                        {{"RoundRobin", 0}, {"Random", 1}});
    engine::TypeRegistry::Get().AddEnum(typeid(Rope::LineOverflowMode),
                                        {{"Round", 0}, {"Shrink", 1}, {"Extend", 2}});
    return true;
}();
}  // namespace

KESTRUNE_REGISTER_TYPE(Rope, engine::Behaviour) {
    type.Field("SegmentsPrefabs", &Rope::SegmentsPrefabs)
        .Field("SegmentsMode", &Rope::SegmentsMode)
        .Field("OverflowMode", &Rope::OverflowMode)
        .Field("useBendLimit", &Rope::useBendLimit)
        .Field("bendLimit", &Rope::bendLimit)
        .Field("HangFirstSegment", &Rope::HangFirstSegment)
        .Field("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor)
        .Field("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor)
        .Field("HangLastSegment", &Rope::HangLastSegment)
        .Field("BreakableJoints", &Rope::BreakableJoints)
        .Field("BreakForce", &Rope::BreakForce)
        .Field("overlapFactor", &Rope::overlapFactor)
        .Field("nodes", &Rope::nodes)
        .Field("EnablePhysics", &Rope::EnablePhysics);
}

}  // namespace Kestrune
