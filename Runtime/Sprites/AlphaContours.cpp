// The alpha mask on the corner lattice and the tracing of contours around opaque areas and
// their holes, with straightening and offsetting of every traced contour.
#include "Sprites/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The neighbours go round the centre in 45 degree steps. Their order must match the codes of
// GetDirectionCode, which index into this table.
constexpr int kNeighbourOffsets[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                         {1, 0},  {1, 1},   {0, 1},  {-1, 1}};

int SignOf(float v) {
    return v < 0.0f ? -1 : (v > 0.0f ? 1 : 0);
}

} // namespace

// --- lattice mask ---

LatticeMask::LatticeMask(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Bits((static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) + 31) / 32, 0u) {}

// Cells outside the lattice read as clear, so the tracer can look past the border without checks
// of its own.
bool LatticeMask::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return false;
    // Bits are stored row by row. In a lattice 10 wide, (3, 4) is bit 43, which is bit 11 of word
    // 1.
    const size_t bit = static_cast<size_t>(x) + static_cast<size_t>(y) * m_Width;
    return (m_Bits[bit >> 5] >> (bit & 31)) & 1u;
}

void LatticeMask::Set(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    const size_t bit = static_cast<size_t>(x) + static_cast<size_t>(y) * m_Width;
    if (on)
        m_Bits[bit >> 5] |= 1u << (bit & 31);
    else
        m_Bits[bit >> 5] &= ~(1u << (bit & 31));
}

// Two toggles of a cell cancel out, which EraseTracedContour relies on.
void LatticeMask::Toggle(int x, int y) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    const size_t bit = static_cast<size_t>(x) + static_cast<size_t>(y) * m_Width;
    m_Bits[bit >> 5] ^= 1u << (bit & 31);
}

// Because of the row order, the cell found has the lowest y and, within that row, the lowest x.
// Both outputs stay untouched when the mask is empty.
bool LatticeMask::FindFirstSet(int& x, int& y) const {
    for (size_t word = 0; word < m_Bits.size(); ++word) {
        if (m_Bits[word] == 0)
            continue;
        // The count of trailing zeros is undefined for 0, so empty words must be skipped first. A
        // set bit also implies a width above 0, which keeps the divisions valid.
        const size_t bit = word * 32 + static_cast<size_t>(__builtin_ctz(m_Bits[word]));
        x = static_cast<int>(bit % static_cast<size_t>(m_Width));
        y = static_cast<int>(bit / static_cast<size_t>(m_Width));
        return true;
    }
    return false;
}

int LatticeMask::CountSet() const {
    int n = 0;
    // Whole words can be counted because Set and Toggle refuse cells outside the lattice, so the
    // spare bits of the last word stay 0.
    for (uint32_t word : m_Bits)
        n += __builtin_popcount(word);
    return n;
}

// --- masks ---

void ComputeDistanceTransform(const std::vector<uint8_t>& solid, int width, int height,
                              std::vector<int32_t>& d) {
    d.assign(static_cast<size_t>(width) * height, 0);
    auto at = [&](int x, int y) -> int32_t& { return d[static_cast<size_t>(x + y * width)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (solid[static_cast<size_t>(x + y * width)]) {
                at(x, y) = 0;
                continue;
            }
            // No city-block distance inside the image reaches width + height, so this start value
            // stands for "no solid pixel seen yet".
            int32_t v = width + height;
            if (y > 0)
                v = std::min(v, at(x, y - 1) + 1);
            if (x > 0)
                v = std::min(v, at(x - 1, y) + 1);
            at(x, y) = v;
        }
    // The first pass only knows solid pixels above and to the left; this one runs backwards to
    // bring in those below and to the right. For a row 0 0 1 0, the first pass gives 5 5 0 1 and
    // the second 2 1 0 1.
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            int32_t v = at(x, y);
            if (y + 1 < height)
                v = std::min(v, at(x, y + 1) + 1);
            if (x + 1 < width)
                v = std::min(v, at(x + 1, y) + 1);
            at(x, y) = v;
        }
}

