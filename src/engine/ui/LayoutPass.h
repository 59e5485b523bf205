#pragma once

#include <vector>

namespace engine {

class Canvas;
class ContentSizeFitter;
class GameObject;
class LayoutGroup;

// Lays out one canvas tree: safe areas first (top-down), then every
// ContentSizeFitter and LayoutGroup, widths before heights, each axis
// measured children-first and placed parents-first. Inactive objects and
// disabled components take no part. Keeps its lists between runs, so a
// frame's pass allocates nothing once warm.
class LayoutPass {
public:
    void Run(Canvas& canvas);

private:
    struct Controller {
        ContentSizeFitter* fitter = nullptr;
        LayoutGroup* group = nullptr;
    };
    void Collect(GameObject* object, const Canvas& canvas);

    std::vector<Controller> _controllers;  // hierarchy order, parents first
};

}  // namespace engine
