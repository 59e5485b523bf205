/*
 * Draws an aim line from the hero to the first wall by stretching a sprite. Show stores the angle,
 * activates the object and places the line at once; LateUpdate then places it again while it is
 * shown. Place works everything out afresh from the hero's position and the stored angle. With no
 * hero the line stays where it was.
 */
#include "level/HintLine.h"

#include <array>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

void HintLine::Show(float degrees) {
    _degrees = degrees;
    _shown = true;
    gameObject()->SetActive(true);
    Place();
}

void HintLine::Hide() {
    _shown = false;
    gameObject()->SetActive(false);
}

void HintLine::LateUpdate() {
    if (_shown) Place();
}

void HintLine::Place() {
    const Hero* hero = LevelManager::GetHero();
    if (!hero) return;
    const float radians = _degrees * 3.1415927f / 180.0f;
    const engine::Vec2 direction{std::cos(radians), std::sin(radians)};
    const engine::Vec2 from = hero->transform()->position() + direction * startOffset;
    engine::ContactFilter2D walls;
    walls.SetLayerMask(wallLayers);
    // One slot is enough, as just the first hit is used. It may be read only when `count` is above
    // 0.
    std::array<engine::RaycastHit2D, 1> hit{};
    const int count = engine::Physics2D::Raycast(from, direction, walls, std::span(hit), maxLength);
    // The length counts from `from`, not from the hero: with the default 0.7 offset and 30
    // maximum, a line that meets no wall ends 30.7 units from the hero.
    const float length = count > 0 ? hit[0].distance : maxLength;
    transform()->SetPosition(from);
    transform()->SetRotation(_degrees);
    if (line) line->size = {length, line->size.y};
    if (endMarker) {
        endMarker->SetEnabled(count > 0);
        endMarker->transform()->SetPosition(from + direction * length);
    }
}

KESTRUNE_REGISTER_TYPE(HintLine, engine::Behaviour) {
    type.Field("line", &HintLine::line)
        .Field("endMarker", &HintLine::endMarker)
        .Field("wallLayers", &HintLine::wallLayers)
        .Field("maxLength", &HintLine::maxLength)
        .Field("startOffset", &HintLine::startOffset);
}

}  // namespace Kestrune
