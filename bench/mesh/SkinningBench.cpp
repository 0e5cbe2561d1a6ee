// CPU skinning of 10,000 vertices (positions, normals, tangents) with 1, 2 and 4 bones per
// vertex: the skinning task (vector kernels) against a plain per-vertex matrix loop, and four
// tasks run as jobs on the workers against the same four run one after another.
#include "Core/Jobs/JobScheduler.h"
#include "Core/Math/VertexKernels.h"
#include "Meshes/Skinning.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kVertices = 10000;
constexpr int kBones = 32;
// Ten floats per vertex: position at byte 0, normal at 12, and a four-float tangent at 24.
constexpr int kStride = 40;

struct SkinData {
    // The order matters: out is sized from in.size() in the initialiser list, so in has to be
    // declared first.
    std::vector<uint8_t> in, out;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    std::vector<Matrix4x4f> bones;

    SkinData()
        : in(size_t(kVertices) * kStride), out(in.size()), four(kVertices), two(kVertices),
          one(kVertices), bones(kBones) {
        // The fixed seed gives the same vertices, matrices and bone indices in every run.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (float* f = reinterpret_cast<float*>(in.data());
             f < reinterpret_cast<float*>(in.data() + in.size()); ++f)
            *f = d(rng);
        for (Matrix4x4f& m : bones) {
            for (float& e : m.m_Data)
                e = d(rng);
            // Matrices are column-major, so these elements form the bottom row (0, 0, 0, 1). That
            // keeps each bone affine, with its translation in elements 12 to 14.
            m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0;
            m.m_Data[15] = 1;
        }
        for (int v = 0; v < kVertices; ++v) {
            for (int k = 0; k < 4; ++k) {
                four[size_t(v)].weight[k] = 0.25f;
                four[size_t(v)].boneIndex[k] = int32_t(rng() % kBones);
            }
            // The smaller tables reuse the first bone indices of the four-bone table, with weights
            // that again sum to 1.
            two[size_t(v)] = BoneInfluence2{
                {0.5f, 0.5f}, {four[size_t(v)].boneIndex[0], four[size_t(v)].boneIndex[1]}};
            one[size_t(v)] = four[size_t(v)].boneIndex[0];
        }
    }
    // The task points into this object's vertices and influences and into the caller's output, so
    // all must outlive it. The output needs kVertices * kStride = 400,000 bytes.
    SkinMeshTask Task(int bonesPerVertex, void* output) {
        SkinMeshTask task;
        task.bonesPerVertex = bonesPerVertex;
        // The table's element type has to match bonesPerVertex, because the pointer is untyped;
        // any count other than 4 or 2 selects the one-bone table.
        task.influences = bonesPerVertex == 4   ? static_cast<const void*>(four.data())
                          : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                : static_cast<const void*>(one.data());
        task.boneCount = kBones;
        // Allocated before the copy below, which writes 32 matrices through task.boneMatrices.
        task.Allocate(kBones, 0);
        std::memcpy(task.boneMatrices, bones.data(), sizeof(Matrix4x4f) * kBones);
        task.inVertices = in.data();
        task.outVertices = output;
        task.inStride = task.outStride = kStride;
        task.normalOffset = 12;
        task.tangentOffset = 24;
        task.skinNormals = task.skinTangents = true;
        task.vertexCount = kVertices;
        return task;
    }
};

SkinData& Data() {
    static SkinData data;
    return data;
}

void BM_SkinTask(benchmark::State& state) {
    SkinData& data = Data();
    // One task serves all iterations, so its allocation and matrix copy stay out of the timing.
    SkinMeshTask task = data.Task(int(state.range(0)), data.out.data());
    for (auto _ : state) {
        DeformSkinnedMesh(task);
        benchmark::DoNotOptimize(data.out.data());
    }
    // Gives back what Task allocated, once no iteration needs it any more.
    task.Release();
}
BENCHMARK(BM_SkinTask)->Arg(1)->Arg(2)->Arg(4);

// The plain loop: blend the matrices, transform position, normal and tangent.
void BM_SkinPlainLoop(benchmark::State& state) {
    SkinData& data = Data();
    const int bonesPerVertex = int(state.range(0));
    for (auto _ : state) {
        for (int v = 0; v < kVertices; ++v) {
            const BoneInfluence& b = data.four[size_t(v)];
            // Cleared for each vertex because the bones are accumulated into it.
            float m[16] = {};
            for (int k = 0; k < bonesPerVertex; ++k) {
                // A single bone takes full weight, since the table holds 0.25 for each of its
                // four.
                const float w = bonesPerVertex == 1 ? 1.0f : b.weight[k];
                const float* bone = data.bones[size_t(b.boneIndex[k])].m_Data;
                for (int i = 0; i < 16; ++i)
                    m[i] += w * bone[i];
            }
            const float* src = reinterpret_cast<const float*>(&data.in[size_t(v) * kStride]);
            float* dst = reinterpret_cast<float*>(&data.out[size_t(v) * kStride]);
            // Each pass computes one output component: r = 0 uses m[0], m[4], m[8] and, for the
            // position, m[12]. Normals and tangents are directions, so they leave the translation
            // out.
            for (int r = 0; r < 3; ++r) {
                dst[r] = m[r] * src[0] + m[r + 4] * src[1] + m[r + 8] * src[2] + m[r + 12];
                dst[3 + r] = m[r] * src[3] + m[r + 4] * src[4] + m[r + 8] * src[5];
                dst[6 + r] = m[r] * src[6] + m[r + 4] * src[7] + m[r + 8] * src[8];
            }
            // The tangent's fourth float is not part of the direction and passes through
            // unchanged.
            dst[9] = src[9];
        }
        benchmark::DoNotOptimize(data.out.data());
    }
}
BENCHMARK(BM_SkinPlainLoop)->Arg(1)->Arg(2)->Arg(4);

// Four 10,000-vertex tasks per iteration, as jobs (arg 1) or one after another (arg 0).
void BM_SkinFourTasks(benchmark::State& state) {
    SkinData& data = Data();
    const bool jobs = state.range(0) != 0;
    // The scheduler exists only for the job run; it is created before the first batch and
    // destroyed after the last, both outside the timing.
    if (jobs)
        CreateJobScheduler();
    // Each task writes its own buffer, so parallel jobs share only the input they read.
    std::vector<std::vector<uint8_t>> outputs(4, std::vector<uint8_t>(data.in.size()));
    for (auto _ : state) {
        SkinningBatch batch(jobs ? 4 : 0);
        // Tasks are built inside the loop, so their allocation and matrix copies are timed in both
        // variants.
        for (int i = 0; i < 4; ++i)
            batch.Add(data.Task(4, outputs[size_t(i)].data()), nullptr);
        // Ends the batch before the outputs are used, as jobs could still be writing to them.
        batch.End();
        benchmark::DoNotOptimize(outputs[0].data());
    }
    if (jobs)
        DestroyJobScheduler();
}
// Wall-clock time is needed because work done on worker threads does not show in the main thread's
// CPU time.
BENCHMARK(BM_SkinFourTasks)->Arg(0)->Arg(1)->UseRealTime();

} // namespace
