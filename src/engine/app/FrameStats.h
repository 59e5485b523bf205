#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// How long each frame took, split into the physics step, the drawing and the
// rest (logic: input, behaviours, routines, interface, audio), and the heap
// allocations made in it. Kept in fixed storage so that keeping it costs a
// frame no allocation: percentiles come from histograms with buckets 0.5%
// wide, and the last HISTORY frames are kept for a graph.
class FrameStats {
public:
    enum Part { TOTAL, LOGIC, PHYSICS, DRAWING, PARTS };
    static constexpr int HISTORY = 240;
    static constexpr int BUCKETS = 4096;

    void BeginFrame();
    void BeginPhysics();
    void EndPhysics();
    void BeginDrawing();
    void EndDrawing();
    void EndFrame();
    // One frame's figures, as EndFrame measured them (milliseconds).
    void Record(double total, double physics, double drawing, uint64_t allocations);

    uint64_t Frames() const { return _frames; }
    // Milliseconds; 0 before the first frame.
    double Percentile(Part part, double fraction) const;
    double Median(Part part) const { return Percentile(part, 0.5); }
    double Max(Part part) const { return _max[part]; }
    // Allocations made inside frames, and the frames that made any.
    uint64_t Allocations() const { return _allocations; }
    uint64_t FramesThatAllocated() const { return _framesThatAllocated; }
    bool CountsAllocations() const;
    // Milliseconds of the `age`-th last frame (0 the latest); 0 past what is kept.
    float Recent(Part part, int age) const;
    float RecentAllocations(int age) const;

    // The summary `--stats` prints at exit, several lines.
    std::string Report() const;
    // One line per part into `out` (no allocation): "logic    med 0.41 p99 0.88 max 2.10 ms".
    int FormatLine(Part part, char* out, int size) const;
    static const char* PartName(Part part);

private:
    using Clock = std::chrono::steady_clock;
    static int BucketOf(double milliseconds);
    static double BucketValue(int bucket);

    Clock::time_point _frameStart, _physicsStart, _drawingStart;
    double _physics = 0, _drawing = 0;  // milliseconds in this frame so far
    uint64_t _allocationsAtStart = 0;
    bool _inFrame = false;

    uint64_t _frames = 0;
    std::array<std::array<uint32_t, BUCKETS>, PARTS> _histogram{};
    std::array<double, PARTS> _max{};
    std::array<std::array<float, HISTORY>, PARTS> _recent{};
    std::array<float, HISTORY> _recentAllocations{};
    int _next = 0;  // where the next frame goes in _recent
    uint64_t _allocations = 0;
    uint64_t _framesThatAllocated = 0;
};

}  // namespace engine
