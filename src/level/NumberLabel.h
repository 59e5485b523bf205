#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

// A whole number shown in the level with digit sprites, centred on the
// object (the health left on a jackpot block). Digits are child sprites made
// as needed and kept.
class NumberLabel : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> digits;  // 0 to 9
    float spacing = 0.3f;                                 // world units between digit centres
    int sortingOrder = 10;

    NumberLabel() : Behaviour(false) {}

    void SetNumber(int value);
    int Number() const { return _value; }

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _shown;
    int _value = 0;
};

}  // namespace Kestrune
