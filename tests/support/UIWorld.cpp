/*
 * Builds UI scenes in a headless application and plays scripted touches on them. Rectangles are
 * placed in canvas units, and their points are converted to layout pixels before being handed to
 * the input system. Tap steps no frames itself, so a test follows it with RunTo.
 */
#include "support/UIWorld.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace ui_test {

using namespace engine;

KESTRUNE_REGISTER_TYPE_AS(Fill, Graphic, "TestFill") {}

KESTRUNE_REGISTER_TYPE(CallRecorder, Behaviour) {
    type.Method("Count", &CallRecorder::Count)
        .Method("TakeBool", &CallRecorder::TakeBool)
        .Method("TakeFloat", &CallRecorder::TakeFloat);
}

void Fill::DrawGraphic(UIDrawContext& context) {
    Vec2 c[4];
    rectTransform()->GetCanvasCorners(c);
    // Works on a copy, so the context's alpha does not build up in color from one draw to the
    // next.
    Color tint = color;
    tint.a *= context.alpha;
    context.device.FillPolygon(c, tint);
}

ApplicationConfig UIWorld::Config() {
    auto config = testing_support::FixtureConfig();
    // 540 is 0.5 of the 1080 reference width, but 1200 is 0.625 of the 1920 height.
    config.windowWidth = 540;
    config.windowHeight = 1200;
    config.headlessDrawEveryFrame = false;
    return config;
}

// app is declared before input and root, so it exists when both are initialised from it.
UIWorld::UIWorld() : input(*app.GetSystem<ScriptedInputSystem>()), root(AddCanvas("Canvas", 0)) {}

Element UIWorld::AddCanvas(const char* name, int sortOrder) {
    GameObject* g = GameObject::Create(name);
    auto* rect = g->AddComponent<RectTransform>();
    g->AddComponent<CanvasScaler>();
    g->AddComponent<Canvas>()->sortOrder = sortOrder;
    g->GetComponent<Canvas>()->Refresh(app.GetSystem<RenderSystem>()->device()->OutputSize());
    return {g, rect};
}

Element UIWorld::Add(const char* name, GameObject* parent, Rect r, bool fill) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<RectTransform>();
    // Equal anchors make sizeDelta the size itself: {100, 200, 300, 50} under the root spans x 100
    // to 400.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    if (fill) g->AddComponent<Fill>();
    return {g, rect};
}

Vec2 UIWorld::ToLayout(Vec2 canvasPoint) const {
    const RenderDevice* device = app.GetSystem<RenderSystem>()->device();
    const Canvas* canvas = root.object->GetComponent<Canvas>();
    // Uses the root canvas's scale, whichever canvas the point came from.
    return device->OutputToLayout(canvasPoint * canvas->scaleFactor());
}

Vec2 UIWorld::CentreOf(const RectTransform& rect) const {
    const Rect r = rect.CanvasRect();
    return ToLayout({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void UIWorld::Tap(Vec2 layout, uint64_t frame, int finger) {
    input.Press(InputTime::Frame(frame), layout, finger);
    input.Release(InputTime::Frame(frame + 2), layout, finger);
}

// Steps nothing if the counter is already at frame or beyond.
void UIWorld::RunTo(uint64_t frame) {
    while (Time::FrameCount() < frame) app.StepFrame();
}

}  // namespace ui_test
