// Ray casts, overlaps and the debug view of PhysicsSystem.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_distance.h>

namespace engine {

using box2d::B;
using box2d::ColliderOf;
using box2d::V;
namespace {

// Square of half-width r around p: p (2, 3) with r 0.5 gives (1.5, 2.5) to (2.5, 3.5).
b2AABB PointBox(Vec2 p, float r) {
    b2AABB box;
    box.lowerBound = {p.x - r, p.y - r};
    box.upperBound = {p.x + r, p.y + r};
    return box;
}

// Broad-phase walk with each proxy's child index, which b2World::QueryAABB hides.
template <typename F>
struct ProxyQuery {
    const b2BroadPhase* broadPhase;
    F fn;
    // Called by the broad phase for each proxy whose box meets the query box; returning false ends
    // the walk. Those boxes are enlarged by Box2D, so `fn` has to do its own exact test.
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        return fn(proxy->fixture, proxy->childIndex);
    }
};
template <typename F>
void QueryProxies(const b2World& world, const b2AABB& box, F fn) {
    ProxyQuery<F> q{&world.GetContactManager().m_broadPhase, fn};
    q.broadPhase->Query(&q, box);
}

// Whether a circle overlaps one child of a fixture's shape, without Box2D's skin.
bool CircleTouches(Vec2 center, float radius, const b2Fixture* f, int childIndex) {
    b2CircleShape point;
    point.m_p = B(center);
    // The circle is reduced to its centre point, already in world space, and its radius is added
    // back in the final comparison.
    point.m_radius = 0.0f;
    b2DistanceInput in;
    in.proxyA.Set(&point, 0);
    in.proxyB.Set(f->GetShape(), childIndex);
    in.transformA.SetIdentity();
    in.transformB = f->GetBody()->GetTransform();
    // Leaves shape radii out of the distance, which drops the thin skin Box2D puts around polygons
    // and edges.
    in.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zero for a first call.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // For circle shapes the radius is real size and not skin, so it counts. A query of radius 0.5
    // against a circle of 0.25 touches up to 0.75 between centres.
    const float shapeRadius = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
    return out.distance <= radius + shapeRadius;
}
}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// The null test comes first, so callers may pass what ColliderOf gave them; those that read
// _queryMark beforehand must test for null themselves.
bool PhysicsSystem::ColliderAccepted(const Collider2D* c, const ContactFilter2D& filter) const {
    return c && c->IsLive() && filter.Accepts(c->gameObject()->layer(), c->isTrigger);
}

// Asks each collider with an interior whether it holds the point, through its own OverlapPoint
// instead of its fixtures. Reported colliders get the stamp, so a fixture walk with the same stamp
// skips them; `report` returns false to stop.
template <typename F>
void PhysicsSystem::QueryInteriors(Vec2 point, const ContactFilter2D& filter, uint32_t stamp, F report) {
    for (Collider2D* c : _interiorColliders) {
        if (c->_queryMark == stamp || !ColliderAccepted(c, filter) || !c->OverlapPoint(point)) continue;
        c->_queryMark = stamp;
        if (!report(c)) return;
    }
}

ContactFilter2D PhysicsSystem::MaskFilter(LayerMask mask) const {
    return ContactFilter2D::ForMask(mask, _settings->queriesHitTriggers);
}

