/*
 * Turns a collider's authored fields and transform into Box2D fixtures and keeps them matching.
 * Attach picks a rigidbody's body or creates a static one, then CreateFixtures calls the
 * subclass's BuildShapes, which adds shapes through AddPolygon, AddCircle and AddChain. Sync later
 * compares the layer, the built values and the transform version with what was last applied, and
 * does the cheapest update that suffices. Fixtures exist only while _body is set, and Detach
 * undoes Attach in reverse order.
 */
#include "engine/physics/Collider2D.h"
#include "engine/physics/Box2DConvert.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using box2d::B;
using box2d::ColliderOf;
using box2d::V;

KESTRUNE_REGISTER_TYPE(Collider2D, Behaviour) {
    type.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("density", &Collider2D::density)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness);
}

namespace {

// The body's frame as an affine map from body space to world space.
Affine2 BodyFrame(const b2Body* body) {
    const b2Transform& xf = body->GetTransform();
    Affine2 m;
    // The columns are the body's axes in world space: at 90 degrees c is 0 and s is 1, so a is (0,
    // 1) and b is (-1, 0).
    m.a = {xf.q.c, xf.q.s};
    m.b = {-xf.q.s, xf.q.c};
    m.t = V(xf.p);
    return m;
}

// The tolerance absorbs float rounding, so a collider that merely travels with its body is not
// rebuilt by Sync.
bool NearlyEqual(const Affine2& x, const Affine2& y) {
    constexpr float EPS = 1e-5f;
    return std::fabs(x.a.x - y.a.x) < EPS && std::fabs(x.a.y - y.a.y) < EPS &&
           std::fabs(x.b.x - y.b.x) < EPS && std::fabs(x.b.y - y.b.y) < EPS &&
           std::fabs(x.t.x - y.t.x) < EPS && std::fabs(x.t.y - y.t.y) < EPS;
}

// The nearest Rigidbody2D at or above `object` that has a body right now.
Rigidbody2D* FindBodyFor(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent()) {
        for (const auto& c : g->Components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
            // A rigidbody without a body is passed over and the search goes on upwards, so the
            // collider can land on a higher one.
            if (rb && rb->body()) return rb;
        }
    }
    return nullptr;
}
}  // namespace

Collider2D::~Collider2D() {
    Detach();
}

void Collider2D::OnEnable() {
    _system = PhysicsSystem::Current();
    if (!_system) {
        WarnOnce("no physics world (no PhysicsSystem running); the collider is inactive");
        return;
    }
    _system->Register(this);
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
    if (_system) _system->Unregister(this);
}

void Collider2D::WarnOnce(const std::string& message) {
    // One flag serves all messages: after the first warning, this collider logs no other, whatever
    // the cause.
    if (_warned) return;
    _warned = true;
    Log::Warning(TypeNameOf(typeid(*this)) + " on '" + (gameObject() ? gameObject()->Name() : "?") +
                 "': " + message);
}

