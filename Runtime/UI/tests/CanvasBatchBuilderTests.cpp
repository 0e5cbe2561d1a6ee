// Canvas batching: the drawing order by overlap groups (tables and random canvases against an
// overlap-order check), runs, packing into meshes of at most 65535 vertices, the vertex colour
// bake (canvas alpha, saturation, NaN, the sRGB conversion), whole-quad indices and bounds per run.
#include "Core/Math/Rotation.h"
#include "Meshes/Mesh.h"
#include "Meshes/VertexData.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "UI/CanvasBatchBuilder.h"
#include "UI/UIModule.h"
#include "Utilities/Gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace CanvasBatchBuilder;

// Makes an element whose anchor index is its place in the hierarchy and whose rectangle is a
// corner plus a size. Null vertices are replaced by a shared zeroed quad, so that an element made
// for an ordering test still counts as having something to draw. A test that wants null vertices
// has to clear the pointer afterwards. The record borrows the array: the caller keeps it alive.
CanvasElementRecord Record(int index, std::uint32_t material, float x, float y, float w, float h,
                           const CanvasVertex* vertices = nullptr, int count = 4) {
    static const CanvasVertex quad[4] = {};
    CanvasElementRecord r;
    r.material = material;
    r.anchorIndex = index;
    r.matrix.SetIdentity();
    r.rect[0] = x;
    r.rect[1] = y;
    r.rect[2] = w;
    r.rect[3] = h;
    r.vertices = vertices != nullptr ? vertices : quad;
    r.vertexCount = count;
    return r;
}

// Indices (anchor indices) of the records in drawing order.
std::vector<int> Order(const std::vector<CanvasElementRecord>& records) {
    std::vector<CanvasElementRecord> out(records.size());
    // The output has room for each input record, but the returned count can be smaller, because
    // elements that are not drawn are left out. Entries from n on are not read.
    const int n = SortElements(records.data(), static_cast<int>(records.size()), out.data());
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(out[i].anchorIndex);
    return order;
}

// In the first case A spans 0 to 10 and B spans 5 to 15, so B must come after A. C lies at 100,
// touches neither, and shares A's material, so it moves ahead of B and the order is 0, 2, 1. In
// the third case C starts at 8, inside B, and has to stay last even though its material matches
// A's.
TEST(CanvasBatchOrder, OverlapKeepsHierarchyOrderAndTheRestJoinsItsBatch) {
    struct Case {
        const char* name;
        std::vector<CanvasElementRecord> records;
        std::vector<int> expected;
    };
    CanvasElementRecord noMaterial = Record(1, 0, 0, 0, 5, 5);
    CanvasElementRecord placeholder = Record(2, 0, 0, 0, 5, 5, nullptr, 0);
    // Record put the shared quad in place of the null pointer, so the pointer is cleared here. The
    // element is then kept for its placeholder flag alone, with neither vertices nor material.
    placeholder.vertices = nullptr;
    placeholder.placeholder = true;
    const std::vector<Case> cases = {
        {"A(X), B(Y) over A, C(X) apart: A and C together",
         {Record(0, 1, 0, 0, 10, 10), Record(1, 2, 5, 5, 10, 10), Record(2, 1, 100, 100, 10, 10)},
         {0, 2, 1}},
        {"two overlapping of one material keep their order",
         {Record(0, 1, 0, 0, 10, 10), Record(1, 1, 5, 5, 10, 10)},
         {0, 1}},
        {"C(X) over B(Y) stays after it",
         {Record(0, 1, 0, 0, 10, 10), Record(1, 2, 5, 5, 10, 10), Record(2, 1, 8, 8, 10, 10)},
         {0, 1, 2}},
        {"touching edges overlap",
         {Record(0, 1, 0, 0, 10, 10), Record(1, 2, 10, 0, 10, 10), Record(2, 1, 20, 0, 10, 10)},
         {0, 1, 2}},
        {"no material is not drawn; a placeholder without vertices stays",
         {Record(0, 1, 0, 0, 10, 10), noMaterial, placeholder},
         {0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order(c.records), c.expected) << c.name;
}

// Records 0 and 1 share material 1 and make one run of 2 x 4 = 8 vertices. The placeholder is a
// run of its own that cannot be batched. Record 3 has material 1 again but does not join the first
// run across the placeholder, and record 4 changes the material, which gives four runs.
TEST(CanvasBatchOrder, RunsSplitAtMaterialsAndPlaceholders) {
    std::vector<CanvasElementRecord> ordered = {Record(0, 1, 0, 0, 1, 1), Record(1, 1, 0, 0, 1, 1),
                                                Record(2, 0, 0, 0, 1, 1, nullptr, 0),
                                                Record(3, 1, 0, 0, 1, 1), Record(4, 2, 0, 0, 1, 1)};
    ordered[2].placeholder = true;
    std::vector<CanvasBatchBuilder::Run> runs;
    CutRuns(ordered.data(), static_cast<int>(ordered.size()), runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].count, 2);
    EXPECT_EQ(runs[0].vertexCount, 8);
    EXPECT_FALSE(runs[1].batchable);
    EXPECT_EQ(runs[1].vertexCount, 0);
    EXPECT_EQ(runs[2].count, 1);
    // A run points into the ordered array and does not copy its records, so the array has to
    // outlive the runs.
    EXPECT_EQ(runs[3].first, &ordered[4]);
}

// Random canvases: whenever two drawn records overlap, the one earlier in the hierarchy is
// drawn earlier.
TEST(CanvasBatchOrder, RandomCanvasesKeepTheOrderOfOverlappingElements) {
    // The seed is fixed, so a failing round comes back when the same build is run again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(0.0f, 200.0f);
    std::uniform_real_distribution<float> size(1.0f, 60.0f);
    std::uniform_int_distribution<int> material(1, 3);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 1 to 40 elements, and each size comes up five times in the 200 rounds.
        const int n = 1 + round % 40;
        std::vector<CanvasElementRecord> records;
        for (int i = 0; i < n; ++i)
            records.push_back(Record(i, static_cast<std::uint32_t>(material(random)),
                                     position(random), position(random), size(random),
                                     size(random)));
        const std::vector<int> order = Order(records);
        // Each record here has a material and vertices, so none may be dropped. This has to be an
        // ASSERT: the loops below index by the order and would leave places unfilled if it were
        // short.
        ASSERT_EQ(static_cast<int>(order.size()), n);
        // The inverse of the order: place[e] is the position at which element e is drawn. For the
        // order 0, 2, 1 it holds 0, 2, 1, so element 1 is drawn third.
        std::vector<int> place(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            place[order[k]] = k;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const float* ra = records[a].rect;
                const float* rb = records[b].rect;
                // Separate means strictly apart on some axis. A rectangle ending at 10 and one
                // starting at 10 still overlap, since 10 < 10 is false, the same rule as the
                // "touching edges" case in the table above.
                const bool overlap = !(ra[0] + ra[2] < rb[0] || rb[0] + rb[2] < ra[0] ||
                                       ra[1] + ra[3] < rb[1] || rb[1] + rb[3] < ra[1]);
                // The pairs compared are those of different materials, where drawing one before
                // the other means a change of batch.
                if (overlap && records[a].material != records[b].material) {
                    EXPECT_LT(place[a], place[b])
                        << "round " << round << ": " << a << " over " << b;
                }
            }
    }
}

