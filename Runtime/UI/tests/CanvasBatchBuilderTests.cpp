// Canvas batching: the drawing order by overlap groups (tables and random canvases against an
// overlap-order check), runs, packing into meshes of at most 65535 vertices, the vertex colour
// bake (canvas alpha, saturation, NaN, the sRGB conversion), whole-quad indices and bounds per run.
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
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace CanvasBatchBuilder;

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
    const int n = SortElements(records.data(), static_cast<int>(records.size()), out.data());
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(out[i].anchorIndex);
    return order;
}

TEST(CanvasBatchOrder, OverlapKeepsHierarchyOrderAndTheRestJoinsItsBatch) {
    struct Case {
        const char* name;
        std::vector<CanvasElementRecord> records;
        std::vector<int> expected;
    };
    CanvasElementRecord noMaterial = Record(1, 0, 0, 0, 5, 5);
    CanvasElementRecord placeholder = Record(2, 0, 0, 0, 5, 5, nullptr, 0);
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
    EXPECT_EQ(runs[3].first, &ordered[4]);
}

// Random canvases: whenever two drawn records overlap, the one earlier in the hierarchy is
// drawn earlier.
TEST(CanvasBatchOrder, RandomCanvasesKeepTheOrderOfOverlappingElements) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(0.0f, 200.0f);
    std::uniform_real_distribution<float> size(1.0f, 60.0f);
    std::uniform_int_distribution<int> material(1, 3);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + round % 40;
        std::vector<CanvasElementRecord> records;
        for (int i = 0; i < n; ++i)
            records.push_back(Record(i, static_cast<std::uint32_t>(material(random)),
                                     position(random), position(random), size(random),
                                     size(random)));
        const std::vector<int> order = Order(records);
        ASSERT_EQ(static_cast<int>(order.size()), n);
        std::vector<int> place(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            place[order[k]] = k;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const float* ra = records[a].rect;
                const float* rb = records[b].rect;
                const bool overlap = !(ra[0] + ra[2] < rb[0] || rb[0] + rb[2] < ra[0] ||
                                       ra[1] + ra[3] < rb[1] || rb[1] + rb[3] < ra[1]);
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

struct Group {
    std::vector<int> members;
    int anchor = 0;
    float rect[4] = {0, 0, 0, 0};
    bool closed = false;
};
bool Overlap(const float a[4], const float b[4]) {
    return !(a[0] + a[2] < b[0] || b[0] + b[2] < a[0] || a[1] + a[3] < b[1] || b[1] + b[3] < a[1]);
}
bool Same(const CanvasElementRecord& a, const CanvasElementRecord& b) {
    return a.material == b.material && a.texture == b.texture;
}
int GroupDepth(const Group& g, const CanvasElementRecord* e, int i) {
    if (g.anchor > i || !Overlap(g.rect, e[i].rect))
        return -1;
    if (!g.closed &&
        (g.members.front() == i || (Same(e[g.members.front()], e[i]) && !e[i].placeholder)))
        return -1;
    for (int m : g.members)
        if (Overlap(e[m].rect, e[i].rect))
            return g.anchor;
    return -1;
}
int Depth(const std::vector<Group>& groups, const CanvasElementRecord* e, int i) {
    if ((e[i].vertices == nullptr || e[i].vertexCount == 0 || e[i].material == 0) &&
        !e[i].placeholder)
        return -1;
    int last = static_cast<int>(groups.size()) - 1;
    if (last >= 0 && !groups[last].closed)
        --last;
    for (int g = last; g >= 0; --g)
        if (const int v = GroupDepth(groups[g], e, i); v >= 0)
            return v + 1;
    return 0;
}
std::vector<int> Order(const std::vector<CanvasElementRecord>& records) {
    const CanvasElementRecord* e = records.data();
    const int n = static_cast<int>(records.size());
    std::vector<std::pair<int, int>> items; // depth, index
    std::vector<int> depth(static_cast<std::size_t>(n), -1);
    std::vector<Group> groups;
    int i = 0;
    while (i < n) {
        const int d = Depth(groups, e, i);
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
            groups.back().rect[0] = groups.back().rect[1] = -1.7014117e38f;
            groups.back().rect[2] = groups.back().rect[3] = 3.4028235e38f;
            ++i;
            continue;
        }
        int j = i + 1;
        for (; j < n; ++j) {
            Group& g = groups.back();
            if (g.closed && g.members.size() == 8)
                break;
            if (!Same(e[j], e[i]) || e[j].placeholder) {
                if (g.members.size() >= 8)
                    break;
                g.closed = true;
            }
            depth[j] = Depth(groups, e, j);
            if (depth[j] != -1) {
                Group& h = groups.back();
                h.members.push_back(j);
                h.anchor = std::max(h.anchor, static_cast<int>(e[j].anchorIndex));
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
        i = j;
    }
    for (int k = 0; k < n; ++k)
        if (depth[k] != -1)
            items.push_back({depth[k], k});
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
        const int n = 64 + round * 17;
        const int materials = 1 + round % 5;
        std::vector<CanvasElementRecord> records;
        for (int i = 0; i < n; ++i) {
            const int kind = pick(random);
            const bool big = kind < 5;
            const float w = big ? large(random) : small(random);
            const float h = big ? large(random) : small(random);
            CanvasElementRecord r = Record(i, static_cast<std::uint32_t>(1 + kind % materials),
                                           position(random), position(random), w, h);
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
    EXPECT_EQ(GammaToLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(GammaToLinear(2.0f), std::pow(2.0f, 2.4f), 1e-5f);
}

class CanvasBatchMeshTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        return options;
    }
    void TearDown() override {
        ClearBatchSets(sets);
        EngineWorldTest::TearDown();
    }
    std::map<unsigned, CanvasBatchSet> sets;
};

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
    CreateBatchedMesh(records.data(), 1, 0.5f, sets);
    Mesh* mesh = sets[0].mesh;
    ASSERT_NE(mesh, nullptr);
    auto color = mesh->GetVertexData().GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    auto position = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    EXPECT_EQ((*color).a, 128);
    EXPECT_EQ((*color).r, 255);
    ++position, ++position;
    EXPECT_EQ(*position, Vector3f(11, 21, 0));
}

// A run of 6 vertices makes one quad; the next run's quad still starts at its own first vertex.
TEST_F(CanvasBatchMeshTest, AnOddRunDoesNotShiftTheQuadsAfterIt) {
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

} // namespace TARNWICK_TEST_UNIT
