/*
 * Checks the way from a texture's alpha to a sprite's outline and mesh, stage by stage. The first
 * tests feed OutlineGenerator a byte block: its masks are traced into contours, one per call. The
 * next group works on OutlineContour alone, covering straightening, clipping, vertex costs and
 * vertex removal, with points set by hand. The OutlineTest cases go through GenerateSpriteOutline
 * and Polygon2D with real textures, and compare their paths, meshes and bounds with values worked
 * out here or with a generator run directly on the same pixels.
 */
#include "Sprites/Polygon2D.h"
#include "Sprites/SpriteOutline.h"
#include "Testing/LogCapture.h"

#include "SpriteTestWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// An RGBA32 block from rows of text, bottom row last ('#' opaque, '.' transparent).
std::vector<uint8_t> Block(const std::vector<const char*>& rowsTopFirst, int& w, int& h) {
    // The size is taken from the list and its first row, so the list must not be empty and no row
    // may be shorter than the first.
    h = static_cast<int>(rowsTopFirst.size());
    w = static_cast<int>(std::strlen(rowsTopFirst[0]));
    // Colour bytes stay 0; the shape is carried by the alpha byte alone, at offset 3 of each
    // texel.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    // Texel row 0 is the bottom one, so row y reads text row h - 1 - y: with three rows, y = 0
    // takes rowsTopFirst[2].
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] =
                rowsTopFirst[static_cast<size_t>(h - 1 - y)][x] == '#' ? 255 : 0;
    return rgba;
}