// The ordering written plainly (every group tested, newest first), to hold the builder's
// search through its grid of group rectangles to the same answers.
namespace plain {

// A stretch of neighbouring records gathered while walking the hierarchy. The members are record
// indices with the opening record first, the anchor is the highest anchor index among them, and
// the rectangle encloses them all. A group becomes closed once a record that cannot batch with the
// opener is met, and may then hold mixed materials.
struct Group {
    std::vector<int> members;
    int anchor = 0;
    float rect[4] = {0, 0, 0, 0};
    bool closed = false;
};
// Written as a negated "apart" test, which matters for NaN: comparisons with NaN are false, so a
// rectangle with a NaN corner is never apart on that axis and counts as overlapping there.
bool Overlap(const float a[4], const float b[4]) {
    return !(a[0] + a[2] < b[0] || b[0] + b[2] < a[0] || a[1] + a[3] < b[1] || b[1] + b[3] < a[1]);
}
// Elements can share a batch when both material and texture agree; a different texture alone keeps
// them separate.
bool Same(const CanvasElementRecord& a, const CanvasElementRecord& b) {
    return a.material == b.material && a.texture == b.texture;
}
// Gives the group's anchor when element i has to be drawn above it, or -1 when the group does not
// hold it back. The anchor is compared with the index i, so this search expects records whose
// anchor index is their place in the array, as the tests set them up.
int GroupDepth(const Group& g, const CanvasElementRecord* e, int i) {
    if (g.anchor > i || !Overlap(g.rect, e[i].rect))
        return -1;
    // An open group does not hold back an element that matches its opener: the two can go into one
    // batch, where the order of the vertices keeps them right. A placeholder never gets this
    // exemption, because it cannot be batched.
    if (!g.closed &&
        (g.members.front() == i || (Same(e[g.members.front()], e[i]) && !e[i].placeholder)))
        return -1;
    // The enclosing rectangle also covers gaps between members, so a hit on it is confirmed
    // against the members one by one. The result is the anchor of the whole group, even when the
    // member that was hit stands earlier in it.
    for (int m : g.members)
        if (Overlap(e[m].rect, e[i].rect))
            return g.anchor;
    return -1;
}
// The depth of element i: -1 when it is not drawn, 0 when no searched group lies under it,
// otherwise one more than the anchor of the newest group under it. Over a group with anchor 4 the
// depth is 5, which sorts it after elements of depth 0 to 4.
int Depth(const std::vector<Group>& groups, const CanvasElementRecord* e, int i) {
    if ((e[i].vertices == nullptr || e[i].vertexCount == 0 || e[i].material == 0) &&
        !e[i].placeholder)
        return -1;
    // The newest group is left out while it is still open. Two overlapping elements of one
    // material gathered in it therefore both keep depth 0, and their places in the hierarchy
    // decide between them.
    int last = static_cast<int>(groups.size()) - 1;
    if (last >= 0 && !groups[last].closed)
        --last;
    // Going from the newest group back, the first hit ends the search. Groups are made in
    // hierarchy order, so with anchors equal to places a newer group has the higher anchor, and
    // the first hit is also the deepest.
    for (int g = last; g >= 0; --g)
        if (const int v = GroupDepth(groups[g], e, i); v >= 0)
            return v + 1;
    return 0;
}
// Works in two passes: the first walks the hierarchy, gathers groups and gives each record a
// depth, and the second sorts the drawn records by depth. The record at i opens a group and the
// inner loop extends it for as long as the limits on its size allow.
std::vector<int> Order(const std::vector<CanvasElementRecord>& records) {
    const CanvasElementRecord* e = records.data();
    const int n = static_cast<int>(records.size());
    std::vector<std::pair<int, int>> items; // depth, index
    std::vector<int> depth(static_cast<std::size_t>(n), -1);
    std::vector<Group> groups;
    int i = 0;
    while (i < n) {
        const int d = Depth(groups, e, i);
        // An element that is not drawn opens no group and keeps its depth of -1, which leaves it
        // out of the sort below.
        if (d == -1) {
            ++i;
            continue;
        }
        depth[i] = d;
        groups.emplace_back();
        groups.back().members.push_back(i);
        groups.back().anchor = e[i].anchorIndex;
        std::copy(e[i].rect, e[i].rect + 4, groups.back().rect);
        if (e[i].placeholder) {
            // A placeholder stands alone in its group, with a group rectangle from about -1.7e38
            // to 1.7e38 on both axes. The quick rectangle test therefore passes for ordinary
            // elements, and the test against the member's own rectangle decides.
            groups.back().rect[0] = groups.back().rect[1] = -1.7014117e38f;
            groups.back().rect[2] = groups.back().rect[3] = 3.4028235e38f;
            ++i;
            continue;
        }
        int j = i + 1;
        for (; j < n; ++j) {
            Group& g = groups.back();
            // Testing for exactly 8 is enough: a group is closed while it has fewer than 8 members
            // and then grows by one at a time, so it cannot step over the limit.
            if (g.closed && g.members.size() == 8)
                break;
            // A record that does not match the opener closes a group of fewer than 8 and may then
            // join it. A group that already has 8 or more matching members ends here, and the
            // record opens the next one. Open groups have no upper limit, so a long stretch of one
            // material stays together.
            if (!Same(e[j], e[i]) || e[j].placeholder) {
                if (g.members.size() >= 8)
                    break;
                g.closed = true;
            }
            // The depth is taken before the record joins the group, so that it cannot find itself
            // there. A record that is not drawn gets -1 and does not join, though it may just have
            // closed the group.
            depth[j] = Depth(groups, e, j);
            if (depth[j] != -1) {
                Group& h = groups.back();
                h.members.push_back(j);
                h.anchor = std::max(h.anchor, static_cast<int>(e[j].anchorIndex));
                // All four edges are worked out before the rectangle is written, because the far
                // edges need the old corner. The group's value stands first in each std::min and
                // std::max, which return their first argument when the other is NaN, so a member
                // with a NaN corner leaves the group's edges on that axis alone.
                const float x0 = std::min(h.rect[0], e[j].rect[0]);
                const float y0 = std::min(h.rect[1], e[j].rect[1]);
                const float x1 = std::max(h.rect[0] + h.rect[2], e[j].rect[0] + e[j].rect[2]);
                const float y1 = std::max(h.rect[1] + h.rect[3], e[j].rect[1] + e[j].rect[3]);
                h.rect[0] = x0;
                h.rect[1] = y0;
                h.rect[2] = x1 - x0;
                h.rect[3] = y1 - y0;
            }
        }
        // The next group starts at the record that ended this one, so no record is passed over.
        i = j;
    }
    for (int k = 0; k < n; ++k)
        if (depth[k] != -1)
            items.push_back({depth[k], k});
    // Pairs sort by depth and then by index, which keeps the hierarchy order within a depth.
    // Depths 0, 1, 0 for three records give the pairs (0,0), (1,1), (0,2) and thus the order 0, 2,
    // 1.
    std::stable_sort(items.begin(), items.end());
    std::vector<int> order;
    for (const auto& item : items)
        order.push_back(records[item.second].anchorIndex);
    return order;
}

} // namespace plain

