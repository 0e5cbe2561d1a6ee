// Culling, render-object lists, one-frame renderers and the maths kernels, each beside a plain
// reference loop in the same run so the ratios are read from one report.

#include "Camera/CameraUtils.h"
#include "Camera/CullingScene.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/RenderObjects.h"
#include "Camera/RendererCulling.h"
#include "Core/Math/MatrixKernels.h"
#include "Core/Math/VertexKernels.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A renderer with empty Render and UpdateTransformInfo bodies, so culled nodes can point at a real
// BaseRenderer object without any drawing work entering the timings.
class BenchRenderer final : public BaseRenderer {
public:
    BenchRenderer() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
};
// Each CullFixture node stores the address of this one object, so it has static lifetime and
// outlives every fixture.
BenchRenderer g_Renderer;

// Scene shared by BM_CullNodes and BM_CullNodesNaive. The parameters in p hold raw pointers into
// nodes and lodMasks, so neither vector may be resized once the constructor has run, and a copied
// fixture would still point at the source's storage.
struct CullFixture {
    std::vector<RendererSceneNode> nodes;
    // Indexed by lodGroupIndex, each entry holding the LOD bit active for that group. Entry 0
    // belongs to nodes without a group, whose own lodMask is 0 and which therefore skip the LOD
    // test.
    std::vector<std::uint8_t> lodMasks = {0, 1, 2, 4};
    SceneCullingParameters p;
    explicit CullFixture(int count) {
        // The fixed seed gives both culling benchmarks the same boxes for a given count, so their
        // times compare the same work.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> pos(-200.0f, 200.0f), size(0.2f, 4.0f);
        nodes.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            RendererSceneNode& n = nodes[std::size_t(i)];
            n.bounds = AABB{Vector3f(pos(rng), pos(rng), pos(rng)),
                            Vector3f(size(rng), size(rng), size(rng))};
            n.layer = std::uint32_t(i % 8);
            n.renderer = &g_Renderer;
            n.lodGroupIndex = i % 4;
            // Because 4 and 3 share no factor, a third of the grouped nodes match their group's
            // active bit. Node 9 has group 1 and mask 1, which meets lodMasks[1] = 1 and passes;
            // node 1 has group 1 and mask 2, which does not. With the ungrouped quarter, about
            // half of all nodes pass this filter.
            n.lodMask = n.lodGroupIndex == 0 ? 0u : 1u << (i % 3);
        }
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
        // The planes come from the projection alone, with no view matrix, so the camera sits at
        // the world origin. The naive loop relies on this when it measures distance from the
        // origin.
        ExtractProjectionPlanes(projection, p.planes);
        p.planeCount = 6;
        // Bits 0 to 6 are set and nodes use layers 0 to 7, so every eighth node (i % 8 == 7) is
        // rejected by its layer.
        p.layerMask = 0x7Fu;
        p.layerCullMode = kLayerCullSpherical;
        // Sets a 60 unit limit on layer 3, well inside the 150 unit far plane, so the distance
        // filter has boxes to reject that the frustum would keep.
        p.layerCullDistances[3] = 60.0f;
        p.lodMasks = lodMasks.data();
        p.lodMaskCount = 4;
        // The view borrows the node array, so it is taken last, after resize has fixed the address
        // and the nodes are filled.
        p.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), count};
    }
};

