#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Kestrune {

// The shots indicator of the in-level interface: one bullet image per shot
// left, drawn in the look of the star budget the shot still falls in.
// Redraws only when the shot count changes.
class UI_BulletGrid : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> star3Bullet;
    std::shared_ptr<engine::Sprite> star2Bullet;
    std::shared_ptr<engine::Sprite> star1Bullet;
    std::vector<engine::Ref<engine::Image>> bulletObjects;  // one per possible shot, left to right

    void Update() override;

private:
    int _lastShotCount = 0;
};

}  // namespace Kestrune