TEST(CanvasBatchOrder, LargeCanvasesOrderAsThePlainSearchDoes) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-300.0f, 300.0f);
    std::uniform_real_distribution<float> small(0.0f, 12.0f);
    std::uniform_real_distribution<float> large(50.0f, 400.0f);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int round = 0; round < 40; ++round) {
        // Canvases grow from 64 to 64 + 39 x 17 = 727 elements, with one to five materials, so
        // both long stretches of one material and quickly changing ones occur.
        const int n = 64 + round * 17;
        const int materials = 1 + round % 5;
        std::vector<CanvasElementRecord> records;
        for (int i = 0; i < n; ++i) {
            const int kind = pick(random);
            // About one element in twenty is 50 to 400 units wide and high among small ones of at
            // most 12, so the search meets rectangles that cover many others.
            const bool big = kind < 5;
            const float w = big ? large(random) : small(random);
            const float h = big ? large(random) : small(random);
            CanvasElementRecord r = Record(i, static_cast<std::uint32_t>(1 + kind % materials),
                                           position(random), position(random), w, h);
            // One value in a hundred makes a placeholder and one makes an element without a
            // material, so that both kinds also turn up in the middle of groups and not just in
            // the small table.
            if (kind == 99) {
                r.placeholder = true;
                r.vertexCount = 0;
                r.vertices = nullptr;
                r.material = 0;
            } else if (kind == 98) {
                r.material = 0; // not drawn
            }
            records.push_back(r);
        }
        EXPECT_EQ(Order(records), plain::Order(records)) << "round " << round;
    }
}

// Rectangles the grid cannot place (not finite, or spanning more cells than it enters) are
// tested in full beside the ones it places.
TEST(CanvasBatchOrder, UnplaceableRectanglesOrderAsThePlainSearchDoes) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> position(0.0f, 500.0f);
    std::uniform_real_distribution<float> size(1.0f, 20.0f);
    std::uniform_int_distribution<int> pick(0, 19);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int round = 0; round < 20; ++round) {
        std::vector<CanvasElementRecord> records;
        for (int i = 0; i < 150; ++i) {
            CanvasElementRecord r =
                Record(i, static_cast<std::uint32_t>(1 + i % 3), position(random), position(random),
                       size(random), size(random));
            // Four of the twenty values distort the rectangle, so around 30 of the 150 elements in
            // a round are odd and the rest are ordinary ones they have to be ordered against.
            switch (pick(random)) {
            case 0:
                // With a NaN x both comparisons on the x axis are false, so the element overlaps
                // whatever it meets on the y axis, wherever that lies in x.
                r.rect[0] = nan;
                break;
            case 1:
                r.rect[2] = inf;
                break;
            case 2:
                r.rect[2] = r.rect[3] = 450.0f;
                break; // more cells than a member enters
            case 3:
                // With a negative height the far edge lies below the near one. At y = 10 the edges
                // are 10 and 5, and the overlap test then holds on this axis for rectangles that
                // reach from 5 or lower up to 10 or higher.
                r.rect[3] = -5.0f;
                break;
            default:
                break;
            }
            records.push_back(r);
        }
        EXPECT_EQ(Order(records), plain::Order(records)) << "round " << round;
    }
}

// Holds BakeColor to whole byte results. Factors multiply and the result stops at 255: 200 x 2 and
// 100 x 3 both give 255, while 50 x 4 gives 200. A NaN factor gives 0. In linear mode 128 becomes
// 55 (128/255 is about 0.502, its linear value about 0.216, times 255), and alpha 77 passes
// unconverted.
TEST(CanvasBatchColor, BakeTable) {
    struct Case {
        std::uint8_t in[4];
        float factor[4];
        bool linear;
        std::uint8_t out[4];
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{255, 128, 0, 255}, {1, 1, 1, 1}, false, {255, 128, 0, 255}},
        {{255, 255, 255, 255}, {1, 1, 1, 128.0f / 255.0f}, false, {255, 255, 255, 128}},
        {{200, 100, 50, 255}, {2, 3, 4, 9}, false, {255, 255, 200, 255}},
        {{200, 100, 50, 255}, {nan, 1, 1, nan}, false, {0, 100, 50, 0}},
        {{128, 255, 0, 77}, {1, 1, 1, 1}, true, {55, 255, 0, 77}},
    };
    for (const Case& c : cases) {
        std::uint8_t out[4];
        BakeColor(c.in, c.factor, c.linear, out);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], c.out[k]) << "component " << k << " of " << int(c.in[0]);
    }
    EXPECT_NEAR(GammaToLinear(0.5f), 0.21404f, 1e-5f);
    // The input is exactly the threshold of the sRGB curve, and the exact comparison shows that
    // the straight segment, a division by 12.92, still applies there.
    EXPECT_EQ(GammaToLinear(0.04045f), 0.04045f / 12.92f);
    // Above 1 a plain power is expected: 2 gives about 5.28, where carrying the sRGB formula on
    // would give about 4.95. The tolerance of 1e-5 tells the two apart.
    EXPECT_NEAR(GammaToLinear(2.0f), std::pow(2.0f, 2.4f), 1e-5f);
}

