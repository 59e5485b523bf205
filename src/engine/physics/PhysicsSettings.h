#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// Two layers whose colliders pass through each other; "*" stands for every layer.
struct LayerCollisionPair {
    std::string a;
    std::string b;
};

// The project's physics settings, loaded from "Settings/PhysicsSettings":
// layer names, which layers collide, gravity and solver iterations.
// The defaults are the project's own layers, so a run without the file (a test
// with its own resource folder) still has them.
class PhysicsSettings : public Asset {
public:
    // Layer numbers the game relies on by number, not by name.
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int MOVING_PLATFORM_LAYER = 9;
    static constexpr int PHYSICS_OBJECT_LAYER = 11;

    PhysicsSettings();

    Vec2 gravity{0.0f, -9.81f};  // world units per second squared
    int velocityIterations = 8;
    int positionIterations = 3;
    // Whether queries given only a layer mask see trigger colliders.
    bool queriesHitTriggers = true;
    // Index = layer number; "" leaves a layer unnamed. At most 32 entries.
    std::vector<std::string> layerNames;
    // Pairs of layers that do not collide; every other pair does.
    std::vector<LayerCollisionPair> ignoredCollisions;

    // Bit b of CollisionMask(a) is set when layers a and b collide.
    uint32_t CollisionMask(int layer) const { return layer >= 0 && layer < 32 ? _collisionMasks[layer] : 0; }
    void SetLayerCollision(int a, int b, bool collide);

    // Builds the matrix from the pairs; problems (unknown layer, too many names)
    // are logged naming the file, and the offending entry is skipped.
    void OnAfterLoad() override;
    // Gives the layer names to LayerMask.
    void PublishLayerNames() const;

    static std::vector<std::string> ProjectLayerNames();

private:
    std::array<uint32_t, 32> _collisionMasks{};
};

}  // namespace engine
