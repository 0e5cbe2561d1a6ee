/*
 * Ties a game object's choice of mesh to what is drawn. MeshFilter keeps the mesh as an instance
 * ID and pushes it to the MeshRenderer on the same game object. The renderer resolves the ID to a
 * cached pointer and joins the mesh's user list, through which change, bounds and delete messages
 * come back. Those handlers mostly just set flags; GetDrawMesh acts on them at the next draw,
 * choosing between the shared mesh and a private copy with non-uniform scale baked in.
 * UpdateCachedMesh must therefore run whenever the reference changes.
 */
#include "Meshes/MeshRenderer.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshScripting.h"
#include "Scene/BoundsMath.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- MeshFilter ----

MeshFilter::MeshFilter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() = default;

namespace {

// The lookup matches the exact class, so the cast holds and a renderer of another class is not
// found.
MeshRenderer* FindMeshRenderer(Component& component) {
    GameObject* go = component.GetGameObjectPtr();
    if (go == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
}

// Adding a component hands the filter's mesh to the renderer, whichever of the two came first.
void MeshFilterOnDidAddComponent(Object* receiver, int, MessageData&) {
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

} // namespace

void MeshFilter::RegisterClass() {
    // The parent must be on record before a class names it; the lookup keeps it from being
    // registered twice.
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "MeshFilter", sizeof(MeshFilter),
                    &ProduceObject<MeshFilter>, false);
}

void MeshFilter::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidAddComponent,
                           &MeshFilterOnDidAddComponent);
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

// The ID is stored even when there is no renderer yet; AssignMeshToRenderer delivers it later.
void MeshFilter::SetSharedMesh(int meshInstanceID) {
    m_Mesh = meshInstanceID;
    if (MeshRenderer* renderer = FindMeshRenderer(*this))
        renderer->SetSharedMesh(meshInstanceID);
}

// Resolved anew on each call, so no pointer is held here. An ID that names no object, or one that
// is not a mesh, gives null.
Mesh* MeshFilter::GetSharedMeshPointer() const {
    Object* object = ResolveInstanceID(m_Mesh);
    return object != nullptr && object->IsDerivedFrom(ClassID_Mesh) ? static_cast<Mesh*>(object)
                                                                    : nullptr;
}

// When the filter gets a mesh of its own, the reference is switched to it at once, so that edits
// through the returned pointer show in the renderer too.
Mesh* MeshFilter::GetMesh() {
    Mesh* shared = GetSharedMeshPointer();
    Mesh* own = GetInstantiatedMesh(shared, *this);
    if (own != shared)
        SetSharedMesh(own != nullptr ? own->GetInstanceID() : 0);
    return own;
}

void MeshFilter::SetMesh(Mesh* mesh) {
    SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void MeshFilter::AssignMeshToRenderer() {
    MeshRenderer* renderer = FindMeshRenderer(*this);
    // Skips the renderer when it already has this reference.
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer) {
    TransferComponentFields(*this, transfer);
    TransferObjectReference(transfer, m_Mesh, "PPtr<Mesh>", "m_Mesh", kMetaPlainSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

// ---- MeshRenderer ----

struct MeshRenderer::ScaledMeshData {
    // The scale the copy was last built with, compared at draw time to decide whether the copy
    // still fits.
    Matrix4x4f scale;
    Mesh* copy = nullptr;
};

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererType), m_MeshNode(this) {}

// The copy belongs to this renderer and goes with it. Leaving the user list keeps the mesh from
// messaging a destroyed renderer.
MeshRenderer::~MeshRenderer() {
    FreeScaledMesh();
    m_MeshNode.Clear();
}

namespace {

void MeshRendererOnTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<MeshRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}
void MeshRendererOnMeshBounds(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->OnMeshBoundsChanged();
}
void MeshRendererOnMeshDelete(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
}
void MeshRendererOnMesh(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->OnMeshChanged();
}

constexpr int kTransformScaleChanged = 8;
constexpr float kScaleMatrixTolerance = 1e-5f;

// Compares each element by absolute difference, so 2.0 and 2.000005 count as equal and 2.0 and
// 2.0001 do not. This keeps rounding noise from rebuilding the copy.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > kScaleMatrixTolerance)
            return false;
    return true;
}

} // namespace