// Runs the mesh tests in an engine world with the UI module, since the builder makes Mesh objects.
// The batch sets belong to the fixture, so a test can build into them again and again and see what
// is kept.
class CanvasBatchMeshTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        return options;
    }
    void TearDown() override {
        // The sets' meshes are released before the base class takes the world down, because they
        // are objects of that world.
        ClearBatchSets(sets);
        EngineWorldTest::TearDown();
    }
    std::map<unsigned, CanvasBatchSet> sets;
};

// Makes white quads that all lie on the unit square. The corners go (0,0), (0,1), (1,1), (1,0),
// repeating every four vertices. A count that is not a multiple of four leaves an incomplete quad
// at the end, which one test below relies on.
std::vector<CanvasVertex> Quads(int vertexCount, std::uint8_t alpha = 255) {
    std::vector<CanvasVertex> v(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        v[i].position =
            Vector3f(float(i % 4 == 2 || i % 4 == 3), float(i % 4 == 1 || i % 4 == 2), 0);
        v[i].color[0] = v[i].color[1] = v[i].color[2] = 255;
        v[i].color[3] = alpha;
    }
    return v;
}

// Together the runs have 70000 vertices, above the 65535 a mesh may hold, so the second run starts
// a new mesh and is not split. Each mesh then has 35000 / 4 = 8750 quads and 8750 x 6 = 52500
// indices, and lists just the material of its own run.
TEST_F(CanvasBatchMeshTest, SeventyThousandVerticesInTwoRunsMakeTwoMeshes) {
    const std::vector<CanvasVertex> a = Quads(35000), b = Quads(35000);
    const std::vector<CanvasElementRecord> records = {Record(0, 1, 0, 0, 1, 1, a.data(), 35000),
                                                      Record(1, 2, 0, 0, 1, 1, b.data(), 35000)};
    CreateBatchedMesh(records.data(), 2, 1.0f, sets);
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_NE(sets[0].mesh, nullptr);
    ASSERT_NE(sets[1].mesh, nullptr);
    EXPECT_EQ(sets[0].mesh->GetVertexCount(), 35000);
    EXPECT_EQ(sets[1].mesh->GetVertexCount(), 35000);
    EXPECT_EQ(sets[0].materials, std::vector<std::int32_t>{1});
    EXPECT_EQ(sets[1].materials, std::vector<std::int32_t>{2});
    EXPECT_EQ(sets[0].mesh->GetIndexCount(), 35000 / 4 * 6);
}

// A single run of 70000 vertices fits in no mesh, and a run is not divided. The error is logged
// once and the set still gets a mesh, with no vertices and no indices, so code that walks the sets
// finds an object there. The run is looked for under index 1.
TEST_F(CanvasBatchMeshTest, OneRunAboveTheLimitIsReportedAndLeftWithoutGeometry) {
    EngineLogCapture log;
    const std::vector<CanvasVertex> a = Quads(70000);
    const std::vector<CanvasElementRecord> records = {Record(0, 1, 0, 0, 1, 1, a.data(), 70000)};
    CreateBatchedMesh(records.data(), 1, 1.0f, sets);
    EXPECT_EQ(
        log.CountExact("Canvas element contains more than 65535 vertices. This is not supported"),
        1);
    ASSERT_EQ(sets.count(1), 1u);
    ASSERT_NE(sets[1].mesh, nullptr);
    EXPECT_EQ(sets[1].mesh->GetVertexCount(), 0);
    EXPECT_EQ(sets[1].mesh->GetIndexCount(), 0);
}

TEST_F(CanvasBatchMeshTest, CanvasAlphaHalfGives128AndPositionsGoThroughTheMatrix) {
    const std::vector<CanvasVertex> a = Quads(4);
    std::vector<CanvasElementRecord> records = {Record(0, 1, 0, 0, 1, 1, a.data(), 4)};
    records[0].matrix.SetTranslate(Vector3f(10, 20, 0));
    // The canvas alpha of 0.5 becomes a byte first: 0.5 x 255 + 0.5 = 128. A vertex alpha of 255
    // therefore bakes to 128, and red stays 255 because the canvas alpha touches the alpha
    // component alone.
    CreateBatchedMesh(records.data(), 1, 0.5f, sets);
    Mesh* mesh = sets[0].mesh;
    ASSERT_NE(mesh, nullptr);
    auto color = mesh->GetVertexData().GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    auto position = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    EXPECT_EQ((*color).a, 128);
    EXPECT_EQ((*color).r, 255);
    // The third vertex is the corner (1,1), which the translation by (10,20) takes to (11,21).
    // Vertex 0 would show the translation alone, without the vertex's own position.
    ++position, ++position;
    EXPECT_EQ(*position, Vector3f(11, 21, 0));
}

// A run of 6 vertices makes one quad; the next run's quad still starts at its own first vertex.
TEST_F(CanvasBatchMeshTest, AnOddRunDoesNotShiftTheQuadsAfterIt) {
    // Six vertices give 6 / 4 = 1 quad, but they still take up six places in the mesh. The second
    // run starts at vertex 6, so its indices are 6 to 9. Counting quads from the start of the mesh
    // would join vertices of both runs.
    const std::vector<CanvasVertex> a = Quads(6), b = Quads(4);
    const std::vector<CanvasElementRecord> records = {Record(0, 1, 0, 0, 1, 1, a.data(), 6),
                                                      Record(1, 2, 50, 50, 1, 1, b.data(), 4)};
    CreateBatchedMesh(records.data(), 2, 1.0f, sets);
    Mesh* mesh = sets[0].mesh;
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetSubMeshCount(), 2);
    std::vector<std::uint32_t> second;
    mesh->GetTrianglesOfSubmesh(second, 1);
    EXPECT_EQ(second, (std::vector<std::uint32_t>{6, 7, 8, 8, 9, 6}));
}

