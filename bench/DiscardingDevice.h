#pragma once

#include "engine/render/RenderDevice.h"

namespace kestrune_bench {

// Takes every draw and does nothing with it: what is left of a frame drawn
// here is the engine's and the game's own work (culling, sorting, layout,
// geometry), not the rasterizer's.
class DiscardingDevice : public engine::RenderDevice {
public:
    explicit DiscardingDevice(engine::Vec2 output = {540, 960}) : _output(output) {}

    engine::Vec2 LayoutSize() const override { return {1080, 1920}; }
    engine::Vec2 OutputSize() const override { return _output; }
    void SetCanvasSpace(engine::Vec2) override {}
    void SetLayoutSpace() override {}
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void BeginFrame(engine::Color) override {}
    void DrawQuad(const engine::RenderQuad&) override { ++quads; }
    void DrawTriangles(const engine::Texture*, std::span<const engine::RenderVertex> v,
                       std::span<const int>) override {
        vertices += v.size();
    }
    void EndFrame() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string&) override { return false; }

    size_t quads = 0;
    size_t vertices = 0;

private:
    engine::Vec2 _output;
};

}  // namespace kestrune_bench
