// Graphics device core benchmarks; see CMakeLists.txt for what each group compares.

#include "Core/Jobs/JobScheduler.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/Stripifier.h"
#include "GfxDevice/VertexBuffer.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Measures CPU-side graphics work: batching and skinning on a null device, shader parameter
// packing, strip building and sorting. Batching, skinning and the radix sort each have a plain
// reference (a glm loop or std::stable_sort) that reads identical input, because Mesh, SkinData
// and RandomKeys use fixed random seeds. Inputs and devices are built before the timed loop, so
// only the loop body counts. The batching and skinning pairs also report the same number of
// vertices per iteration, so their rates compare directly.
constexpr int kMeshVertices = 200;
constexpr int kMeshes = 64;

// One interleaved vertex stream plus the description the device reads. data.buffer points into
// floats, so floats must not be resized or freed while data is in use.
struct Mesh {
    std::vector<float> floats; // position, normal, uv0: 8 floats
    VertexBufferData data;
    std::vector<uint16_t> indices;
    Mesh() {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> dist(-1, 1);
        floats.resize(size_t(kMeshVertices) * 8);
        for (float& f : floats)
            f = dist(rng);
        data.vertexCount = kMeshVertices;
        // The second number is a byte offset and the last a component count: position at 0, normal
        // at 12 and uv0 at 24. That is 3 + 3 + 2 floats, hence the stride of 32 below.
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        data.channels[1] = ChannelInfo{0, 12, 0, 3};
        data.channels[3] = ChannelInfo{0, 24, 0, 2};
        // The mask has one bit per channel filled above: bits 0, 1 and 3 give 1 + 2 + 8. It has to
        // change together with the channel list.
        data.streams[0].channelMask = 1 | 2 | 8;
        data.streams[0].stride = 32;
        data.buffer = reinterpret_cast<uint8_t*>(floats.data());
        // Each triangle takes three consecutive vertices, so 200 vertices give 198 triangles and
        // 594 indices, and neighbouring triangles share vertices.
        for (int i = 0; i + 2 < kMeshVertices; ++i)
            indices.insert(indices.end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    }
};

void BM_DynamicBatching(benchmark::State& state) {
    NullGfxDevice device;
    // Declared after the device, so it is destroyed first and the slot is released while the
    // device still exists.
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    Mesh mesh;
    ChannelAssigns channels;
    channels.Bind(0, 1);
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0));
    for (auto _ : state) {
        // The limits cover the whole batch: 200 * 64 = 12800 vertices and 594 * 64 = 38016
        // indices, exactly what the 64 calls below add. Raising the loop count without raising
        // these would ask for more than was announced.
        device.BeginDynamicBatching(channels, 1 | 2 | 8, kMeshVertices * kMeshes,
                                    uint32_t(mesh.indices.size()) * kMeshes, kPrimitiveTriangles);
        for (int i = 0; i < kMeshes; ++i)
            device.DynamicBatchMesh(glm::value_ptr(m), mesh.data, 0, kMeshVertices,
                                    mesh.indices.data(), 0, uint32_t(mesh.indices.size()));
        device.EndDynamicBatching(0);
    }
    // Items are vertices, 12800 per iteration, the same count the glm reference reports.
    state.SetItemsProcessed(state.iterations() * kMeshVertices * kMeshes);
}
BENCHMARK(BM_DynamicBatching);

void BM_GlmTransformLoop(benchmark::State& state) {
    Mesh mesh;
    std::vector<float> out(size_t(kMeshVertices) * kMeshes * 8);
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0));
    // The upper 3x3 part drops the translation. Normals can use it directly because m is a pure
    // rotation; a matrix with uneven scale would need the inverse transpose.
    const glm::mat3 r(m);
    for (auto _ : state) {
        float* o = out.data();
        // The one source mesh is read 64 times while o keeps advancing, so the output is as large
        // as a full batch: 12800 vertices of 32 bytes.
        for (int k = 0; k < kMeshes; ++k)
            for (int v = 0; v < kMeshVertices; ++v, o += 8) {
                const float* s = &mesh.floats[size_t(v) * 8];
                const glm::vec3 p = glm::vec3(m * glm::vec4(s[0], s[1], s[2], 1.0f));
                const glm::vec3 n = glm::normalize(r * glm::vec3(s[3], s[4], s[5]));
                o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = n.x, o[4] = n.y, o[5] = n.z;
                o[6] = s[6], o[7] = s[7];
            }
        // Letting the pointer escape stops the compiler from dropping the loop, whose results
        // nothing else reads.
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kMeshVertices * kMeshes);
}
BENCHMARK(BM_GlmTransformLoop);