void BM_CullNodes(benchmark::State& state) {
    CullFixture f(int(state.range(0)));
    // Declared outside the loop so that the same result object is passed to every iteration rather
    // than being built anew in the timed part.
    CullVisibleLists out;
    for (auto _ : state) {
        CullSceneWithoutOcclusion(f.p, out);
        benchmark::DoNotOptimize(out.indices[kDynamicSceneNodes].data());
    }
    // Items are nodes tested, not nodes found visible, so the rate stays comparable with the naive
    // loop at the same count.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullNodes)->Arg(1000)->Arg(10000)->Arg(100000);

// The naive reference: six plane tests per box with the point/extent formula, then the
// same filter tests written inline.
void BM_CullNodesNaive(benchmark::State& state) {
    CullFixture f(int(state.range(0)));
    std::vector<int> out;
    // Room for every node is taken before timing starts, and clear() keeps it, so push_back never
    // reallocates inside the loop.
    out.reserve(f.nodes.size());
    for (auto _ : state) {
        out.clear();
        for (int i = 0; i < int(f.nodes.size()); ++i) {
            const RendererSceneNode& n = f.nodes[std::size_t(i)];
            bool inside = true;
            // Stops at the first plane that rejects the box, so boxes outside an early plane cost
            // fewer than six tests.
            for (int k = 0; k < 6 && inside; ++k) {
                const Plane& pl = f.p.planes[k];
                const float d = Dot(pl.normal, n.bounds.center) + pl.distance;
                // The extent projected on the plane normal: how far the box reaches towards the
                // plane from its centre. A box with d = -1 and r = 2 gives 1 and is kept as
                // touching; with d = -3 and the same r it gives -1 and is rejected.
                const float r = std::fabs(pl.normal.x) * n.bounds.extent.x +
                                std::fabs(pl.normal.y) * n.bounds.extent.y +
                                std::fabs(pl.normal.z) * n.bounds.extent.z;
                inside = d + r >= 0.0f;
            }
            // Layer 7 gives bit 0x80, which 0x7F does not contain, so the node is dropped.
            if (!inside || !(f.p.layerMask & (1u << n.layer)))
                continue;
            if (n.lodMask != 0 && !(n.lodMask & f.lodMasks[std::size_t(n.lodGroupIndex)]))
                continue;
            // A limit of 0 means the layer has no distance limit. Otherwise squares are compared
            // to avoid a root: on layer 3 the bound is 3600, so a centre at (50, 40, 0) with 4100
            // is dropped and one at (40, 40, 0) with 3200 stays.
            const float limit = f.p.layerCullDistances[n.layer];
            if (limit != 0.0f && SqrMagnitude(n.bounds.center) > limit * limit)
                continue;
            out.push_back(i);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullNodesNaive)->Arg(1000)->Arg(10000)->Arg(100000);

// Render objects: 10k visible nodes over 64 renderers with their own materials (16 shaders,
// queues 2000 and 2450 opaque, 3000 transparent) built into lists and sorted, against the
// same std::sort of the already built keys.
class MaterialRenderer final : public BaseRenderer {
public:
    // The material is a plain integer id, which BenchObjectServices turns into a shader and a
    // queue by arithmetic.
    explicit MaterialRenderer(int material) : BaseRenderer(1), m_Material(material) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterial(int) const override { return m_Material; }

private:
    int m_Material;
};

// Replaces the material and shader lookups with arithmetic, so the list building is timed without
// the cost of real asset lookups.
class BenchObjectServices final : public NullRenderObjectServices {
public:
    int ResolveMaterialOrDefault(int material) override { return material; }
    // Ids 1 to 64 map onto shaders 1 to 16, four materials to each; material 7 gives shader 8.
    int GetMaterialShader(int material) override { return material % 16 + 1; }
    int GetShaderQueue(int shader) override {
        // Shaders 8 and 16 get queue 3000, the five multiples of 3 get 2450 and the other nine get
        // 2000. Over the 10,000 nodes that makes 1,250, 3,125 and 5,625 nodes.
        return shader % 8 == 0 ? 3000 : shader % 3 == 0 ? 2450 : 2000;
    }
};

// Strict ordering by queue, then shader, then material, which groups entries with equal state.
// Both lists and both sorting benchmarks use it, so their times differ by the building and copying
// work and not by the comparison.
bool RenderObjectLess(const RenderObjectEntry& a, const RenderObjectEntry& b) {
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.shader != b.shader)
        return a.shader < b.shader;
    if (a.material != b.material)
        return a.material < b.material;
    // Within one material the larger distance comes first, so 80 sorts ahead of 20. Entries equal
    // in all four keys have no fixed order, since std::sort is not stable.
    return a.distance > b.distance;
}

// Nodes hold raw pointers to the renderers owned here, so the fixture must live as long as its
// nodes are in use.
struct RenderObjectFixture {
    std::vector<std::unique_ptr<MaterialRenderer>> renderers;
    std::vector<VisibleNode> nodes;
    RenderObjectBuildInput input;
    BenchObjectServices services;
    // Declared after services because members are destroyed in reverse order: the installation
    // ends while the object it refers to still exists.
    ScopedServiceInstall<RenderObjectServices> installed{RenderObjectServicesSlot(), services};
    RenderObjectFixture() {
        for (int m = 0; m < 64; ++m)
            renderers.push_back(std::make_unique<MaterialRenderer>(m + 1));
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> pos(-100.0f, 100.0f);
        nodes.resize(10000);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Deals the renderers out in turn, so neighbouring nodes have different materials and
            // the built lists start far from sorted order.
            nodes[i].renderer = renderers[i % renderers.size()].get();
            nodes[i].worldAABB = AABB{Vector3f(pos(rng), pos(rng), pos(rng)), Vector3f(1, 1, 1)};
        }
        // With an identity matrix camera space equals world space, so the random positions
        // directly determine the distances.
        input.worldToCamera.SetIdentity();
    }
};

void BM_BuildAndSortRenderObjects(benchmark::State& state) {
    RenderObjectFixture f;
    DynamicArray<RenderObjectEntry> opaque, transparent;
    for (auto _ : state) {
        // Both lists start each iteration empty, so every pass builds and sorts the same 10,000
        // nodes.
        opaque.clear();
        transparent.clear();
        BuildRenderObjectLists(f.input, f.nodes, opaque, transparent);
        std::sort(opaque.begin(), opaque.end(), RenderObjectLess);
        std::sort(transparent.begin(), transparent.end(), RenderObjectLess);
        benchmark::DoNotOptimize(opaque.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BuildAndSortRenderObjects);

void BM_SortRenderObjectKeysOnly(benchmark::State& state) {
    RenderObjectFixture f;
    DynamicArray<RenderObjectEntry> builtOpaque, builtTransparent;
    // Built once before timing, so the loop below measures only copying and sorting.
    BuildRenderObjectLists(f.input, f.nodes, builtOpaque, builtTransparent);
    std::vector<RenderObjectEntry> opaque, transparent;
    for (auto _ : state) {
        // Sorting works in place, so the unsorted entries are copied back each time; otherwise
        // every pass after the first would sort sorted input. The copy is part of the measured
        // time.
        opaque.assign(builtOpaque.begin(), builtOpaque.end());
        transparent.assign(builtTransparent.begin(), builtTransparent.end());
        std::sort(opaque.begin(), opaque.end(), RenderObjectLess);
        std::sort(transparent.begin(), transparent.end(), RenderObjectLess);
        benchmark::DoNotOptimize(opaque.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SortRenderObjectKeysOnly);

void BM_OneFrameRenderersPooled(benchmark::State& state) {
    // The pools must exist before the first DrawMeshIntermediate call for the renderers to come
    // from them.
    CreateIntermediateRendererPools();
    Matrix4x4f m;
    m.SetIdentity();
    IntermediateRendererList list;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            DrawMeshIntermediate(m, nullptr, 1, 0, true, true, 0, &list);
        // Releasing is timed along with creation, and it leaves the list without renderers before
        // the pools are destroyed.
        list.ClearFrom(0);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    // Destroying the pools here also matters to BM_OneFrameRenderersNewDelete, which measures the
    // heap path and needs them gone.
    DestroyIntermediateRendererPools();
}
BENCHMARK(BM_OneFrameRenderersPooled);

void BM_OneFrameRenderersNewDelete(benchmark::State& state) {
    Matrix4x4f m;
    m.SetIdentity();
    // Without pools the renderers come from the heap: new and delete per renderer.
    IntermediateRendererList list;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            DrawMeshIntermediate(m, nullptr, 1, 0, true, true, 0, &list);
        list.ClearFrom(0);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_OneFrameRenderersNewDelete);

void BM_MultiplyMatrixArray(benchmark::State& state) {
    std::vector<Matrix4x4f> a(1024), b(1024), out(1024);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The inputs differ per element and are filled before timing, so only the array
        // multiplication is measured.
        a[i].SetTranslate(Vector3f(float(i), 1, 2));
        b[i].SetScale(Vector3f(1, 2, float(i)));
    }
    for (auto _ : state) {
        MultiplyMatrixArray4x4(a.data(), b.data(), out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MultiplyMatrixArray);

void BM_MultiplyMatrixArrayGlm(benchmark::State& state) {
    std::vector<glm::mat4> a(1024), b(1024), out(1024);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = glm::mat4(1.0f);
        // glm matrices are column-major, so index 3 is the translation column.
        a[i][3] = glm::vec4(float(i), 1, 2, 1);
        b[i] = glm::mat4(1.0f);
        b[i][2][2] = float(i);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < a.size(); ++i)
            out[i] = a[i] * b[i];
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MultiplyMatrixArrayGlm);

constexpr int kVertices = 8192;

void BM_SkinFourBonesPNT(benchmark::State& state) {
    // 32 bones, each moved along x by its own index, which makes a blended result easy to work out
    // by hand.
    std::vector<Matrix4x4f> bones(32);
    for (std::size_t i = 0; i < bones.size(); ++i)
        bones[i].SetTranslate(Vector3f(float(i), 0, 0));
    // Ten floats per vertex: position 3, normal 3 and tangent 4, or 40 bytes.
    std::vector<float> in(std::size_t(kVertices) * 10, 0.5f), out(in.size());
    std::vector<BoneInfluence> influences(kVertices);
    // The weights sum to 1, and the modulo keeps each index below 32: vertex 31 uses bones 31, 0,
    // 4 and 8. The offsets give every vertex four different bones.
    for (int v = 0; v < kVertices; ++v)
        influences[std::size_t(v)] = {{0.4f, 0.3f, 0.2f, 0.1f},
                                      {v % 32, (v + 1) % 32, (v + 5) % 32, (v + 9) % 32}};
    const auto* begin = reinterpret_cast<const std::uint8_t*>(in.data());
    for (auto _ : state) {
        // The end pointer is in bytes, hence the float count times 4: 327,680 bytes for 8,192
        // vertices.
        SkinVertices4BonesNormalTangent(bones.data(), begin, begin + in.size() * 4,
                                        influences.data(),
                                        reinterpret_cast<std::uint8_t*>(out.data()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinFourBonesPNT);

void BM_SkinFourBonesPNTGlm(benchmark::State& state) {
    std::vector<glm::mat4> bones(32);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i] = glm::mat4(1.0f);
        bones[i][3] = glm::vec4(float(i), 0, 0, 1);
    }
    std::vector<float> in(std::size_t(kVertices) * 10, 0.5f), out(in.size());
    std::vector<BoneInfluence> influences(kVertices);
    for (int v = 0; v < kVertices; ++v)
        influences[std::size_t(v)] = {{0.4f, 0.3f, 0.2f, 0.1f},
                                      {v % 32, (v + 1) % 32, (v + 5) % 32, (v + 9) % 32}};
    for (auto _ : state) {
        for (int v = 0; v < kVertices; ++v) {
            const BoneInfluence& b = influences[std::size_t(v)];
            // Blends the matrices first and then transforms once per attribute. Vertex 0 uses
            // bones 0, 1, 5 and 9, so its x offset is 0.3 + 1.0 + 0.9 = 2.2 and its position x
            // goes from 0.5 to 2.7.
            const glm::mat4 m = bones[std::size_t(b.boneIndex[0])] * b.weight[0] +
                                bones[std::size_t(b.boneIndex[1])] * b.weight[1] +
                                bones[std::size_t(b.boneIndex[2])] * b.weight[2] +
                                bones[std::size_t(b.boneIndex[3])] * b.weight[3];
            const float* s = &in[std::size_t(v) * 10];
            float* o = &out[std::size_t(v) * 10];
            const glm::vec4 p = m * glm::vec4(s[0], s[1], s[2], 1);
            // A w of 0 leaves the translation out, so normals and tangents are only rotated and
            // scaled.
            const glm::vec4 n = m * glm::vec4(s[3], s[4], s[5], 0);
            const glm::vec4 t = m * glm::vec4(s[6], s[7], s[8], 0);
            o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = n.x, o[4] = n.y, o[5] = n.z;
            // The tangent's fourth component is copied unchanged, since it is not part of the
            // direction.
            o[6] = t.x, o[7] = t.y, o[8] = t.z, o[9] = s[9];
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinFourBonesPNTGlm);

void BM_TransformVerticesPNUV(benchmark::State& state) {
    // Position, normal and one texture coordinate set (2 words copied).
    std::vector<float> in(std::size_t(kVertices) * 8, 0.5f), out(in.size());
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    const auto* begin = reinterpret_cast<const std::uint8_t*>(in.data());
    // The kernel is chosen once outside the loop, so the lookup is not timed.
    const int index = TransformVerticesKernelIndex(2, true, false);
    for (auto _ : state) {
        // The texture coordinates start at byte 24, after six floats, and 32 is the size in bytes
        // of one eight-float vertex.
        TransformVerticesKernels[index](begin, begin + in.size() * 4, begin + 24, m,
                                        reinterpret_cast<std::uint8_t*>(out.data()), 32, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformVerticesPNUV);

void BM_TransformVerticesPNUVGlm(benchmark::State& state) {
    std::vector<float> in(std::size_t(kVertices) * 8, 0.5f), out(in.size());
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(1, 2, 3, 1);
    for (auto _ : state) {
        for (int v = 0; v < kVertices; ++v) {
            const float* s = &in[std::size_t(v) * 8];
            float* o = &out[std::size_t(v) * 8];
            // With translation (1, 2, 3) each position of 0.5 becomes (1.5, 2.5, 3.5), while the
            // normal below keeps its value because its w is 0.
            const glm::vec4 p = m * glm::vec4(s[0], s[1], s[2], 1);
            const glm::vec4 n = m * glm::vec4(s[3], s[4], s[5], 0);
            o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = n.x, o[4] = n.y, o[5] = n.z;
            o[6] = s[6], o[7] = s[7];
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformVerticesPNUVGlm);

} // namespace

BENCHMARK_MAIN();
