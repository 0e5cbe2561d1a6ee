// Contour simplification: least-added-area vertex removal that never cuts into the solid area
// or crosses the contour (mode 1, then clipped to the traced bounds), or farthest-point
// refinement to a number of points (any other mode).
#include "Sprites/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>

namespace {

// Copies the bits with memcpy because reading a float through an int32_t pointer would break the
// aliasing rules.
int32_t FloatBits(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits;
}

// Two floats of the same sign that are neighbours differ by 1 as integers, so the difference
// counts representable steps. It is taken in 64 bits because values of opposite sign can be more
// than an int apart. +0.0 and -0.0 come out 2^31 apart, so a caller that treats them as equal must
// test the sign itself.
bool WithinUlps(float a, float b, int ulps) {
    const int64_t d = static_cast<int64_t>(FloatBits(a)) - static_cast<int64_t>(FloatBits(b));
    return d >= -ulps && d <= ulps;
}

// A run of the contour going forward from start to end. The ordering compares span, so a
// priority_queue hands out the run with the most steps first, whatever its deviation from the
// chord. A split of -1 means there is nothing to divide.
struct OutlineSegment {
    int start = 0;
    int end = 0;
    int split = -1;
    int span = 0;
    bool operator<(const OutlineSegment& other) const { return span < other.span; }
};

OutlineSegment MakeOutlineSegment(const OutlineContour& contour, int start, int end) {
    OutlineSegment s;
    s.start = start;
    s.end = end;
    s.split = contour.FarthestFromSegment(start, end, s.span);
    return s;
}

// Measures to the segment, not to its infinite line: t is clamped to its ends. For p (5, 4), a (0,
// 0), b (2, 0), t is 10 / 4 = 2.5, clamped to 1, and the distance to (2, 0) is 5. A segment of
// zero length gives the distance to a.
double DistanceToSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0.0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / lengthSq
                              : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

// Expects a and b on opposite sides of the bound. Sides 0 and 1 are then crossed by edges with
// differing x, so the slope is finite; for the y sides a vertical edge has an infinite slope and
// keeps a.x. From (0, 0) to (4, 2) with side 1 and value 2, m is 0.5 and the result is (2, 1).
OutlinePoint IntersectWithBoundary(const OutlinePoint& a, const OutlinePoint& b, int side,
                                   float value) {
    const double m = (double(b.y) - a.y) / (double(b.x) - a.x);
    const double q = double(a.y) - double(a.x) * m;
    OutlinePoint p;
    if (side < 2) {
        p.x = value;
        p.y = static_cast<float>(q + m * value);
    } else {
        p.y = value;
        p.x = (std::isinf(m) || std::isnan(m)) ? a.x : static_cast<float>((value - q) / m);
    }
    return p;
}

} // namespace

// The sign of the cross product of p->n and p->c decides: -1 sends the vertex to the convex cost,
// 1 to the concave one. For p (0, 0), c (1, 0), n (1, 1), a is -1 and b is 1, so value is -1 and
// convexity is -1.
void OutlineContour::ComputeConvexity(int index) {
    if (points.size() < 3)
        return;
    const OutlinePoint& p = At(index - 1);
    OutlinePoint& c = At(index);
    const OutlinePoint& n = At(index + 1);
    const float a = p.y - n.y, b = n.x - p.x;
    const float value = a * (c.x - p.x) + b * (c.y - p.y);
    bool positive = value > 0.0f;
    // A vertex in line with its neighbours has no side, so the direction from p to n decides: 1
    // when it goes towards larger y, or towards smaller x at equal y.
    if (value == 0.0f) {
        const float first = a != 0.0f ? a : b;
        positive = first < 0.0f;
    }
    c.convexity = positive ? 1 : -1;
}

// Removing such a vertex fills the notch p, c, n without moving a neighbour, so the push is 0 and
// the cost is twice the triangle's area. For p (0, 0), c (1, 1), n (2, 0) the cost is 2.
void OutlineContour::ComputeConcaveRemovalCost(int index) {
    if (points.size() < 3)
        return;
    const OutlinePoint& p = At(index - 1);
    OutlinePoint& c = At(index);
    const OutlinePoint& n = At(index + 1);
    const float cost = (c.y - p.y) * (n.x - p.x) - (p.x - c.x) * (p.y - n.y);
    // A negative or NaN cost becomes -1, which FindCheapestVertex skips; the inner test turns -0.0
    // into 0.0.
    c.removalCost = (cost >= 0.0f) ? (cost == 0.0f ? 0.0f : cost) : -1.0f;
    c.pushDistance = 0.0f;
}

