/*
 * Makes short-lived renderers for directly drawn meshes, keeps them in lists and recycles their
 * memory. A draw call takes a renderer from a pool, initializes it, links it to its mesh's user
 * list and appends it to a camera's list or the shared scene list. The list then owns it, and
 * clearing the list destroys it. Property storage outlives the renderers through g_SpareOverrides,
 * so the pools, the spare blocks and the scene list have to be torn down in a fixed order.
 */
#include "Camera/IntermediateRenderer.h"

#include "Core/Memory/MemoryPool.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Scene/BoundsMath.h"

#include <new>
#include <utility>
#include <vector>

ONDRA_DEFINE_SERVICE_SLOT(IntermediateMeshServicesSlot, IntermediateMeshServices,
                          NullIntermediateMeshServices)

namespace {

constexpr MemLabelId kIntermediateRendererLabel{58};
constexpr int kPoolBubbleBytes = 65536;

// Null until CreateIntermediateRendererPools runs; meanwhile renderers come from the ordinary
// heap.
MemoryPool* g_MeshPool = nullptr;
MemoryPool* g_SortedMeshPool = nullptr;
MemoryPool* g_SpritePool = nullptr;

IntermediateRendererList* g_SceneList = nullptr;

// Cleared override blocks of returned pooled renderers, their storage kept; at most as many as
// were returned at once, and never more than kSpareOverridesLimit.
constexpr std::size_t kSpareOverridesLimit = 16384;
std::vector<PropertyBlock>* g_SpareOverrides = nullptr;

// The pool pointer must be the same here and in ReturnToPool, since it alone decides how the block
// is freed. Spare property storage is handed over after construction, because the constructor
// starts with a block of its own.
template <class T> T* MakeFromPool(MemoryPool* pool) {
    void* block = pool != nullptr ? pool->Allocate() : ::operator new(sizeof(T));
    T* renderer = new (block) T();
    if (pool != nullptr && g_SpareOverrides != nullptr && !g_SpareOverrides->empty()) {
        renderer->SwapOverrideStorage(g_SpareOverrides->back());
        g_SpareOverrides->pop_back();
    }
    return renderer;
}

template <class T> void ReturnToPool(T* renderer, MemoryPool* pool) {
    if (pool != nullptr) {
        if (g_SpareOverrides == nullptr)
            g_SpareOverrides = new std::vector<PropertyBlock>();
        // The storage is swapped out before the destructor runs, which would otherwise free it.
        // Once 16384 blocks are kept, further storage is dropped with its renderer.
        if (g_SpareOverrides->size() < kSpareOverridesLimit) {
            g_SpareOverrides->emplace_back();
            renderer->SwapOverrideStorage(g_SpareOverrides->back());
        }
    }
    renderer->~T();
    if (pool != nullptr)
        pool->Deallocate(renderer);
    else
        ::operator delete(renderer);
}

} // namespace

// --- mesh user list ---

void MeshUserLink::Unlink() {
    // A null prev means the link is in no list, so repeated calls do nothing. No list argument is
    // needed because neighbours, including the list head, are links themselves.
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

// The list is a ring in which an empty head points at itself, so linking and unlinking need no
// null checks for the ends. Links hold the head's address, so the list must not move while it has
// users.
MeshUserList::MeshUserList() {
    head.prev = head.next = &head;
}

// Detaches the remaining users without calling them; OnMeshDeleted comes from NotifyMeshUsers.
MeshUserList::~MeshUserList() {
    while (!IsEmpty())
        head.next->Unlink();
}

void LinkMeshUser(MeshUserList& list, MeshUserLink& link) {
    // Leaving the previous list first lets a renderer switch meshes without corrupting the old
    // ring. The link is then added at the tail, so users are told in the order they joined.
    link.Unlink();
    link.prev = list.head.prev;
    link.next = &list.head;
    list.head.prev->next = &link;
    list.head.prev = &link;
}

void NotifyMeshUsers(MeshUserList& list, int kind) {
    if (kind != kMeshDataGone && kind != kMeshDataChanged)
        return;
    // A callback may take out its own link but must leave the following one in place, because that
    // pointer has already been read.
    for (MeshUserLink* link = list.head.next; link != &list.head;) {
        MeshUserLink* next = link->next; // a user may leave the list while told
        if (link->owner != nullptr) {
            if (kind == kMeshDataGone)
                link->owner->OnMeshDeleted();
            else
                link->owner->OnMeshChanged();
        }
        link = next;
    }
}

// --- renderers ---

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererTypeIntermediate) {
    m_MeshUser.owner = this;
}

