/*
 * Supplies the default layer names and ignored pairs, and turns pairs given by name into a 32 by
 * 32 collision matrix held as one bit mask per layer. The constructor fills in the defaults and
 * then runs OnAfterLoad, which cleans up the names, resets the matrix and clears the bits of the
 * ignored pairs. SetLayerCollision edits the matrix alone, so a later OnAfterLoad discards such
 * edits. Handing the names to LayerMask is a separate step that the owner of the settings must
 * call.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(LayerCollisionPair, void) {
    type.Field("a", &LayerCollisionPair::a).Field("b", &LayerCollisionPair::b);
}

KESTRUNE_REGISTER_TYPE(PhysicsSettings, Asset) {
    type.Field("gravity", &PhysicsSettings::gravity)
        .Field("velocityIterations", &PhysicsSettings::velocityIterations)
        .Range(1, 100)
        .Field("positionIterations", &PhysicsSettings::positionIterations)
        .Range(1, 100)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("layerNames", &PhysicsSettings::layerNames)
        .Field("ignoredCollisions", &PhysicsSettings::ignoredCollisions);
}

std::vector<std::string> PhysicsSettings::ProjectLayerNames() {
    // Slots that get no name below, 15 to 31, stay empty and so count as unnamed.
    std::vector<std::string> names(32);
    names[0] = "Default";
    names[1] = "Wall";
    names[2] = "DestroyBulletWall";
    names[3] = "Zombie";
    names[4] = "Bullet";
    names[5] = "Hero";
    names[6] = "Coin";
    names[7] = "Balloon";
    names[8] = "Ragdoll";
    names[MOVING_PLATFORM_LAYER] = "MovingPlatform";
    names[10] = "Effect";
    names[PHYSICS_OBJECT_LAYER] = "PhysicsObject";
    names[12] = "Spikes";
    names[13] = "Switch";
    names[14] = "UI";
    return names;
}

PhysicsSettings::PhysicsSettings() : layerNames(ProjectLayerNames()) {
    // Bullets fly by their own ray casts and effects are only looks: neither
    // pushes anything. Coins tumble among walls and blocks, not among figures.
    ignoredCollisions = {{"Bullet", "*"},    {"Effect", "*"},  {"UI", "*"},         {"Coin", "Coin"},
                         {"Coin", "Zombie"}, {"Coin", "Hero"}, {"Coin", "Ragdoll"}, {"Ragdoll", "Hero"}};
    // The matrix starts as all zeros, which would mean that nothing collides, so the defaults need
    // this pass too.
    OnAfterLoad();
}

void PhysicsSettings::SetLayerCollision(int a, int b, bool collide) {
    // Layers out of range are ignored silently. The check also keeps the shifts below 32, past
    // which they are undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        // Both halves are written so the matrix stays symmetric: for a = 4 and b = 3, bit 3 of
        // mask 4 and bit 4 of mask 3.
        _collisionMasks[a] |= 1u << b;
        _collisionMasks[b] |= 1u << a;
    } else {
        _collisionMasks[a] &= ~(1u << b);
        _collisionMasks[b] &= ~(1u << a);
    }
}

void PhysicsSettings::OnAfterLoad() {
    const std::string where = ResourcePath().empty() ? std::string("PhysicsSettings") : ResourcePath();
    if (layerNames.size() > 32) {
        Log::Error(where + ": " + std::to_string(layerNames.size()) +
                   " layer names given, at most 32 exist; the rest are ignored");
        layerNames.resize(32);
    }
    for (size_t i = 0; i < layerNames.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // The lower layer number keeps a repeated name. Once cleared, the name is empty, so
            // the same layer is not reported twice.
            if (!layerNames[i].empty() && layerNames[i] == layerNames[j]) {
                Log::Error(where + ": layer name '" + layerNames[i] + "' is used by layers " +
                           std::to_string(j) + " and " + std::to_string(i) + "; layer " + std::to_string(i) +
                           " stays unnamed");
                layerNames[i].clear();
            }
        }
    }
    // Everything collides at first; the pairs below can only take collisions away.
    _collisionMasks.fill(0xffffffffu);
    auto layerOf = [this](const std::string& name) {
        for (size_t i = 0; i < layerNames.size(); ++i) {
            if (layerNames[i] == name) return static_cast<int>(i);
        }
        return -1;
    };
    for (const LayerCollisionPair& pair : ignoredCollisions) {
        // -2 marks the wildcard and -1 an unknown name, so the two can't be confused with each
        // other or with a layer number.
        const int a = pair.a == "*" ? -2 : layerOf(pair.a);
        const int b = pair.b == "*" ? -2 : layerOf(pair.b);
        if (a == -1 || b == -1) {
            Log::Error(where + ": ignoredCollisions names unknown layer '" + (a == -1 ? pair.a : pair.b) +
                       "'; add it to layerNames or fix the name");
            continue;
        }
        // For {"Bullet", "*"} a is 4 and b is -2: x passes only at 4 while y runs over all 32
        // layers, so Bullet meets nothing.
        for (int x = 0; x < 32; ++x) {
            if (a != -2 && x != a) continue;
            for (int y = 0; y < 32; ++y) {
                if (b != -2 && y != b) continue;
                SetLayerCollision(x, y, false);
            }
        }
    }
}

void PhysicsSettings::PublishLayerNames() const {
    // All 32 slots are written, so names left from settings published earlier are blanked rather
    // than kept.
    for (int i = 0; i < 32; ++i) {
        LayerMask::SetLayerName(i, i < static_cast<int>(layerNames.size()) ? layerNames[i] : std::string());
    }
}

}  // namespace engine
