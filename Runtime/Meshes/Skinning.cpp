/*
 * Deforms mesh vertices on the CPU: weighted blend-shape deltas are added to a scratch copy first,
 * then each vertex is moved by its weighted bone matrices. DeformSkinnedMesh runs both stages for
 * one SkinMeshTask, trying the packed-layout kernels before the per-vertex fallback. SkinningBatch
 * takes over the memory of tasks, maps their vertex buffers, runs them as jobs or inline, and
 * gives everything back in End. Until End returns, the source vertices and other data a task
 * points to must stay alive and unchanged, because the jobs read them in place.
 */
#include "Meshes/Skinning.h"

#include "Core/Jobs/JobScheduler.h"
#include "Core/Math/VertexKernels.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Weights at or below this are skipped, which also drops the zero-weight half of a frame blend.
constexpr float kBlendWeightEpsilon = 1e-4f;

struct SkinFloat3 {
    float x, y, z;
};

// Goes through memcpy because vertices are raw bytes at arbitrary strides, so a float pointer
// could be misaligned or break aliasing rules.
SkinFloat3 SkinLoad3(const uint8_t* p) {
    SkinFloat3 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void SkinStore3(uint8_t* p, const SkinFloat3& v) {
    std::memcpy(p, &v, sizeof(v));
}

void SkinAddScaled3(uint8_t* p, const Vector3f& delta, float weight) {
    SkinFloat3 v = SkinLoad3(p);
    v.x += delta.x * weight;
    v.y += delta.y * weight;
    v.z += delta.z * weight;
    SkinStore3(p, v);
}

// The blended matrix of one vertex (weighted sum; one bone: the matrix itself).
void SkinBlendMatrix(const SkinMeshTask& task, int vertex, float out[16]) {
    // Neither bone indices nor weights are checked or normalised here; the influences must index
    // inside boneMatrices and their weights should sum to 1. The default case reads four
    // influences, so the caller filters out other counts first.
    const Matrix4x4f* bones = task.boneMatrices;
    switch (task.bonesPerVertex) {
    case 1: {
        const int32_t bone = static_cast<const int32_t*>(task.influences)[vertex];
        std::memcpy(out, bones[bone].m_Data, sizeof(float) * 16);
        return;
    }
    case 2: {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(task.influences)[vertex];
        const float* m0 = bones[b.boneIndex[0]].m_Data;
        const float* m1 = bones[b.boneIndex[1]].m_Data;
        for (int i = 0; i < 16; ++i)
            out[i] = m0[i] * b.weight[0] + m1[i] * b.weight[1];
        return;
    }
    default: {
        const BoneInfluence& b = static_cast<const BoneInfluence*>(task.influences)[vertex];
        const float* m0 = bones[b.boneIndex[0]].m_Data;
        const float* m1 = bones[b.boneIndex[1]].m_Data;
        const float* m2 = bones[b.boneIndex[2]].m_Data;
        const float* m3 = bones[b.boneIndex[3]].m_Data;
        for (int i = 0; i < 16; ++i)
            out[i] = m0[i] * b.weight[0] + m1[i] * b.weight[1] + m2[i] * b.weight[2] +
                     m3[i] * b.weight[3];
        return;
    }
    }
}

// Matrices are column-major with the translation in elements 12 to 14. The bottom row is ignored,
// so the transform is taken as affine.
SkinFloat3 SkinMulPoint(const float* m, const SkinFloat3& v) {
    return SkinFloat3{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
                      m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                      m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

// Leaves out the translation, since normals and tangents are directions and must not shift with
// the bone's position.
SkinFloat3 SkinMulVector(const float* m, const SkinFloat3& v) {
    return SkinFloat3{m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                      m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

void SkinPrefetch(const void* begin, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(begin);
    for (size_t offset = 0; offset < bytes; offset += 32)
        __builtin_prefetch(p + offset);
}

} // namespace

// One block holds both arrays, matrices first so that they get the 64-byte alignment. With 2 bones
// and 3 weights it is 2 * 64 + 3 * 4 = 140 bytes, and the weights start at byte 128. The contents
// are left uninitialised for the caller to fill.
void SkinMeshTask::Allocate(int bones, int weights) {
    Release();
    bones = std::max(bones, 0);
    weights = std::max(weights, 0);
    const size_t bytes = size_t(weights) * 4 + size_t(bones) * 64;
    if (bytes == 0)
        return;
    allocation = ONDRA_MALLOC_ALIGNED(kMemSkinning, bytes, 64);
    boneMatrices = bones > 0 ? static_cast<Matrix4x4f*>(allocation) : nullptr;
    blendWeights = weights > 0
                       ? reinterpret_cast<float*>(static_cast<uint8_t*>(allocation) + bones * 64)
                       : nullptr;
}

// Copying a task copies only the pointers, so just one of the copies may release the block.
// Clearing the pointers makes a second call on the same task harmless.
void SkinMeshTask::Release() {
    if (allocation != nullptr)
        ONDRA_FREE(kMemSkinning, allocation);
    allocation = nullptr;
    boneMatrices = nullptr;
    blendWeights = nullptr;
}

// Adds one frame's deltas on top of what destination already holds, so several frames and channels
// accumulate. Destination must use the input stride and offsets and hold vertexCount vertices;
// frame indexes data.shapes directly, not within a channel.
void ApplyBlendShapeFrame(int frame, float weight, const SkinMeshTask& task, uint8_t* destination) {
    // Written as a negated comparison so that a NaN weight is rejected too.
    if (!(weight > kBlendWeightEpsilon) || task.blendShapes == nullptr)
        return;
    const BlendShapeData& data = *task.blendShapes;
    if (frame < 0 || size_t(frame) >= data.shapes.size())
        return;
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& shape = data.shapes[size_t(frame)];
    const size_t end =
        std::min(size_t(shape.firstVertex) + shape.vertexCount, data.vertices.size());
    const bool normals = task.skinNormals && shape.hasNormals;
    const bool tangents =
        task.skinNormals && task.skinTangents && shape.hasNormals && shape.hasTangents;
    for (size_t i = shape.firstVertex; i < end; ++i) {
        const BlendShapeVertex& delta = data.vertices[i];
        // Deltas are sparse and name their vertex, so an index past this task's vertex count would
        // write outside destination.
        if (delta.index >= uint32_t(task.vertexCount))
            continue;
        uint8_t* vertex = destination + size_t(delta.index) * size_t(task.inStride);
        SkinAddScaled3(vertex, delta.vertex, weight);
        if (normals)
            SkinAddScaled3(vertex + task.normalOffset, delta.normal, weight);
        if (tangents)
            SkinAddScaled3(vertex + task.tangentOffset, delta.tangent, weight);
    }
}

// The full copy comes first because frames only add deltas, and vertices without any delta must
// still reach the output.
void ApplyBlendShapes(const SkinMeshTask& task, uint8_t* destination) {
    std::memcpy(destination, task.inVertices, size_t(task.inStride) * size_t(task.vertexCount));
    if (task.blendShapes == nullptr || task.blendWeights == nullptr)
        return;
    const BlendShapeData& data = *task.blendShapes;
    const int channels = std::min<int>(task.blendWeightCount, int(data.channels.size()));
    for (int c = 0; c < channels; ++c) {
        const float w = task.blendWeights[c];
        if (!(w > kBlendWeightEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[size_t(c)];
        const int first = channel.frameIndex;
        const int k = channel.frameCount;
        if (k <= 0 || first < 0 || size_t(first) + size_t(k) > data.fullWeights.size())
            continue;
        const float* full = data.fullWeights.data() + first;
        // Below the first full weight the shape fades in from the undeformed mesh: with full[0] =
        // 50, w = 25 applies the first frame at 0.5. A single-frame channel also lands here for
        // larger weights, where the ratio is capped at 1 by ApplyBlendShapeFrame.
        if (w < full[0] || k == 1) {
            ApplyBlendShapeFrame(first, full[0] != 0.0f ? w / full[0] : 1.0f, task, destination);
            continue;
        }
        int j = 0;
        while (j + 1 < k && full[j + 1] < w)
            ++j;
        if (j + 1 >= k) {
            // Above the last frame's full weight: that frame, fully applied.
            ApplyBlendShapeFrame(first + k - 1, 1.0f, task, destination);
            continue;
        }
        // Cross-fades the two frames around w, with weights that sum to 1. For full weights 50 and
        // 100, w = 75 gives t = 0.5, half of each frame; w = 100 gives t = 1, so only the second
        // frame is applied.
        const float range = full[j + 1] - full[j];
        const float t = range != 0.0f ? (w - full[j]) / range : 1.0f;
        ApplyBlendShapeFrame(first + j, 1.0f - t, task, destination);
        ApplyBlendShapeFrame(first + j + 1, t, task, destination);
    }
}

// Returns false, with nothing written, when the layout does not fit the kernels, which tells
// DeformSkinnedMesh to use SkinVerticesPortable. True means no fallback is wanted.
bool SkinVerticesVector(SkinMeshTask& task) {
    if (task.skinTangents && !task.skinNormals)
        return false;
    // The kernels read and write packed position[, normal[, tangent]] vertices.
    const int packed = task.skinTangents  ? kSkinStridePNT
                       : task.skinNormals ? kSkinStridePN
                                          : kSkinStrideP;
    if (task.inStride != packed || task.outStride != packed ||
        (task.skinNormals && task.normalOffset != 12) ||
        (task.skinTangents && task.tangentOffset != 24))
        return false;
    const uint8_t* begin = task.inVertices;
    const uint8_t* end = begin + size_t(task.vertexCount) * size_t(packed);
    auto* out = static_cast<uint8_t*>(task.outVertices);
    SkinPrefetch(task.boneMatrices, std::min<size_t>(size_t(task.boneCount) * 64, 4096));
    // The input from the second vertex on: nothing when there is only one.
    SkinPrefetch(begin + packed,
                 std::min<size_t>(size_t(std::max(task.vertexCount - 1, 0)) * size_t(packed), 512));
    const Matrix4x4f* bones = task.boneMatrices;
    switch (task.bonesPerVertex) {
    case 1: {
        const auto* in = static_cast<const int32_t*>(task.influences);
        if (task.skinTangents)
            SkinVertices1BoneNormalTangent(bones, begin, end, in, out);
        else if (task.skinNormals)
            SkinVertices1BoneNormal(bones, begin, end, in, out);
        else
            SkinVertices1Bone(bones, begin, end, in, out);
        return true;
    }
    case 2: {
        const auto* in = static_cast<const BoneInfluence2*>(task.influences);
        if (task.skinTangents)
            SkinVertices2BonesNormalTangent(bones, begin, end, in, out);
        else if (task.skinNormals)
            SkinVertices2BonesNormal(bones, begin, end, in, out);
        else
            SkinVertices2Bones(bones, begin, end, in, out);
        return true;
    }
    case 4: {
        const auto* in = static_cast<const BoneInfluence*>(task.influences);
        if (task.skinTangents)
            SkinVertices4BonesNormalTangent(bones, begin, end, in, out);
        else if (task.skinNormals)
            SkinVertices4BonesNormal(bones, begin, end, in, out);
        else
            SkinVertices4Bones(bones, begin, end, in, out);
        return true;
    }
    default:
        return true; // nothing to do for other counts
    }
}

// Handles any stride and offsets, but normalOffset and tangentOffset apply to input and output
// alike. Tangents are skinned only together with normals.
void SkinVerticesPortable(SkinMeshTask& task) {
    if (task.bonesPerVertex != 1 && task.bonesPerVertex != 2 && task.bonesPerVertex != 4)
        return;
    auto* out = static_cast<uint8_t*>(task.outVertices);
    const bool normals = task.skinNormals;
    const bool tangents = task.skinNormals && task.skinTangents;
    for (int v = 0; v < task.vertexCount; ++v) {
        const uint8_t* src = task.inVertices + size_t(v) * size_t(task.inStride);
        uint8_t* dst = out + size_t(v) * size_t(task.outStride);
        float m[16];
        SkinBlendMatrix(task, v, m);
        SkinStore3(dst, SkinMulPoint(m, SkinLoad3(src)));
        if (normals)
            SkinStore3(dst + task.normalOffset,
                       SkinMulVector(m, SkinLoad3(src + task.normalOffset)));
        if (tangents) {
            SkinStore3(dst + task.tangentOffset,
                       SkinMulVector(m, SkinLoad3(src + task.tangentOffset)));
            // The fourth tangent component is not part of the direction, so it is carried over
            // unchanged.
            std::memcpy(dst + task.tangentOffset + 12, src + task.tangentOffset + 12, 4);
        }
    }
}

void DeformSkinnedMesh(SkinMeshTask& task) {
    if (task.inVertices == nullptr || task.outVertices == nullptr || task.vertexCount <= 0)
        return;
    const size_t bytes = size_t(task.inStride) * size_t(task.vertexCount);
    // Without bones or weights the vertices are copied as they are. In this path and the
    // blend-only one, the output is written with the input stride, so it needs room for inStride *
    // vertexCount bytes.
    if (task.boneCount == 0 && task.blendWeightCount == 0) {
        std::memmove(task.outVertices, task.inVertices, bytes);
        return;
    }
    uint8_t* blended = nullptr;
    const uint8_t* originalInput = task.inVertices;
    if (task.blendWeightCount > 0) {
        blended = static_cast<uint8_t*>(ONDRA_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
        ApplyBlendShapes(task, blended);
        if (task.boneCount == 0) {
            std::memcpy(task.outVertices, blended, bytes);
            ONDRA_FREE(kMemTempAlloc, blended);
            return;
        }
        // Bone skinning now reads the blended copy; the original pointer is put back below, before
        // the scratch buffer is freed, so the task never keeps a dangling input.
        task.inVertices = blended;
    }
    if (task.boneMatrices != nullptr && task.influences != nullptr && !SkinVerticesVector(task))
        SkinVerticesPortable(task);
    task.inVertices = originalInput;
    if (blended != nullptr)
        ONDRA_FREE(kMemTempAlloc, blended);
}

int32_t DeformSkinnedMeshTaskJob(void* task) {
    DeformSkinnedMesh(*static_cast<SkinMeshTask*>(task));
    return 0;
}

// ---- SkinningBatch ----

SkinningBatch::SkinningBatch(int expectedCount) {
    // The entries never move while jobs read them.
    m_Entries.reserve(size_t(std::max(expectedCount, 0)));
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && expectedCount > 0)
        m_Group = scheduler->BeginGroup(expectedCount);
}

SkinningBatch::~SkinningBatch() {
    End();
}

// Takes over the task's allocation on every path, including failure, so the caller must not
// release it afterwards. Returns false only when the target cannot be mapped. Without a target,
// the caller's outVertices is used and must stay valid until End.
bool SkinningBatch::Add(const SkinMeshTask& task, VBO* target) {
    SkinMeshTask copy = task;
    VertexStreamData mapped;
    if (target != nullptr) {
        if (!target->MapVertexStream(mapped, 0)) {
            copy.Release();
            return false;
        }
        copy.outVertices = mapped.buffer;
    }
    JobScheduler* scheduler = GetJobScheduler();
    // Runs the task at once when no job can take it. The capacity test matters because growing
    // m_Entries would move tasks that running jobs still point to.
    if (!m_Open || m_Group < 0 || scheduler == nullptr ||
        m_Entries.size() >= m_Entries.capacity()) {
        DeformSkinnedMesh(copy);
        if (target != nullptr)
            target->UnmapVertexStream(0);
        copy.Release();
        return true;
    }
    m_Entries.push_back(Entry{copy, target});
    Entry& entry = m_Entries.back();
    // If submission fails the work is done here, but the entry stays listed so that End still
    // unmaps and releases it.
    if (!scheduler->SubmitJob(m_Group, &DeformSkinnedMeshTaskJob, &entry.task, nullptr))
        DeformSkinnedMesh(entry.task);
    return true;
}

// Waits before unmapping and releasing, as jobs may still be writing to the mapped buffers and
// reading the matrices. Later calls, such as the one from the destructor, return early, and any
// Add after this runs inline.
void SkinningBatch::End() {
    if (!m_Open)
        return;
    m_Open = false;
    JobScheduler* scheduler = GetJobScheduler();
    if (m_Group >= 0 && scheduler != nullptr)
        scheduler->WaitForGroup(m_Group);
    m_Group = -1;
    for (Entry& entry : m_Entries) {
        if (entry.target != nullptr)
            entry.target->UnmapVertexStream(0);
        entry.task.Release();
    }
    m_Entries.clear();
}
