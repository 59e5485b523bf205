#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A text label. Its words are set by the game; the renderer draws them.
class Text : public Behaviour {
public:
    Text() : Behaviour(false) {}

    std::string text;
    int fontSize = 36;  // pixels at the 1080x1920 reference layout
    Color color = Color::White();
    enum class Alignment { Left, Center, Right };
    Alignment alignment = Alignment::Center;

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
