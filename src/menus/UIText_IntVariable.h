#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "foundation/IntVariable.h"

namespace Kestrune {

// A label that shows a shared whole number (a balance, a star total) in
// decimal and follows it: the text is rewritten only in frames where the
// value changed.
class UIText_IntVariable : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> text;  // its own label when none is set
    TamberHelper::Variables::IntReference intReference;

    void Awake() override;
    void Update() override;

private:
    void Show(int value);

    int _currentInt = 0;
};

}  // namespace Kestrune