IntermediateRenderer::~IntermediateRenderer() {
    // The mesh must not keep a link into freed memory. The custom property pointer may refer to
    // m_Overrides, so it is cleared before that member and the base go away.
    m_MeshUser.Unlink();
    m_Overrides.Clear();
    m_Base.customProperties = nullptr;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds,
                                      int materialID, int layer, bool castShadows,
                                      bool receiveShadows) {
    m_Material = materialID;
    // Layers outside 0 to 31 fall back to 0, so both 32 and -1 become 0. This keeps the shift in
    // GetLayerMask within range.
    m_Layer = layer >= 32 || layer < 0 ? 0 : layer;
    m_Base.castShadows = castShadows ? 1 : 0;
    m_Base.receiveShadows = receiveShadows ? 1 : 0;
    m_Base.worldMatrix = matrix;
    float scale = 1.0f;
    m_Base.worldTransformType = ComputeTransformType(matrix, scale, 1e-5f);
    // A uniform scale of 2 is stored as 0.5.
    m_Base.inverseUniformScale = 1.0f / scale;
    m_Base.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_Base.worldAABB);
    BecameVisible();
    // The matrix and the world bounds were both just set, so nothing is left to recompute.
    m_Base.transformDirty = 0;
    m_Base.boundsDirty = 0;
}

void IntermediateRenderer::Render(int, const ChannelAssigns&) {}

std::uint32_t IntermediateRenderer::GetLayerMask() const {
    // Layer 5 gives the mask 32. The check avoids shifting a 32-bit value by 32 or more, which is
    // undefined.
    return m_Layer >= 32 ? 0u : 1u << m_Layer;
}

// Asking for the block also attaches it to the renderer. It may still be empty, which is why
// Render checks its contents as well as the pointer.
PropertyBlock& IntermediateRenderer::GetOverrides() {
    m_Base.customProperties = &m_Overrides;
    return m_Overrides;
}

// Both sides are cleared first, so only storage changes hands and no property value leaks from one
// renderer into another.
void IntermediateRenderer::SwapOverrideStorage(PropertyBlock& spare) {
    m_Overrides.Clear();
    spare.Clear();
    std::swap(m_Overrides, spare);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh,
                                          const AABB& localBounds, int materialID, int layer,
                                          bool castShadows, bool receiveShadows, int subMeshIndex) {
    m_Mesh = mesh;
    if (mesh != nullptr) {
        IntermediateMeshServices& meshes = IntermediateMeshServicesSlot().Get();
        if (MeshUserList* users = meshes.GetUserList(*mesh))
            LinkMeshUser(*users, m_MeshUser);
        // An index the mesh does not have falls back to the first submesh: with three submeshes, 3
        // and -1 both become 0. Without a mesh the index is kept as given, and Render returns
        // before using it.
        if (subMeshIndex < 0 || subMeshIndex >= meshes.GetSubMeshCount(*mesh))
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localBounds, materialID, layer, castShadows,
                                     receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const ChannelAssigns& channels) {
    if (m_Mesh == nullptr)
        return;
    if (m_Base.customProperties != nullptr && !m_Base.customProperties->IsEmpty())
        GetGfxDevice().SetMaterialProperties(*m_Base.customProperties);
    DrawMeshRaw(channels, *m_Mesh, m_SubMeshIndex);
}

MeshIntermediateRenderer* MeshIntermediateRenderer::Create() {
    return MakeFromPool<MeshIntermediateRenderer>(g_MeshPool);
}

void MeshIntermediateRenderer::Destroy() {
    ReturnToPool(this, g_MeshPool);
}

// Has a pool of its own because pool blocks are sized for one class; Destroy must name the same
// pool.
MeshIntermediateRendererWithDistanceSortingOrder*
MeshIntermediateRendererWithDistanceSortingOrder::Create() {
    return MakeFromPool<MeshIntermediateRendererWithDistanceSortingOrder>(g_SortedMeshPool);
}

void MeshIntermediateRendererWithDistanceSortingOrder::Destroy() {
    ReturnToPool(this, g_SortedMeshPool);
}

// --- lists ---

IntermediateRendererList::IntermediateRendererList() : m_Nodes(kIntermediateRendererLabel) {}

IntermediateRendererList::~IntermediateRendererList() {
    ClearFrom(0);
}

// Bounds and layer are recorded at this moment, so the renderer has to be initialized first, and
// later changes to it do not reach the node. The list takes over ownership.
void IntermediateRendererList::Add(IntermediateRenderer& renderer, int layer) {
    RendererNodeInfo node;
    node.renderer = &renderer;
    node.layer = static_cast<std::uint32_t>(layer);
    node.bounds = renderer.GetWorldAABB();
    m_Nodes.PushBack(node);
}

// Destroys the tail and keeps the first entries: with five nodes, ClearFrom(2) destroys nodes 2, 3
// and 4. A start at or past the end does nothing. The cast holds because Add accepts only
// intermediate renderers.
void IntermediateRendererList::ClearFrom(std::uint32_t first) {
    const std::uint32_t size = m_Nodes.size();
    for (std::uint32_t i = first; i < size; ++i)
        static_cast<IntermediateRenderer*>(m_Nodes[i].renderer)->Destroy();
    if (first < size)
        m_Nodes.Resize(first);
}

// Created on first use and deleted by DestroyIntermediateRendererPools; a later call would make a
// new list.
IntermediateRendererList& GetSceneIntermediateRenderers() {
    if (g_SceneList == nullptr)
        g_SceneList = new IntermediateRendererList();
    return *g_SceneList;
}

void ClearSceneIntermediateRenderers() {
    if (g_SceneList != nullptr)
        g_SceneList->ClearFrom(0);
}

namespace {

template <class T>
T* AddIntermediate(T* renderer, const Matrix4x4f& matrix, Mesh* mesh, const AABB& bounds,
                   int materialID, int layer, bool castShadows, bool receiveShadows,
                   int subMeshIndex, IntermediateRendererList* cameraList) {
    renderer->Initialize(matrix, mesh, bounds, materialID, layer, castShadows, receiveShadows,
                         subMeshIndex);
    IntermediateRendererList& list =
        cameraList != nullptr ? *cameraList : GetSceneIntermediateRenderers();
    // Uses the renderer's own layer, which Initialize has already brought into range, rather than
    // the raw argument. The returned pointer is valid only until the list is cleared.
    list.Add(*renderer, renderer->GetLayer());
    return renderer;
}

} // namespace

MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, int materialID,
                                               int layer, bool castShadows, bool receiveShadows,
                                               int subMeshIndex,
                                               IntermediateRendererList* cameraList) {
    // A null mesh still adds a renderer, with default bounds, and it draws nothing.
    const AABB bounds =
        mesh != nullptr ? IntermediateMeshServicesSlot().Get().GetLocalBounds(*mesh) : AABB{};
    return AddIntermediate(MeshIntermediateRenderer::Create(), matrix, mesh, bounds, materialID,
                           layer, castShadows, receiveShadows, subMeshIndex, cameraList);
}