// Finds the distance t by which both neighbours must move along their normals so that the line
// between them passes through c. The vertex can then go without cutting off the corner. Needs the
// normals of both neighbours to be current.
void OutlineContour::ComputeConvexRemovalCost(int index) {
    OutlinePoint& c = At(index);
    // Set first, so that each early return below leaves the vertex marked as not removable.
    c.removalCost = -1.0f;
    c.pushDistance = 0.0f;
    // The vertex and two neighbours on either side must be five different points.
    if (points.size() < 5)
        return;
    const OutlinePoint& p2 = At(index - 2);
    const OutlinePoint& p = At(index - 1);
    const OutlinePoint& n = At(index + 1);
    const OutlinePoint& n2 = At(index + 2);
    const float h = p.nx * n.nx + p.ny * n.ny;
    // Gives up when the neighbours' normals are at a right angle or wider, or practically
    // parallel. The sign test also catches -0.0, which WithinUlps places far from 0.0.
    if (h < 0.0f || std::signbit(h) || WithinUlps(h, 0.0f, 10) || WithinUlps(h, 1.0f, 10))
        return;
    // Requiring the moved p, c and the moved n to be collinear gives D * t^2 - E * t + F = 0.
    const float D = p.ny * n.nx - p.nx * n.ny;
    const float E = (n.nx - p.nx) * (c.y - p.y) - (n.ny - p.ny) * (c.x - p.x) +
                    (p.ny * (p.x - n.x) - p.nx * (p.y - n.y));
    const float F = (c.y - p.y) * (p.x - n.x) - (c.x - p.x) * (p.y - n.y);
    float t;
    // With D near zero the equation is linear, t = F / E; if E vanishes too there is no usable
    // solution.
    if (std::fabs(D) < 1e-5f) {
        if (std::fabs(E) <= 1e-5f)
            return;
        t = std::max(F / E, -1.0f);
    } else {
        const float disc = E * E - 4.0f * D * F;
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        const float r1 = (E - root) / (2.0f * D), r2 = (E + root) / (2.0f * D);
        // Takes the smaller of two positive roots, the shorter push: 0.5 and 3 give 0.5. Otherwise
        // the larger is the one that may be usable: -2 and 0.75 give 0.75, and two negative roots
        // are rejected below.
        t = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (std::isnan(t) || (t < 0.0f))
        return;
    const float ppx = p.x + t * p.nx, ppy = p.y + t * p.ny;
    const float npx = n.x + t * n.nx, npy = n.y + t * n.ny;
    // Sums twice the signed areas of the four triangles added beside the old outline, two at each
    // moved neighbour. The scale is that of the concave cost, so both kinds compete directly.
    const float cost = (c.x - ppx) * (p.y - ppy) - (ppx - p.x) * (ppy - c.y) +
                       (ppx - p2.x) * (p.y - p2.y) - (p2.x - p.x) * (p2.y - ppy) +
                       (n.y - c.y) * (npx - c.x) - (c.x - n.x) * (c.y - npy) +
                       (n.y - npy) * (n2.x - npx) - (npx - n.x) * (npy - n2.y);
    c.removalCost = cost;
    c.pushDistance = t;
}

// Returns -1 when each vertex is marked negative. The cost includes what earlier removals left on
// the vertex, and on a tie the lowest index wins.
int OutlineContour::FindCheapestVertex() const {
    int best = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& p = points[i];
        if (p.removalCost < 0.0f)
            continue;
        const float cost = p.removalCost + p.accumulatedCost;
        if (best < 0 || cost < bestCost) {
            best = static_cast<int>(i);
            bestCost = cost;
        }
    }
    return best;
}

