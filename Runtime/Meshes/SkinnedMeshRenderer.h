#pragma once
// SkinnedMeshRenderer (class 137): draws a mesh whose vertices follow bone transforms and/or
// blend-shape weights. The renderer owns its own vertex buffer, refilled every frame by CPU
// skinning jobs (or the GPU) while it is in the skin list (visible, enabled, active); its
// world matrix and bounds follow the root bone. Main thread only, except the skinning jobs.

#include "Core/Math/AABB.h"
#include "Meshes/MeshTypes.h"
#include "Meshes/Skinning.h"
#include "Meshes/SkinningSeams.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/UserList.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class Mesh;
class Transform;
class VBO;
struct GPUSkinningInfo;

// Preparation flags of a skinning task.
enum SkinPrepareFlags : int {
    kSkinBake = 1,            // no device buffer is created or refilled
    kSkinToCPUBuffer = 2,     // output into the renderer's CPU buffer
    kSkinRootTranslation = 4, // root matrix: translation by minus the root position
    kSkinAllowGPU = 8,        // GPU skinning may be chosen (main pass)
};

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int kClassID = 137;
    static constexpr std::uint8_t kRendererType = 2;

    SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation mode) override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;
    DECLARE_OBJECT_SERIALIZE();

    // --- fields ---
    Mesh* GetMesh() const;
    void SetMesh(int meshInstanceID);
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const std::vector<std::int32_t>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<std::int32_t>& bones);
    int GetRootBone() const { return m_RootBone; }
    void SetRootBone(int transformID);
    const AABB& GetLocalSkinAABB() const { return m_AABB; }
    bool IsSkinAABBDirty() const { return m_DirtyAABB; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    int GetBlendShapeChannelCount() const { return m_ChannelCount; }
    const std::vector<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float value);
    VBO* GetSkinnedVBO() const { return m_SkinnedVBO; }
    const std::vector<std::uint8_t>& GetCPUVertices() const { return m_CPUVertices; }
    void SetCloth(void* cloth) { m_Cloth = cloth; }
    void* GetCloth() const { return m_Cloth; }
    bool IsInSkinList() const { return m_SkinNode.prev != nullptr; }

    // --- tracking ---
    Transform& GetActualRootBone();
    void UpdateCachedMesh();
    void UpdateSkinListMembership(bool gameObjectActive);
    bool BindToAnimator();
    void ReleaseAnimatorBinding();
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnMeshDeleted();
    void OnMeshChanged() { m_SourceChanged = 1; }

    // --- matrices and bounds ---
    bool GetBoneWorldMatrices(Matrix4x4f* out, int count);
    bool CalculateSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count);
    bool CalculateBoneMatricesRelativeToRoot(const Matrix4x4f& root, Matrix4x4f* out, int count);
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out);
    bool CalculateRootBounds(MinMaxAABB& out);

    // --- skinning ---
    bool PrepareSkinInfo(std::uint32_t requiredChannels, int flags, SkinMeshTask& task,
                         SkinPoseJob* poseJob);
    bool EnsureSkinnedVBO(bool useBones, bool useBlendShapes, bool useGPU, int flags);
    bool PrepareSkinning(std::uint32_t requiredChannels, int flags, SkinMeshTask& task,
                         SkinPoseJob* poseJob);
    void DispatchSkinning(SkinMeshTask& task, bool lastGPU, std::uint32_t fence, int flags,
                          SkinningBatch& batch);
    bool SkinImmediately(std::uint32_t requiredChannels);
    void PassSkinToCloth(const SkinMeshTask& task);
    // Bakes the current pose into `target` (CPU skinning, bounds from the bones).
    void BakeMesh(Mesh& target);

    // The per-frame pass over the skin list: main pass (player loop) or the cloth pass.
    static void UpdateAllSkinnedMeshes(bool mainPass, std::vector<SkinnedMeshRenderer*>* out);
    static void UploadPendingSkinnedVertices(const std::vector<SkinnedMeshRenderer*>& renderers);
    static int GetSkinListCount();

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

private:
    struct SkinListNode {
        SkinListNode* prev = nullptr;
        SkinListNode* next = nullptr;
        SkinnedMeshRenderer* owner = nullptr;
    };
    static SkinListNode& SkinListHead();
    static void AnimatorEvent(void* userData, Object* sender, int eventCode);
    int BonesPerVertex() const;
    void DeleteSkinnedVBO();

    // Serialized.
    std::int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    std::int32_t m_Mesh = 0;
    std::vector<std::int32_t> m_Bones;
    std::vector<float> m_BlendShapeWeights;
    std::int32_t m_RootBone = 0;
    AABB m_AABB{};
    bool m_DirtyAABB = true;

    // Run time.
    Mesh* m_CachedMesh = nullptr;
    int m_ChannelCount = 0;
    std::uint8_t m_Visible = 0;
    std::uint8_t m_ForceSkin = 0;
    std::uint8_t m_SourceChanged = 0;
    VBO* m_SkinnedVBO = nullptr;
    bool m_SkinnedVBOIsGPU = false;
    std::vector<std::uint8_t> m_CPUVertices;
    std::uint32_t m_ChannelMask = 0;
    Object* m_Animator = nullptr;
    std::vector<std::uint16_t> m_SkeletonMapping;
    void* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkinning = nullptr;
    bool m_GPUSkinningConfigured = false;
    bool m_GPUSkinningRefused = false;
    UserListNode m_MeshNode;
    SkinListNode m_SkinNode;
};
