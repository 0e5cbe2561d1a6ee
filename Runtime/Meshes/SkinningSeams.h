#pragma once
// What skinned mesh renderers need of subsystems that are not built yet, each behind a
// service slot (docs/SEAMS.md): the animator's skeleton (bone mapping, evaluated pose, pose
// jobs), the physics cloth that takes CPU-skinned vertices, and the set-up of a GPU skinning
// state's source layout and destination. The null services answer "nothing there": no skeleton
// (renderers without bone transforms are not skinned), no cloth, no GPU skinning (CPU).

#include "Core/Jobs/JobScheduler.h"
#include "Core/Math/Matrix4x4.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

class Object;
class VBO;
struct GPUSkinningInfo;

// One pose job: the skeleton nodes' world matrices of the evaluated pose, each turned into a
// skin matrix (root x node world x bind pose) written to `output`.
struct SkinPoseJob {
    void* jobData = nullptr; // from the animation module; null: no job
    const uint16_t* mapping = nullptr;
    Matrix4x4f rootMatrix;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* output = nullptr;
};

class SkinnedMeshAnimation {
public:
    virtual ~SkinnedMeshAnimation() = default;
    // The animator's skinning job data, or null.
    virtual void* GetGlobalSkeletonPose(Object& animator) = 0;
    // World matrices of the mapped skeleton nodes of the evaluated pose.
    virtual bool CalculateSkinMatrices(Object& animator, const uint16_t* mapping, int count,
                                       Matrix4x4f* out) = 0;
    // The job that fills a SkinPoseJob's output; null when there is none.
    virtual JobScheduler::JobFunction GetSkinMatricesJob() = 0;
    // Maps bone name hashes to skeleton node indices; false (logged) on a miss.
    virtual bool BoneHashesToSkeletonIndices(Object& animator, const uint32_t* hashes, int count,
                                             uint16_t* out) = 0;
};
class NullSkinnedMeshAnimation final : public SkinnedMeshAnimation {
public:
    void* GetGlobalSkeletonPose(Object&) override { return nullptr; }
    bool CalculateSkinMatrices(Object&, const uint16_t*, int, Matrix4x4f*) override {
        return false;
    }
    JobScheduler::JobFunction GetSkinMatricesJob() override { return nullptr; }
    bool BoneHashesToSkeletonIndices(Object&, const uint32_t*, int, uint16_t*) override {
        return false;
    }
};
ServiceSlot<SkinnedMeshAnimation>& SkinnedMeshAnimationSlot();

class SkinnedClothServices {
public:
    virtual ~SkinnedClothServices() = default;
    // Hands CPU-skinned vertices (normals and tangents may be null) to a cloth.
    virtual void SetSkinnedClothVertices(void* cloth, const void* positions, const void* normals,
                                         const void* tangents, int stride) = 0;
};
class NullSkinnedClothServices final : public SkinnedClothServices {
public:
    void SetSkinnedClothVertices(void*, const void*, const void*, const void*, int) override {}
};
ServiceSlot<SkinnedClothServices>& SkinnedClothServicesSlot();

// Points a device GPU skinning state at its source layout and destination buffer (vertex
// count, channel mask, stride, destination, bones per vertex, in that order).
class GPUSkinningSetup {
public:
    virtual ~GPUSkinningSetup() = default;
    virtual bool Configure(GPUSkinningInfo* state, int vertexCount, uint32_t channelMask,
                           int stride, VBO* destination, int bonesPerVertex) = 0;
};
class NullGPUSkinningSetup final : public GPUSkinningSetup {
public:
    bool Configure(GPUSkinningInfo*, int, uint32_t, int, VBO*, int) override { return false; }
};
// Fills the state through its own accessors (GfxDevice/GPUSkinningInfo.h); the device reads
// its destination from the vertex buffer when it skins. The meshes module installs it.
class DeviceGPUSkinningSetup final : public GPUSkinningSetup {
public:
    bool Configure(GPUSkinningInfo* state, int vertexCount, uint32_t channelMask, int stride,
                   VBO* destination, int bonesPerVertex) override;
};
ServiceSlot<GPUSkinningSetup>& GPUSkinningSetupSlot();
