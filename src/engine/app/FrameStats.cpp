/*
 * Measures a frame between BeginFrame and EndFrame, sums its physics and drawing spans on the way,
 * and files the result through Record. Record feeds a histogram, a maximum and a ring of recent
 * values for each part, and the queries and text output read from those. Percentiles are therefore
 * estimates taken from bucket middles, while maxima are exact. Begin and End calls belong in
 * pairs, since an End measures from the latest Begin.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/AllocationCount.h"

namespace engine {
namespace {
// With 4096 buckets this ratio reaches about 738 seconds; longer times share the last bucket.
constexpr double BUCKET_RATIO = 1.005;  // each bucket 0.5% wider than the last
const double LOG_RATIO = std::log(BUCKET_RATIO);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// Bucket 0 holds times under a microsecond; bucket k >= 1 those in
// [ratio^(k-1), ratio^k) microseconds.
int FrameStats::BucketOf(double milliseconds) {
    // 16 ms is 16000 microseconds, and ln(16000) / ln(1.005) is about 1940.9, so it lands in
    // bucket 1941.
    const double micro = milliseconds * 1000.0;
    if (micro < 1.0) return 0;
    return std::min(BUCKETS - 1, 1 + static_cast<int>(std::log(micro) / LOG_RATIO));
}

double FrameStats::BucketValue(int bucket) {
    if (bucket == 0) return 0.0;
    // The middle on the logarithmic scale, about 0.25% from either edge: bucket 1941 reads back as
    // about 15.97 ms.
    return std::exp((bucket - 0.5) * LOG_RATIO) / 1000.0;
}

bool FrameStats::CountsAllocations() const {
    return AllocationCount::Known();
}

void FrameStats::BeginFrame() {
    _inFrame = true;
    _physics = _drawing = 0;
    _allocationsAtStart = AllocationCount::Now();
    _frameStart = Clock::now();
}

void FrameStats::BeginPhysics() {
    _physicsStart = Clock::now();
}

void FrameStats::EndPhysics() {
    // Added, not assigned, because one frame can hold several fixed steps.
    _physics += MillisecondsSince(_physicsStart);
}

void FrameStats::BeginDrawing() {
    _drawingStart = Clock::now();
}

void FrameStats::EndDrawing() {
    _drawing += MillisecondsSince(_drawingStart);
}

void FrameStats::EndFrame() {
    // A second EndFrame, or one without a BeginFrame, records nothing.
    if (!_inFrame) return;
    _inFrame = false;
    const double total = MillisecondsSince(_frameStart);
    Record(total, _physics, _drawing, AllocationCount::Now() - _allocationsAtStart);
}

void FrameStats::Record(double total, double physics, double drawing, uint64_t allocations) {
    // Same order as Part. Logic is the remainder: 10 ms with 3 of physics and 4 of drawing leaves
    // 3, and never less than 0.
    const double parts[PARTS] = {total, std::max(0.0, total - physics - drawing), physics, drawing};
    for (int p = 0; p < PARTS; ++p) {
        ++_histogram[p][BucketOf(parts[p])];
        _max[p] = std::max(_max[p], parts[p]);
        _recent[p][_next] = static_cast<float>(parts[p]);
    }
    _recentAllocations[_next] = static_cast<float>(allocations);
    _next = (_next + 1) % HISTORY;
    ++_frames;
    _allocations += allocations;
    if (allocations > 0) ++_framesThatAllocated;
}

double FrameStats::Percentile(Part part, double fraction) const {
    if (_frames == 0) return 0.0;
    // The smallest time that at least `fraction` of the frames did not exceed.
    const double wanted = std::ceil(fraction * static_cast<double>(_frames));
    // With 5 frames and a fraction of 0.5, wanted is 3: the scan stops at the bucket of the third
    // shortest time.
    uint64_t seen = 0;
    for (int b = 0; b < BUCKETS; ++b) {
        seen += _histogram[part][b];
        // Testing seen > 0 makes a fraction of 0 answer with the first filled bucket. The cap is
        // needed because a bucket's middle can lie above the longest time recorded.
        if (static_cast<double>(seen) >= wanted && seen > 0) return std::min(BucketValue(b), _max[part]);
    }
    return _max[part];
}

float FrameStats::Recent(Part part, int age) const {
    if (age < 0 || age >= HISTORY || static_cast<uint64_t>(age) >= _frames) return 0.0f;
    // _next is one past the newest slot. Adding HISTORY keeps the index from going negative: _next
    // 0 and age 0 give slot 239.
    return _recent[part][(_next - 1 - age + HISTORY) % HISTORY];
}

float FrameStats::RecentAllocations(int age) const {
    if (age < 0 || age >= HISTORY || static_cast<uint64_t>(age) >= _frames) return 0.0f;
    return _recentAllocations[(_next - 1 - age + HISTORY) % HISTORY];
}

const char* FrameStats::PartName(Part part) {
    switch (part) {
        case TOTAL:
            return "frame";
        case LOGIC:
            return "logic";
        case PHYSICS:
            return "physics";
        case DRAWING:
            return "drawing";
        // Empty rather than null, since FormatLine hands the name to %s.
        default:
            return "";
    }
}

int FrameStats::FormatLine(Part part, char* out, int size) const {
    // Returns the length of the whole line, which is `size` or more when the text was cut to fit.
    return std::snprintf(out, static_cast<size_t>(size), "%-8s med %6.3f  p99 %6.3f  max %7.3f ms",
                         PartName(part), Median(part), Percentile(part, 0.99), Max(part));
}

std::string FrameStats::Report() const {
    char line[160];
    std::string out;
    std::snprintf(line, sizeof line, "frames: %llu\n", static_cast<unsigned long long>(_frames));
    out += line;
    for (int p = 0; p < PARTS; ++p) {
        FormatLine(static_cast<Part>(p), line, sizeof line);
        out += line;
        out += '\n';
    }
    if (!CountsAllocations()) {
        out += "allocations: not counted in this program\n";
    } else {
        std::snprintf(line, sizeof line, "allocations: %.3f per frame (%llu in all; %llu frames allocated)\n",
                      _frames ? static_cast<double>(_allocations) / static_cast<double>(_frames) : 0.0,
                      static_cast<unsigned long long>(_allocations),
                      static_cast<unsigned long long>(_framesThatAllocated));
        out += line;
    }
    // The median is 0 without frames, and also when it falls in bucket 0; the ratio is then left
    // out.
    const double median = Median(LOGIC);
    if (median > 0) {
        std::snprintf(line, sizeof line, "logic p99 / median: %.2f\n", Percentile(LOGIC, 0.99) / median);
        out += line;
    }
    return out;
}

}  // namespace engine
