/*
 * Shows the remaining shots as a row of bullet images. Update reads the level state each frame
 * and, when the shot count has changed, switches every assigned image on or off and picks its
 * sprite by position.
 */
#include "flow/UI_BulletGrid.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "gameplay/LevelPlayState.h"

namespace Kestrune {

void UI_BulletGrid::Update() {
    const LevelPlayState* state = LevelPlayState::Instance();
    if (!state) return;
    const int shots = state->CurrentShotCount();
    if (shots == _lastShotCount) return;
    for (size_t n = 0; n < bulletObjects.size(); ++n) {
        engine::Image* image = bulletObjects[n].Get();
        if (!image) continue;
        const int i = static_cast<int>(n);
        image->gameObject()->SetActive(i < shots);
        // The thresholds are tested from the smallest budget up. With star counts of 2 and 4,
        // images 0 and 1 get the three-star look, 2 and 3 the two-star look, and later ones the
        // one-star look.
        if (i < state->CurrentStar3Count()) {
            image->sprite = star3Bullet;
        } else if (i < state->CurrentStar2Count()) {
            image->sprite = star2Bullet;
        } else {
            image->sprite = star1Bullet;
        }
    }
    _lastShotCount = shots;
}

KESTRUNE_REGISTER_TYPE(UI_BulletGrid, engine::Behaviour) {
    type.Field("star3Bullet", &UI_BulletGrid::star3Bullet)
        .Field("star2Bullet", &UI_BulletGrid::star2Bullet)
        .Field("star1Bullet", &UI_BulletGrid::star1Bullet)
        .Field("bulletObjects", &UI_BulletGrid::bulletObjects);
}

}  // namespace Kestrune
