// The terrain's level choice and patch vertex fill, each against its plain counterpart in the
// same run, and the heap allocations of a frame whose view did not change.

#include "Core/Memory/MemoryManager.h"
#include "Terrain/Heightmap.h"
#include "Terrain/TerrainRenderer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

// Every heap allocation is counted: malloc and calloc wrapped around the C library's own entry
// points, and the engine's operator new and labelled allocations, which its memory manager
// serves without malloc, wrapped at link time (see CMakeLists.txt).
namespace {
std::atomic<long> gAllocations{0};
void CountAllocation() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
void OnSanitizedFree(const volatile void*) {}
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    CountAllocation();
    return __libc_calloc(count, size);
}
#endif
extern "C" void* __real__Znwm(std::size_t);
extern "C" void* __real__Znam(std::size_t);
extern "C" void* __wrap__Znwm(std::size_t size) {
    CountAllocation();
    return __real__Znwm(size);
}
extern "C" void* __wrap__Znam(std::size_t size) {
    CountAllocation();
    return __real__Znam(size);
}
// AllocateWithLabel, MallocWithLabel's heap path (MallocWithLabelGeneral: temporary memory is
// bumped inline in the caller's stack, no heap allocation) and ReallocWithLabel.
extern "C" void* __real__Z17AllocateWithLabelmm10MemLabelIdjPKci(std::size_t, std::size_t,
                                                                 MemLabelId, uint32_t, const char*,
                                                                 int);
extern "C" void* __wrap__Z17AllocateWithLabelmm10MemLabelIdjPKci(std::size_t size,
                                                                 std::size_t align,
                                                                 MemLabelId label, uint32_t options,
                                                                 const char* file, int line) {
    CountAllocation();
    return __real__Z17AllocateWithLabelmm10MemLabelIdjPKci(size, align, label, options, file, line);
}
extern "C" void* __real__Z22MallocWithLabelGeneralm10MemLabelIdmPKci(std::size_t, MemLabelId,
                                                                     std::size_t, const char*, int);
extern "C" void* __wrap__Z22MallocWithLabelGeneralm10MemLabelIdmPKci(std::size_t size,
                                                                     MemLabelId label,
                                                                     std::size_t align,
                                                                     const char* file, int line) {
    CountAllocation();
    return __real__Z22MallocWithLabelGeneralm10MemLabelIdmPKci(size, label, align, file, line);
}
extern "C" void* __real__Z16ReallocWithLabelPvmm10MemLabelIdjPKci(void*, std::size_t, std::size_t,
                                                                  MemLabelId, uint32_t, const char*,
                                                                  int);
extern "C" void* __wrap__Z16ReallocWithLabelPvmm10MemLabelIdjPKci(void* p, std::size_t size,
                                                                  std::size_t align,
                                                                  MemLabelId label,
                                                                  uint32_t options,
                                                                  const char* file, int line) {
    CountAllocation();
    return __real__Z16ReallocWithLabelPvmm10MemLabelIdjPKci(p, size, align, label, options, file,
                                                            line);
}

// Read by the camera-frame rows in their own file.
long CountedAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

namespace {

constexpr int kLevels = 5; // 513 x 513 samples
constexpr int kSide = 16 * (1 << kLevels) + 1;

// Rolling hills with noise, the patch data computed.
Heightmap& Hills() {
    static Heightmap* map = [] {
        auto* m = new Heightmap(nullptr);
        m->SetSizes(kSide, kSide, kLevels);
        m->SetScale(Vector3f(2, 600, 2));
        std::mt19937 random(7);
        m->GetHeights().resize(size_t(kSide) * kSide);
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z)
                m->GetHeights()[size_t(x) * kSide + size_t(z)] = int16_t(
                    12000 + 8000 * std::sin(x * 0.03) * std::cos(z * 0.02) + int(random() % 16));
        m->GetPrecomputedErrors().assign(size_t(m->GetTotalPatchCount()),
                                         std::numeric_limits<float>::infinity());
        m->GetMinMaxPatchHeights().assign(2 * size_t(m->GetTotalPatchCount()), 0.0f);
        std::vector<int> recomputed;
        m->RecomputeInvalidPatches(recomputed);
        return m;
    }();
    return *map;
}

TerrainView View() {
    TerrainView view;
    view.position = Vector3f(300, 60, 200);
    view.fieldOfView = 60.0f;
    view.nearClip = 0.3f;
    view.targetHeight = 768.0f;
    return view;
}

struct Vertex {
    Vector3f position, normal;
    float uv[2];
};