// Tests a-b against the contour's edges, with k % n supplying the closing one. Edges sharing an
// exact endpoint with a-b are skipped, since they would meet it there; nearly parallel ones count
// as not crossing.
bool OutlineContour::SegmentIntersects(const Vector2f& a, const Vector2f& b) const {
    const size_t n = points.size();
    for (size_t k = 1; k <= n; ++k) {
        const OutlinePoint& e0 = points[k - 1];
        const OutlinePoint& e1 = points[k % n];
        if ((e0.x == a.x && e0.y == a.y) || (e1.x == b.x && e1.y == b.y) ||
            (e0.x == b.x && e0.y == b.y) || (e1.x == a.x && e1.y == a.y))
            continue;
        const double ex = double(e1.x) - e0.x, ey = double(e1.y) - e0.y;
        const double sx = double(b.x) - a.x, sy = double(b.y) - a.y;
        const double denominator = sx * ey - sy * ex;
        if (std::fabs(denominator) < 1e-5)
            continue;
        const double ay = double(a.y) - e0.y, ax = double(a.x) - e0.x;
        // s is the position along a-b and r along the edge; both within 0 to 1 means they meet,
        // touching ends included. For a (0, 0), b (2, 0) and the edge (1, -1) to (1, 1), both are
        // 0.5.
        const double s = (ay * ex - ax * ey) / denominator;
        const double r = (sx * ay - sy * ax) / denominator;
        if (s >= 0.0 && s <= 1.0 && r >= 0.0 && r <= 1.0)
            return true;
    }
    return false;
}

// Removes one vertex and queues the affected neighbours for recomputation, or returns false if
// none can go. A candidate whose new edges would hit the contour is marked -1 and the next
// cheapest is tried, so the attempts run out after at most n rejections.
bool OutlineContour::RemoveCheapestVertex() {
    const int n = static_cast<int>(points.size());
    if (n < 5)
        return false;
    for (int attempt = 0; attempt <= n; ++attempt) {
        const int i = FindCheapestVertex();
        if (i < 0)
            return false;
        OutlinePoint& c = At(i);
        OutlinePoint& p = At(i - 1);
        OutlinePoint& nx = At(i + 1);
        std::vector<int> queued;
        if (c.convexity == -1) {
            const float t = c.pushDistance;
            const Vector2f p2(At(i - 2).x, At(i - 2).y), n2(At(i + 2).x, At(i + 2).y);
            const Vector2f pp(p.x + t * p.nx, p.y + t * p.ny);
            const Vector2f np(nx.x + t * nx.nx, nx.y + t * nx.ny);
            if (SegmentIntersects(p2, pp) || SegmentIntersects(pp, np) ||
                SegmentIntersects(np, n2)) {
                c.removalCost = -1.0f;
                continue;
            }
            p.x = pp.x;
            p.y = pp.y;
            nx.x = np.x;
            nx.y = np.y;
            // Moving both neighbours also changes the edges of the vertices beyond them, so four
            // are queued; in the other branch nothing moves and two are enough.
            queued = {Wrap(i - 2), Wrap(i - 1), Wrap(i + 1), Wrap(i + 2)};
        } else {
            if (SegmentIntersects(Vector2f(p.x, p.y), Vector2f(nx.x, nx.y))) {
                c.removalCost = -1.0f;
                continue;
            }
            queued = {Wrap(i - 1), Wrap(i + 1)};
        }
        // Charging the area to both neighbours makes further removals at the same spot dearer.
        // This must precede the erase, which invalidates c, p and nx.
        p.accumulatedCost += c.removalCost;
        nx.accumulatedCost += c.removalCost;
        for (int q : queued)
            dirtyIndices.push_back(q);
        points.erase(points.begin() + i);
        // Indices were queued before the erase, so those behind the gap move down: with i = 3,
        // queued 2 and 4 become 2 and 3.
        for (int32_t& d : dirtyIndices)
            if (d > i)
                --d;
        return true;
    }
    return false;
}

// On equal distances the last index wins; an empty contour gives -1.
int OutlineContour::FarthestPointFrom(int index) const {
    if (points.empty())
        return -1;
    const OutlinePoint& from = At(index);
    int best = -1;
    float bestDistance = -1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float dx = points[i].x - from.x, dy = points[i].y - from.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d >= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Walks forward from start up to but not including end, wrapping around, and counts the steps in
// span. With 5 points, start 3 and end 1 visit 3, 4 and 0, so span is 3.
int OutlineContour::FarthestFromSegment(int start, int end, int& span) const {
    span = 0;
    if (start == end || points.empty())
        return -1;
    const OutlinePoint& a = At(start);
    const OutlinePoint& b = At(end);
    int best = -1;
    double bestDistance = -1.0;
    for (int i = start; i != end; i = Wrap(i + 1)) {
        const double d = DistanceToSegment(At(i), a, b);
        // The start vertex has distance 0 and is visited first. Accepting ties lets a later vertex
        // replace it even on a straight run, so a run of two or more steps splits at an inner
        // vertex and gets shorter.
        if (d >= bestDistance) {
            bestDistance = d;
            best = i;
        }
        ++span;
    }
    return best;
}

// One pass of Sutherland-Hodgman clipping: an edge adds its crossing point when it changes sides,
// and its end point when that is inside. Points exactly on the bound count as inside, and a
// contour wholly outside ends up empty.
void OutlineContour::ClipAgainstBoundary(int side) {
    const float bound = side == 0 ? minX : side == 1 ? maxX : side == 2 ? minY : maxY;
    auto inside = [side, bound](const OutlinePoint& p) {
        switch (side) {
        case 0:
            return p.x >= bound;
        case 1:
            return p.x <= bound;
        case 2:
            return p.y >= bound;
        default:
            return p.y <= bound;
        }
    };
    std::vector<OutlinePoint> out;
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        const OutlinePoint& current = points[k];
        const OutlinePoint& next = points[(k + 1) % n];
        if (inside(next)) {
            if (!inside(current))
                out.push_back(IntersectWithBoundary(current, next, side, bound));
            out.push_back(next);
        } else if (inside(current)) {
            out.push_back(IntersectWithBoundary(current, next, side, bound));
        }
    }
    points = std::move(out);
}