void Collider2D::Attach() {
    // A second call while attached does nothing, so the collider is never listed twice in the
    // rigidbody's _colliders.
    if (_body || !_system) return;
    if (Rigidbody2D* rb = FindBodyFor(gameObject())) {
        _rigidbody = rb;
        _body = rb->body();
        _ownsBody = false;
        rb->_colliders.push_back(this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B(transform()->position());
        def.angle = transform()->rotation() * math::DEG2RAD;
        _body = _system->world().CreateBody(&def);
        _ownsBody = true;
    }
    CreateFixtures();
    // Mass comes after the fixtures, because their shapes and densities determine it.
    if (_rigidbody) _rigidbody->RefreshMass();
    _syncedVersion = transform()->version();
}

void Collider2D::Detach() {
    if (!_body) return;
    // Fixtures go first: DestroyBody would free them along with the body and leave dangling
    // pointers in _fixtures.
    DestroyFixtures();
    if (_ownsBody) {
        if (_system) _system->world().DestroyBody(_body);
    } else if (_rigidbody) {
        auto& list = _rigidbody->_colliders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        _rigidbody->RefreshMass();
    }
    _body = nullptr;
    _rigidbody = nullptr;
    _ownsBody = false;
}

void Collider2D::DestroyFixtures() {
    if (_body && _system) {
        for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
    }
    _fixtures.clear();
}

// Maps local space to world, then world into the body's frame. With an unrotated body at (10, 0)
// and an unrotated object at (12, 0), the local origin lands at (2, 0). The object's scale stays
// in the result, since the body's frame has none.
Affine2 Collider2D::ComputeToBody() const {
    return BodyFrame(_body).Inverse() * transform()->LocalToWorldMatrix();
}

void Collider2D::CreateFixtures() {
    if (!_body) return;
    _appliedLayer = gameObject()->layer();
    // The snapshot is taken even if BuildShapes ends up skipping the shape, so these fields alone
    // do not make Sync retry an unusable shape at every step.
    _built = {isTrigger, offset, density, friction, bounciness};
    _toBody = ComputeToBody();
    BuildShapes(_toBody);
}

void Collider2D::Rebuild() {
    if (!_body) return;
    DestroyFixtures();
    CreateFixtures();
    if (_rigidbody) _rigidbody->RefreshMass();
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    // Updating the snapshot too keeps Sync from seeing a difference and rebuilding; the existing
    // fixtures just switch their sensor flag. Writing isTrigger directly takes the rebuild path
    // instead.
    _built.isTrigger = trigger;
    for (b2Fixture* f : _fixtures) f->SetSensor(trigger);
}

void Collider2D::Sync() {
    if (!_body) return;
    if (gameObject()->layer() != _appliedLayer) ApplyFilter();
    if (SourceChanged() || !(_built == Built{isTrigger, offset, density, friction, bounciness})) {
        // Rebuild derives the shape from the current transform, so a pending move or scale change
        // is covered as well and its version can be marked as synced. An own static body may stay
        // where it was; _toBody then carries the difference.
        Rebuild();
        _syncedVersion = transform()->version();
        return;
    }
    const uint64_t v = transform()->version();
    if (v == _syncedVersion) return;
    _syncedVersion = v;
    if (_ownsBody) {
        const Vec2 p = transform()->position();
        const float angle = transform()->rotation() * math::DEG2RAD;
        const b2Vec2 bp = _body->GetPosition();
        // A pure scale change also raises the version, so the body is moved, and the move logged,
        // only when position or angle really differ.
        if (std::fabs(bp.x - p.x) > 1e-6f || std::fabs(bp.y - p.y) > 1e-6f ||
            std::fabs(_body->GetAngle() - angle) > 1e-6f) {
            _body->SetTransform(B(p), angle);
            if (PhysicsCallLog* log = _system->callLog()) {
                PhysicsCall& call = log->calls.emplace_back();
                call.kind = PhysicsCall::SET_TRANSFORM;
                call.body = _body;
                call.a = B(p);
                call.value = angle;
            }
        }
    }
    // Moving an own static body from (0, 0) to (3, 0) leaves the local-to-body map as it was, so
    // its fixtures stay. A new scale, or a shift relative to the rigidbody, alters the map and
    // needs new shapes.
    if (!NearlyEqual(ComputeToBody(), _toBody)) Rebuild();
}

void Collider2D::ApplyFilter() {
    _appliedLayer = gameObject()->layer();
    // Refilter makes Box2D reconsider existing contacts, which would otherwise keep the decision
    // made for the old layer.
    for (b2Fixture* f : _fixtures) f->Refilter();
}

namespace {
b2FixtureDef BaseDef(const Collider2D& c) {
    b2FixtureDef def;
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.isSensor = c.isTrigger;
    // This is the pointer ColliderOf reads back, so the fixtures must not outlive the collider;
    // the destructor's Detach ensures that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}

// Signed shoelace area: the corners (0,0), (1,0), (1,1), (0,1) sum to 2 and give 1. Clockwise
// order gives a negative value, as mirroring can produce, hence the fabs in AddPolygon.
float Area(const b2Vec2* p, int n) {
    float a = 0.0f;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& w = p[(i + 1) % n];
        a += u.x * w.y - w.x * u.y;
    }
    return 0.5f * a;
}
}  // namespace

void Collider2D::AddPolygon(const Vec2* bodyPoints, int count) {
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        const b2Vec2 p = B(bodyPoints[i]);
        bool weld = false;
        // Drops a corner closer than two slops to any kept one; with Box2D's default slop of 0.005
        // that is 0.01 units.
        for (int j = 0; j < n; ++j)
            weld = weld || b2DistanceSquared(p, pts[j]) < 4.0f * b2_linearSlop * b2_linearSlop;
        if (!weld) pts[n++] = p;
    }
    if (count > b2_maxPolygonVertices)
        WarnOnce("a convex piece has more than 8 corners; the rest were dropped");
    // This must precede Set, which asserts on degenerate polygons. With the default slop the
    // smallest accepted area is 0.0001 square units.
    if (n < 3 || std::fabs(Area(pts, n)) < 4.0f * b2_linearSlop * b2_linearSlop) {
        WarnOnce("shape is too small or flat to simulate; skipped");
        return;
    }
    b2PolygonShape shape;
    shape.Set(pts, n);
    b2FixtureDef def = BaseDef(*this);
    def.shape = &shape;
    _fixtures.push_back(_body->CreateFixture(&def));
}

