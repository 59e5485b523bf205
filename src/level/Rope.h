#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace Kestrune {

// How a chain of segments was laid out when it was built. The segments, their
// hinges and sprites are written into the template by the content tools; this
// only keeps the description with them, for whoever edits the chain next.
class Rope : public engine::Behaviour {
public:
    enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
    enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

    std::vector<engine::Ref<engine::SpriteRenderer>> SegmentsPrefabs;
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int bendLimit = 45;  // degrees either way between neighbouring segments
    bool HangFirstSegment = false;
    engine::Vec2 FirstSegmentConnectionAnchor{};
    engine::Vec2 LastSegmentConnectionAnchor{};
    bool HangLastSegment = false;
    bool BreakableJoints = false;
    float BreakForce = 100.0f;  // newtons
    float overlapFactor = 0.0f;
    // The line the segments follow, in the rope's own space (world units).
    std::vector<engine::Vec2> nodes{{-3.0f, 0.0f}, {3.0f, 0.0f}};
    bool EnablePhysics = true;

    Rope() : engine::Behaviour(false) {}
};

}  // namespace Kestrune