// Drops the convexity and cost fields an OutlinePoint also carries, so that == on the result
// compares positions exactly, and in order.
std::vector<std::pair<float, float>> Points(const std::vector<OutlinePoint>& points) {
    std::vector<std::pair<float, float>> out;
    for (const OutlinePoint& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

// Signed area by the shoelace sum: positive when the points run counter-clockwise, negative when
// clockwise, 0 for an empty list. The unit square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1 + 0 =
// 2, and half of that is 1.
float PolygonArea(const std::vector<OutlinePoint>& points) {
    float sum = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& a = points[i];
        // The index wraps, so the last point is joined to the first and callers need not repeat
        // it.
        const OutlinePoint& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

OutlinePoint P(float x, float y) {
    OutlinePoint p;
    p.x = x;
    p.y = y;
    return p;
}

// Fixture of the tests that create textures and sprites; the generator and contour tests above and
// below need no world and use plain TEST.
class OutlineTest : public SpriteWorldTest {};

} // namespace

// One opaque texel grown by 1 spans the whole 3 by 3 block with its corners cut: 9 minus four
// half-texel triangles leaves the expected area of 7.
TEST(AlphaContours, ExtrudedPixelTracesTheOctagon) {
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = Block({"...", ".#.", "..."}, w, h);
    OutlineGenerator generator;
    generator.BuildMasks(rgba.data(), w, h, 0, 1);
    std::vector<OutlinePoint> points;
    int32_t sign = 0;
    float area = 0;
    ASSERT_TRUE(generator.TraceNextContour(points, sign, area));
    EXPECT_EQ(sign, OutlineContour::kOuter);
    EXPECT_FLOAT_EQ(area, 7.0f);
    // The comparison fixes the starting point and the direction too: the trace begins at the left
    // end of the bottom edge and runs counter-clockwise.
    const std::vector<std::pair<float, float>> octagon = {{1, 0}, {2, 0}, {3, 1}, {3, 2},
                                                          {2, 3}, {1, 3}, {0, 2}, {0, 1}};
    EXPECT_EQ(Points(points), octagon);
    // A traced contour is used up, so with a single shape the second call has to report that
    // nothing is left.
    EXPECT_FALSE(generator.TraceNextContour(points, sign, area));
}

// Each call to TraceNextContour yields one contour, the outer one first. The area it reports is
// positive for both kinds; the sign value and the direction of the points tell a hole from an
// outer contour.
TEST(AlphaContours, SquareWithHoleGivesOuterThenHole) {
    std::vector<const char*> rows;
    rows.push_back("##########");
    rows.push_back("##########");
    // These six rows are open in columns 2 to 7, which leaves a 6 by 6 gap inside a ring two
    // texels thick.
    for (int i = 0; i < 6; ++i)
        rows.push_back("##......##");
    rows.push_back("##########");
    rows.push_back("##########");
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = Block(rows, w, h);
    OutlineGenerator generator;
    // With the last argument 0 the mask is not grown, so the outer contour encloses exactly 10 *
    // 10 = 100.
    generator.BuildMasks(rgba.data(), w, h, 0, 0);
    std::vector<OutlinePoint> points;
    int32_t sign = 0;
    float area = 0;
    ASSERT_TRUE(generator.TraceNextContour(points, sign, area));
    EXPECT_EQ(sign, OutlineContour::kOuter);
    EXPECT_FLOAT_EQ(area, 100.0f);
    EXPECT_GT(PolygonArea(points), 0.0f); // counter-clockwise
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[0].y, 0.0f);
    EXPECT_EQ(points[1].x, 1.0f); // walks right along the bottom
    ASSERT_TRUE(generator.TraceNextContour(points, sign, area));
    EXPECT_EQ(sign, OutlineContour::kHole);
    // The hole's contour encloses 16, less than the 36 transparent texels of the gap.
    EXPECT_FLOAT_EQ(area, 16.0f);
    EXPECT_LT(PolygonArea(points), 0.0f); // clockwise
    EXPECT_FALSE(generator.TraceNextContour(points, sign, area));

    // Hole detection off keeps the outer contour only; automatic detail drops small holes.
    OutlineGenerator noHoles;
    noHoles.Generate(rgba.data(), w, h, 0.5f, 0, false, 0, 1.0f, 1);
    EXPECT_EQ(noHoles.Contours().size(), 1u);
    OutlineGenerator automatic;
    automatic.Generate(rgba.data(), w, h, -1.0f, 0, true, 0, 1.0f, 1);
    EXPECT_EQ(automatic.Contours().size(), 1u);
    OutlineGenerator both;
    // Same pixels and hole detection as the automatic run, but with a fixed detail: the hole
    // survives, which shows that the negative detail alone dropped it. The outer contour keeps
    // index 0.
    both.Generate(rgba.data(), w, h, 0.5f, 0, true, 0, 1.0f, 1);
    ASSERT_EQ(both.Contours().size(), 2u);
    EXPECT_EQ(both.Contours()[1].sign, OutlineContour::kHole);
}

// Nothing opaque, one lone texel, and two texels that do not touch. Without growth a single texel
// encloses no contour, although the same block grown by 1 gives the octagon of the first test.
TEST(AlphaContours, SmallAndEmptyAreasGiveNoContour) {
    struct Case {
        std::vector<const char*> rows;
        int extrude;
    };
    const Case cases[] = {
        {{"....", "....", "...."}, 0}, {{"...", ".#.", "..."}, 0}, {{"#..", "...", "..#"}, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = Block(c.rows, w, h);
        OutlineGenerator generator;
        generator.Generate(rgba.data(), w, h, 0.5f, 0, true, c.extrude, 1.0f, 1);
        EXPECT_TRUE(generator.Contours().empty());
    }
}

TEST(AlphaContours, TracingEndsOnEveryMask) {
    // Checkerboards and stripes: every trace ends and every point is consumed.
    for (int seed = 0; seed < 20; ++seed) {
        // Sizes run from 7 to 11 by 5 to 11 and repeat with different periods, so width, height
        // and pattern combine differently from seed to seed.
        const int w = 7 + seed % 5, h = 5 + seed % 7;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
        // The modulus runs from 3 to 6. For seed 0 it is 3, and 7x + 13y leaves the same remainder
        // as x + y, so every third diagonal is opaque.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] =
                    ((x * 7 + y * 13 + seed * 5) % (3 + seed % 4)) == 0 ? 255 : 0;
        OutlineGenerator generator;
        // Growth cycles through 0, 1 and 2 and the last argument alternates between 1 and 2. No
        // expectation covers the end of tracing itself: a trace that did not end would hang in
        // this call.
        generator.Generate(rgba.data(), w, h, -1.0f, 0, true, seed % 3, 1.0f, 1 + seed % 2);
        for (const OutlineContour& c : generator.Contours())
            for (const OutlinePoint& p : c.points) {
                // The number and place of the points depend on the pattern, so finiteness is what
                // can be asked of each of them.
                EXPECT_TRUE(std::isfinite(p.x));
                EXPECT_TRUE(std::isfinite(p.y));
            }
    }
}

// The contour is closed, so the first and last points are tested against neighbours across the
// seam as well. Two points are returned as they are, having no third to be in line with.
TEST(ContourSimplify, RemoveCollinearPointsTable) {
    struct Case {
        std::vector<OutlinePoint> in;
        size_t expected;
    };
    // In the second row (1,0) and (2,0) both lie between (0,0) and (3,0), so a run of several
    // points goes in one call: 5 - 2 = 3. The last row has nothing to remove.
    const Case cases[] = {
        {{P(0, 0), P(1, 0)}, 2},
        {{P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(3, 3)}, 3},
        {{P(1, 0), P(2, 0), P(2, 2), P(0, 2), P(0, 0)}, 4}, // the first point lies on last-second
        {{P(0, 0), P(2, 0), P(2, 2), P(0, 2), P(0, 1)}, 4}, // the last point is collinear
        {{P(0, 0), P(4, 0), P(4, 4)}, 3},
    };
    for (const Case& c : cases) {
        // RemoveCollinearPoints edits its argument in place, so each row works on a copy.
        std::vector<OutlinePoint> points = c.in;
        RemoveCollinearPoints(points);
        EXPECT_EQ(points.size(), c.expected);
    }
}

// The square reaches 0.7 beyond an 8 by 8 area on every side, as an outline does after its edges
// were pushed outward.
TEST(ContourSimplify, ClipsAPushedSquareBackToItsBounds) {
    const std::vector<OutlinePoint> square = {P(-0.7f, -0.7f), P(8.7f, -0.7f), P(8.7f, 8.7f),
                                              P(-0.7f, 8.7f)};
    OutlineContour contour(square, 8, 8, OutlineContour::kOuter, 64.0f, 0.0f);
    // The stored bounds are already limited to the area after construction: 0 and 8, not -0.7 and
    // 8.7.
    EXPECT_FLOAT_EQ(contour.minX, 0.0f);
    EXPECT_FLOAT_EQ(contour.maxY, 8.0f);
    // The raw square is put back so that ClipToBounds starts from points that do lie outside.
    contour.points = square;
    contour.ClipToBounds();
    std::vector<std::pair<float, float>> got = Points(contour.points);
    // The corners still run counter-clockwise, but the list starts two corners later than the
    // input: upper right first, lower left third.
    const std::vector<std::pair<float, float>> expected = {{8, 8}, {0, 8}, {0, 0}, {8, 0}};
    ASSERT_EQ(got.size(), 4u);
    // Starting point as stated for an input beginning at its lower-left corner.
    EXPECT_EQ(got, expected);
    // Simplifying a four-point outer contour only clips it.
    contour.Simplify(0.0f, 1);
    // Detail 0 in mode 1 takes a vertex from the larger contour of the next test; with four points
    // left there is none to spare.
    EXPECT_EQ(contour.points.size(), 4u);
}

// At this level a larger detail value removes more. Mode 1 goes on from at least one removal,
// while mode 2 aims at a number of vertices, the saved count times 1 - detail, and does not go
// below 4.
TEST(ContourSimplify, ModeOneRemovesAtLeastOneVertexAndModeTwoKeepsTheTarget) {
    std::vector<OutlinePoint> circle;
    // Forty points, 9 degrees apart, counter-clockwise on a circle of radius 10 that lies well
    // inside the 40 by 40 area, so clipping has no effect on the counts.
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 40.0f;
        circle.push_back(P(20.0f + 10.0f * std::cos(a), 20.0f + 10.0f * std::sin(a)));
    }
    OutlineContour one(circle, 40, 40, OutlineContour::kHole, 300.0f, 0.0f);
    // The reference count is what construction kept, not the 40 points passed in, since the
    // constructor may straighten its input.
    const size_t n = one.savedPoints.size();
    one.Simplify(0.0f, 1);
    EXPECT_EQ(one.points.size(), n - 1);
    // The same contour is simplified a second time, now at the other end of the range: more than
    // half of the saved points must go, but four stay.
    one.Simplify(1.0f, 1);
    EXPECT_GE(one.points.size(), 4u);
    EXPECT_LT(one.points.size(), n / 2);

    OutlineContour two(circle, 40, 40, OutlineContour::kOuter, 300.0f, 0.0f);
    const size_t m = two.savedPoints.size();
    // Chosen so that the target is about six vertices: with m = 40 the detail is 0.85, and 40 *
    // 0.15 is 6.
    const float detail = 1.0f - 6.0f / static_cast<float>(m);
    two.Simplify(detail, 2);
    // Worked out again rather than written as 6, because the float product may land just below 6
    // and the cast then gives 5.
    const int target = static_cast<int>(static_cast<float>(m) * (1.0f - detail));
    EXPECT_EQ(two.points.size(), static_cast<size_t>(std::max(target, 4)));
    // Kept points stay in their input order.
    std::vector<size_t> order;
    // Each kept point is looked up among the saved ones by exact coordinates and its index noted;
    // rising indices mean that the order was kept.
    for (const OutlinePoint& p : two.points)
        for (size_t i = 0; i < m; ++i)
            if (two.savedPoints[i].x == p.x && two.savedPoints[i].y == p.y)
                order.push_back(i);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

// A contour whose points are exactly the ones given (construction straightens them).
OutlineContour ContourOf(const std::vector<OutlinePoint>& points) {
    // The test overwrites points and nothing else, so savedPoints and the bounds still hold what
    // the constructor made of the same input.
    OutlineContour contour(points, 8, 8, OutlineContour::kOuter, 0.0f, 0.0f);
    contour.points = points;
    return contour;
}

// This is the question asked before a vertex is removed: would the chord between its neighbours
// cut the contour somewhere else?
TEST(ContourSimplify, SegmentIntersectsTheContourTable) {
    const OutlineContour square = ContourOf({P(0, 0), P(4, 0), P(4, 4), P(0, 4)});
    // A chord starts and ends on vertices of the contour. If the edges meeting there counted,
    // every chord would cross, hence the skipped row from (0,0). The last segment passes through
    // (0,4) midway, not at its own end, so that corner does count.
    struct Case {
        Vector2f a, b;
        bool crosses;
    } cases[] = {
        {{-1, 2}, {5, 2}, true}, // right through
        {{2, -1}, {2, 1}, true}, // into the bottom edge
        {{1, 1}, {3, 3}, false}, // inside
        {{0, 0}, {2, 2}, false}, // edges at its own end point are skipped
        {{5, 5}, {6, 6}, false}, // outside
        {{-1, 5}, {1, 3}, true}, // through a corner: the edge's end counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.SegmentIntersects(c.a, c.b), c.crosses)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
}

// Convexity is 1 for a right turn, which is a notch in a counter-clockwise contour, and -1 for a
// left turn. In the first row the path climbs to (1,1) and falls to (2,0): the triangle has area
// 1, so the cost is 2. The second row mirrors it, and its cost is the marker -1, not the doubled
// area -2.
TEST(ContourSimplify, ConvexityAndConcaveCostTable) {
    struct Case {
        OutlinePoint p, c, n;
        int convexity;
        float cost;
    } cases[] = {
        {P(0, 0), P(1, 1), P(2, 0), 1, 2.0f},    // twice the triangle's area
        {P(0, 0), P(1, -1), P(2, 0), -1, -1.0f}, // a negative area: not removable
        {P(0, 0), P(1, 0), P(2, 0), -1, 0.0f},   // collinear, first non-zero term positive
        {P(2, 0), P(1, 0), P(0, 0), 1, 0.0f},    // collinear, first non-zero term negative
    };
    for (const Case& c : cases) {
        // With three points, vertex 1 has the other two as its neighbours and the row describes
        // the whole contour.
        OutlineContour contour = ContourOf({c.p, c.c, c.n});
        contour.ComputeConvexity(1);
        contour.ComputeConcaveRemovalCost(1);
        EXPECT_EQ(contour.points[1].convexity, c.convexity) << c.c.x << "," << c.c.y;
        EXPECT_EQ(contour.points[1].removalCost, c.cost) << c.c.x << "," << c.c.y;
        // Removing a notch joins its neighbours directly, so no row leaves a push distance behind.
        EXPECT_EQ(contour.points[1].pushDistance, 0.0f);
    }
}

// The lowest sum of removal and accumulated cost wins, and the lower index wins a tie; -1 means
// that no vertex can go. In the second row the sums are 3, 2, 1 and 2 with vertex 3 barred, so
// index 2 is taken although vertex 1 has the smaller removal cost.
TEST(ContourSimplify, CheapestVertexTable) {
    struct Case {
        std::vector<float> removal, accumulated;
        int expected;
    } cases[] = {
        {{3, 0, 0, -1, 2}, {0, 0, 0, 0, 0}, 1},        // a free removal, lowest index first
        {{3, 0, 1, -1, 2}, {0, 2, 0, 0, 0}, 2},        // the sum with the accumulated cost
        {{5, -1, 0, 0, 0}, {0, 0, 1, 0.5f, 0.5f}, 3},  // equal sums: the first
        {{-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}, -1},   // nothing removable
        {{-1, -0.5f, -1, -1, 4}, {0, -9, 0, 0, 0}, 4}, // a negative cost is never offered
    };
    // Whether a vertex is offered depends on its removal cost before the sum: in the last row
    // vertex 1 would total -9.5, yet vertex 4 is returned.
    for (const Case& c : cases) {
        // The positions play no part, since both costs are overwritten below; the five points have
        // to match the five entries of each list.
        OutlineContour contour = ContourOf({P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(4, 0)});
        for (size_t i = 0; i < c.removal.size(); ++i) {
            contour.points[i].removalCost = c.removal[i];
            contour.points[i].accumulatedCost = c.accumulated[i];
        }
        EXPECT_EQ(contour.FindCheapestVertex(), c.expected);
    }
}

TEST(ContourSimplify, RemovalWhoseChordCrossesTheContourIsRefused) {
    // Vertex 1 is offered alone; its chord (0,0)-(4,0) is crossed by the edge 3-4 in the first
    // contour only.
    struct Case {
        OutlinePoint fourth;
        bool removed;
    } cases[] = {{P(2, -1), false}, {P(2, 5), true}};
    // With (2,-1) as fourth point, the edge from there to (4,4) meets the chord at x = 2.4. With
    // (2,5) the contour stays above the chord and the removal goes through.
    for (const Case& c : cases) {
        OutlineContour contour = ContourOf({P(0, 0), P(2, 1), P(4, 0), P(4, 4), c.fourth, P(0, 4)});
        // Bars every vertex, so that vertex 1, given a cost just below, is the single candidate.
        for (OutlinePoint& p : contour.points)
            p.removalCost = -1.0f;
        contour.points[1].convexity = 1;
        contour.points[1].removalCost = 0.5f;
        EXPECT_EQ(contour.RemoveCheapestVertex(), c.removed);
        if (!c.removed) {
            ASSERT_EQ(contour.points.size(), 6u);
            EXPECT_EQ(contour.points[1].removalCost, -1.0f); // never offered again
            EXPECT_EQ(contour.points[0].accumulatedCost, 0.0f);
            // A refused removal changes no neighbour, so none is queued for new costs.
            EXPECT_TRUE(contour.dirtyIndices.empty());
            continue;
        }
        ASSERT_EQ(contour.points.size(), 5u);
        // Vertex 1 is gone and the former vertex 2 has moved down into its place.
        EXPECT_EQ(Points(contour.points)[1], (std::pair<float, float>(4, 0)));
        // The cost of 0.5 is passed on to both neighbours, which makes further removals around the
        // same spot dearer.
        EXPECT_EQ(contour.points[0].accumulatedCost, 0.5f);
        EXPECT_EQ(contour.points[1].accumulatedCost, 0.5f);
        // Its neighbours are queued, the later one renumbered past the erased point.
        EXPECT_EQ(contour.dirtyIndices, (std::vector<int32_t>{0, 1}));
    }
}

// Texel corners become positions by subtracting the rectangle's centre and dividing by the pixels
// per unit: (0 - 4) / 8 = -0.5 and (8 - 4) / 8 = 0.5.
TEST_F(OutlineTest, OpaqueSquareGivesFourCornersAndATwoTriangleMesh) {
    Texture2D* texture = MakeTexture(8, 8, [](int, int) { return 255; });
    std::vector<std::vector<Vector2f>> paths;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf bounds;
    Vector4f uv;
    GenerateSpriteOutline(texture, 8.0f, Rectf(0, 0, 8, 8), Vector2f(0, 0), 0.25f, 200, true, 0, 1,
                          &paths, &vertices, &indices, &bounds, &uv);
    ASSERT_EQ(paths.size(), 1u);
    // Compared as a set because the starting corner does not matter here; the path's length is not
    // part of this check.
    std::set<std::pair<float, float>> corners;
    for (const Vector2f& p : paths[0])
        corners.insert({p.x, p.y});
    // Nothing lies beyond half a unit although extrusion 0 is raised to 1: the grown outline is
    // clipped back to the rectangle.
    const std::set<std::pair<float, float>> expected = {
        {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    EXPECT_EQ(corners, expected);
    EXPECT_EQ(vertices.size(), 4u);
    ASSERT_EQ(indices.size(), 6u);
    float area = 0.0f;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vector3f& a = vertices[indices[t]].pos;
        const Vector3f& b = vertices[indices[t + 1]].pos;
        const Vector3f& c = vertices[indices[t + 2]].pos;
        // Areas are summed with their signs, so two triangles wound in opposite directions would
        // cancel out instead of reaching 1.
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    // The reversed index list turns the triangles clockwise; their areas cover the square.
    EXPECT_FLOAT_EQ(std::fabs(area), 1.0f);
    EXPECT_FLOAT_EQ(bounds.width, 8.0f);
    // The first pair of the transform is scale and offset of x: 0.5 * 8 + 4 = 8 leads back to the
    // right edge in texels.
    EXPECT_FLOAT_EQ(uv.x, 8.0f);
    EXPECT_FLOAT_EQ(uv.y, 4.0f);
}

// The mesh has to leave the hole open. If triangles covered it or overlapped each other, the
// summed area would exceed outer minus hole.
TEST_F(OutlineTest, HoleMeshCoversTheRingOnly) {
    Texture2D* texture = MakeTexture(
        10, 10, [](int x, int y) { return (x >= 2 && x < 8 && y >= 2 && y < 8) ? 0 : 255; });
    std::vector<std::vector<Vector2f>> paths;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    GenerateSpriteOutline(texture, 1.0f, Rectf(0, 0, 10, 10), Vector2f(0, 0), 1.0f, 0, true, 0, 1,
                          &paths, &vertices, &indices, nullptr, nullptr);
    ASSERT_EQ(paths.size(), 2u);
    float area = 0.0f;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vector3f& a = vertices[indices[t]].pos;
        const Vector3f& b = vertices[indices[t + 1]].pos;
        const Vector3f& c = vertices[indices[t + 2]].pos;
        // The absolute value is taken per triangle, so an overlap adds area rather than cancelling
        // it.
        area += std::fabs(0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
    }
    // The outer contour minus the hole contour (each as simplified and rounded).
    auto pathArea = [](const std::vector<Vector2f>& p) {
        float s = 0.0f;
        for (size_t i = 0; i < p.size(); ++i)
            s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return std::fabs(s * 0.5f);
    };
    // Path 0 is the outer contour and path 1 the hole. They run in opposite directions, hence
    // absolute areas that are subtracted.
    EXPECT_NEAR(area, pathArea(paths[0]) - pathArea(paths[1]), 1e-3f);
}

TEST_F(OutlineTest, UVTransformRegionAndUnreadableTexture) {
    Texture2D* texture = MakeTexture(64, 64, [](int, int) { return 255; });
    Vector4f uv;
    Rectf bounds;
    // Outputs are optional: with null for the paths and the mesh, the bounds and the transform are
    // still filled.
    GenerateSpriteOutline(texture, 100.0f, Rectf(10, 20, 30, 40), Vector2f(0, 0), 0.5f, 0, true, 0,
                          1, nullptr, nullptr, nullptr, &bounds, &uv);
    // Scale is the pixels per unit, offset the rectangle's centre in the texture: 10 + 30 / 2 = 25
    // and 20 + 40 / 2 = 40.
    EXPECT_FLOAT_EQ(uv.x, 100.0f);
    EXPECT_FLOAT_EQ(uv.y, 25.0f);
    EXPECT_FLOAT_EQ(uv.z, 100.0f);
    EXPECT_FLOAT_EQ(uv.w, 40.0f);
    // A rectangle reaching outside the texture reads only what exists (near edges clamped).
    std::vector<std::vector<Vector2f>> paths;
    GenerateSpriteOutline(texture, 1.0f, Rectf(-16, -16, 32, 32), Vector2f(0, 0), 0.5f, 0, true, 0,
                          1, &paths, nullptr, nullptr, &bounds, nullptr);
    EXPECT_EQ(paths.size(), 1u);
    // The rectangle runs from -16 to 16, and the part left of the texture is cut off: 16 of its 32
    // texels remain.
    EXPECT_FLOAT_EQ(bounds.width, 16.0f);

    // Created but not initialised, so the texture has no pixels to read.
    auto* empty = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    EngineLogCapture logs;
    // Three placeholder paths show that a failed read leaves the caller's output alone.
    paths.assign(3, {});
    GenerateSpriteOutline(empty, 1.0f, Rectf(0, 0, 4, 4), Vector2f(0, 0), 0.5f, 0, true, 0, 1,
                          &paths, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(logs.Count("could not read texture pixel data"), 1);
    EXPECT_EQ(paths.size(), 3u);
}

// A sprite rectangle that is not finite (from a damaged file) names no texels: no outline, an
// error, and the outputs untouched.
TEST_F(OutlineTest, RectangleThatIsNotFiniteGivesNoOutline) {
    Texture2D* texture = MakeTexture(16, 16, [](int, int) { return 255; });
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        for (int field = 0; field < 4; ++field) {
            Rectf rect(0, 0, 8, 8);
            // Lets the loop put the bad value into one field at a time, so that each of the four
            // is refused on its own.
            float* fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
            *fields[field] = bad;
            // A new capture for each call keeps the expected count at 1.
            EngineLogCapture logs;
            std::vector<std::vector<Vector2f>> paths(3);
            Rectf bounds(1, 2, 3, 4);
            GenerateSpriteOutline(texture, 1.0f, rect, Vector2f(0, 0), 0.5f, 0, true, 0, 1, &paths,
                                  nullptr, nullptr, &bounds, nullptr);
            EXPECT_EQ(logs.Count("the sprite's rectangle is not finite"), 1) << bad << field;
            EXPECT_EQ(paths.size(), 3u) << bad << field;
            EXPECT_EQ(bounds.width, 3.0f) << bad << field;
        }
    }
}

// The settings reach the generator mapped: a detail d of 0 or more as 1 - min(1, d), a negative
// one unchanged (automatic detail); extrusion 0 as 1 and anything past 32 as 32. The mesh is the
// tessellation's index list reversed end to end.
TEST_F(OutlineTest, SettingsReachTheGeneratorMapped) {
    constexpr int kSize = 24;
    // A cross with a hole, so detail and extrusion both shape the outline.
    auto alpha = [](int x, int y) {
        // Arms 8 texels wide cross in the middle, and the hole takes the 2 by 2 texels at the
        // centre.
        const bool cross = (x >= 8 && x < 16) || (y >= 8 && y < 16);
        const bool hole = x >= 11 && x < 13 && y >= 11 && y < 13;
        return cross && !hole ? 255 : 0;
    };
    Texture2D* texture = MakeTexture(kSize, kSize, alpha);
    // The same alpha function fills this block and the texture, so the direct generator run sees
    // the same pixels as GenerateSpriteOutline.
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = static_cast<uint8_t>(alpha(x, y));
    // The first two rows differ in extrusion 0 and 1 alone and expect the same outline. In the
    // third, detail 1.5 is capped to 1 and becomes 0, and extrusion 40 becomes 32.
    const struct {
        float detail;
        unsigned extrude;
        float mappedDetail;
        int mappedExtrude;
    } cases[] = {{0.25f, 0, 0.75f, 1},
                 {0.25f, 1, 0.75f, 1},
                 {1.5f, 40, 0.0f, 32},
                 {0.0f, 32, 1.0f, 32},
                 {-1.0f, 3, -1.0f, 3}};
    for (const auto& c : cases) {
        std::vector<std::vector<Vector2f>> paths;
        std::vector<SpriteVertex> vertices;
        std::vector<uint16_t> indices;
        GenerateSpriteOutline(texture, 2.0f, Rectf(0, 0, kSize, kSize), Vector2f(0, 0), c.detail, 0,
                              true, c.extrude, 1, &paths, &vertices, &indices, nullptr, nullptr);
        OutlineGenerator direct;
        direct.Generate(rgba.data(), kSize, kSize, c.mappedDetail, 0, true, c.mappedExtrude, 1.0f,
                        1);
        ASSERT_EQ(paths.size(), direct.Contours().size()) << c.detail << " " << c.extrude;
        std::vector<OutlinePoint> points;
        for (size_t i = 0; i < paths.size(); ++i) {
            direct.GetContourPoints(static_cast<int>(i), points);
            ASSERT_EQ(paths[i].size(), points.size()) << c.detail << " " << c.extrude << " " << i;
            for (size_t k = 0; k < points.size(); ++k) {
                // The centre is texel 12 and there are 2 pixels per unit, so texel 24 ends up at
                // (24 - 12) / 2 = 6.
                EXPECT_EQ(paths[i][k].x, (points[k].x - kSize / 2) / 2.0f) << c.detail << " " << k;
                EXPECT_EQ(paths[i][k].y, (points[k].y - kSize / 2) / 2.0f) << c.detail << " " << k;
            }
        }
        std::vector<Vector2f> tessVertices;
        std::vector<int32_t> tessIndices;
        direct.Tessellate(tessVertices, tessIndices);
        // Without this, two empty index lists would compare equal and the rows would prove
        // nothing.
        ASSERT_FALSE(tessIndices.empty());
        ASSERT_EQ(vertices.size(), tessVertices.size());
        // Reversing the whole list flips the winding of each triangle and the order of the
        // triangles: 0 1 2 3 4 5 becomes 5 4 3 2 1 0.
        std::vector<uint16_t> reversed(tessIndices.rbegin(), tessIndices.rend());
        EXPECT_EQ(indices, reversed) << c.detail << " " << c.extrude;
        for (size_t k = 0; k < vertices.size(); ++k)
            EXPECT_EQ(vertices[k].pos.x, (tessVertices[k].x - kSize / 2) / 2.0f) << k;
    }
}

// A rectangle without width has no texels: the paths are emptied, the mesh keeps what it held
// and the rectangle is the empty region.
TEST_F(OutlineTest, EmptyRegionEmptiesThePathsOnly) {
    // Unlike a rectangle that is not finite, which leaves the paths alone, an empty one is a valid
    // request whose answer is no paths.
    Texture2D* texture = MakeTexture(16, 16, [](int, int) { return 255; });
    std::vector<std::vector<Vector2f>> paths(3);
    std::vector<SpriteVertex> vertices(1);
    std::vector<uint16_t> indices{7};
    Rectf bounds(1, 2, 3, 4);
    GenerateSpriteOutline(texture, 1.0f, Rectf(4, 4, 0, 8), Vector2f(0, 0), 0.5f, 0, true, 0, 1,
                          &paths, &vertices, &indices, &bounds, nullptr);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices, std::vector<uint16_t>{7});
    // The position comes back as 0, not 4; the height of 8 is kept even though the width is 0.
    EXPECT_EQ(bounds.x, 0.0f);
    EXPECT_EQ(bounds.y, 0.0f);
    EXPECT_EQ(bounds.width, 0.0f);
    EXPECT_EQ(bounds.height, 8.0f);
}

TEST_F(OutlineTest, PolygonPathsFromSpriteAndEditing) {
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    EngineLogCapture logs;
    // One path exists, so index 1 is just past the end: SetPath refuses it rather than appending,
    // and logs the same error as for -1.
    polygon.SetPath(1, {Vector2f(0, 0)});
    polygon.SetPath(-1, {Vector2f(0, 0)});
    EXPECT_EQ(logs.CountExact("Failed setting path. Index is out of bounds."), 2);
    EXPECT_EQ(polygon.GetPathCount(), 1);
    // Growing keeps the existing paths and adds empty ones behind them.
    polygon.SetPathCount(3);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    EXPECT_TRUE(polygon.GetPath(2).empty());
    // Index 0 is the exception to the range check: on a polygon without paths, setting it creates
    // the first path.
    polygon.SetPathCount(0);
    polygon.SetPath(0, {Vector2f(1, 2), Vector2f(3, 4)});
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 2u);

    Texture2D* texture = MakeTexture(8, 8, [](int, int) { return 255; });
    Sprite* sprite = MakeSprite(texture, Rectf(0, 0, 8, 8), 8.0f);
    // The offset is added to the outline: corners at -0.5 and 0.5 move by 0.5 in x to 0 and 1,
    // while y stays as it was.
    polygon.GenerateFromSprite(*sprite, Vector2f(0.5f, 0), 0.25f, 200, true);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    for (const Vector2f& p : polygon.GetPath(0)) {
        EXPECT_TRUE(p.x == 0.0f || p.x == 1.0f) << p.x;
        EXPECT_TRUE(p.y == -0.5f || p.y == 0.5f) << p.y;
    }
}
