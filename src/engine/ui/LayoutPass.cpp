#include "engine/ui/LayoutPass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SafeArea.h"

namespace engine {

void LayoutPass::Collect(GameObject* object, const Canvas& canvas) {
    if (!object->activeSelf()) return;
    LayoutGroup* group = nullptr;
    for (const auto& component : object->Components()) {
        Component* c = component.get();
        if (auto* safe = dynamic_cast<SafeArea*>(c)) {
            // Parents are placed before children are visited, so the safe area
            // sees the final box of whatever holds it.
            if (safe->IsLive()) safe->Apply(canvas);
        } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c)) {
            if (fitter->IsLive()) _controllers.push_back({fitter, nullptr});
        } else if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
            if (g->IsLive() && !group) group = g;  // one group per object places its children
        }
    }
    // After the fitter of the same object: the group places children in the
    // size the fitter just gave it.
    if (group) _controllers.push_back({nullptr, group});
    for (int i = 0; i < object->ChildCount(); ++i) Collect(object->Child(i), canvas);
}

void LayoutPass::Run(Canvas& canvas) {
    _controllers.clear();
    Collect(canvas.gameObject(), canvas);
    if (_controllers.empty()) return;
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = _controllers.rbegin(); it != _controllers.rend(); ++it) {
            if (it->group) it->group->CalculateLayoutInput(axis);
        }
        for (const Controller& c : _controllers) {
            if (c.fitter) c.fitter->SetLayout(axis);
            if (c.group) c.group->SetLayout(axis);
        }
    }
}

}  // namespace engine
