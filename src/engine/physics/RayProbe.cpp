/*
 * Spreads the rays evenly over the fan, edge to edge, and rebuilds the hit list from scratch on
 * each FixedUpdate.
 */
#include "engine/physics/RayProbe.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void RayProbe::FixedUpdate() {
    _sweep += sweepSpeed * Time::DeltaTime();
    // Keeps the count within what _hits can hold, and at least one.
    const int count = std::clamp(rayCount, 1, MAX_RAYS);
    const float base = transform()->rotation() + _sweep - spreadDegrees * 0.5f;
    // Five rays over 60 degrees are 15 apart, from -30 to 30; a single ray takes the centre.
    const float step = count > 1 ? spreadDegrees / (count - 1) : 0.0f;
    _hitCount = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 direction = math::Direction(count > 1 ? base + step * i : base + spreadDegrees * 0.5f);
        RaycastHit2D hit = Physics2D::Raycast(transform()->position(), direction, filter, distance);
        // Hits are packed, so index i is not ray i; entries from _hitCount on are stale.
        if (hit) _hits[_hitCount++] = hit;
    }
}

KESTRUNE_REGISTER_TYPE(RayProbe, Behaviour) {
    type.Field("rayCount", &RayProbe::rayCount)
        .Range(0, 1000)
        .Field("spreadDegrees", &RayProbe::spreadDegrees)
        .Field("distance", &RayProbe::distance)
        .Field("sweepSpeed", &RayProbe::sweepSpeed)
        .Field("filter", &RayProbe::filter);
}

}  // namespace engine