constexpr int kSkinVertices = 4096;
constexpr int kSkinMeshes = 16;

// Ten floats per vertex: position, normal and a four-component tangent, 40 bytes in all.
// Influences are stored in three forms, for one, two and four bones per vertex, so one object
// serves every variant. Info hands out raw pointers into these vectors, so the object must outlive
// each SkinMeshInfo taken from it.
struct SkinData {
    std::vector<float> source;
    std::vector<glm::mat4> poses;
    std::vector<BoneInfluence4> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    SkinData() {
        std::mt19937 rng(2);
        std::uniform_real_distribution<float> dist(-1, 1);
        source.resize(size_t(kSkinVertices) * 10);
        for (float& f : source)
            f = dist(rng);
        // 32 rotations about z by random angles within one radian either way, drawn from the same
        // generator after the vertices; changing the vertex count therefore changes the poses too.
        for (int b = 0; b < 32; ++b)
            poses.push_back(glm::rotate(glm::mat4(1.0f), dist(rng), glm::vec3(0, 0, 1)));
        for (int v = 0; v < kSkinVertices; ++v) {
            const int b = v % 32;
            // Weights add up to 1, and bone numbers wrap so they stay below 32: vertex 31 uses
            // bones 31, 0, 1 and 2.
            four.push_back(BoneInfluence4{{0.4f, 0.3f, 0.2f, 0.1f},
                                          {b, (b + 1) % 32, (b + 2) % 32, (b + 3) % 32}});
            two.push_back(BoneInfluence2{{0.6f, 0.4f}, {b, (b + 1) % 32}});
            one.push_back(b);
        }
    }
    SkinMeshInfo Info(int bones) const {
        SkinMeshInfo info;
        info.inVertices = reinterpret_cast<const uint8_t*>(source.data());
        info.inStride = info.outStride = 40;
        info.vertexCount = kSkinVertices;
        info.bonesPerVertex = bones;
        // Any count other than 1 or 2 selects the four-bone array. The casts give the branches a
        // common type, which the conditional operator needs; bonesPerVertex is then what tells the
        // layouts apart.
        info.influences = bones == 1   ? static_cast<const void*>(one.data())
                          : bones == 2 ? static_cast<const void*>(two.data())
                                       : static_cast<const void*>(four.data());
        // The matrices lie one after another in the vector, so a pointer to the first float
        // reaches all 32 of them, 16 floats each.
        info.poses = glm::value_ptr(poses[0]);
        info.boneCount = int(poses.size());
        info.normalOffset = 12;
        info.tangentOffset = 24;
        return info;
    }
};

