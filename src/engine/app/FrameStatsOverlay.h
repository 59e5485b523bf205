#pragma once

#include <array>

#include "engine/app/EngineSystem.h"
#include "engine/app/FrameStats.h"
#include "engine/input/Key.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextLayout.h"

namespace engine {

// The frame statistics drawn over everything: median, p99 and maximum of the
// frame, logic, physics and drawing times, allocations per frame, and a graph
// of the last frames stacked by part. `toggleKey` (F2) shows and hides it.
//
// Drawn with the engine's own shapes and text: every character it may print
// is laid out once, when it is first shown, so a shown frame allocates nothing.
class FrameStatsOverlay : public EngineSystem, public RenderOverlay {
public:
    FrameStatsOverlay(const FrameStats& stats, RenderSystem* render);
    ~FrameStatsOverlay() override;

    Key toggleKey = Key::F2;
    void SetShown(bool shown);
    bool Shown() const { return _shown; }

    void FrameEnd() override;
    // A simulation has no frame times to show, nor anyone to show them to.
    void OnSimulating(bool simulating) override { _simulating = simulating; }
    void DrawOverlay(RenderDevice& device) override;

    static constexpr float GRAPH_MILLISECONDS = 20.0f;  // the graph's full height

private:
    void LayOutCharacters();
    // Draws `text` from `at` (top-left, layout pixels); returns the width.
    float DrawText(RenderDevice& device, const char* text, Vec2 at) const;

    const FrameStats& _stats;
    RenderSystem* _render;
    bool _shown = false;
    bool _simulating = false;
    static constexpr char FIRST_CHAR = ' ', LAST_CHAR = '~';
    std::array<TextMesh, LAST_CHAR - FIRST_CHAR + 1> _characters;
    bool _laidOut = false;
};

}  // namespace engine
