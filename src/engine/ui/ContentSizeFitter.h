#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Sizes its own rectangle to what its content asks for: the minimum or
// preferred size of its layout group (or label, or image). On the content of
// a scroll list with a VerticalLayoutGroup and verticalFit PreferredSize, the
// content grows with every entry added. The size changes about the pivot, so
// a pivot on the top edge grows the list downwards.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() : Behaviour(false) {}

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Run by the layout pass before the groups on the same object.
    void SetLayout(int axis);
};

}  // namespace engine