// Skins 16 meshes per iteration, with the bone count as first argument and job workers off or on
// as second. The scheduler is made before the device and destroyed after it: the inner block ends
// the lives of the device and the data before DestroyJobScheduler runs.
void BM_CpuSkinning(benchmark::State& state) {
    const int bones = int(state.range(0));
    const bool workers = state.range(1) != 0;
    if (workers)
        CreateJobScheduler();
    {
        NullGfxDevice device;
        SkinData data;
        std::vector<uint8_t> zeros(size_t(kSkinVertices) * 40);
        std::vector<VBO*> targets;
        // Each mesh gets its own target, so no two SkinMesh calls in a pass write to the same
        // buffer. The zeros give every buffer its full size, 4096 * 40 bytes, before skinning
        // starts.
        for (int i = 0; i < kSkinMeshes; ++i) {
            VBO* vbo = device.CreateVBO();
            VertexBufferData vd;
            vd.vertexCount = kSkinVertices;
            vd.channels[0] = ChannelInfo{0, 0, 0, 3};
            vd.streams[0].channelMask = 1 | 2 | 32;
            vd.streams[0].stride = 40;
            vd.buffer = zeros.data();
            vbo->SetVertexStreamMode(0, 2);
            vbo->UpdateVertexData(vd);
            targets.push_back(vbo);
        }
        const SkinMeshInfo info = data.Info(bones);
        for (auto _ : state) {
            // The announced count matches the 16 SkinMesh calls that follow. EndSkinning is inside
            // the timed loop, so whatever work it does or waits for is part of the result.
            device.BeginSkinning(kSkinMeshes);
            for (VBO* target : targets)
                device.SkinMesh(info, target);
            device.EndSkinning();
        }
        // The buffers came from the device and go back to it before it leaves scope.
        for (VBO* target : targets)
            device.DeleteVBO(target);
        // Read while the scheduler still exists; the null check turns a missing scheduler into 0
        // workers.
        state.counters["workers"] =
            workers && GetJobScheduler() ? GetJobScheduler()->GetThreadCount() : 0;
    }
    if (workers)
        DestroyJobScheduler();
    state.SetItemsProcessed(state.iterations() * kSkinVertices * kSkinMeshes);
}
// Six runs, three bone counts with and without workers. Wall time is used because the main
// thread's CPU time would leave out work done on other threads.
BENCHMARK(BM_CpuSkinning)->ArgsProduct({{1, 2, 4}, {0, 1}})->UseRealTime();