void Collider2D::AddCircle(Vec2 bodyCenter, float radius) {
    // The negated comparison also rejects NaN, which a plain "radius <= slop" test would let
    // through.
    if (!(radius > b2_linearSlop)) {
        WarnOnce("radius is too small to simulate; skipped");
        return;
    }
    b2CircleShape shape;
    shape.m_p = B(bodyCenter);
    shape.m_radius = radius;
    b2FixtureDef def = BaseDef(*this);
    def.shape = &shape;
    _fixtures.push_back(_body->CreateFixture(&def));
}

void Collider2D::AddChain(const Vec2* bodyPoints, int count, bool loop) {
    std::vector<b2Vec2> pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p = B(bodyPoints[i]);
        // Only the previous kept point is compared, so a chain may come back to an earlier place.
        if (!pts.empty() && b2DistanceSquared(p, pts.back()) < 4.0f * b2_linearSlop * b2_linearSlop) continue;
        pts.push_back(p);
    }
    if (loop) {
        // CreateLoop adds the closing segment itself, so a repeated start point must go: (0,0),
        // (1,0), (1,1), (0,0) becomes three points.
        while (pts.size() > 1 &&
               b2DistanceSquared(pts.front(), pts.back()) < 4.0f * b2_linearSlop * b2_linearSlop) {
            pts.pop_back();
        }
    }
    const size_t needed = loop ? 3 : 2;
    if (pts.size() < needed) {
        WarnOnce("needs at least " + std::to_string(needed) + " distinct points; skipped");
        return;
    }
    b2ChainShape shape;
    if (loop) {
        shape.CreateLoop(pts.data(), static_cast<int32>(pts.size()));
    } else {
        // The ghost points extend the end segments in a straight line: a chain starting (0,0),
        // (1,0) gets prev (-1, 0). Box2D uses them to smooth collisions at the ends.
        const b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
        const b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
        shape.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
    }
    b2FixtureDef def = BaseDef(*this);
    def.shape = &shape;
    _fixtures.push_back(_body->CreateFixture(&def));
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (const b2Fixture* f : _fixtures) {
        if (f->TestPoint(B(worldPoint))) return true;
    }
    return false;
}

Rect Collider2D::bounds() const {
    bool any = false;
    b2AABB box;
    for (const b2Fixture* f : _fixtures) {
        // A chain has one child per segment, so all children must be combined to cover it.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB child;
            f->GetShape()->ComputeAABB(&child, _body->GetTransform(), i);
            if (any) {
                box.Combine(child);
            } else {
                // The first child replaces the box rather than joining it, because b2AABB starts
                // uninitialised.
                box = child;
                any = true;
            }
        }
    }
    if (!any) return {};
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

void Collider2D::AppendOutline(std::vector<DebugSegment>& out) const {
    if (!_body) return;
    // The trigger colour takes precedence; otherwise green marks a collider on a rigidbody and
    // orange one on its own static body.
    const Color color =
        isTrigger ? Color(0.3f, 0.8f, 1.0f) : (_rigidbody ? Color::Green() : Color(1.0f, 0.6f, 0.1f));
    const b2Transform& xf = _body->GetTransform();
    for (const b2Fixture* f : _fixtures) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_polygon: {
                const auto* poly = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < poly->m_count; ++i) {
                    const b2Vec2 a = b2Mul(xf, poly->m_vertices[i]);
                    const b2Vec2 b = b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]);
                    out.push_back({V(a), V(b), color});
                }
                break;
            }
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(s);
                const b2Vec2 c = b2Mul(xf, circle->m_p);
                constexpr int SIDES = 16;
                for (int i = 0; i < SIDES; ++i) {
                    const Vec2 a = V(c) + math::Direction(360.0f * i / SIDES) * circle->m_radius;
                    const Vec2 b = V(c) + math::Direction(360.0f * (i + 1) / SIDES) * circle->m_radius;
                    out.push_back({a, b, color});
                }
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(s);
                // No wrap-around is needed as for polygons: CreateLoop stores the first vertex
                // again at the end, so the last pair closes the loop.
                for (int i = 0; i + 1 < chain->m_count; ++i) {
                    out.push_back(
                        {V(b2Mul(xf, chain->m_vertices[i])), V(b2Mul(xf, chain->m_vertices[i + 1])), color});
                }
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(s);
                out.push_back({V(b2Mul(xf, edge->m_vertex1)), V(b2Mul(xf, edge->m_vertex2)), color});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
