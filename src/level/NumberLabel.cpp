/*
 * Draws a number as a centred row of digit sprites. SetNumber stores the value, turns it into
 * text, adds child renderers until there is one for each character, then places them and switches
 * off the spares for reuse. Going from 120 to 7 leaves one child active and two hidden.
 */
#include "level/NumberLabel.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void NumberLabel::SetNumber(int value) {
    _value = value;
    if (digits.size() != 10) {
        engine::Log::Warning("NumberLabel on '" + gameObject()->Name() + "': needs 10 digit sprites, has " +
                             std::to_string(digits.size()));
        return;
    }
    // Negative values show as 0, since a minus sign has no entry in digits; Number() still returns
    // the value as given.
    const std::string text = std::to_string(value < 0 ? 0 : value);
    while (_shown.size() < text.size()) {
        engine::GameObject* digit =
            engine::GameObject::Create("Digit" + std::to_string(_shown.size()), gameObject());
        digit->SetLayer(gameObject()->layer());
        auto* renderer = digit->AddComponent<engine::SpriteRenderer>();
        renderer->sortingOrder = sortingOrder;
        _shown.emplace_back(renderer);
    }
    // Half the row's width to the left: three digits at spacing 0.3 stand at -0.3, 0 and 0.3.
    const float left = -0.5f * spacing * static_cast<float>(text.size() - 1);
    for (size_t i = 0; i < _shown.size(); ++i) {
        engine::SpriteRenderer* renderer = _shown[i].Get();
        if (!renderer) continue;
        const bool used = i < text.size();
        renderer->gameObject()->SetActive(used);
        if (!used) continue;
        renderer->sprite = digits[static_cast<size_t>(text[i] - '0')];
        renderer->transform()->SetLocalPosition({left + spacing * static_cast<float>(i), 0.0f});
    }
}

KESTRUNE_REGISTER_TYPE(NumberLabel, engine::Behaviour) {
    type.Field("digits", &NumberLabel::digits)
        .Field("spacing", &NumberLabel::spacing)
        .Field("sortingOrder", &NumberLabel::sortingOrder)
        .Method("SetNumber", &NumberLabel::SetNumber);
}

}  // namespace Kestrune
