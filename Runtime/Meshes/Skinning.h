#pragma once
// CPU skinning of a mesh's skinned stream: blend shapes first, then bone matrices. One task
// describes one renderer's work; it is prepared on the main thread and run as a job that
// writes only its own output. The device's reduced record (GfxDevice/SkinningKernels.h)
// knows no blend shapes, so the mesh system runs its own tasks (SkinningBatch below) and
// hands the device only GPU work.

#include "Core/Math/Matrix4x4.h"
#include "Meshes/MeshTypes.h"

#include <cstdint>
#include <vector>

struct GPUSkinningInfo;
class VBO;

// One skinning task (zero-initialised before use).
struct SkinMeshTask {
    int32_t bonesPerVertex = 0; // 1, 2 or 4
    // Per vertex: int32 bone index (1), BoneInfluence2 (2) or BoneInfluence (4).
    const void* influences = nullptr;
    int32_t boneCount = 0;
    const uint8_t* inVertices = nullptr;
    void* outVertices = nullptr;
    int32_t inStride = 0;
    int32_t outStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    int32_t vertexCount = 0;
    // One 64-byte aligned block: the bone matrices, then the blend weights.
    void* allocation = nullptr;
    Matrix4x4f* boneMatrices = nullptr;
    float* blendWeights = nullptr;
    int32_t blendWeightCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    bool useGPU = false;
    GPUSkinningInfo* gpuState = nullptr;

    // Allocates the matrix and weight block for the counts (none when both are 0).
    void Allocate(int bones, int weights);
    // Frees the block.
    void Release();
};

// The CPU task: blend shapes into a temporary buffer, then the bones into the output.
void DeformSkinnedMesh(SkinMeshTask& task);
// Job entry over a SkinMeshTask; returns 0.
int32_t DeformSkinnedMeshTaskJob(void* task);
// Copies the input to `destination` and adds the weighted frames of every used channel.
void ApplyBlendShapes(const SkinMeshTask& task, uint8_t* destination);
// Adds one frame (shape index) with a weight clamped to 1; nothing at 1e-4 or less.
void ApplyBlendShapeFrame(int frame, float weight, const SkinMeshTask& task, uint8_t* destination);
// The vector kernels (packed 12/24/40-byte layouts); false when they cannot take the task.
bool SkinVerticesVector(SkinMeshTask& task);
// Any stride and channel offsets.
void SkinVerticesPortable(SkinMeshTask& task);

// One bracket of CPU skinning tasks: each runs as a job on the job scheduler (inline without
// one) writing into its own output or the mapped first stream of its buffer; End waits for
// every job, unmaps the buffers and releases the tasks.
class SkinningBatch {
public:
    explicit SkinningBatch(int expectedCount);
    ~SkinningBatch();
    SkinningBatch(const SkinningBatch&) = delete;
    SkinningBatch& operator=(const SkinningBatch&) = delete;
    // Takes the task over; false when the buffer could not be mapped (the task is dropped).
    bool Add(const SkinMeshTask& task, VBO* target);
    void End();

private:
    struct Entry {
        SkinMeshTask task;
        VBO* target;
    };
    std::vector<Entry> m_Entries;
    int m_Group = -1;
    bool m_Open = true;
};
