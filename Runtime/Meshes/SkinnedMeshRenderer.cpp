/*
 * Turns a mesh, its bone poses and blend shape weights into deformed vertices in a vertex buffer
 * owned by each renderer, and draws submeshes from that buffer. Visible, enabled renderers on
 * active objects sit in one static ring, which UpdateAllSkinnedMeshes walks: PrepareSkinning fills
 * a SkinMeshTask, pose jobs may finish its bone matrices, and DispatchSkinning hands it to the GPU
 * or to a SkinningBatch. Render draws that result, and skins at once through the same calls when
 * the buffer is stale or absent. m_SourceChanged, m_ForceSkin and m_DirtyAABB carry pending
 * uploads, skinning and bounds between calls. BakeMesh reuses the preparation step to write a
 * deformed copy into another mesh.
 */
#include "Meshes/SkinnedMeshRenderer.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/MatrixKernels.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/BlendShapeBinding.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Player/PlayerSettings.h"
#include "Player/QualitySettings.h"
#include "Scene/BoundsMath.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

// Each slot pairs an interface with a null implementation. The animator binding and the GPU path
// test IsInstalled() before they rely on a slot, so both drop out when no real service is present.
ONDRA_DEFINE_SERVICE_SLOT(SkinnedMeshAnimationSlot, SkinnedMeshAnimation, NullSkinnedMeshAnimation)
ONDRA_DEFINE_SERVICE_SLOT(SkinnedClothServicesSlot, SkinnedClothServices, NullSkinnedClothServices)
ONDRA_DEFINE_SERVICE_SLOT(GPUSkinningSetupSlot, GPUSkinningSetup, NullGPUSkinningSetup)

bool DeviceGPUSkinningSetup::Configure(GPUSkinningInfo* state, int vertexCount,
                                       uint32_t channelMask, int stride, VBO* destination,
                                       int bonesPerVertex) {
    // PrepareSkinning treats false as a failed preparation and releases its task.
    if (state == nullptr)
        return false;
    // Zero counts and a null destination are valid here: EnsureSkinnedVBO passes them to detach
    // the state from a buffer it has just deleted.
    state->SetVertexCount(vertexCount);
    state->SetChannelMask(channelMask);
    state->SetStride(stride);
    state->SetDestVBO(destination);
    state->SetBonesPerVertex(bonesPerVertex);
    return true;
}

namespace {

constexpr int kAnimatorClassID = 95;
// The event code on which AnimatorEvent drops the binding; other codes are ignored.
constexpr int kAnimatorBindingEnded = 3;
constexpr uint32_t kSkinnedStreamChannels = 0x23; // position, normal, tangent
constexpr float kSkinInf = std::numeric_limits<float>::infinity();

// Matrices for bounds: on the stack up to 31 bones, from the temporary label beyond.
class BoneMatrixArray {
public:
    // 31 bones still fit the inline array, 32 go to the heap. A count of zero also takes the
    // inline array, so data() is non-null even for a mesh without bones.
    explicit BoneMatrixArray(int count) {
        if (count > 31) {
            m_Heap = static_cast<Matrix4x4f*>(
                ONDRA_MALLOC_ALIGNED(kMemTempAlloc, sizeof(Matrix4x4f) * size_t(count), 16));
            m_Data = m_Heap;
        } else {
            m_Data = m_Stack;
        }
    }
    ~BoneMatrixArray() {
        if (m_Heap != nullptr)
            ONDRA_FREE(kMemTempAlloc, m_Heap);
    }
    // m_Data may point into this object's own m_Stack, and m_Heap is freed by the destructor. A
    // member-wise copy would alias the first and free the second twice.
    BoneMatrixArray(const BoneMatrixArray&) = delete;
    BoneMatrixArray& operator=(const BoneMatrixArray&) = delete;
    Matrix4x4f* data() { return m_Data; }

private:
    alignas(16) Matrix4x4f m_Stack[31];
    Matrix4x4f* m_Heap = nullptr;
    Matrix4x4f* m_Data = nullptr;
};

// Converts corners to centre and half size: x from 2 to 6 becomes centre 4, extent 2. An empty box
// made of infinities would yield NaN centres, so callers test IsEmpty() first.
AABB FromMinMax(const MinMaxAABB& box) {
    return AABB{Vector3f((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                         (box.min.z + box.max.z) * 0.5f),
                Vector3f((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                         (box.max.z - box.min.z) * 0.5f)};
}

// InitializeClass registers this handler and the next three under this class's ID, which is what
// justifies the unchecked downcasts.
void OnVisible(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameVisible();
}
void OnInvisible(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameInvisible();
}
void OnMeshDelete(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}
void OnMeshModified(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshChanged();
}

// Missing player settings count as a refusal, which leaves the renderer on the CPU path.
bool PlayerAllowsGPUSkinning() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->gpuSkinning;
}

} // namespace

// The list is a ring closed by this sentinel. An empty list is a head that points at itself, so
// linking and unlinking need no special case for the ends. The sentinel has no owner, so walks
// must stop at it.
SkinnedMeshRenderer::SkinListNode& SkinnedMeshRenderer::SkinListHead() {
    static SkinListNode head{&head, &head, nullptr};
    return head;
}

// No count is stored, so each call walks the whole ring.
int SkinnedMeshRenderer::GetSkinListCount() {
    int count = 0;
    SkinListNode& head = SkinListHead();
    for (SkinListNode* n = head.next; n != &head; n = n->next)
        ++count;
    return count;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererType), m_MeshNode(this) {
    // Walks over the ring get from a node back to its renderer through this pointer.
    m_SkinNode.owner = this;
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    // The GPU state was given m_SkinnedVBO as its destination, so it is deleted ahead of that
    // buffer.
    if (IsGfxDevice()) {
        if (m_GPUSkinning != nullptr)
            GetGfxDevice().DeleteGPUSkinningInfo(m_GPUSkinning);
    }
    m_GPUSkinning = nullptr;
    DeleteSkinnedVBO();
    // Passing false forces the node out of the ring, which is static and would otherwise keep
    // pointing into freed memory.
    UpdateSkinListMembership(false);
    // The animator holds this object as callback data, so the event has to be removed before the
    // object goes away.
    ReleaseAnimatorBinding();
    m_MeshNode.Clear();
}

void SkinnedMeshRenderer::RegisterClass() {
    // The base class record has to exist before this class names it as its parent; the test keeps
    // it from being registered twice.
    if (FindClassRecord(Renderer::kClassID) == nullptr)
        Renderer::RegisterClass();
    ::RegisterClass(kClassID, Renderer::kClassID, "SkinnedMeshRenderer",
                    sizeof(SkinnedMeshRenderer), &ProduceObject<SkinnedMeshRenderer>, false);
}

void SkinnedMeshRenderer::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnBecameVisible, &OnVisible);
    RegisterMessageHandler(kClassID, EngineMessages::kOnBecameInvisible, &OnInvisible);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshDelete, &OnMeshDelete);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMesh, &OnMeshModified);
    RegisterBlendShapeBinding();
}