// Gathers hits in _rayScratch in three stages: colliders around the origin, fixtures along the
// ray, then sorting and reduction to one hit per collider. Returns how many entries of `results`
// were filled.
int PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                           std::span<RaycastHit2D> results, float distance, RayStart start) {
    const Vec2 dir = direction.Normalized();
    // The default distance is infinite, but Box2D needs a finite end point.
    float length = std::min(distance, MAX_RAY_DISTANCE);
    // The negated test also catches NaN and negative distances. Such a ray, or one without a
    // direction, still reports the colliders around its origin.
    if (!(length > 0.0f) || dir.SqrLength() == 0.0f) length = 0.0f;
    _rayScratch.clear();

    // Colliders the ray starts in are met at its origin.
    const uint32_t inside = NextQueryStamp();
    if (start == RayStart::ANYWHERE) {
        QueryInteriors(origin, filter, inside, [&](Collider2D* c) {
            // Hits at the origin have no surface to take a normal from, so it faces back along the
            // ray; distance and fraction are 0, which sorts them first.
            _rayScratch.push_back({c, origin, -dir, 0.0f, 0.0f});
            return true;
        });
        if (_callLog) LogQuery(PhysicsCall::QUERY_POINT, origin, origin, 0.0f, filter, 0);
        // A tiny box instead of an empty one finds the candidates; TestPoint then decides on the
        // exact point.
        QueryProxies(*_world, PointBox(origin, 1e-4f), [&](b2Fixture* f, int) {
            Collider2D* c = ColliderOf(f);
            if (!c || c->_queryMark == inside || !ColliderAccepted(c, filter)) return true;
            // Colliders with an interior were settled as a whole by QueryInteriors, so only the
            // others are tested by fixture.
            if (!c->HasInterior() && f->TestPoint(B(origin))) {
                c->_queryMark = inside;
                _rayScratch.push_back({c, origin, -dir, 0.0f, 0.0f});
            }
            return true;
        });
    }

    // Box2D asserts on a ray whose two ends coincide.
    if (length > 0.0f) {
        struct Callback : b2RayCastCallback {
            PhysicsSystem* self;
            const ContactFilter2D* filter;
            uint32_t inside;
            float length;
            bool nearestOnly;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = ColliderOf(f);
                // Returning -1 makes Box2D pass over the fixture without shortening the ray.
                // Colliders marked as holding the origin are skipped, so they are not met again at
                // their far side.
                if (!c || c->_queryMark == inside || !self->ColliderAccepted(c, *filter)) return -1.0f;
                // The fraction refers to the full ray even after a cut: 0.25 of a length of 10 is
                // a distance of 2.5.
                self->_rayScratch.push_back({c, V(point), V(normal), fraction * length, fraction});
                // One result wanted: the rest of the ray can be cut here. Box2D still
                // reports colliders met at exactly this fraction, so a tie is settled
                // as for a full ray; 0 would end the ray, so the cut stays above it.
                if (nearestOnly) return std::max(fraction, std::numeric_limits<float>::min());
                return 1.0f;  // keep going: we want every collider on the way
            }
        } cb;
        cb.self = this;
        cb.filter = &filter;
        cb.inside = inside;
        cb.length = length;
        // With one slot, a hit at 0.6 cuts the ray there: a collider at 0.8 is dropped early, one
        // at 0.4 is still found. Larger buffers need the full ray, because Box2D reports fixtures
        // in no order of distance.
        cb.nearestOnly = results.size() == 1;
        if (_callLog) {
            LogQuery(PhysicsCall::RAY_CAST, origin, origin + dir * length, 0.0f, filter,
                     static_cast<int>(results.size()));
        }
        _world->RayCast(&cb, B(origin), B(origin + dir * length));
    }

    if (_rayScratch.size() > 1) {
        std::sort(_rayScratch.begin(), _rayScratch.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
            // Equal fractions are settled by instance id, so the result does not depend on the
            // order in which Box2D walked its tree.
            if (x.fraction != y.fraction) return x.fraction < y.fraction;
            return x.collider->InstanceId() < y.collider->InstanceId();
        });
    }
    // One hit per collider: its nearest (a chain crossed twice, a split polygon).
    const uint32_t seen = NextQueryStamp();
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    for (const RaycastHit2D& hit : _rayScratch) {
        if (count >= capacity) break;
        if (hit.collider->_queryMark == seen) continue;
        hit.collider->_queryMark = seen;
        results[count++] = hit;
    }
    RecordRay(origin, origin + dir * length, count > 0 ? &results[0] : nullptr);
    return count;
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                                    float distance) {
    RaycastHit2D hit;
    // The span of one takes the shortened ray path above; with no hit, the default value is
    // returned unchanged.
    Raycast(origin, direction, filter, std::span<RaycastHit2D>(&hit, 1), distance);
    return hit;
}

