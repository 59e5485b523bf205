#include "gameplay/CurvedAim.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/AimMath.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(CurvedAim, engine::Behaviour) {
    type.Field("lineRenderer", &CurvedAim::lineRenderer)
        .Field("speed", &CurvedAim::speed)
        .Field("gravity", &CurvedAim::gravity)
        .Field("layerOrder", &CurvedAim::layerOrder)
        .Method("DrawCurve", &CurvedAim::DrawCurve);
}

void CurvedAim::Start() {
    if (!lineRenderer)
        lineRenderer = engine::Ref<engine::LineRenderer>(gameObject()->GetComponent<engine::LineRenderer>());
    if (lineRenderer) {
        lineRenderer->sortingLayer = layerOrder;
        // The points are the arc object's own; the sprite moves and mirrors it.
        lineRenderer->useWorldSpace = false;
    }
}

void CurvedAim::DrawCurve(engine::Vec2 direction) {
    // Drawn before Start when the first drag comes in the frame the arc is shown.
    if (!lineRenderer)
        lineRenderer = engine::Ref<engine::LineRenderer>(gameObject()->GetComponent<engine::LineRenderer>());
    if (!lineRenderer) return;
    AimMath::ArcPoints(direction, speed, gravity, engine::Time::FixedDeltaTime(), SEGMENT_COUNT, _points);
    lineRenderer->SetPositionCount(static_cast<int>(_points.size()));
    for (int i = 0; i < static_cast<int>(_points.size()); ++i) lineRenderer->SetPosition(i, _points[i]);
}

}  // namespace Kestrune