// Each run's sub-mesh holds its own quads' indices and the bounds of the positions it wrote;
// a placeholder's sub-mesh holds nothing with zero bounds; the mesh's bounds cover both runs.
TEST_F(CanvasBatchMeshTest, SubMeshesGetTheirRunsIndicesAndBounds) {
    const std::vector<CanvasVertex> a = Quads(8), b = Quads(4);
    std::vector<CanvasElementRecord> records = {Record(0, 1, 0, 0, 1, 1, a.data(), 8),
                                                Record(1, 2, 50, 50, 1, 1, b.data(), 4),
                                                Record(2, 0, 0, 0, 0, 0, nullptr, 0)};
    // Moves the second run's unit square to x 10 to 11 and y 20 to 21. Its centre is (10.5, 20.5),
    // and the bounds of both runs together span 0 to 11 and 0 to 21, hence the centre and extent
    // of (5.5, 10.5) checked for the mesh.
    records[1].matrix.SetTranslate(Vector3f(10, 20, 0));
    records[2].placeholder = true;
    records[2].vertices = nullptr;
    CreateBatchedMesh(records.data(), 3, 1.0f, sets);
    Mesh* mesh = sets[0].mesh;
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetSubMeshCount(), 3);
    std::vector<std::uint32_t> first, second;
    mesh->GetTrianglesOfSubmesh(first, 0);
    mesh->GetTrianglesOfSubmesh(second, 1);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(second, (std::vector<std::uint32_t>{8, 9, 10, 10, 11, 8}));
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    // The second run starts right behind the first one's 8 vertices, and its indices count from
    // the start of the mesh, not of the sub-mesh.
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 8u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 4u);
    const AABB& run0 = mesh->GetSubMesh(0).localAABB;
    const AABB& run1 = mesh->GetSubMesh(1).localAABB;
    const AABB& none = mesh->GetSubMesh(2).localAABB;
    EXPECT_EQ(run0.center, Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(run0.extent, Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(run1.center, Vector3f(10.5f, 20.5f, 0));
    EXPECT_EQ(none.center, Vector3f(0, 0, 0));
    EXPECT_EQ(none.extent, Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().center, Vector3f(5.5f, 10.5f, 0));
    EXPECT_EQ(mesh->GetBounds().extent, Vector3f(5.5f, 10.5f, 0));
    EXPECT_EQ(sets[0].nestedMarkers, (std::vector<std::uint8_t>{0, 0, 1}));
}

// Every vertex as the plain steps give it: position through the matrix, normal and tangent
// through the matrix divided by its first column's length, uvs copied, colour baked by the
// element's colour, group alpha and canvas alpha; each run's bounds those of its positions.
// Matrices with rotation, scale and translation; equal to the bit.
TEST_F(CanvasBatchMeshTest, VerticesBakeAsThePlainStepsGiveThem) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> byte(0, 255);
    constexpr int kRecords = 12;
    std::vector<std::vector<CanvasVertex>> vertices(kRecords);
    std::vector<CanvasElementRecord> records;
    for (int i = 0; i < kRecords; ++i) {
        for (int v = 0; v < 8; ++v) {
            CanvasVertex x;
            x.position = Vector3f(value(random), value(random), value(random));
            x.normal = Vector3f(unit(random), unit(random), unit(random));
            for (float& t : x.tangent)
                t = unit(random) - 0.5f;
            x.uv0 = Vector2f(unit(random), unit(random));
            x.uv1 = Vector2f(unit(random), unit(random));
            for (std::uint8_t& c : x.color)
                c = static_cast<std::uint8_t>(byte(random));
            vertices[i].push_back(x);
        }
        // Records far apart, one material: one run in record order.
        CanvasElementRecord r = Record(i, 1, 100.0f * i, 0, 10, 10, vertices[i].data(), 8);
        // Every third matrix has an x scale of 1 and the others 0.5 to 3.5. The y scale differs
        // from x, so dividing by the first column's length does not make the axes equal: a scale
        // of (2, 3, 2) leaves (1, 1.5, 1), and the expected normals have to show that.
        const float scale = i % 3 == 0 ? 1.0f : 0.5f + unit(random) * 3.0f;
        Quaternionf q;
        EulerToQuaternion(Vector3f(value(random), value(random), value(random)), q);
        r.matrix.SetTRS(Vector3f(value(random), value(random), value(random)), q,
                        Vector3f(scale, scale * 1.5f, 2.0f));
        // Records 1, 5 and 9 keep the default colour, and in the next line the even records keep a
        // group alpha of 1, so the bake is also tried with factors left at their plain values.
        if (i % 4 != 1)
            r.color = ColorRGBAf(unit(random), unit(random), unit(random), unit(random));
        r.groupAlpha = i % 2 == 0 ? 1.0f : unit(random);
        records.push_back(r);
    }
    const float canvasAlpha = 0.75f;
    CreateBatchedMesh(records.data(), kRecords, canvasAlpha, sets);
    Mesh* mesh = sets[0].mesh;
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), kRecords * 8);
    const VertexData& data = mesh->GetVertexData();
    auto position = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto normal = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
    auto color = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    auto uv0 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
    auto uv1 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1);
    auto tangent = data.GetChannelIterator<Vector4f>(kShaderChannelTangent);
    // Compares bytes, not values, so a result that is merely close, or a zero of the other sign,
    // fails.
    auto same = [](const void* a, const void* b, std::size_t n) {
        return std::memcmp(a, b, n) == 0;
    };
    // The canvas alpha is rounded to a byte before it is used: 0.75 x 255 + 0.5 = 191.75 is cut to
    // 191, and 191 / 255 is about 0.749. Using 0.75 directly could shift some baked alphas by one.
    const float tint = static_cast<float>(static_cast<int>(canvasAlpha * 255.0f + 0.5f)) / 255.0f;
    Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < kRecords; ++i) {
        const CanvasElementRecord& r = records[i];
        const Matrix4x4f& M = r.matrix;
        const float x = M.Get(0, 0), y = M.Get(1, 0), z = M.Get(2, 0);
        // The length of the matrix's first column, that is, its x scale. A length of nearly zero
        // is replaced by 1, so that the division below cannot produce infinities or NaN.
        float length = std::sqrt(x * x + y * y + z * z);
        if (length <= 1e-6f)
            length = 1.0f;
        Matrix4x4f N = M;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                N.Get(row, col) = M.Get(row, col) / length;
        const float factor[4] = {r.color.r, r.color.g, r.color.b, tint * r.color.a * r.groupAlpha};
        // One material makes one run in record order, so the six iterators go on from record to
        // record and are not set back at the start of each.
        for (int v = 0; v < 8; ++v, ++position, ++normal, ++color, ++uv0, ++uv1, ++tangent) {
            const CanvasVertex& in = vertices[i][v];
            const Vector3f p = M.MultiplyPoint3(in.position);
            const Vector3f n = N.MultiplyVector3(in.normal);
            const Vector3f t3 =
                N.MultiplyVector3(Vector3f(in.tangent[0], in.tangent[1], in.tangent[2]));
            // The matrix turns the first three components of the tangent; the fourth is carried
            // over as it is.
            const Vector4f t(t3.x, t3.y, t3.z, in.tangent[3]);
            std::uint8_t c[4];
            BakeColor(in.color, factor, false, c);
            EXPECT_TRUE(same(&*position, &p, sizeof(p))) << "position " << i << "/" << v;
            EXPECT_TRUE(same(&*normal, &n, sizeof(n))) << "normal " << i << "/" << v;
            EXPECT_TRUE(same(&*tangent, &t, sizeof(t))) << "tangent " << i << "/" << v;
            EXPECT_TRUE(same(&*uv0, &in.uv0, sizeof(in.uv0))) << "uv0 " << i << "/" << v;
            EXPECT_TRUE(same(&*uv1, &in.uv1, sizeof(in.uv1))) << "uv1 " << i << "/" << v;
            EXPECT_EQ(*color, ColorRGBA32(c[0], c[1], c[2], c[3])) << "colour " << i << "/" << v;
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    ASSERT_EQ(mesh->GetSubMeshCount(), 1);
    const AABB& bounds = mesh->GetSubMesh(0).localAABB;
    // The exact comparison asks for bounds taken from the transformed positions and turned into
    // centre and extent in the same way as here.
    EXPECT_EQ(bounds.center, (lo + hi) * 0.5f);
    EXPECT_EQ(bounds.extent, (hi - lo) * 0.5f);
}

// What a canvas's batches are, compared whole: per batch set its materials, nested markers,
// vertex bytes and each sub-mesh's indices.
struct BatchSnapshot {
    // The defaulted comparison covers each member, so a member added here takes part in the
    // rebuild tests without further code.
    struct Set {
        std::vector<std::int32_t> materials;
        std::vector<std::uint8_t> markers;
        std::vector<std::uint8_t> vertexBytes;
        std::vector<std::vector<std::uint32_t>> indices;
        bool operator==(const Set&) const = default;
    };
    std::map<unsigned, Set> sets;
    bool operator==(const BatchSnapshot&) const = default;
};

// Copies what it reads, so that a snapshot stays as it was when the same sets are built again. The
// tests below depend on this.
BatchSnapshot Snapshot(const std::map<unsigned, CanvasBatchSet>& sets) {
    BatchSnapshot snapshot;
    for (const auto& [index, set] : sets) {
        BatchSnapshot::Set& s = snapshot.sets[index];
        s.materials = set.materials;
        s.markers = set.nestedMarkers;
        if (set.mesh == nullptr)
            continue;
        const VertexData& data = set.mesh->GetVertexData();
        // A mesh without vertices may have no data pointer; its byte list then stays empty and
        // still compares equal to that of another empty mesh.
        if (data.GetDataPtr() != nullptr)
            s.vertexBytes.assign(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
        for (int m = 0; m < set.mesh->GetSubMeshCount(); ++m) {
            s.indices.emplace_back();
            set.mesh->GetTrianglesOfSubmesh(s.indices.back(), m);
        }
    }
    return snapshot;
}

// A canvas rebuilt with its kept drawing order (taken again while the ordering's inputs are
// unchanged, made again when they change) gives the batches a full rebuild gives, after each
// kind of change. The canvas is large enough for the depth search's grid.
TEST_F(CanvasBatchMeshTest, RebuildWithTheKeptOrderEqualsAFullRebuild) {
    struct Fixture {
        std::vector<std::vector<CanvasVertex>> vertices;
        std::vector<CanvasElementRecord> records;
        void Add(std::uint32_t material, float x, float y, float w, float h) {
            std::vector<CanvasVertex> quad = Quads(4);
            for (CanvasVertex& v : quad) {
                v.position = Vector3f(x + v.position.x * w, y + v.position.y * h, 0.0f);
                // The green component takes the record's place in the base canvas as a tag. It
                // stays with the vertices when records move, so the drawn order can be told even
                // after the anchors are renumbered. The canvases here have fewer than 256 records,
                // so the tags do not repeat.
                v.color[1] = static_cast<std::uint8_t>(records.size());
            }
            vertices.push_back(quad);
            records.push_back(Record(static_cast<int>(records.size()), material, x, y, w, h));
        }
        // The records point at their vertices, and their anchors are their places.
        void Relink() {
            // Add leaves a record pointing at Record's shared quad, so Relink has to run before a
            // build. It also has to run after each insertion, removal or swap, which changes the
            // places the anchors stand for.
            for (std::size_t i = 0; i < records.size(); ++i) {
                records[i].anchorIndex = static_cast<int>(i);
                records[i].vertices = vertices[i].data();
            }
        }
    };
    auto base = [] {
        Fixture c;
        // A(1), B(2) over A, C(1) over A and B: drawn A, B, C.
        c.Add(1, 0, 0, 10, 10);
        c.Add(2, 5, 5, 10, 10);
        c.Add(1, 8, 8, 10, 10);
        std::mt19937 random(9);
        // The other elements start at 100, clear of the first three, which end at 18. The order
        // among those three thus depends on nothing but themselves.
        std::uniform_real_distribution<float> position(100.0f, 400.0f);
        std::uniform_real_distribution<float> size(2.0f, 40.0f);
        for (int i = 0; i < 90; ++i)
            c.Add(static_cast<std::uint32_t>(1 + i % 3), position(random), position(random),
                  size(random), size(random));
        c.Relink();
        return c;
    };
    // changesOrder marks the cases whose drawing order has to differ afterwards. A false value
    // demands nothing about the order.
    struct Change {
        const char* name;
        std::function<void(Fixture&)> apply;
        bool changesOrder;
    };
    const std::vector<Change> changes = {
        {"nothing", [](Fixture&) {}, false},
        {"a vertex colour and a matrix",
         [](Fixture& c) {
             c.vertices[4][2].color[0] = 7;
             c.records[5].matrix.SetTranslate(Vector3f(3, 4, 0));
             c.records[6].color = ColorRGBAf(0.5f, 1, 1, 1);
         },
         false},
        {"one quad moved apart",
         [](Fixture& c) {
             c.records[1].rect[0] = 1000;
             c.records[1].rect[1] = 1000;
         },
         true},
        {"a material changed", [](Fixture& c) { c.records[1].material = 1; }, true},
        {"a texture changed", [](Fixture& c) { c.records[1].texture = 12345; }, false},
        {"a quad added over the first",
         [](Fixture& c) {
             c.Add(2, 1, 1, 4, 4);
             c.Relink();
         },
         true},
        {"a quad removed",
         [](Fixture& c) {
             c.records.erase(c.records.begin() + 1);
             c.vertices.erase(c.vertices.begin() + 1);
             c.Relink();
         },
         true},
        {"depth changed: the first two swapped in the hierarchy",
         [](Fixture& c) {
             // Records and vertices are swapped together, so each element keeps its tag while
             // Relink gives it the anchor of its new place. The drawn tags then show the new
             // order.
             std::swap(c.records[0], c.records[1]);
             std::swap(c.vertices[0], c.vertices[1]);
             c.Relink();
         },
         true},
        {"a quad's vertices emptied", [](Fixture& c) { c.records[2].vertexCount = 0; }, true},
    };
    // The drawn quads in drawing order, by the tag their vertices carry from the base canvas.
    auto drawn = [](const std::vector<CanvasElementRecord>& records) {
        // Sorts directly, without the cache, so the order it reports cannot be a kept one. Reading
        // vertices[0] is allowed because these canvases hold no placeholders.
        std::vector<CanvasElementRecord> out(records.size());
        const int n = SortElements(records.data(), static_cast<int>(records.size()), out.data());
        std::vector<int> tags;
        for (int i = 0; i < n; ++i)
            tags.push_back(out[i].vertices[0].color[1]);
        return tags;
    };
    for (const Change& change : changes) {
        Fixture canvas = base();
        // A new cache for each change. The first build fills it from the unchanged canvas, so the
        // build after the change meets a cache that may be out of date.
        OrderCache cache;
        CreateBatchedMesh(canvas.records.data(), static_cast<int>(canvas.records.size()), 1.0f,
                          sets, &cache);
        const std::vector<int> before = drawn(canvas.records);
        change.apply(canvas);
        // Taken after the change, which may have added or removed a record.
        const int n = static_cast<int>(canvas.records.size());
        CreateBatchedMesh(canvas.records.data(), n, 1.0f, sets, &cache);
        const BatchSnapshot kept = Snapshot(sets);
        // Without a cache the order is made from nothing. It is built into the same sets, which is
        // why the result to be compared was copied out first.
        CreateBatchedMesh(canvas.records.data(), n, 1.0f, sets);
        const BatchSnapshot full = Snapshot(sets);
        EXPECT_TRUE(kept == full) << change.name;
        // The case is one where a stale order would show.
        if (change.changesOrder)
            EXPECT_NE(drawn(canvas.records), before) << change.name;
        // And taken again unchanged, the kept order still gives the same batches.
        CreateBatchedMesh(canvas.records.data(), n, 1.0f, sets, &cache);
        EXPECT_TRUE(Snapshot(sets) == full) << change.name << ", rebuilt again";
    }
}

// The bounds a canvas's batches carry: per batch set the mesh's and each sub-mesh's, as bytes.
std::vector<std::uint8_t> Bounds(const std::map<unsigned, CanvasBatchSet>& sets) {
    std::vector<std::uint8_t> bytes;
    auto put = [&](const AABB& b) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&b);
        bytes.insert(bytes.end(), p, p + sizeof(AABB));
    };
    for (const auto& [index, set] : sets) {
        if (set.mesh == nullptr)
            continue;
        put(set.mesh->GetBounds());
        for (int m = 0; m < set.mesh->GetSubMeshCount(); ++m)
            put(set.mesh->GetSubMesh(m).localAABB);
    }
    return bytes;
}