int PhysicsSystem::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                                 std::span<Collider2D*> results) {
    // An empty buffer has to leave here, because the callbacks write before they compare with the
    // capacity. The negated test rejects NaN as well as negative radii; radius 0 is allowed.
    if (results.empty() || !(radius >= 0.0f)) return 0;
    const uint32_t stamp = NextQueryStamp();
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    // Only the centre is tested here. This finds a collider that surrounds the circle even when
    // none of its fixtures lies within the radius.
    QueryInteriors(center, filter, stamp, [&](Collider2D* c) {
        results[count++] = c;
        return count < capacity;
    });
    // The walk below would write one past the end of a buffer that is already full.
    if (count >= capacity) return count;
    if (_callLog) LogQuery(PhysicsCall::QUERY_CIRCLE, center, center, radius, filter, capacity);
    QueryProxies(*_world, PointBox(center, radius), [&](b2Fixture* f, int child) {
        Collider2D* c = ColliderOf(f);
        if (!c || c->_queryMark == stamp || !ColliderAccepted(c, filter)) return true;
        // The box reaches beyond the circle at its corners, so the exact test is needed. A miss
        // leaves the collider unmarked, because another of its fixtures or children may still
        // touch.
        if (!CircleTouches(center, radius, f, child)) return true;
        c->_queryMark = stamp;
        // Results come in the order the walk meets them, not by distance; a full buffer ends the
        // search.
        results[count++] = c;
        return count < capacity;
    });
    return count;
}

int PhysicsSystem::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    if (results.empty()) return 0;
    const uint32_t stamp = NextQueryStamp();
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    QueryInteriors(point, filter, stamp, [&](Collider2D* c) {
        results[count++] = c;
        return count < capacity;
    });
    if (count >= capacity) return count;
    if (_callLog) LogQuery(PhysicsCall::QUERY_POINT, point, point, 0.0f, filter, capacity);
    QueryProxies(*_world, PointBox(point, 1e-4f), [&](b2Fixture* f, int) {
        Collider2D* c = ColliderOf(f);
        // A collider with an interior has had its answer from QueryInteriors; testing its fixtures
        // as well could contradict it.
        if (!c || c->_queryMark == stamp || !ColliderAccepted(c, filter) || c->HasInterior()) return true;
        // Box2D's edge and chain shapes contain no point, so a collider made only of those is not
        // found here, though OverlapCircle can find it.
        if (!f->TestPoint(B(point))) return true;
        c->_queryMark = stamp;
        results[count++] = c;
        return count < capacity;
    });
    return count;
}

// Callers test _callLog first; it is used here without a check.
void PhysicsSystem::LogQuery(PhysicsCall::Kind kind, Vec2 a, Vec2 b, float value,
                             const ContactFilter2D& filter, int capacity) {
    PhysicsCall& call = _callLog->calls.emplace_back();
    call.kind = kind;
    call.a = B(a);
    call.b = B(b);
    call.value = value;
    // Without useLayerMask the filter ignores its stored mask, so the log records all layers,
    // which is what the query really accepted.
    call.layerMask = filter.useLayerMask ? filter.layerMask.value : 0xffffffffu;
    call.triggers = filter.useTriggers;
    call.capacity = capacity;
}

// Keeps the latest rays in a ring: once it is full, the oldest entry is overwritten and the count
// stays at DEBUG_RAY_COUNT.
void PhysicsSystem::RecordRay(Vec2 from, Vec2 to, const RaycastHit2D* nearest) {
    DebugRay& r = _debugRays[_debugRayNext];
    r.from = from;
    r.to = to;
    r.didHit = nearest != nullptr;
    // A miss stores the far end as its hit point, so drawing from `from` to `hit` covers the whole
    // ray in both cases.
    r.hit = nearest ? nearest->point : to;
    _debugRayNext = (_debugRayNext + 1) % DEBUG_RAY_COUNT;
    _debugRayCount = std::min(_debugRayCount + 1, DEBUG_RAY_COUNT);
}

void PhysicsSystem::CollectDebugSegments(std::vector<DebugSegment>& out) const {
    for (const Collider2D* c : _colliders) c->AppendOutline(out);
    for (int i = 0; i < _debugRayCount; ++i) {
        // Walks back from the newest ray. Adding DEBUG_RAY_COUNT keeps the index from going
        // negative: with _debugRayNext at 0 the newest entry is the last slot.
        const DebugRay& r = _debugRays[(_debugRayNext - 1 - i + DEBUG_RAY_COUNT) % DEBUG_RAY_COUNT];
        out.push_back({r.from, r.hit, r.didHit ? Color::Red() : Color::Yellow()});
        // The part beyond the nearest hit is drawn faintly, so the intended length stays visible.
        if (r.didHit) out.push_back({r.hit, r.to, Color(1, 1, 1, 0.25f)});
    }
}

}  // namespace engine