void MeshRenderer::RegisterClass() {
    if (FindClassRecord(Renderer::kClassID) == nullptr)
        Renderer::RegisterClass();
    ::RegisterClass(kClassID, Renderer::kClassID, "MeshRenderer", sizeof(MeshRenderer),
                    &ProduceObject<MeshRenderer>, false);
}

void MeshRenderer::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &MeshRendererOnTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshBounds,
                           &MeshRendererOnMeshBounds);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshDelete,
                           &MeshRendererOnMeshDelete);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMesh, &MeshRendererOnMesh);
}

// Moving or rotating leaves the scaled copy alone; a scale change makes the next draw check it
// again.
void MeshRenderer::OnTransformChanged(int mask) {
    if ((mask & kTransformScaleChanged) != 0)
        m_ScaleCheck = 1;
    SetTransformDirty();
}

void MeshRenderer::OnMeshBoundsChanged() {
    m_Base.boundsDirty = 1;
    SetDirty();
}

// Drops the pointer before the mesh is gone but keeps m_MeshReference, so a later UpdateCachedMesh
// can resolve it again. Until then GetDrawMesh returns null.
void MeshRenderer::OnMeshDeleted() {
    m_CachedMesh = nullptr;
    m_MeshNode.Clear();
}

// Both flags are needed: m_ScaleCheck makes GetDrawMesh look at the copy at all, and m_MeshChanged
// makes it rebuild the copy even though the scale matrix is the same.
void MeshRenderer::OnMeshChanged() {
    m_ScaleCheck = 1;
    m_MeshChanged = 1;
    m_Base.boundsDirty = 1;
    SetDirty();
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateOperation mode) {
    Renderer::Deactivate(mode);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int slot, int subMesh) {
    Renderer::SetSubsetIndex(slot, subMesh);
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(int meshInstanceID) {
    m_MeshReference = meshInstanceID;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh() {
    Object* object = ResolveInstanceID(m_MeshReference);
    Mesh* mesh = object != nullptr && object->IsDerivedFrom(ClassID_Mesh)
                     ? static_cast<Mesh*>(object)
                     : nullptr;
    // An unchanged mesh keeps its subset indices, flags and list entry.
    if (mesh == m_CachedMesh)
        return;
    // Subset indices refer to sub-meshes of the old mesh, so they go with it. On a first
    // assignment there is no old mesh, and indices set earlier, such as loaded ones, survive.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaleCheck = 1;
    m_MeshChanged = 1;
    m_CachedMesh = mesh;
    m_Base.boundsDirty = 1;
    SetDirty();
    // The node must leave the old mesh's list before it joins the new one.
    m_MeshNode.Clear();
    if (mesh != nullptr)
        mesh->GetUserList().AddUser(m_MeshNode);
}

void MeshRenderer::FreeScaledMesh() {
    if (m_ScaledMesh == nullptr)
        return;
    if (m_ScaledMesh->copy != nullptr)
        DestroySingleObject(m_ScaledMesh->copy);
    m_ScaledMesh.reset();
    // The copy is rebuilt at the next draw when the scale still asks for one.
    m_ScaleCheck = 1;
}

Mesh* MeshRenderer::GetDrawMesh() {
    if (m_CachedMesh == nullptr)
        return nullptr;
    // Nothing has changed since the last decision, so it is repeated. Static batches never start a
    // scaled copy, since their items must share one buffer.
    if (m_ScaleCheck == 0 || IsStaticallyBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->copy : m_CachedMesh;
    m_ScaleCheck = 0;
    Transform& transform = GetStaticBatchRootOrTransform();
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    const std::uint8_t type =
        transform.CalculateTransformMatrixAndScale(world, scale, uniformScale);
    // Uniform scale needs no copy, as the object matrix can carry it, and an empty mesh has
    // nothing to bake.
    if ((type & kNonUniformScaleTransform) == 0 || m_CachedMesh->GetVertexCount() == 0) {
        FreeScaledMesh();
        // FreeScaledMesh sets this flag again when it frees a copy; clearing it here saves the
        // next draw from repeating the work.
        m_ScaleCheck = 0;
        m_MeshChanged = 0;
        return m_CachedMesh;
    }
    // The copy is reused only if both the source data and the scale are unchanged.
    if (m_ScaledMesh != nullptr && m_ScaledMesh->copy != nullptr && m_MeshChanged == 0 &&
        SameMatrix(m_ScaledMesh->scale, scale))
        return m_ScaledMesh->copy;
    // The copy object is made once and refilled for later scales. It is hidden and left out of
    // saving because it can be rebuilt.
    if (m_ScaledMesh == nullptr) {
        auto record = std::make_unique<ScaledMeshData>();
        record->copy = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        if (record->copy == nullptr)
            return m_CachedMesh;
        record->copy->Reset();
        record->copy->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
        record->copy->SetHideFlags(kHideAndDontSave);
        m_ScaledMesh = std::move(record);
    }
    m_ScaledMesh->scale = scale;
    m_MeshChanged = 0;
    // With a matrix that doubles x, a vertex (1, 1, 1) is stored as (2, 1, 1).
    m_ScaledMesh->copy->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->copy;
}

void MeshRenderer::UpdateLocalAABB() {
    AABB& out = m_Base.localAABB;
    if (m_CachedMesh == nullptr) {
        out = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        return;
    }
    // A normal renderer takes the bounds of the whole mesh. A static one shows just some
    // sub-meshes of a combined mesh, so it joins the boxes of those its material slots name.
    if (!IsStaticallyBatched()) {
        out = m_CachedMesh->GetBounds();
        return;
    }
    const int materials = GetMaterialCount();
    // A mesh without sub-meshes maps no box: the bounds are empty, rather than the last ones
    // or the union's infinite start.
    if (materials == 0 || m_CachedMesh->GetSubMeshCount() == 0) {
        out = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        return;
    }
    if (materials == 1) {
        out = GetClampedSubMesh(*m_CachedMesh, GetSubsetIndex(0))->localAABB;
        return;
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starting from inverted infinite limits lets the first box replace them without a special
    // case.
    Vector3f lo(kInf, kInf, kInf), hi(-kInf, -kInf, -kInf);
    for (int slot = 0; slot < materials; ++slot) {
        const SubMesh* s = GetClampedSubMesh(*m_CachedMesh, GetSubsetIndex(slot));
        const Vector3f& c = s->localAABB.center;
        const Vector3f& e = s->localAABB.extent;
        lo = Vector3f(std::min(lo.x, c.x - e.x), std::min(lo.y, c.y - e.y),
                      std::min(lo.z, c.z - e.z));
        hi = Vector3f(std::max(hi.x, c.x + e.x), std::max(hi.y, c.y + e.y),
                      std::max(hi.z, c.z + e.z));
    }
    // Boxes with x center 0 and 4 and extent 1 span -1 to 5, giving center 2 and extent 3.
    out = AABB{Vector3f((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f),
               Vector3f((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f)};
}

// Draws one sub-mesh without setting an object matrix, so the caller must have set it.
void MeshRenderer::Render(int subMeshIndex, const ChannelAssigns& channels) {
    Mesh* mesh = GetDrawMesh();
    if (mesh == nullptr)
        return;
    ApplyRendererCustomProperties(*this);
    VBO* vbo = mesh->GetSharedVBO(channels.sourceMap);
    if (vbo == nullptr)
        return;
    DrawVBOSubMesh(*vbo, *mesh, channels, subMeshIndex);
}

// Zero means not statically batched, which the batching loop relies on.
int MeshRenderer::GetStaticBatchIndex() const {
    return IsStaticallyBatched() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

// Uses the shared mesh's number even while a scaled copy is drawn.
std::uint32_t MeshRenderer::GetGeometryIdentifier() const {
    return m_CachedMesh != nullptr ? std::uint32_t(m_CachedMesh->GetMeshNumber()) : 0u;
}

// ---- helpers shared by the mesh renderers ----

const SubMesh* GetClampedSubMesh(const Mesh& mesh, int index) {
    const int count = mesh.GetSubMeshCount();
    // Must come before the clamp, whose upper bound would otherwise be -1, below the lower one.
    if (count == 0)
        return nullptr;
    // With 3 sub-meshes, index 5 gives the last and -1 the first. The pointer leads into the
    // mesh's own array and holds only until its sub-meshes change.
    return &mesh.GetSubMesh(std::clamp(index, 0, count - 1));
}

void ApplyRendererCustomProperties(const BaseRenderer& renderer) {
    const PropertyBlock* block = renderer.GetCustomProperties();
    // With no block or an empty one the device's current properties stay as they are.
    if (block == nullptr || block->IsEmpty() || !IsGfxDevice())
        return;
    GetGfxDevice().SetMaterialProperties(*block);
}