void OutlineContour::ClipToBounds() {
    for (int side = 0; side < 4; ++side)
        ClipAgainstBoundary(side);
}

void OutlineContour::Simplify(float detail, int mode) {
    // Starting from the saved points keeps repeated calls independent of each other's result.
    points = savedPoints;
    const int n = static_cast<int>(points.size());
    // Rounds down: 40 points at detail 0.75 give 10. A negative detail asks for all the points,
    // and 1 or more gives 0, raised to a minimum in each mode below.
    int target = static_cast<int>(static_cast<float>(n) *
                                  (detail >= 0.0f ? 1.0f - std::min(1.0f, detail) : 1.0f));
    if (n >= 5) {
        if (mode == 1) {
            target = std::max(target, 5);
            dirtyIndices.clear();
            for (int i = 0; i < n; ++i)
                dirtyIndices.push_back(i);
            for (;;) {
                // Normals and convexity are finished for all queued vertices before any cost,
                // because a convex cost reads the normals of its neighbours.
                for (int32_t i : dirtyIndices) {
                    ComputeNormal(i);
                    ComputeConvexity(i);
                }
                for (int32_t i : dirtyIndices) {
                    if (At(i).convexity == -1)
                        ComputeConvexRemovalCost(i);
                    else
                        ComputeConcaveRemovalCost(i);
                }
                dirtyIndices.clear();
                // Counted before the removal, so with target 5 the last round starts at 5 points
                // and can leave 4.
                const int count = static_cast<int>(points.size());
                const bool removed = RemoveCheapestVertex();
                if (!removed || count <= target)
                    break;
            }
            dirtyIndices.clear();
        } else {
            std::vector<bool> keep(static_cast<size_t>(n), false);
            // Two far-apart vertices divide the ring into the runs a to b and b to a, which are
            // then refined.
            const int a = FarthestPointFrom(0);
            const int b = FarthestPointFrom(a);
            keep[static_cast<size_t>(a)] = keep[static_cast<size_t>(b)] = true;
            std::priority_queue<OutlineSegment> heap;
            for (const OutlineSegment& s : {MakeOutlineSegment(*this, a, b),
                                            MakeOutlineSegment(*this, b, a)})
                if (s.split != -1)
                    heap.push(s);
            const int k = std::max(target, 4);
            // Two points are already kept, so k - 2 splits reach k. With k = 4, j = 0 splits and
            // queues the halves, and j = 1 splits and stops, as its halves would not be used.
            for (int j = 0; j < k - 2 && !heap.empty(); ++j) {
                const OutlineSegment s = heap.top();
                heap.pop();
                keep[static_cast<size_t>(s.split)] = true;
                if (j == k - 3)
                    break;
                for (const OutlineSegment& half : {MakeOutlineSegment(*this, s.start, s.split),
                                                   MakeOutlineSegment(*this, s.split, s.end)})
                    if (half.split != -1)
                        heap.push(half);
            }
            std::vector<OutlinePoint> kept;
            // Collecting by index restores the contour order, whatever order the splits came in.
            for (int i = 0; i < n; ++i)
                if (keep[static_cast<size_t>(i)])
                    kept.push_back(savedPoints[static_cast<size_t>(i)]);
            points = std::move(kept);
        }
    }
    // Pushed vertices may leave the traced bounds; the other mode keeps a subset of the saved
    // points and moves none.
    if (sign == kOuter && mode == 1)
        ClipToBounds();
}