// A canvas rebuilt with its meshes kept (only the elements whose matrix, colour, group alpha
// or vertices changed baked again) gives the vertices, indices, bounds and entries a full
// rebuild gives, after each kind of change; the meshes are kept exactly when the layout did not
// change. Two canvases: many small quads in one mesh, and large elements over two meshes.
TEST_F(CanvasBatchMeshTest, RebuildWithKeptMeshesEqualsAFullRebuild) {
    struct Fixture {
        std::vector<std::vector<CanvasVertex>> vertices;
        std::vector<CanvasElementRecord> records;
        // Counts up for each new set of vertices, so the first element gets 1 and no two get the
        // same stamp. 0 is never given out here and stands for "unknown" in the changes below.
        std::uint32_t stamp = 0;
        float alpha = 1.0f;
        void Add(std::uint32_t material, float x, float y, float w, float h, int count = 4) {
            std::vector<CanvasVertex> quads = Quads(count);
            for (std::size_t v = 0; v < quads.size(); ++v) {
                // Each further quad of an element moves by 0.001 in x. Without this the 5000 quads
                // of a large element would be identical, and vertices baked to the wrong place
                // could go unnoticed.
                const float step = static_cast<float>(v / 4) * 0.001f;
                quads[v].position =
                    Vector3f(x + quads[v].position.x * w + step, y + quads[v].position.y * h, 0.0f);
                quads[v].color[1] = static_cast<std::uint8_t>(records.size());
            }
            vertices.push_back(quads);
            CanvasElementRecord r =
                Record(static_cast<int>(records.size()), material, x, y, w, h, nullptr, count);
            r.vertexStamp = ++stamp; // as a renderer gives them
            records.push_back(r);
            Relink();
        }
        void Relink() {
            // Sets the pointers alone, since no change in this test moves a record to another
            // place.
            for (std::size_t i = 0; i < records.size(); ++i)
                records[i].vertices = vertices[i].data();
        }
    };
    auto small = [] {
        Fixture c;
        std::mt19937 random(4);
        std::uniform_real_distribution<float> position(0.0f, 400.0f);
        std::uniform_real_distribution<float> size(2.0f, 30.0f);
        for (int i = 0; i < 90; ++i)
            c.Add(static_cast<std::uint32_t>(1 + i % 3), position(random), position(random),
                  size(random), size(random));
        return c;
    };
    auto large = [] {
        Fixture c;
        // Four elements of 20000 vertices make 80000, more than one mesh can hold, so this canvas
        // checks partial baking across two meshes. The small canvas has 90 x 4 = 360 vertices in a
        // single mesh.
        for (int i = 0; i < 4; ++i)
            c.Add(static_cast<std::uint32_t>(1 + i % 2), 100.0f * i, 0, 50, 50, 20000);
        return c;
    };
    struct Change {
        const char* name;
        std::function<void(Fixture&)> apply;
        // Whether the second build has to hold on to its mesh objects. Unlike changesOrder above
        // it is checked both ways: needlessly making new meshes fails too.
        bool keepsMeshes;
    };
    const std::vector<Change> changes = {
        {"nothing", [](Fixture&) {}, true},
        {"one colour", [](Fixture& c) { c.records[1].color = ColorRGBAf(0.25f, 1, 0.5f, 0.75f); },
         true},
        {"one group alpha", [](Fixture& c) { c.records[3].groupAlpha = 0.5f; }, true},
        {"one matrix (its run's bounds move)",
         [](Fixture& c) { c.records[3].matrix.SetTranslate(Vector3f(-7, 900, 2)); }, true},
        {"a matrix and a colour in different runs",
         [](Fixture& c) {
             c.records[0].matrix.SetScale(Vector3f(2, 3, 1));
             c.records[2].color = ColorRGBAf(1, 0, 0, 1);
         },
         true},
        {"new vertices under a new stamp",
         [](Fixture& c) {
             // The vertices change in place, so their address and count stay the same, and the new
             // stamp is what tells the builder to bake them again.
             for (CanvasVertex& v : c.vertices[1])
                 v.position.x += 3.0f;
             c.records[1].vertexStamp = ++c.stamp;
         },
         true},
        {"new vertices under an unknown stamp",
         [](Fixture& c) {
             // With stamp 0 the address and count are the same as before and the stamp says
             // nothing about the contents, so the element has to be baked again for the changed
             // colour to appear.
             c.vertices[2][0].color[0] = 9;
             c.records[2].vertexStamp = 0;
         },
         true},
        {"the same vertices in a new array",
         [](Fixture& c) {
             // The reverse case: the stamp stays and the address changes. The copy is made while
             // the old array still exists, so the two cannot share an address, and the changed
             // colour is found through the new pointer.
             std::vector<CanvasVertex> copy = c.vertices[1];
             copy[0].color[2] = 1;
             c.vertices[1].swap(copy);
             c.Relink();
         },
         true},
        {"the canvas alpha", [](Fixture& c) { c.alpha = 0.5f; }, false},
        {"a vertex count",
         [](Fixture& c) {
             // Adds one more quad, made of four copies of the first vertex. The count moves the
             // vertices that follow it in the mesh, so the layout no longer fits and new meshes
             // are due.
             c.vertices[1].resize(c.vertices[1].size() + 4, c.vertices[1][0]);
             c.records[1].vertexCount += 4;
             c.records[1].vertexStamp = ++c.stamp;
             c.Relink();
         },
         false},
        {"a texture", [](Fixture& c) { c.records[2].texture = 777; }, false},
        {"a material", [](Fixture& c) { c.records[1].material = 3; }, false},
    };
    for (const auto& [label, make] : std::vector<std::pair<const char*, std::function<Fixture()>>>{
             {"small", small}, {"large", large}}) {
        for (const Change& change : changes) {
            const std::string name = std::string(label) + ": " + change.name;
            Fixture canvas = make();
            OrderCache cache;
            // No change in this test adds or removes records, so one count serves all the builds.
            const int n = static_cast<int>(canvas.records.size());
            CreateBatchedMesh(canvas.records.data(), n, canvas.alpha, sets, &cache);
            std::vector<int> before;
            for (const auto& [index, set] : sets)
                before.push_back(set.mesh != nullptr ? set.mesh->GetInstanceID() : 0);
            change.apply(canvas);
            CreateBatchedMesh(canvas.records.data(), n, canvas.alpha, sets, &cache);
            std::vector<int> after;
            for (const auto& [index, set] : sets)
                after.push_back(set.mesh != nullptr ? set.mesh->GetInstanceID() : 0);
            EXPECT_EQ(before == after, change.keepsMeshes) << name;
            // The full rebuild goes into an empty map without a cache, so nothing of the kept
            // meshes can get into the result they are compared with.
            std::map<unsigned, CanvasBatchSet> fresh;
            CreateBatchedMesh(canvas.records.data(), n, canvas.alpha, fresh);
            EXPECT_TRUE(Snapshot(sets) == Snapshot(fresh)) << name;
            EXPECT_EQ(Bounds(sets), Bounds(fresh)) << name;
            // And rebuilt again with nothing changed, the kept meshes still agree.
            CreateBatchedMesh(canvas.records.data(), n, canvas.alpha, sets, &cache);
            // The snapshot of the fresh sets still holds as the standard, because the canvas has
            // not changed since they were built.
            EXPECT_TRUE(Snapshot(sets) == Snapshot(fresh)) << name << ", rebuilt again";
            EXPECT_EQ(Bounds(sets), Bounds(fresh)) << name << ", rebuilt again";
            // Confirms that the large canvas still spreads over two meshes after each change;
            // otherwise the case would not test what it is there for.
            if (std::string(label) == "large")
                EXPECT_EQ(fresh.size(), 2u) << name;
            // This map is local to the loop, and TearDown clears just the fixture's own sets, so
            // its meshes have to be released here in each round.
            ClearBatchSets(fresh);
        }
    }
}

} // namespace TARNWICK_TEST_UNIT