// Growth follows the city-block distance and so is diamond-shaped: a distance of 1 adds the four
// edge neighbours of a pixel but not the diagonal ones. A negative distance changes nothing.
void DilateMask(std::vector<uint8_t>& solid, int width, int height, int distance) {
    if (width <= 0 || height <= 0)
        return;
    std::vector<int32_t> d;
    ComputeDistanceTransform(solid, width, height, d);
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i] <= distance)
            solid[i] = 1;
}

LatticeMask BuildLatticeMask(const uint8_t* rgba, int width, int height, int alphaTolerance,
                             int extrude) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> solid(static_cast<size_t>(width) * height, 0);
    // The comparison is strict: alpha equal to the tolerance counts as empty, so a tolerance of 0
    // keeps every pixel that is not fully transparent.
    for (size_t i = 0; i < solid.size(); ++i)
        solid[i] = rgba[i * 4 + 3] > alphaTolerance ? 1 : 0;
    if (extrude != 0)
        DilateMask(solid, width, height, extrude);
    // The lattice holds pixel corners, one more than the pixels in each direction. A solid pixel
    // sets its four corners, so a contour runs along the outer pixel edges and a lone pixel
    // encloses an area of 1 instead of 0.
    LatticeMask lattice(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (solid[static_cast<size_t>(x + y * width)]) {
                lattice.Set(x, y, true);
                lattice.Set(x + 1, y, true);
                lattice.Set(x, y + 1, true);
                lattice.Set(x + 1, y + 1, true);
            }
    return lattice;
}

// Gives the table index just after the neighbour of b at which a lies, or -1 when the points
// coincide. With a directly left of b, which is entry 0, the code is 1.
int GetDirectionCode(const Vector2f& a, const Vector2f& b) {
    const int sx = SignOf(a.x - b.x), sy = SignOf(a.y - b.y);
    static const int kCodes[3][3] = {
        // sy: -1, 0, +1
        {2, 1, 0},  // sx -1
        {3, -1, 7}, // sx 0
        {4, 5, 6},  // sx +1
    };
    return kCodes[sx + 1][sy + 1];
}

// --- tracing ---

bool OutlineGenerator::NextBoundaryPoint(const Vector2f& previous, const Vector2f& current,
                                         Vector2f& next) const {
    next = Vector2f(-1.0f, -1.0f);
    const int c = GetDirectionCode(previous, current);
    if (c < 0)
        return false;
    const int cx = static_cast<int>(current.x), cy = static_cast<int>(current.y);
    // The search starts just past the cell the trace came from and reaches that cell last. The
    // trace therefore hugs the border and turns back only where no other neighbour is set, as at
    // the end of a line one cell wide.
    for (int i = 0; i < 8; ++i) {
        const int* o = kNeighbourOffsets[(c + i) % 8];
        if (m_Work.Get(cx + o[0], cy + o[1])) {
            next = Vector2f(static_cast<float>(cx + o[0]), static_cast<float>(cy + o[1]));
            return true;
        }
    }
    return false;
}

