/*
 * Static front for the current PhysicsSystem: each call looks the system up, forwards its
 * arguments and turns the answer into the form the caller asked for. When no system runs, queries
 * give zero, null or a default hit and setters do nothing. Overloads with a ContactFilter2D pass
 * it on as it is, while those with a LayerMask let the system build the filter, so its settings
 * decide about triggers.
 */
#include "engine/physics/Physics2D.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Behaviours keep their query filters as authored fields.
KESTRUNE_REGISTER_TYPE(ContactFilter2D, void) {
    type.Field("useLayerMask", &ContactFilter2D::useLayerMask)
        .Field("layerMask", &ContactFilter2D::layerMask)
        .Field("useTriggers", &ContactFilter2D::useTriggers);
}
namespace {
PhysicsSystem* System() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // One flag for the whole process and for every function here: after the first warning, later
    // calls without a system stay silent.
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        Log::Warning("Physics2D query without a physics world (no PhysicsSystem running): nothing is found");
    }
    return s;
}
}  // namespace

int Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance, RayStart start) {
    PhysicsSystem* s = System();
    // Without a system the caller's buffer is left untouched, so only the returned count tells
    // which entries are valid.
    return s ? s->Raycast(origin, direction, filter, results, distance, start) : 0;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, float distance) {
    PhysicsSystem* s = System();
    return s ? s->Raycast(origin, direction, filter, distance) : RaycastHit2D{};
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsSystem* s = System();
    // MaskFilter takes trigger handling from the project settings; the overload above uses the
    // filter's own useTriggers.
    return s ? s->Raycast(origin, direction, s->MaskFilter(mask), distance) : RaycastHit2D{};
}

int Physics2D::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results) {
    PhysicsSystem* s = System();
    return s ? s->OverlapCircle(center, radius, filter, results) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
    PhysicsSystem* s = System();
    Collider2D* found = nullptr;
    // A span over one local pointer makes the search stop at the first match. That is any
    // overlapping collider, not the nearest, and `found` stays null when there is none.
    if (s) s->OverlapCircle(center, radius, s->MaskFilter(mask), std::span<Collider2D*>(&found, 1));
    return found;
}

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    PhysicsSystem* s = System();
    return s ? s->OverlapPoint(point, filter, results) : 0;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    PhysicsSystem* s = System();
    Collider2D* found = nullptr;
    if (s) s->OverlapPoint(point, s->MaskFilter(mask), std::span<Collider2D*>(&found, 1));
    return found;
}

Vec2 Physics2D::gravity() {
    PhysicsSystem* s = System();
    return s ? s->gravity() : Vec2{};
}

void Physics2D::SetGravity(Vec2 g) {
    if (PhysicsSystem* s = System()) s->SetGravity(g);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = System();
    // The system stores which layers do collide, so the answer is inverted. Without a system no
    // pair counts as ignored.
    return s ? !s->LayersCollide(a, b) : false;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Inverted again: ignore = true clears the pair's collision, ignore = false restores it.
    if (PhysicsSystem* s = System()) s->SetLayerCollision(a, b, !ignore);
}

}  // namespace engine