void SkinnedMeshRenderer::CleanupClass() {
    UnregisterBlendShapeBinding();
    SkinListNode& head = SkinListHead();
    // Unlinks from the front until the sentinel is alone. Both links are nulled, the same detached
    // state that UpdateSkinListMembership leaves behind.
    while (head.next != &head) {
        SkinListNode* n = head.next;
        n->prev->next = n->next;
        n->next->prev = n->prev;
        n->prev = n->next = nullptr;
    }
}

void SkinnedMeshRenderer::DeleteSkinnedVBO() {
    if (m_SkinnedVBO != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_SkinnedVBO);
    // Cleared even when there is no device, so later code sees the buffer as absent and
    // EnsureSkinnedVBO makes a new one.
    m_SkinnedVBO = nullptr;
}

// ---- life ----

void SkinnedMeshRenderer::Reset() {
    Renderer::Reset();
    // Zero means "follow the quality settings"; BonesPerVertex resolves it on each call.
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    // Created once and kept for the renderer's lifetime, so a repeated awake reuses it. Without a
    // device it stays null, which rules out GPU skinning.
    if (m_GPUSkinning == nullptr && IsGfxDevice())
        m_GPUSkinning = GetGfxDevice().CreateGPUSkinningInfo();
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
    GameObject* go = GetGameObjectPtr();
    UpdateSkinListMembership(go != nullptr && go->IsActiveInHierarchy());
    SetTransformDirty();
    // Has to follow UpdateCachedMesh, which sets m_ChannelCount. With three saved weights and five
    // channels, two zeros are appended; with two channels, the third weight is cut.
    m_BlendShapeWeights.resize(size_t(m_ChannelCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation mode) {
    Renderer::Deactivate(mode);
    // Unconditional removal: the object's active state is not consulted while it is being
    // deactivated.
    UpdateSkinListMembership(false);
    ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::UpdateSceneRegistration() {
    GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActiveInHierarchy();
    // With either setting the bounds depend on transforms other than the renderer's own, so it
    // joins the update list and has its transform data marked for recomputation.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone != 0)) {
        SetInUpdateList(true);
        SetTransformDirty();
    }
    // Runs outside the condition above so that a disabled or inactive renderer also leaves the
    // skin list.
    UpdateSkinListMembership(active);
    Renderer::UpdateSceneRegistration();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update) {
    m_UpdateWhenOffscreen = update;
    // The flag decides whether UpdateTransformInfo measures the current pose or moves the stored
    // box, so the bounds have to be derived again.
    SetTransformDirty();
}

void SkinnedMeshRenderer::SetBones(const std::vector<std::int32_t>& bones) {
    // An empty list is meaningful: for a mesh with bones it makes GetBoneWorldMatrices take the
    // pose from an animator instead of transforms.
    m_Bones = bones;
    m_DirtyAABB = true;
    SetTransformDirty();
}

void SkinnedMeshRenderer::SetRootBone(int transformID) {
    m_RootBone = transformID;
    // m_AABB is expressed in the root bone's space, so a new root invalidates it.
    m_DirtyAABB = true;
    SetTransformDirty();
}

// ---- tracking ----

Mesh* SkinnedMeshRenderer::GetMesh() const {
    // The ID is resolved on each call, so an ID that no longer resolves, or that names another
    // kind of object, gives null rather than a bad pointer.
    Object* object = ResolveInstanceID(m_Mesh);
    return object != nullptr && object->IsDerivedFrom(ClassID_Mesh) ? static_cast<Mesh*>(object)
                                                                    : nullptr;
}

void SkinnedMeshRenderer::SetMesh(int meshInstanceID) {
    m_Mesh = meshInstanceID;
    // Runs before the resize because it refreshes m_ChannelCount for the new mesh.
    UpdateCachedMesh();
    m_BlendShapeWeights.resize(size_t(m_ChannelCount), 0.0f);
    m_DirtyAABB = true;
}

Transform& SkinnedMeshRenderer::GetActualRootBone() {
    // A zero, unresolved or non-Transform root falls back to the renderer's static batch root or
    // own transform, so callers get a usable reference. BakeMesh relies on this by setting
    // m_RootBone to zero.
    Object* root = ResolveInstanceID(m_RootBone);
    if (root != nullptr && root->IsDerivedFrom(Transform::kClassID))
        return *static_cast<Transform*>(root);
    return GetStaticBatchRootOrTransform();
}

void SkinnedMeshRenderer::UpdateCachedMesh() {
    Mesh* mesh = GetMesh();
    if (mesh != m_CachedMesh) {
        // Forces the next preparation to upload the vertices again and, on the GPU path, to
        // configure the skinning state again.
        m_SourceChanged = 1;
        m_CachedMesh = mesh;
        SetDirty();
        m_Base.transformDirty = 1;
        // The node has to leave the old mesh's user list before it joins the new one, as that list
        // is how modification and deletion messages find this renderer.
        m_MeshNode.Clear();
        if (mesh != nullptr)
            mesh->GetUserList().AddUser(m_MeshNode);
    }
    // Refreshed even when the pointer is unchanged, since the same mesh may have gained or lost
    // blend shapes.
    m_ChannelCount = mesh != nullptr ? int(mesh->GetBlendShapeData().channels.size()) : 0;
    // The mapping was built from the mesh's bone name hashes and may no longer fit. It is rebuilt
    // on demand by BindToAnimator.
    ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::OnMeshDeleted() {
    // m_Mesh keeps its instance ID, so a later UpdateCachedMesh can resolve it again. Until then
    // the null pointer makes the skinning and drawing calls return early.
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
    m_MeshNode.Clear();
}

// Brings the node in line with the three conditions for skinning. It has to be called after a
// change to any of them.
void SkinnedMeshRenderer::UpdateSkinListMembership(bool gameObjectActive) {
    const bool belongs = m_Visible != 0 && GetEnabled() && gameObjectActive;
    // Makes repeated calls harmless. Linking a node that is already in the ring would cut off the
    // nodes between its old and new place.
    if (belongs == IsInSkinList())
        return;
    if (belongs) {
        SkinListNode& head = SkinListHead();
        // Appends at the tail. With A in the ring, adding B gives B.prev = A, B.next = head,
        // A.next = B and head.prev = B. The last assignment has to come last, because the line
        // before it still needs the old head.prev to reach A.
        m_SkinNode.prev = head.prev;
        m_SkinNode.next = &head;
        head.prev->next = &m_SkinNode;
        head.prev = &m_SkinNode;
    } else {
        m_SkinNode.prev->next = m_SkinNode.next;
        m_SkinNode.next->prev = m_SkinNode.prev;
        m_SkinNode.prev = m_SkinNode.next = nullptr;
    }
}

void SkinnedMeshRenderer::OnBecameVisible() {
    m_Visible = 1;
    // Bounds that follow bones may have gone out of date while the renderer was hidden.
    if (m_UpdateWhenOffscreen || m_RootBone != 0)
        m_Base.transformDirty = 1;
    GameObject* go = GetGameObjectPtr();
    UpdateSkinListMembership(go != nullptr && go->IsActiveInHierarchy());
    // The buffer may still hold the pose from before the renderer was hidden. If
    // UpdateAllSkinnedMeshes prepares it first, the flag is cleared there and Render does not skin
    // a second time for this reason.
    m_ForceSkin = 1;
}

void SkinnedMeshRenderer::OnBecameInvisible() {
    m_Visible = 0;
    GameObject* go = GetGameObjectPtr();
    UpdateSkinListMembership(go != nullptr && go->IsActiveInHierarchy());
}

void SkinnedMeshRenderer::AnimatorEvent(void* userData, Object*, int eventCode) {
    if (eventCode == kAnimatorBindingEnded)
        static_cast<SkinnedMeshRenderer*>(userData)->ReleaseAnimatorBinding();
}

// Works in the unbound state too, where it just empties the mapping. Removal uses the same
// function and user data pair that BindToAnimator registered.
void SkinnedMeshRenderer::ReleaseAnimatorBinding() {
    if (m_Animator != nullptr)
        m_Animator->RemoveEvent(&AnimatorEvent, this);
    m_Animator = nullptr;
    m_SkeletonMapping.clear();
}

bool SkinnedMeshRenderer::BindToAnimator() {
    // Dropping the old binding first keeps the callback from being registered twice.
    ReleaseAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return false;
    // One hash per bone is needed, since entry i of the mapping must describe the mesh's bone i.
    std::vector<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    if (m_CachedMesh->GetBoneCount() != int(hashes.size())) {
        ONDRA_ERROR_OBJECT("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return false;
    }
    GameObject* go = GetGameObjectPtr();
    // The search starts from the renderer's object and covers its parents, so an animator on the
    // root of a character is found.
    Component* animator = go != nullptr ? FindComponentInParents(*go, kAnimatorClassID) : nullptr;
    if (animator == nullptr || !SkinnedMeshAnimationSlot().IsInstalled())
        return false;
    m_SkeletonMapping.resize(hashes.size());
    if (!SkinnedMeshAnimationSlot().Get().BoneHashesToSkeletonIndices(
            *animator, hashes.data(), int(hashes.size()), m_SkeletonMapping.data())) {
        m_SkeletonMapping.clear();
        return false;
    }
    // Set after the mapping has succeeded, so a non-null m_Animator means that m_SkeletonMapping
    // holds one entry per bone.
    m_Animator = animator;
    animator->AddEvent(&AnimatorEvent, this);
    return true;
}

// ---- matrices and bounds ----

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int count) {
    // No bone transforms are listed although the mesh has bones, so the pose comes from the
    // animator. The binding is made on first use and kept for later calls.
    if (m_Bones.empty() && m_CachedMesh != nullptr && m_CachedMesh->GetBoneCount() > 0) {
        if (m_Animator == nullptr && !BindToAnimator())
            return false;
        return SkinnedMeshAnimationSlot().Get().CalculateSkinMatrices(
            *m_Animator, m_SkeletonMapping.data(), count, out);
    }
    // Asking for fewer matrices than there are bones is allowed; asking for more fails instead of
    // reading past the list.
    if (count <= 0 || count > int(m_Bones.size()))
        return false;
    // One resolved bone is enough for success. For bones {A, missing, B} slot 1 becomes the
    // identity and the result is true; with none resolved it is false, and skinning is given up.
    bool any = false;
    for (int i = 0; i < count; ++i) {
        Object* bone = ResolveInstanceID(m_Bones[size_t(i)]);
        if (bone != nullptr && bone->IsDerivedFrom(Transform::kClassID)) {
            static_cast<Transform*>(bone)->GetLocalToWorldMatrix(out[i]);
            any = true;
        } else {
            out[i].SetIdentity();
        }
    }
    return any;
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out,
                                                int count) {
    if (m_CachedMesh == nullptr || count > m_CachedMesh->GetBoneCount())
        return false;
    BoneMatrixArray world(count);
    if (!GetBoneWorldMatrices(world.data(), count))
        return false;
    // Combines root, bone and bind pose for each bone, so that one matrix takes a vertex from its
    // bind position through the posed bone into root space. The bone matrices sit in a scratch
    // array, leaving out for the finished products.
    MultiplyMatrixArrayWithBase(root, world.data(), m_CachedMesh->GetBindPose().data(), out, count);
    return true;
}

// Leaves the bind pose out, unlike CalculateSkinMatrices, because its results are applied to boxes
// that are already stored in bone space.
bool SkinnedMeshRenderer::CalculateBoneMatricesRelativeToRoot(const Matrix4x4f& root,
                                                              Matrix4x4f* out, int count) {
    if (!GetBoneWorldMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i) {
        // out[i] is an input of the product as well as its destination, so the result goes through
        // a temporary.
        Matrix4x4f m;
        MultiplyMatrices4x4(root, out[i], m);
        out[i] = m;
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int count,
                                              MinMaxAABB& out) {
    // The highest index must lie below the count: an index of 19 needs at least 20 matrices, or
    // some vertices would have no matrix behind their bone.
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const std::vector<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBoneBounds();
    if (int(boxes.size()) < count)
        return false;
    // Starts inside out, so the first point added sets both corners. If each box is skipped, the
    // result is true with a box that is still empty, and callers have to test for that.
    out = MinMaxAABB(Vector3f(kSkinInf, kSkinInf, kSkinInf),
                     Vector3f(-kSkinInf, -kSkinInf, -kSkinInf));
    for (int i = 0; i < count; ++i) {
        const MinMaxAABB& box = boxes[size_t(i)];
        if (box.IsEmpty())
            continue;
        AABB moved;
        TransformAABB(FromMinMax(box), matrices[i], moved);
        // The two opposite corners are enough, since the moved box is again aligned to the axes.
        out.Encapsulate(moved.center - moved.extent);
        out.Encapsulate(moved.center + moved.extent);
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootBounds(MinMaxAABB& out) {
    if (m_CachedMesh == nullptr)
        return false;
    const int count = m_CachedMesh->GetBoneCount();
    BoneMatrixArray matrices(count);
    // This inverse includes the root's scale. UpdateTransformInfo later moves the box with the
    // full root matrix, which puts the scale back.
    const Matrix4x4f root = GetActualRootBone().GetWorldToLocalMatrix();
    if (!CalculateBoneMatricesRelativeToRoot(root, matrices.data(), count))
        return false;
    return CalculateBoneBounds(matrices.data(), count, out);
}

int SkinnedMeshRenderer::BonesPerVertex() const {
    int bones = m_Quality;
    if (bones == 0) {
        QualitySettings* quality = GetQualitySettingsPtr();
        bones = quality != nullptr ? quality->GetCurrent().blendWeights : 4;
    }
    // Rounds to the supported widths 1, 2 and 4: a setting of 3 becomes 4, and zero or less
    // becomes 1. With no quality settings the width is 4.
    return bones <= 1 ? 1 : (bones == 2 ? 2 : 4);
}

void SkinnedMeshRenderer::UpdateTransformInfo() {
    Transform& root = GetActualRootBone();
    Vector3f position;
    Quaternionf rotation;
    const uint8_t rootType = root.GetPositionRotationAndTransformType(position, rotation);
    const bool blendShapesOnly = m_CachedMesh != nullptr && m_CachedMesh->GetSkin().empty();
    Matrix4x4f rootFull;
    root.GetLocalToWorldMatrix(rootFull);
    bool boneSkinned;
    // Blend shapes leave the vertices in the mesh's own space, so the world matrix must carry the
    // root's scale. For a uniform scale of 2 the inverse below is 0.5.
    if (blendShapesOnly && rootType != 0) {
        m_Base.worldMatrix = rootFull;
        float scale = 1.0f;
        m_Base.worldTransformType = ComputeTransformType(rootFull, scale, 1e-5f);
        m_Base.inverseUniformScale = 1.0f / scale;
        boneSkinned = false;
    } else {
        // Bone matrices are built against an unscaled root and so already contain any scale. A
        // scaled world matrix here would apply it a second time. The sign flag is kept from the
        // root's type.
        m_Base.worldMatrix.SetTR(position, rotation);
        m_Base.worldTransformType = rootType & kOddNegativeScaleTransform;
        m_Base.inverseUniformScale = 1.0f;
        boneSkinned = !blendShapesOnly;
    }
    // A weighted mix of several bone matrices is in general not a pure rotation, so the result is
    // flagged as non-uniformly scaled even under an unscaled root.
    if (BonesPerVertex() != 1)
        m_Base.worldTransformType |= kNonUniformScaleTransform;

    // Takes world space to the root's unscaled space, the one localAABB is expressed in.
    Matrix4x4f inverseTR;
    inverseTR.SetTRInverse(position, rotation);
    // Measures the current pose directly in world space and derives the local box from it. If the
    // matrices or boxes are not usable, control falls through to the stored bounds.
    if (m_UpdateWhenOffscreen && boneSkinned && m_CachedMesh != nullptr) {
        const int count = m_CachedMesh->GetBoneCount();
        BoneMatrixArray matrices(count);
        MinMaxAABB box;
        // An empty box (no bone carries a positive weight) would give NaN bounds.
        if (count > 0 && GetBoneWorldMatrices(matrices.data(), count) &&
            CalculateBoneBounds(matrices.data(), count, box) && !box.IsEmpty()) {
            m_Base.worldAABB = FromMinMax(box);
            TransformAABB(m_Base.worldAABB, inverseTR, m_Base.localAABB);
            return;
        }
    }
    if (m_DirtyAABB) {
        if (!boneSkinned) {
            // Without bone skinning the mesh's own bounds serve as the base. Blend shape offsets
            // are not measured here.
            m_AABB = m_CachedMesh != nullptr ? m_CachedMesh->GetBounds() : AABB{};
            m_DirtyAABB = false;
        } else {
            MinMaxAABB box;
            if (CalculateRootBounds(box) && !box.IsEmpty()) {
                m_AABB = FromMinMax(box);
                // Cleared on success alone. After a failure the box collapses to a point at the
                // root, and the next call tries again.
                m_DirtyAABB = false;
            } else {
                m_AABB = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
            }
        }
    }
    // With no scale bits, position and rotation describe the root fully, so m_AABB is already in
    // the space of localAABB.
    if (rootType == 0) {
        m_Base.localAABB = m_AABB;
        Matrix4x4f tr;
        tr.SetTR(position, rotation);
        TransformAABB(m_AABB, tr, m_Base.worldAABB);
    } else {
        TransformAABB(m_AABB, rootFull, m_Base.worldAABB);
        Matrix4x4f local;
        // Cancels the root's position and rotation and leaves its scale: for a root scaled by 2,
        // an extent of 1 in m_AABB becomes 2 in localAABB.
        MultiplyMatrices4x4(inverseTR, rootFull, local);
        TransformAABB(m_AABB, local, m_Base.localAABB);
    }
}

// ---- weights ----

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // The two sizes can differ after the mesh changes, so the smaller one is the limit. Anything
    // outside it reads as zero.
    if (index >= 0 && index < std::min(int(m_BlendShapeWeights.size()), m_ChannelCount))
        return m_BlendShapeWeights[size_t(index)];
    return 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value) {
    if (index < 0 || index >= m_ChannelCount) {
        ONDRA_ERROR_FORMAT("Array index (%d) is out of bounds (size=%d)", index,
                           int(m_BlendShapeWeights.size()));
        return;
    }
    // The mesh's channel count is the valid range, and the vector grows to match it: with 4
    // channels and 2 stored weights, writing index 3 first extends the vector to 4.
    if (index >= int(m_BlendShapeWeights.size()))
        m_BlendShapeWeights.resize(size_t(m_ChannelCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = value;
}

// ---- skinning ----

bool SkinnedMeshRenderer::PrepareSkinInfo(uint32_t requiredChannels, int flags, SkinMeshTask& task,
                                          SkinPoseJob* poseJob) {
    // Cleared on entry, as this call is the skinning that was asked for. DispatchSkinning raises
    // it again if the GPU turns the task down.
    m_ForceSkin = 0;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetVertexCount() == 0 ||
        mesh->GetVertexData().GetDataPtr() == nullptr)
        return false;
    const int limit = std::min(int(m_BlendShapeWeights.size()), m_ChannelCount);
    // Ends up one past the last weight above the threshold: {0, 50, 0, 0} gives 2, which keeps the
    // zero in front so that indices still match the channels. Negative weights do not extend the
    // count.
    int weightCount = 0;
    for (int i = 0; i < limit; ++i)
        if (m_BlendShapeWeights[size_t(i)] > 1e-4f)
            weightCount = i + 1;
    const int boneCount = mesh->GetBoneCount();
    bool useBones = false, useBlendShapes = false;
    if (boneCount > 0) {
        if (!mesh->GetSkin().empty() && mesh->GetMaxBoneIndex() >= boneCount) {
            ONDRA_ERROR_OBJECT("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        useBones = !mesh->GetSkin().empty();
        // With bones, inactive shapes can be left out. Without skin weights they are kept even at
        // zero weight, since they are then the sole reason for this renderer to produce vertices.
        useBlendShapes = useBones ? weightCount > 0 : m_ChannelCount != 0;
    } else {
        useBlendShapes = m_ChannelCount != 0;
    }
    // Cloth needs the vertices in CPU memory, and blend shapes are applied on the CPU path here,
    // so either one rules out the GPU. One refusal by the device also keeps later tasks off it.
    const bool useGPU = m_Cloth == nullptr && m_GPUSkinning != nullptr && !m_GPUSkinningRefused &&
                        PlayerAllowsGPUSkinning() && (flags & kSkinAllowGPU) != 0 && useBones &&
                        !useBlendShapes && GPUSkinningSetupSlot().IsInstalled();
    mesh->AddColorChannelIfNeeded(requiredChannels);
    // Read after the colour channel may have been added, so that the uploaded layout includes it.
    m_ChannelMask = mesh->GetAvailableChannels();
    if (!EnsureSkinnedVBO(useBones, useBlendShapes, useGPU, flags))
        return false;

    task = SkinMeshTask();
    task.boneCount = useBones ? boneCount : 0;
    task.blendWeightCount = useBlendShapes ? weightCount : 0;
    task.vertexCount = mesh->GetVertexCount();
    task.useGPU = useGPU;
    // From here on the task owns memory, so the failure exits below release it.
    task.Allocate(task.boneCount, task.blendWeightCount);
    if (useBones) {
        task.bonesPerVertex = BonesPerVertex();
        task.influences = mesh->GetBoneWeights(task.bonesPerVertex);
        Transform& root = GetActualRootBone();
        Matrix4x4f rootMatrix;
        // Removing just the position keeps the vertices in world orientation, as the cloth pass
        // uses during play. Otherwise the unscaled inverse matches the unscaled world matrix set
        // in UpdateTransformInfo.
        if ((flags & kSkinRootTranslation) != 0)
            rootMatrix.SetTranslate(-root.GetPosition());
        else
            rootMatrix = root.GetWorldToLocalMatrixNoScale();
        bool byJob = false;
        // Defers the matrices to a job when an animator supplies the pose. The task's matrices are
        // then still unset on return, and the caller has to run the job before it dispatches the
        // task.
        if (poseJob != nullptr && m_Bones.empty() && boneCount > 0 &&
            (m_Animator != nullptr || BindToAnimator())) {
            void* data = SkinnedMeshAnimationSlot().Get().GetGlobalSkeletonPose(*m_Animator);
            if (data != nullptr) {
                poseJob->jobData = data;
                // The job borrows pointers to the mapping, the bind poses and the task's matrices,
                // so none of them may be released before the job has finished.
                poseJob->mapping = m_SkeletonMapping.data();
                poseJob->rootMatrix = rootMatrix;
                poseJob->boneCount = boneCount;
                poseJob->bindPoses = mesh->GetBindPose().data();
                poseJob->output = task.boneMatrices;
                byJob = true;
            }
        }
        // Used when there is no job slot, when bone transforms are listed, or when the animator
        // gave no pose data.
        if (!byJob && !CalculateSkinMatrices(rootMatrix, task.boneMatrices, boneCount)) {
            task.Release();
            return false;
        }
    }
    if (useBlendShapes && task.blendWeightCount > 0) {
        std::copy(m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + task.blendWeightCount,
                  task.blendWeights);
        task.blendShapes = &mesh->GetBlendShapeData();
    } else if (useBlendShapes) {
        task.blendShapes = &mesh->GetBlendShapeData();
    }
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    // Deformation works on stream 0 alone, and the output has the same stride as the input, so
    // offsets within a vertex hold for both.
    task.inVertices = data.GetDataPtr() + stream.offset;
    task.inStride = task.outStride = int32_t(stream.stride);
    // The test passes masks within 0x23: 0x03 is accepted, while 0x27 leaves 0x04 and is reported.
    // Skinning goes on after the message.
    if ((stream.channelMask & ~kSkinnedStreamChannels) != 0)
        ONDRA_ERROR_FORMAT("Skinned mesh stream should contain only positions, normals and "
                           "tangents. channelMask was %x",
                           stream.channelMask);
    if (task.useGPU)
        return true;
    // Normals and tangents count as present for skinning just when they are in stream 0, since
    // their offsets are applied to that stream's base.
    task.skinNormals =
        data.HasChannel(kShaderChannelNormal) && data.GetChannel(kShaderChannelNormal).stream == 0;
    task.skinTangents = data.HasChannel(kShaderChannelTangent) &&
                        data.GetChannel(kShaderChannelTangent).stream == 0;
    task.normalOffset = task.skinNormals ? data.GetChannel(kShaderChannelNormal).offset : 0;
    task.tangentOffset = task.skinTangents ? data.GetChannel(kShaderChannelTangent).offset : 0;
    // Otherwise the output pointer stays unset: DispatchSkinning passes the vertex buffer to the
    // batch, and BakeMesh points the task at its target mesh.
    if ((flags & kSkinToCPUBuffer) != 0) {
        m_CPUVertices.resize(size_t(task.outStride) * size_t(task.vertexCount));
        task.outVertices = m_CPUVertices.data();
    }
    return true;
}

bool SkinnedMeshRenderer::EnsureSkinnedVBO(bool useBones, bool useBlendShapes, bool useGPU,
                                           int flags) {
    // With neither input there is nothing to deform, and preparation fails.
    if (!useBones && !useBlendShapes)
        return false;
    const bool bake = (flags & kSkinBake) != 0;
    // Baking writes into another mesh, so it needs neither a vertex buffer nor a graphics device.
    if (bake)
        return true;
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    bool created = false;
    // CPU and GPU buffers are set up differently, so a change of path replaces the buffer. The
    // skinning state still names the old one and is reset to zeros.
    if (m_SkinnedVBO != nullptr && m_SkinnedVBOIsGPU != useGPU) {
        DeleteSkinnedVBO();
        if (m_GPUSkinning != nullptr && GPUSkinningSetupSlot().IsInstalled())
            GPUSkinningSetupSlot().Get().Configure(m_GPUSkinning, 0, 0, 0, nullptr, 0);
        m_GPUSkinningConfigured = false;
    }
    if (m_SkinnedVBO == nullptr) {
        m_SkinnedVBO = device.CreateVBO();
        if (m_SkinnedVBO == nullptr)
            return false;
        m_SkinnedVBOIsGPU = useGPU;
        if (!useGPU)
            m_SkinnedVBO->SetVertexStreamMode(0, 2);
        created = true;
    }
    if (useGPU) {
        // m_SourceChanged is left set on this path, because PrepareSkinning still needs it to
        // refresh the GPU's source data and clears it afterwards.
        if (created || m_SourceChanged)
            m_CachedMesh->UploadToVBO(m_ChannelMask, *m_SkinnedVBO);
        return true;
    }
    // An intact CPU buffer is reused as it stands: the unskinned channels are already in it, and
    // skinning rewrites stream 0.
    if (!created && !m_SourceChanged && !m_SkinnedVBO->IsVertexBufferLost())
        return true;
    m_SkinnedVBO->SetAuxFlag(m_Cloth != nullptr);
    m_CachedMesh->UploadToVBO(m_ChannelMask, *m_SkinnedVBO);
    m_SourceChanged = 0;
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinning(uint32_t requiredChannels, int flags, SkinMeshTask& task,
                                          SkinPoseJob* poseJob) {
    if (!PrepareSkinInfo(requiredChannels, flags, task, poseJob))
        return false;
    if (!task.useGPU)
        return true;
    // Setup runs once and again after a mesh change. In other frames the source vertices and
    // weights stay on the device and just the bone poses are sent.
    if (!m_GPUSkinningConfigured || m_SourceChanged) {
        const VertexData& data = m_CachedMesh->GetVertexData();
        if (!GPUSkinningSetupSlot().Get().Configure(m_GPUSkinning, task.vertexCount, m_ChannelMask,
                                                    task.inStride, m_SkinnedVBO,
                                                    task.bonesPerVertex)) {
            task.Release();
            return false;
        }
        m_GPUSkinningConfigured = true;
        GetGfxDevice().UpdateSkinSourceData(m_GPUSkinning,
                                            data.GetDataPtr() + data.GetStream(0).offset,
                                            task.influences, m_SourceChanged != 0);
    }
    task.gpuState = m_GPUSkinning;
    // Cleared last, after both the vertex buffer and the skinning source have taken the new data.
    m_SourceChanged = 0;
    return true;
}

void SkinnedMeshRenderer::DispatchSkinning(SkinMeshTask& task, bool lastGPU, uint32_t fence,
                                           int flags, SkinningBatch& batch) {
    if (task.useGPU) {
        GfxDevice& device = GetGfxDevice();
        // The poses have to be handed over before Release gives up the matrices they are read
        // from.
        device.UpdateSkinBonePoses(task.gpuState, task.boneCount, task.boneMatrices[0].m_Data);
        task.Release();
        // The device answers whether the GPU took the task (it has no skinning counters in its
        // frame statistics).
        const bool skinnedOnGPU = device.SkinOnGPU(task.gpuState, lastGPU);
        if (!skinnedOnGPU) {
            // This renderer is skinned on the CPU from now on; its next draw skins at once.
            m_GPUSkinningRefused = true;
            m_ForceSkin = 1;
        }
        return;
    }
    // The batch reads the mesh's vertices, so the mesh is tagged with the fence that will mark the
    // end of that use.
    if (m_CachedMesh != nullptr)
        m_CachedMesh->SetRenderFence(fence);
    // A null buffer tells the batch that the task already has its output, in m_CPUVertices.
    batch.Add(task, (flags & kSkinToCPUBuffer) != 0 ? nullptr : m_SkinnedVBO);
}

bool SkinnedMeshRenderer::SkinImmediately(uint32_t requiredChannels) {
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    SkinningBatch batch(1);
    SkinMeshTask task;
    // Flags of zero leave out kSkinAllowGPU, so this path skins on the CPU, and without a job slot
    // the bone matrices are complete on return.
    const bool prepared = PrepareSkinning(requiredChannels, 0, task, nullptr);
    if (prepared)
        DispatchSkinning(task, false, fence, 0, batch);
    // The batch is closed and the fence inserted even after a failed preparation, which keeps the
    // fence number taken above matched by an insertion.
    batch.End();
    device.InsertCPUFence();
    return prepared;
}

void SkinnedMeshRenderer::PassSkinToCloth(const SkinMeshTask& task) {
    if (m_Cloth == nullptr || m_CPUVertices.empty())
        return;
    const uint8_t* base = m_CPUVertices.data();
    SkinnedClothServicesSlot().Get().SetSkinnedClothVertices(
        m_Cloth, base, task.skinNormals ? base + task.normalOffset : nullptr,
        task.skinTangents ? base + task.tangentOffset : nullptr, task.outStride);
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool mainPass,
                                                 std::vector<SkinnedMeshRenderer*>* out) {
    const bool playing = GetPlayStateFlag();
    // The main pass may use the GPU. The other pass keeps its vertices in CPU memory for the
    // cloth, and during play stores them relative to the root's position alone.
    const int flags = mainPass
                          ? kSkinAllowGPU
                          : (playing ? kSkinToCPUBuffer | kSkinRootTranslation : kSkinToCPUBuffer);
    const int count = GetSkinListCount();
    if (count == 0 || !IsGfxDevice()) {
        if (out != nullptr)
            out->clear();
        return;
    }
    std::vector<SkinnedMeshRenderer*> prepared;
    std::vector<SkinMeshTask> tasks;
    std::vector<SkinPoseJob> poseJobs(static_cast<size_t>(count));
    // prepared, tasks and poseJobs share one index, so entry i in each belongs to the same
    // renderer.
    prepared.reserve(size_t(count));
    tasks.reserve(size_t(count));
    int poseJobCount = 0;
    int lastGPU = -1;
    SkinListNode& head = SkinListHead();
    for (SkinListNode* n = head.next; n != &head; n = n->next) {
        SkinnedMeshRenderer& r = *n->owner;
        const bool clothPass = r.m_Cloth != nullptr && playing;
        // During play, renderers with cloth belong to the cloth pass and the rest to the main
        // pass. Outside play all of them belong to the main pass, and the cloth pass finds none.
        if (clothPass == mainPass)
            continue;
        SkinPoseJob& job = poseJobs[prepared.size()];
        // The slot is reused when the previous renderer failed to prepare, so a pose it may have
        // left has to be cleared.
        job.jobData = nullptr;
        SkinMeshTask task;
        if (!r.PrepareSkinning(r.m_ChannelMask != 0 ? r.m_ChannelMask : kVertexChannelMaskPosition,
                               flags, task, &job))
            continue;
        poseJobCount += job.jobData != nullptr;
        // Remembers the last GPU task so the device can be told when the series ends: for CPU,
        // GPU, GPU, CPU this is index 2.
        if (task.useGPU)
            lastGPU = int(tasks.size());
        prepared.push_back(&r);
        tasks.push_back(task);
    }
    JobScheduler* scheduler = GetJobScheduler();
    JobScheduler::JobFunction poseFunction =
        poseJobCount > 0 ? SkinnedMeshAnimationSlot().Get().GetSkinMatricesJob() : nullptr;
    if (poseFunction != nullptr) {
        const int group = scheduler != nullptr ? scheduler->BeginGroup(poseJobCount) : -1;
        for (size_t i = 0; i < prepared.size(); ++i) {
            if (poseJobs[i].jobData == nullptr)
                continue;
            // Without a group, or when the scheduler turns the job down, it runs right here, so
            // the matrices get filled either way.
            if (group < 0 || !scheduler->SubmitJob(group, poseFunction, &poseJobs[i], nullptr))
                poseFunction(&poseJobs[i]);
        }
        // Dispatching reads the bone matrices, so all jobs have to be done first.
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }
    if (!prepared.empty()) {
        GfxDevice& device = GetGfxDevice();
        const uint32_t fence = device.GetNextCPUFence();
        SkinningBatch batch(int(prepared.size()));
        for (size_t i = 0; i < prepared.size(); ++i)
            prepared[i]->DispatchSkinning(tasks[i], int(i) == lastGPU, fence, flags, batch);
        batch.End();
        device.InsertCPUFence();
        // The cloth reads the skinned CPU vertices, so they are passed on after the batch has
        // ended.
        if (!mainPass)
            for (size_t i = 0; i < prepared.size(); ++i)
                prepared[i]->PassSkinToCloth(tasks[i]);
    }
    if (out != nullptr)
        *out = prepared;
}

void SkinnedMeshRenderer::UploadPendingSkinnedVertices(
    const std::vector<SkinnedMeshRenderer*>& renderers) {
    for (SkinnedMeshRenderer* r : renderers) {
        // Renderers skinned straight into their buffer hold no CPU copy from a cloth pass and have
        // nothing to upload.
        if (r->m_CPUVertices.empty() || r->m_SkinnedVBO == nullptr)
            continue;
        VertexStreamData mapped;
        if (!r->m_SkinnedVBO->MapVertexStream(mapped, 0) || mapped.buffer == nullptr)
            continue;
        // The copy covers stride times vertex count bytes, which is the size of stream 0 as the
        // buffer was filled from the same mesh.
        std::memcpy(mapped.buffer, r->m_CPUVertices.data(), r->m_CPUVertices.size());
        r->m_SkinnedVBO->UnmapVertexStream(0);
    }
}

void SkinnedMeshRenderer::Render(int subMeshIndex, const ChannelAssigns& channels) {
    if (m_CachedMesh == nullptr)
        return;
    if (m_CachedMesh->GetSkin().empty() && m_ChannelCount == 0) {
        ONDRA_ERROR_OBJECT(
            "SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
            GetInstanceID());
        return;
    }
    if (m_ForceSkin || m_SourceChanged || m_SkinnedVBO == nullptr ||
        m_SkinnedVBO->IsVertexBufferLost()) {
        // Cloth adds normals to the channels that the shader asks for.
        const uint32_t required =
            channels.sourceMap | (m_Cloth != nullptr ? uint32_t(kVertexChannelMaskNormal) : 0u);
        // A failed attempt skips the draw rather than showing unskinned or old vertices.
        if (!SkinImmediately(required))
            return;
    }
    if (m_SkinnedVBO == nullptr)
        return;
    ApplyRendererCustomProperties(*this);
    DrawVBOSubMesh(*m_SkinnedVBO, *m_CachedMesh, channels, subMeshIndex);
}

// ---- baking ----

void SkinnedMeshRenderer::BakeMesh(Mesh& target) {
    // Baking into the source would overwrite the vertices while they are being read.
    if (m_CachedMesh == nullptr || &target == m_CachedMesh)
        return;
    const int32_t savedRoot = m_RootBone;
    // With no root bone, GetActualRootBone returns the renderer's own transform, so the baked
    // vertices are relative to the renderer. The exits below put the saved root back.
    m_RootBone = 0;
    SkinMeshTask task;
    if (!PrepareSkinInfo(m_CachedMesh->GetAvailableChannels(), kSkinBake, task, nullptr)) {
        m_RootBone = savedRoot;
        return;
    }
    Mesh& source = *m_CachedMesh;
    // Rendering may still be reading the target, so its vertices are not resized before that use
    // has ended.
    target.WaitOnRenderThreadUse();
    // The target receives finished positions, so old bone weights must not deform it again.
    target.SetBoneWeights(nullptr, 0);
    const VertexData& from = source.GetVertexData();
    target.ResizeVertices(uint32_t(source.GetVertexCount()), m_ChannelMask, from.GetStreamsLayout(),
                          from.GetChannelsLayout());
    VertexData& to = target.GetVertexData();
    task.outVertices = to.GetDataPtr() + to.GetStream(0).offset;
    task.outStride = int32_t(to.GetStream(0).stride);
    // Deformation assumes equal layouts in and out, so it runs just when the strides agree.
    if (task.outStride == task.inStride && to.GetDataPtr() != nullptr)
        DeformSkinnedMesh(task);
    task.Release();
    // Stream 0 has been written by the deformation; the remaining channels are copied unchanged.
    // With mask 0x2B and stream 0 holding 0x23, 0x08 is left to copy.
    const uint32_t others = m_ChannelMask & ~from.GetStream(0).channelMask;
    if (others != 0 && to.GetDataPtr() != nullptr)
        VertexData::CopyChannels(uint32_t(source.GetVertexCount()), others, from.GetStreams(),
                                 from.GetChannels(), from.GetDataPtr(), to.GetStreams(),
                                 to.GetChannels(), to.GetDataPtr());
    target.CopyIndicesFrom(source);
    target.SetChannelsDirty(m_ChannelMask, true);
    const int count = source.GetBoneCount();
    if (count > 0 && !source.GetSkin().empty()) {
        BoneMatrixArray matrices(count);
        MinMaxAABB box;
        Transform& own = GetStaticBatchRootOrTransform();
        // Uses the same unscaled space as the baked vertices, so that box and vertices agree.
        if (CalculateBoneMatricesRelativeToRoot(own.GetWorldToLocalMatrixNoScale(), matrices.data(),
                                                count) &&
            CalculateBoneBounds(matrices.data(), count, box) && !box.IsEmpty())
            target.SetBounds(FromMinMax(box));
    }
    m_RootBone = savedRoot;
}

// ---- serialization ----

template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer) {
    using T = TransferFunction;
    // The order of the calls below is the stored layout, so moving one changes how existing data
    // is read.
    Renderer::Transfer(transfer);
    if constexpr (requires { transfer.SetVersion(2); })
        transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaPlainSetting);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaPlainSetting);
    // Restores alignment after the one-byte flag, before the object references follow.
    transfer.Align();
    TransferObjectReference(transfer, m_Mesh, "PPtr<Mesh>", "m_Mesh", 0);
    // The type tree describes the array once, with a dummy element standing for its entries, so it
    // does not depend on how many bones this object has.
    if constexpr (std::is_same_v<T, TypeTreeBuilder>) {
        std::int32_t id = 0;
        transfer.BeginTransfer("m_Bones", "vector", &m_Bones, kMetaHidden);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<Transform>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        // Remapping rewrites the stored IDs in place and has no use for the element count.
        for (std::int32_t& id : m_Bones)
            transfer.TransferPPtr(id, "PPtr<Transform>", "data", 0);
    } else {
        // The count goes first, then that many IDs. When reading, the list is resized in between,
        // and a negative count is taken as zero.
        std::int32_t count = static_cast<std::int32_t>(m_Bones.size());
        transfer.TransferTypeless(&count, "m_Bones", kMetaHidden);
        if constexpr (T::IsReading())
            m_Bones.resize(static_cast<size_t>(count < 0 ? 0 : count), 0);
        for (std::int32_t& id : m_Bones)
            transfer.TransferPPtr(id, "PPtr<Transform>", "data", 0);
    }
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    TransferObjectReference(transfer, m_RootBone, "PPtr<Transform>", "m_RootBone", 0);
    // The nested names exist for the type tree alone. Other transfers see six floats in a row:
    // centre x, y, z, then extent x, y, z.
    if constexpr (std::is_same_v<T, TypeTreeBuilder>)
        transfer.BeginTransfer("m_AABB", "AABB", &m_AABB, 0);
    if constexpr (std::is_same_v<T, TypeTreeBuilder>)
        transfer.BeginTransfer("m_Center", "Vector3f", &m_AABB.center, 0);
    transfer.Transfer(m_AABB.center.x, "x");
    transfer.Transfer(m_AABB.center.y, "y");
    transfer.Transfer(m_AABB.center.z, "z");
    if constexpr (std::is_same_v<T, TypeTreeBuilder>) {
        transfer.EndTransfer();
        transfer.BeginTransfer("m_Extent", "Vector3f", &m_AABB.extent, 0);
    }
    transfer.Transfer(m_AABB.extent.x, "x");
    transfer.Transfer(m_AABB.extent.y, "y");
    transfer.Transfer(m_AABB.extent.z, "z");
    if constexpr (std::is_same_v<T, TypeTreeBuilder>) {
        // The first call closes m_Extent and the second closes m_AABB, in reverse order of
        // opening.
        transfer.EndTransfer();
        transfer.EndTransfer();
    }
    // Stored beside the box so that a loaded object knows whether m_AABB can be used or has to be
    // computed from the bones.
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)
