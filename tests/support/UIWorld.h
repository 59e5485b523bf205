#pragma once

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TestApp.h"

namespace ui_test {

// Fills its rectangle; registered as "TestFill" so templates can use it.
class Fill : public engine::Graphic {
public:
    void DrawGraphic(engine::UIDrawContext& context) override;
};

// Counts what editor-wired calls hand it; registered as "CallRecorder" with
// the methods Count(), TakeBool(bool) and TakeFloat(float).
class CallRecorder : public engine::Behaviour {
public:
    CallRecorder() : engine::Behaviour(false) {}
    int count = 0;
    std::vector<bool> bools;
    std::vector<float> floats;
    void Count() { ++count; }
    void TakeBool(bool value) { bools.push_back(value); }
    void TakeFloat(float value) { floats.push_back(value); }
};

struct Element {
    engine::GameObject* object;
    engine::RectTransform* rect;
};

// A headless application with a 1080x1920 canvas stretched over a 20:9
// output, so layout pixels, output pixels and canvas units all differ.
struct UIWorld {
    engine::Application app{Config()};
    engine::ScriptedInputSystem& input;
    Element root;

    UIWorld();
    static engine::ApplicationConfig Config();

    // A rectangle under `parent` at canvas position (x, y) (its top-left
    // corner, when the parent is the root) of `size`, with a Fill when `fill`.
    Element Add(const char* name, engine::GameObject* parent, engine::Rect rect, bool fill = true);
    Element Add(const char* name, engine::Rect rect, bool fill = true) {
        return Add(name, root.object, rect, fill);
    }
    // A root canvas of its own, scaled from the 1080x1920 reference.
    Element AddCanvas(const char* name, int sortOrder);

    // The layout pixel where the player touches a canvas point of `rect`'s
    // canvas: back through the canvas scale and the letterbox.
    engine::Vec2 ToLayout(engine::Vec2 canvasPoint) const;
    engine::Vec2 CentreOf(const engine::RectTransform& rect) const;

    // Press on `frame`, release on `frame + 2`, both at `layout`.
    void Tap(engine::Vec2 layout, uint64_t frame, int finger = 0);
    // Runs until the frame counter reaches `frame` (the first frame is 1).
    void RunTo(uint64_t frame);
};

}  // namespace ui_test