MeshIntermediateRenderer* DrawMeshWithDistanceSorting(const Matrix4x4f& matrix, Mesh* mesh,
                                                      int distanceSortingOrder,
                                                      const AABB& localBounds, int materialID,
                                                      int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRendererList* cameraList) {
    MeshIntermediateRendererWithDistanceSortingOrder* renderer =
        MeshIntermediateRendererWithDistanceSortingOrder::Create();
    // Set before the renderer enters a list. Unlike DrawMeshIntermediate, the bounds come from the
    // caller and not from the mesh.
    renderer->SetDistanceSortingOrder(distanceSortingOrder);
    return AddIntermediate(renderer, matrix, mesh, localBounds, materialID, layer, castShadows,
                           receiveShadows, subMeshIndex, cameraList);
}

// The mesh pool stands for all three, so a second call changes nothing.
void CreateIntermediateRendererPools() {
    if (g_MeshPool != nullptr)
        return;
    g_MeshPool = new MemoryPool(true, "MeshIntermediateRenderer",
                                int32_t(sizeof(MeshIntermediateRenderer)), kPoolBubbleBytes);
    g_SortedMeshPool = new MemoryPool(
        true, "MeshIntermediateRendererWithDistanceSortingOrder",
        int32_t(sizeof(MeshIntermediateRendererWithDistanceSortingOrder)), kPoolBubbleBytes);
    // The sprite renderers' pool (their class belongs to the sprite renderer module).
    g_SpritePool = new MemoryPool(true, "SpriteIntermediateRenderer",
                                  int32_t(sizeof(MeshIntermediateRenderer)), kPoolBubbleBytes);
}

void DestroyIntermediateRendererPools() {
    // The list goes first because its renderers return to the pools and may add to the spare
    // blocks; deleting those blocks earlier would make ReturnToPool create them again. Camera
    // lists are not touched here, so they must be cleared before this call.
    if (g_SceneList != nullptr) {
        delete g_SceneList; // returns its renderers first
        g_SceneList = nullptr;
    }
    delete g_SpareOverrides;
    g_SpareOverrides = nullptr;
    delete g_MeshPool;
    delete g_SortedMeshPool;
    delete g_SpritePool;
    g_MeshPool = g_SortedMeshPool = g_SpritePool = nullptr;
}

// Index 0 is the mesh pool, 1 the distance-sorted one and 2 the sprite one. Any other index, or a
// pool not yet created, gives -1.
int GetIntermediateRendererPoolBubbleCount(int pool) {
    MemoryPool* pools[3] = {g_MeshPool, g_SortedMeshPool, g_SpritePool};
    if (pool < 0 || pool > 2 || pools[pool] == nullptr)
        return -1;
    return int(pools[pool]->GetBubbleCount());
}
