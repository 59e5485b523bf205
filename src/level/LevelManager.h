#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Hero;
class LevelBlockTiles;
class LevelSubGroupData;

// The root behaviour of every level template. InitLevel turns the hand-built
// level into the one the player sees (hero at its marker, aiming, the shot
// budget, the sub-group's background, walls and zombie looks); every frame it
// asks the level rules whether the level is won or lost; CleanUpLevel removes
// what the level made outside its own hierarchy.
class LevelManager : public engine::Behaviour {
public:
    static constexpr const char* HERO_TEMPLATE = "Hero/_HeroBase";
    static constexpr const char* BACKGROUND_OBJECT = "MainBackgroundSprite";

    std::string editorLevelImageName;  // for level-design tools only
    int shotCount = 10;
    int stars3 = 2;  // most shots that still earn three stars
    int stars2 = 3;  // most shots that still earn two stars
    int order = -1;  // for level-design tools only

    // False when the level cannot be set up (no hero marker, no hero template).
    bool InitLevel(std::shared_ptr<LevelSubGroupData> levelSubGroupData);
    void CleanUpLevel();
    static Hero* GetHero() { return _hero.Get(); }

    void Update() override;

    bool CheckingForWin() const { return _checkForWin; }
    bool CheckingForLose() const { return _checkForLose; }

private:
    void DressLevel(const LevelSubGroupData& subGroup);

    bool _checkForWin = false;
    bool _checkForLose = false;

    static inline engine::Ref<Hero> _hero;
    static inline std::shared_ptr<LevelBlockTiles> _originalBlockTiles;
    static inline std::shared_ptr<LevelSubGroupData> _levelSubGroupData;
};

}  // namespace Kestrune