bool OutlineGenerator::TraceNextContour(std::vector<OutlinePoint>& points, int32_t& sign,
                                        float& area) {
    // Every trace ends within the lattice's point count (a guard: no mask loops the tracer).
    const size_t maxSteps = static_cast<size_t>(m_Work.Width()) * m_Work.Height() + 1;
    for (;;) {
        points.clear();
        int sx = 0, sy = 0;
        if (!m_Work.FindFirstSet(sx, sy))
            return false;
        const Vector2f start(static_cast<float>(sx), static_cast<float>(sy));
        // m_Reference stays as built while erasing flips cells in m_Work. A start cell that is set
        // in both belongs to an opaque area; one set only in m_Work was flipped on inside an
        // erased contour and belongs to a hole.
        sign = m_Reference.Get(sx, sy) ? OutlineContour::kOuter : OutlineContour::kHole;
        float sum = 0.0f;
        // The first set cell has nothing set to its left or in earlier rows, so the trace can
        // pretend to have come from the left.
        Vector2f previous(start.x - 1.0f, start.y);
        Vector2f current = start;
        for (size_t step = 0; step < maxSteps; ++step) {
            OutlinePoint p;
            p.x = current.x;
            p.y = current.y;
            points.push_back(p);
            Vector2f next;
            if (!NextBoundaryPoint(previous, current, next))
                break;
            // This is the shoelace formula, one step at a time. It stands before the closing test
            // so that the last edge back to the start is counted as well.
            sum += (current.x * next.y - next.x * current.y) * 0.5f;
            if (next.x == start.x && next.y == start.y)
                break;
            previous = current;
            current = next;
        }
        // Erasing needs the points in traced order, so it comes before the reversal. It also comes
        // before the size test, or a rejected contour would be found again.
        EraseTracedContour(points);
        // The start bit is cleared by the erasure; a trace that cleared nothing (cannot happen
        // with a consistent mask) still makes progress.
        m_Work.Set(sx, sy, false);
        // Contours enclosing less than 4 square pixels are dropped: a lone pixel has 1, while a 2
        // by 2 block has exactly 4 and stays.
        if (std::fabs(sum) < 4.0f)
            continue;
        // Outer contours end up with a positive sum and holes with a negative one. The normals of
        // ComputeOutlineNormal then point away from the opaque area in both cases, so a positive
        // offset grows it outwards and shrinks its holes.
        if ((sign == OutlineContour::kOuter && sum < 0.0f) ||
            (sign == OutlineContour::kHole && sum > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(sum);
        return true;
    }
}

// Flips the cells enclosed by the contour, row by row, by toggling spans between a fixed column
// and the border. Opaque cells inside go clear, and clear cells of a hole become set, so a later
// trace finds the hole as a shape of its own.
void OutlineGenerator::EraseTracedContour(const std::vector<OutlinePoint>& points) {
    if (points.empty())
        return;
    const size_t n = points.size();
    const int ref = static_cast<int>(points[0].x);
    float r0 = points[n - 1].y;
    size_t i = 0;
    // Each turn handles a run of successive points on one row. For a 3 by 3 block of corners
    // starting at (0, 0), the top span is empty, row 1 toggles x 0 and 1 on the right side, the
    // bottom row toggles twice, and the left side has an empty span.
    while (i < n) {
        const float row = points[i].y;
        size_t end = i + 1;
        while (end < n && points[end].y == row)
            ++end;
        float rx = points[i].x;
        for (size_t k = i + 1; k < end; ++k) {
            if ((r0 < row && points[k].x > rx) || (r0 > row && points[k].x < rx))
                rx = points[k].x;
        }
        const int a = std::min(static_cast<int>(rx), ref), b = std::max(static_cast<int>(rx), ref);
        const int y = static_cast<int>(row);
        int toggles = 1;
        // The contour came from the row it now returns to, so this run is a local top or bottom
        // and does not cross the row. A second toggle undoes the first.
        if (r0 != row && points[end % n].y == r0)
            toggles = 2;
        for (int t = 0; t < toggles; ++t)
            for (int x = a; x < b; ++x)
                m_Work.Toggle(x, y);
        r0 = row;
        i = end;
    }
    // The spans may have flipped border cells either way, so the border is cleared last.
    for (const OutlinePoint& p : points)
        m_Work.Set(static_cast<int>(p.x), static_cast<int>(p.y), false);
}

// The more net area there is per counted unit, the lower the detail, held between 0 and 1. An
// outer contour counts its points less two, so a rectangle of 4 points counts 2. The points must
// not be simplified yet, or the count would change.
float OutlineGenerator::ComputeAutoDetail(float factor, float netArea) const {
    float count = 0.0f;
    for (const OutlineContour& c : m_Contours)
        count +=
            c.sign == OutlineContour::kOuter ? static_cast<float>(c.points.size()) - 2.0f : 2.0f;
    const float d = 1.0f - factor * netArea / count;
    if (d < 0.0f)
        return 0.0f;
    return std::min(1.0f, d);
}

// Tracing uses up m_Work, while m_Reference keeps the untouched mask that tells outer contours
// from holes.
void OutlineGenerator::BuildMasks(const uint8_t* rgba, int width, int height, int alphaTolerance,
                                  int extrude) {
    m_Contours.clear();
    m_Reference = BuildLatticeMask(rgba, width, height, alphaTolerance, extrude);
    m_Work = m_Reference;
}

// Traces contours until the work mask is empty, then settles the detail, then simplifies and
// rounds every kept contour. A negative detail asks for an automatic one.
void OutlineGenerator::Generate(const uint8_t* rgba, int width, int height, float detail,
                                int alphaTolerance, bool holeDetection, int extrude, float offset,
                                int simplifyMode) {
    BuildMasks(rgba, width, height, alphaTolerance, extrude);
    float netArea = 0.0f;
    std::vector<OutlinePoint> points;
    int32_t sign = 0;
    float area = 0.0f;
    while (TraceNextContour(points, sign, area)) {
        const bool hole = sign == OutlineContour::kHole;
        // The skipped hole is already erased, so the loop moves on. It is not subtracted from the
        // net area either, since it will be covered.
        if (hole && !holeDetection)
            continue;
        // With automatic detail, only holes of at least a quarter of the image are kept; for 64 by
        // 64 pixels that means an area of 1024.
        if (hole && detail < 0.0f && area < 0.25f * static_cast<float>(width) * height)
            continue;
        m_Contours.emplace_back(points, width, height, sign, area, offset);
        netArea += hole ? -area : area;
    }
    // This has to wait for the loop to end, as it needs the full net area and all the contours.
    if (detail < 0.0f) {
        // Copying the bits gives exactly this float without breaking the aliasing rules, which a
        // pointer cast would do.
        uint32_t bits = 0x39D55555u;
        float factor;
        std::memcpy(&factor, &bits, sizeof(factor));
        detail = ComputeAutoDetail(factor, netArea);
    }
    for (OutlineContour& c : m_Contours) {
        c.Simplify(detail, simplifyMode);
        for (OutlinePoint& p : c.points) {
            // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
    }
}

// --- contours ---

OutlineContour::OutlineContour(const std::vector<OutlinePoint>& traced, int w, int h, int32_t s,
                               float a, float offset)
    : points(traced), width(w), height(h), sign(s), area(a) {
    // The order matters: the bounds must cover the offset points, and the saved copy must hold the
    // straightened contour rather than the raw trace.
    StraightenAndOffset(points, offset);
    UpdateBounds();
    savedPoints = points;
}

// The remainder keeps the sign of the index, so negative results are shifted up: with 5 points, -1
// gives 4. The contour must not be empty.
int OutlineContour::Wrap(int index) const {
    const int n = static_cast<int>(points.size());
    index %= n;
    return index < 0 ? index + n : index;
}

void OutlineContour::ComputeNormal(int index) {
    ComputeOutlineNormal(points, index);
}

// Adds the unit normals of the two edges meeting at the point and scales the sum to length 1, so a
// long edge weighs no more than a short one. With fewer than three points the normals stay as they
// were.
void ComputeOutlineNormal(std::vector<OutlinePoint>& points, int index) {
    const int count = static_cast<int>(points.size());
    if (count < 3)
        return;
    auto at = [&](int i) -> OutlinePoint& {
        i %= count;
        return points[static_cast<size_t>(i < 0 ? i + count : i)];
    };
    const OutlinePoint& p = at(index - 1);
    OutlinePoint& c = at(index);
    const OutlinePoint& n = at(index + 1);
    float sx = 0.0f, sy = 0.0f;
    auto addEdge = [&](const OutlinePoint& s, const OutlinePoint& e) {
        const float dx = e.x - s.x, dy = e.y - s.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // An edge between coincident points has no direction; it is left out and the other edge
        // decides alone.
        if (length > 1e-5f) {
            // The normal of an edge (dx, dy) is (dy, -dx). At the corner (1, 0) between (0, 0) and
            // (1, 1), the normals (0, -1) and (1, 0) add up to (1, -1), about (0.71, -0.71) after
            // scaling.
            sx += dy / length;
            sy += (s.x - e.x) / length;
        }
    };
    addEdge(p, c);
    addEdge(c, n);
    const float length = std::sqrt(sx * sx + sy * sy);
    if (length > 1e-5f) {
        c.nx = sx / length;
        c.ny = sy / length;
    } else {
        // Where the contour doubles back on itself the two normals cancel. A zero normal leaves
        // the point in place when it is offset.
        c.nx = c.ny = 0.0f;
    }
}

void OutlineContour::UpdateBounds() {
    if (points.empty()) {
        minX = minY = maxX = maxY = 0.0f;
        return;
    }
    minX = maxX = points[0].x;
    minY = maxY = points[0].y;
    for (const OutlinePoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The offset can push points past the image, so the box is cut to it; the points themselves
    // are not.
    minX = std::clamp(minX, 0.0f, w);
    maxX = std::clamp(maxX, 0.0f, w);
    minY = std::clamp(minY, 0.0f, h);
    maxY = std::clamp(maxY, 0.0f, h);
}

namespace {

// Appends the indices to keep after first, up to and including last, and never first itself. It
// goes round the end of the list, so last may be smaller than first.
void SplitRange(const std::vector<OutlinePoint>& points, std::vector<int>& kept, int first,
                int last) {
    const int n = static_cast<int>(points.size());
    for (;;) {
        if (last == first || last == (first + 1) % n) {
            kept.push_back(last);
            return;
        }
        const OutlinePoint& f = points[static_cast<size_t>(first)];
        const OutlinePoint& l = points[static_cast<size_t>(last)];
        const float dy = f.y - l.y, dx = l.x - f.x;
        float best = -1.0f;
        int farthest = first;
        for (int i = first;; i = (i + 1) % n) {
            const OutlinePoint& p = points[static_cast<size_t>(i)];
            // This is the distance from the chord multiplied by its length, which orders the
            // points correctly without a square root or division.
            const float v = std::fabs(dy * (p.x - f.x) + dx * (p.y - f.y));
            if (v > best) {
                best = v;
                farthest = i;
            }
            if (i == last)
                break;
        }
        // The longer side of the chord turns the limit into half a pixel across it. For a chord
        // from (0, 0) to (4, 1), the point (2, 0) gives 2, not above 4 * 0.5, so the range is
        // straight. The tests on farthest make sure both halves are shorter, so the splitting
        // ends.
        if (best <= std::max(std::fabs(dy), std::fabs(dx)) * 0.5f || farthest == first ||
            farthest == last) {
            kept.push_back(last);
            return;
        }
        // The first half is handled by recursion and the second by the loop, which keeps the
        // indices in contour order.
        SplitRange(points, kept, first, farthest);
        first = farthest;
    }
}

} // namespace

void StraightenAndOffset(std::vector<OutlinePoint>& points, float offset) {
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return;
    auto pos = [&](int i) {
        const OutlinePoint& p = points[static_cast<size_t>(i % n)];
        return Vector2f(p.x, p.y);
    };
    // Breaks mark where one straight run ends and the next begins; index 0 is a fixed one.
    std::vector<int> breaks{0};
    bool seen[8] = {};
    int distinct = 0;
    int runDirection = -1;
    // Going up to n includes the closing edge from the last point back to the first.
    for (int i = 1; i <= n; ++i) {
        const int c = GetDirectionCode(pos(i - 1), pos(i));
        if (c < 0)
            continue;
        if (runDirection < 0) {
            runDirection = c;
            if (!seen[c]) {
                seen[c] = true;
                ++distinct;
            }
            continue;
        }
        if (!seen[c]) {
            seen[c] = true;
            ++distinct;
        }
        // A stepped line uses only two neighbouring directions, so a run ends on a direction
        // further than one step from its first, or on a third distinct one. Codes wrap, making 7
        // and 0 neighbours: a run of 1 and 2 goes on, but a following 0 ends it.
        const bool near =
            c == runDirection || c == (runDirection + 1) % 8 || c == (runDirection + 7) % 8;
        if (!near || distinct >= 3) {
            breaks.push_back(i - 1);
            std::fill(std::begin(seen), std::end(seen), false);
            distinct = 0;
            runDirection = -1;
        }
    }
    std::vector<int> kept;
    // Each range adds only its end, which is the start of the next, so no break is kept twice. The
    // last range closes the ring, which puts index 0 at the end of the list.
    for (size_t k = 0; k < breaks.size(); ++k)
        SplitRange(points, kept, breaks[k], breaks[(k + 1) % breaks.size()]);
    const std::vector<OutlinePoint> copy = points;
    points.clear();
    for (int index : kept)
        points.push_back(copy[static_cast<size_t>(index)]);
    // All normals are computed before a point moves; otherwise a shifted neighbour would tilt the
    // next normal.
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        ComputeOutlineNormal(points, i);
    for (OutlinePoint& p : points) {
        p.x += offset * p.nx;
        p.y += offset * p.ny;
    }
}

namespace {

float SegmentDistance(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSq = dx * dx + dy * dy;
    float t = lengthSq > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0f;
    // Clamping measures to the segment, not the endless line, so a point beyond an end is not
    // taken as lying on it. A segment of zero length gives the distance to a.
    t = std::clamp(t, 0.0f, 1.0f);
    const float cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

} // namespace

void CollinearKeptPoints(const std::vector<OutlinePoint>& points, std::vector<uint32_t>& kept) {
    kept.clear();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
        kept.push_back(static_cast<uint32_t>(i));
    if (n < 3)
        return;
    constexpr float kEpsilon = 1e-4f;
    // One pass: each point between the last kept one and its successor goes when it lies on the
    // segment between them (the last point always stays), then the two wrap-around checks.
    kept.resize(1);
    // For (0,0), (1,0), (2,0), (2,2), (0,2), the second point lies between its neighbours and
    // goes, leaving indices 0, 2, 3 and 4.
    for (size_t i = 1; i + 1 < n; ++i)
        if (SegmentDistance(points[i], points[kept.back()], points[i + 1]) > kEpsilon)
            kept.push_back(static_cast<uint32_t>(i));
    kept.push_back(static_cast<uint32_t>(n - 1));
    // The loop never tests the first and last points. Each is checked here against its neighbours
    // across the seam, as long as three points remain.
    if (kept.size() >= 3 &&
        SegmentDistance(points[kept.front()], points[kept.back()], points[kept[1]]) <= kEpsilon)
        kept.erase(kept.begin());
    if (kept.size() >= 3 && SegmentDistance(points[kept.back()], points[kept[kept.size() - 2]],
                                            points[kept.front()]) <= kEpsilon)
        kept.pop_back();
}

void RemoveCollinearPoints(std::vector<OutlinePoint>& points) {
    std::vector<uint32_t> kept;
    CollinearKeptPoints(points, kept);
    // The kept indices ascend, so kept[w] is never below w and no point is overwritten before it
    // has been read.
    for (size_t w = 0; w < kept.size(); ++w)
        points[w] = points[kept[w]];
    points.resize(kept.size());
}

// Works on a copy, so the stored contour keeps its collinear points. The index is not checked and
// must name an existing contour.
void OutlineGenerator::GetContourPoints(int index, std::vector<OutlinePoint>& out) const {
    out = m_Contours[static_cast<size_t>(index)].points;
    RemoveCollinearPoints(out);
}

// Joins the boxes stored with the contours instead of walking their points. Without contours, out
// is left unchanged.
bool OutlineGenerator::GetBoundingRect(Rectf& out) const {
    if (m_Contours.empty())
        return false;
    float minX = m_Contours[0].minX, minY = m_Contours[0].minY;
    float maxX = m_Contours[0].maxX, maxY = m_Contours[0].maxY;
    for (const OutlineContour& c : m_Contours) {
        minX = std::min(minX, c.minX);
        minY = std::min(minY, c.minY);
        maxX = std::max(maxX, c.maxX);
        maxY = std::max(maxY, c.maxY);
    }
    // The rectangle takes a corner and a size, so x from 2 to 10 gives a width of 8.
    out = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}