void BM_GlmSkinLoop(benchmark::State& state) {
    const int bones = int(state.range(0));
    SkinData data;
    std::vector<float> out(size_t(kSkinVertices) * 10);
    for (auto _ : state) {
        for (int mesh = 0; mesh < kSkinMeshes; ++mesh)
            for (int v = 0; v < kSkinVertices; ++v) {
                glm::mat4 m;
                // The two-bone weights are written out here and must match the 0.6 and 0.4 that
                // SkinData stores, or the two sides would blend differently. The four-bone branch
                // reads its weights from the array.
                if (bones == 1)
                    m = data.poses[size_t(data.one[size_t(v)])];
                else if (bones == 2)
                    m = data.poses[size_t(data.two[size_t(v)].boneIndex[0])] * 0.6f +
                        data.poses[size_t(data.two[size_t(v)].boneIndex[1])] * 0.4f;
                else {
                    // The sum has to start at zero; starting from an identity matrix would add the
                    // unskinned vertex to the blend.
                    m = glm::mat4(0.0f);
                    for (int k = 0; k < 4; ++k)
                        m += data.poses[size_t(data.four[size_t(v)].boneIndex[k])] *
                             data.four[size_t(v)].weight[k];
                }
                const float* s = &data.source[size_t(v) * 10];
                float* o = &out[size_t(v) * 10];
                const glm::vec3 p = glm::vec3(m * glm::vec4(s[0], s[1], s[2], 1.0f));
                // A blend of rotations is in general no rotation, so lengths must be restored:
                // equal parts of +1 and -1 radian about z shrink x and y by cos(1), about 0.54.
                const glm::vec3 n = glm::normalize(glm::mat3(m) * glm::vec3(s[3], s[4], s[5]));
                const glm::vec3 t = glm::normalize(glm::mat3(m) * glm::vec3(s[6], s[7], s[8]));
                o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = n.x, o[4] = n.y, o[5] = n.z;
                // The tenth float is the tangent's fourth component. It is no part of the
                // direction, so it is copied unchanged.
                o[6] = t.x, o[7] = t.y, o[8] = t.z, o[9] = s[9];
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices * kSkinMeshes);
}
BENCHMARK(BM_GlmSkinLoop)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

// Packs six vectors, a matrix and a texture into a value buffer. Only the vectors are given values
// in the sheet.
void BM_PrepareValuesForDevice(benchmark::State& state) {
    NullGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    GpuProgramParameters params;
    PropertySheet sheet;
    const char* vectors[] = {"_BenchA", "_BenchB", "_BenchC", "_BenchD", "_BenchE", "_BenchF"};
    for (int i = 0; i < 6; ++i) {
        params.AddVectorParam(i, 0, 4, vectors[i], -1, nullptr);
        // The sheet is keyed by the index that Init gives for the name, so parameter and value
        // meet through the same string.
        FastPropertyName name;
        name.Init(vectors[i]);
        const float v[4] = {float(i), 1, 2, 3};
        sheet.SetVector(name.index, v);
    }
    params.AddMatrixParam(6, 0, "_BenchMatrix", 4, 4, -1, nullptr);
    params.AddTextureParam(0, 0, "_BenchTex", kTexDim2D, nullptr);
    // Comes after the last Add call and before the size is asked for, so the buffer is sized for
    // the complete parameter set.
    params.MakeReady();
    std::vector<uint8_t> buffer(size_t(params.GetValuesSize()));
    for (auto _ : state) {
        uint8_t* end =
            params.PrepareValuesForDevice(sheet, buffer.data(), buffer.data(), nullptr, nullptr);
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_PrepareValuesForDevice);

// Makes two triangles per cell over (w + 1) * (h + 1) vertices numbered row by row. With w = 2,
// the cell at x = 1, y = 0 has a = 1, b = 2, c = 4, d = 5 and gives 1 2 4 and 2 5 4: both wind the
// same way and share the edge 2-4.
std::vector<uint32_t> GridIndices(int w, int h) {
    std::vector<uint32_t> list;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = uint32_t(y * (w + 1) + x), b = a + 1, c = a + uint32_t(w + 1),
                           d = c + 1;
            list.insert(list.end(), {a, b, c, b, d, c});
        }
    return list;
}

void BM_Stripify(benchmark::State& state) {
    // 100 by 100 cells give 20000 triangles, or 60000 list indices.
    const std::vector<uint32_t> list = GridIndices(100, 100);
    std::vector<uint32_t> strip;
    for (auto _ : state) {
        StripifyIndices(list.data(), uint32_t(list.size()), strip);
        benchmark::DoNotOptimize(strip.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(list.size() / 3));
    // Uses the strip from the last iteration. A plain list scores 3, while one unbroken strip
    // would come close to 1, since n triangles then need n + 2 indices.
    state.counters["indicesPerTriangle"] = double(strip.size()) / double(list.size() / 3);
}
BENCHMARK(BM_Stripify);

// The fixed seed gives both sorts the same 100000 keys, spread over the full 32-bit range.
std::vector<uint32_t> RandomKeys() {
    std::mt19937 rng(3);
    std::vector<uint32_t> keys(100000);
    for (uint32_t& k : keys)
        k = rng();
    return keys;
}

void BM_RadixSort(benchmark::State& state) {
    const std::vector<uint32_t> keys = RandomKeys();
    for (auto _ : state) {
        RadixSort sorter; // fresh ranks each time, as a first sort
        benchmark::DoNotOptimize(sorter.Sort(keys.data(), uint32_t(keys.size()), false));
    }
}
BENCHMARK(BM_RadixSort);

// Sorts positions instead of keys: keys 30, 10, 20 give ranks 1, 2, 0. Being stable, it leaves
// equal keys in their original order.
void BM_StableSortRanks(benchmark::State& state) {
    const std::vector<uint32_t> keys = RandomKeys();
    std::vector<uint32_t> ranks(keys.size());
    for (auto _ : state) {
        // Refilled on each pass, since otherwise the second pass would sort ranks already in
        // order. The refill is part of the measured time.
        std::iota(ranks.begin(), ranks.end(), 0u);
        std::stable_sort(ranks.begin(), ranks.end(),
                         [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(ranks.data());
    }
}
BENCHMARK(BM_StableSortRanks);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
