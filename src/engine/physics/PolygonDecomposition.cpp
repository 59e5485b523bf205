/*
 * Turns an outline into convex pieces in three stages. DecomposeConvex first rejects outlines
 * without area and puts the corners in counter-clockwise order, which the convexity, ear and
 * inside tests rely on. An outline that is already convex and small enough is returned whole;
 * otherwise Triangulate cuts it into triangles. Pairs sharing an edge are then joined for as long
 * as the result stays convex and within maxCorners.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shoelace sum, positive for counter-clockwise corners. The unit square's four cross products are
// 0.5 each, so the result is 0.5 * 2 = 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return 0.5f * a;
}

// Looks for a right turn at each corner. The small negative tolerance lets straight corners and
// rounding noise pass.
bool IsConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Vec2::Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner merely
// touching a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

// Ear clipping on a counter-clockwise outline.
bool Triangulate(std::vector<Vec2> poly, std::vector<std::vector<Vec2>>& triangles) {
    while (poly.size() > 3) {
        bool cut = false;
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            const float turn = Vec2::Cross(b - a, c - b);
            if (turn <= 1e-9f) {
                // The dot product tells a straight run or a repeated point (zero or more) from a
                // spike that doubles back (negative), which is kept for now.
                if (std::fabs(turn) <= 1e-9f && Vec2::Dot(b - a, c - b) >= 0) {
                    poly.erase(poly.begin() + static_cast<long>(i));  // straight corner: drop it
                    cut = true;
                    break;
                }
                continue;  // reflex
            }
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                blocked = InTriangle(poly[j], a, b, c);
            }
            if (blocked) continue;
            triangles.push_back({a, b, c});
            poly.erase(poly.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) return false;
    }
    if (poly.size() == 3 && std::fabs(SignedArea(poly)) > 1e-9f) triangles.push_back(poly);
    return true;
}

// Joins two convex pieces that share the edge (u, v) into one outline.
std::vector<Vec2> Join(const std::vector<Vec2>& p, size_t pi, const std::vector<Vec2>& q, size_t qi) {
    // p has edge p[pi] -> p[pi+1]; q has the same edge reversed, q[qi] -> q[qi+1].
    std::vector<Vec2> out;
    for (size_t k = 0; k < p.size(); ++k)
        out.push_back(p[(pi + 1 + k) % p.size()]);                                // starts at v, ends at u
    // Skips q's first two corners, v and u, which p already supplied. Two triangles give 3 + 1 = 4
    // corners.
    for (size_t k = 2; k < q.size(); ++k) out.push_back(q[(qi + k) % q.size()]);  // q's corners past v
    return out;
}

}  // namespace

bool DecomposeConvex(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                     int maxCorners) {
    pieces.clear();
    if (outline.size() < 3) return false;
    std::vector<Vec2> poly = outline;
    const float area = SignedArea(poly);
    if (std::fabs(area) < 1e-9f) return false;
    if (area < 0) std::reverse(poly.begin(), poly.end());
    if (IsConvexCcw(poly) && static_cast<int>(poly.size()) <= maxCorners) {
        pieces.push_back(std::move(poly));
        return true;
    }
    if (!Triangulate(poly, pieces)) {
        // Triangulate may have stored some ears before it got stuck, so the partial result is
        // dropped.
        pieces.clear();
        return false;
    }
    // Greedy merge of neighbours while the union stays convex and small enough.
    bool merged = true;
    // Each merge removes one piece and shifts the indices after it, so the scan starts over; it
    // ends when a full pass joins nothing.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto& p = pieces[i];
                const auto& q = pieces[j];
                if (static_cast<int>(p.size() + q.size()) - 2 > maxCorners) continue;
                for (size_t pi = 0; pi < p.size() && !merged; ++pi) {
                    const Vec2 u = p[pi], v = p[(pi + 1) % p.size()];
                    for (size_t qi = 0; qi < q.size(); ++qi) {
                        // Both pieces are counter-clockwise, so a shared edge runs in opposite
                        // directions in them.
                        if (!(q[qi] == v && q[(qi + 1) % q.size()] == u)) continue;
                        std::vector<Vec2> joined = Join(p, pi, q, qi);
                        if (IsConvexCcw(joined)) {
                            pieces[i] = std::move(joined);
                            pieces.erase(pieces.begin() + static_cast<long>(j));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace engine