void FillPatch(const Heightmap& map, int x, int z, int level, Vertex* out) {
    const Heightmap* none[4] = {nullptr, nullptr, nullptr, nullptr};
    map.FillPatchVertices(&out[0].position, &out[0].normal, out[0].uv, sizeof(Vertex), x, z, level,
                          none);
}

// Frames of a camera moving across the terrain: levels chosen and stitched, and the patches
// that became drawn or changed heights filled (edge-mask changes only swap index buffers).
// state.range(0) == 1: every drawn patch filled anew, as in a frame after a jump.
void BM_FrameWithLevels(benchmark::State& state) {
    Heightmap& map = Hills();
    TerrainRenderer renderer(map, Vector3f(0, 0, 0));
    std::vector<TerrainPatch*> drawn;
    std::vector<Vertex> vertices(289);
    TerrainView view = View();
    long filled = 0, frames = 0;
    for (auto _ : state) {
        view.position.x = 100.0f + float(frames % 400) * 2.0f;
        renderer.UpdateLOD(view, -1, 5.0f, 1000.0f);
        renderer.EnforceNeighbourLevels();
        drawn.clear();
        renderer.CollectDrawnPatches(drawn);
        for (TerrainPatch* p : drawn) {
            if (state.range(0) == 1 || (p->flags & kPatchVerticesDirty) != 0) {
                FillPatch(map, p->x, p->y, p->level, vertices.data());
                ++filled;
            }
            p->flags = uint8_t(p->flags & ~(kPatchVerticesDirty | kPatchIndicesDirty));
        }
        ++frames;
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["patches"] = double(drawn.size());
    state.counters["filled_per_frame"] = double(filled) / double(frames);
}
BENCHMARK(BM_FrameWithLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame drawing every level-0 patch.
void BM_FrameAllFinest(benchmark::State& state) {
    Heightmap& map = Hills();
    std::vector<Vertex> vertices(289);
    const int n = 1 << kLevels;
    for (auto _ : state) {
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                FillPatch(map, x, z, 0, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["patches"] = double(n * n);
}
BENCHMARK(BM_FrameAllFinest)->Unit(benchmark::kMillisecond);

// Where the frame's time goes: the level choice and stitching alone.
void BM_LevelChoiceOnly(benchmark::State& state) {
    TerrainRenderer renderer(Hills(), Vector3f(0, 0, 0));
    std::vector<TerrainPatch*> drawn;
    for (auto _ : state) {
        renderer.UpdateLOD(View(), -1, 5.0f, 1000.0f);
        renderer.EnforceNeighbourLevels();
        drawn.clear();
        renderer.CollectDrawnPatches(drawn);
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK(BM_LevelChoiceOnly)->Unit(benchmark::kMicrosecond);

void BM_PatchFill(benchmark::State& state) {
    Heightmap& map = Hills();
    std::vector<Vertex> vertices(289);
    int patch = 0;
    for (auto _ : state) {
        FillPatch(map, patch % 32, (patch / 32) % 32, 0, vertices.data());
        ++patch;
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PatchFill);

// The same vertices through the plain sample reads.
void BM_PlainLoopOverGetHeight(benchmark::State& state) {
    Heightmap& map = Hills();
    std::vector<Vertex> vertices(289);
    const Vector3f scale = map.GetScale();
    const float inverse = 1.0f / float(kSide - 1);
    int patch = 0;
    for (auto _ : state) {
        const int px = patch % 32, pz = (patch / 32) % 32;
        for (int i = 0; i < 17; ++i)
            for (int j = 0; j < 17; ++j) {
                const int x = 16 * px + i, z = 16 * pz + j;
                Vertex& v = vertices[size_t(i * 17 + j)];
                v.position = Vector3f(scale.x * float(x), map.GetHeight(x, z), scale.z * float(z));
                v.normal = map.CalculateNormal(x, z);
                v.uv[0] = float(x) * inverse;
                v.uv[1] = float(z) * inverse;
            }
        ++patch;
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PlainLoopOverGetHeight);

// A static view: after the first frame nothing is allocated.
void BM_StaticViewAllocations(benchmark::State& state) {
    TerrainRenderer renderer(Hills(), Vector3f(0, 0, 0));
    std::vector<TerrainPatch*> drawn;
    drawn.reserve(4096);
    renderer.UpdateLOD(View(), -1, 5.0f, 1000.0f);
    renderer.EnforceNeighbourLevels();
    renderer.CollectDrawnPatches(drawn);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        renderer.UpdateLOD(View(), -1, 5.0f, 1000.0f);
        renderer.EnforceNeighbourLevels();
        drawn.clear();
        renderer.CollectDrawnPatches(drawn);
        allocations += gAllocations.load() - before;
    }
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_StaticViewAllocations);

} // namespace

BENCHMARK_MAIN();
