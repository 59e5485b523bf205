/*
 * Draws the figures of a FrameStats as a panel of text lines above a stacked bar graph. SetShown
 * registers the overlay with the render system or takes it off again, and DrawOverlay does the
 * drawing. The first draw lays out one mesh per printable character, and DrawText then places
 * those meshes side by side. The statistics and the render system are not owned and must outlive
 * the overlay.
 */
#include "engine/app/FrameStatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"

namespace engine {
namespace {
constexpr float TEXT_SIZE = 30.0f;  // layout pixels
constexpr float LINE_HEIGHT = 38.0f;
constexpr float MARGIN = 16.0f;
constexpr float PANEL_WIDTH = 900.0f;
constexpr float GRAPH_HEIGHT = 240.0f;
const Color PANEL{0, 0, 0, 0.7f};
const Color TEXT{1, 1, 1, 1};
// The graph's colours, by part: logic, physics, drawing.
const Color PART_COLORS[] = {{0.35f, 0.85f, 0.35f, 1}, {0.35f, 0.6f, 1.0f, 1}, {1.0f, 0.65f, 0.2f, 1}};
const Color GUIDE{1, 1, 1, 0.35f};
constexpr float GUIDE_MILLISECONDS[] = {1000.0f / 300.0f, 1000.0f / 60.0f};  // the target rate, and 60 Hz
}  // namespace

FrameStatsOverlay::FrameStatsOverlay(const FrameStats& stats, RenderSystem* render)
    : _stats(stats), _render(render) {}

FrameStatsOverlay::~FrameStatsOverlay() {
    // Unregisters a shown overlay, so the render system is not left with a destroyed one.
    SetShown(false);
}

void FrameStatsOverlay::SetShown(bool shown) {
    // An unchanged state stops here, so the overlay is not added twice. Without a render system it
    // stays hidden.
    if (shown == _shown || !_render) return;
    _shown = shown;
    if (shown) {
        _render->AddOverlay(this);
    } else {
        _render->RemoveOverlay(this);
    }
}

void FrameStatsOverlay::FrameEnd() {
    // FrameEnd comes after Render, so a key press takes effect in the next frame's drawing.
    if (!_simulating && Input::GetKeyDown(toggleKey)) SetShown(!_shown);
}

void FrameStatsOverlay::LayOutCharacters() {
    TextSettings settings;
    settings.size = TEXT_SIZE;
    settings.alignX = TextAlignX::Left;
    settings.alignY = TextAlignY::Top;
    settings.wrap = false;
    settings.color = TEXT;
    // LAST_CHAR is 126, so the last ++c gives 127, which still fits a signed char and ends the
    // loop.
    for (char c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        const char text[2] = {c == ' ' ? '0' : c, 0};  // a space takes a digit's width, keeping columns
        BuildTextMesh(text, settings, {0, 0}, _characters[c - FIRST_CHAR]);
        // Without batches the space draws no digit, but it keeps the size that DrawText advances
        // by.
        if (c == ' ') _characters[0].batches.clear();
    }
    _laidOut = true;
}

float FrameStatsOverlay::DrawText(RenderDevice& device, const char* text, Vec2 at) const {
    float x = at.x;
    for (const char* p = text; *p; ++p) {
        // Other bytes, such as a line break or part of a UTF-8 sequence, would index outside
        // _characters.
        const char c = (*p < FIRST_CHAR || *p > LAST_CHAR) ? '?' : *p;
        const TextMesh& mesh = _characters[c - FIRST_CHAR];
        mesh.Draw(device, {x, at.y});
        x += mesh.size.x;
    }
    return x - at.x;
}

void FrameStatsOverlay::DrawOverlay(RenderDevice& device) {
    if (!_laidOut) LayOutCharacters();
    device.SetLayoutSpace();  // the interface before it may have left its canvas space set
    const int lines = FrameStats::PARTS + 1;
    // Margins go above the text, between text and graph, and below the graph: 3 * 16 + 5 * 38 +
    // 240 = 478 pixels.
    const float panelHeight = MARGIN * 3 + LINE_HEIGHT * lines + GRAPH_HEIGHT;
    const Vec2 origin{MARGIN, MARGIN};
    device.FillRect({origin.x, origin.y, PANEL_WIDTH, panelHeight}, PANEL);

    char line[128];
    Vec2 at{origin.x + MARGIN, origin.y + MARGIN};
    for (int p = 0; p < FrameStats::PARTS; ++p) {
        _stats.FormatLine(static_cast<FrameStats::Part>(p), line, sizeof line);
        DrawText(device, line, at);
        at.y += LINE_HEIGHT;
    }
    if (_stats.CountsAllocations()) {
        const double perFrame =
            _stats.Frames() ? static_cast<double>(_stats.Allocations()) / static_cast<double>(_stats.Frames())
                            : 0.0;
        std::snprintf(line, sizeof line, "allocs   %.2f/frame  last %4.0f  frames %llu", perFrame,
                      _stats.RecentAllocations(0), static_cast<unsigned long long>(_stats.Frames()));
    } else {
        std::snprintf(line, sizeof line, "allocs   not counted  frames %llu",
                      static_cast<unsigned long long>(_stats.Frames()));
    }
    DrawText(device, line, at);
    at.y += LINE_HEIGHT;

    // The graph: one bar per frame, newest at the right, stacked logic, physics, drawing.
    const float graphTop = at.y + MARGIN, graphBottom = graphTop + GRAPH_HEIGHT;
    const float graphLeft = origin.x + MARGIN, graphWidth = PANEL_WIDTH - 2 * MARGIN;
    const float barWidth = graphWidth / FrameStats::HISTORY;
    // 240 pixels for 20 ms make 12 pixels per millisecond.
    const float pixelsPerMs = GRAPH_HEIGHT / GRAPH_MILLISECONDS;
    for (int age = 0; age < FrameStats::HISTORY; ++age) {
        // Age 0 ends at the right edge and age 239 starts at the left one.
        const float x = graphLeft + graphWidth - barWidth * static_cast<float>(age + 1);
        float y = graphBottom;
        // TOTAL is left out, since the three parts stacked already make up the frame.
        for (int p = FrameStats::LOGIC; p <= FrameStats::DRAWING; ++p) {
            // Clipped to the room left under the graph's top: after 4 ms of logic (48 pixels), 18
            // ms of drawing would need 216 but gets 192. Frames not yet recorded read as 0 and
            // draw no bar.
            const float h =
                std::min(y - graphTop, _stats.Recent(static_cast<FrameStats::Part>(p), age) * pixelsPerMs);
            if (h <= 0) continue;
            device.FillRect({x, y - h, barWidth, h}, PART_COLORS[p - FrameStats::LOGIC]);
            y -= h;
        }
    }
    for (float ms : GUIDE_MILLISECONDS) {
        // 60 Hz is 16.67 ms, 200 pixels above the bottom, and 300 Hz is 40 pixels above it. Drawn
        // after the bars, the lines stay visible over them.
        const float y = graphBottom - ms * pixelsPerMs;
        device.FillRect({graphLeft, y, graphWidth, 2}, GUIDE);
    }
}

}  // namespace engine
