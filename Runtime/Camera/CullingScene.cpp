/*
 * Keeps the scene's renderers in one flat node array, where a renderer's handle is its index, and
 * turns each cull into a list of visible nodes with current transforms. Nodes below m_StaticCount
 * sit in the order of the baked occlusion data; the rest are dynamic and are removed by moving the
 * last node into the gap. A parallel byte array tracks visibility so that renderers hear about
 * changes, and a lock queues removals while callbacks run. SceneCull expects the node lists in its
 * parameters to be filled first; it culls, notifies, then gathers transforms. LOD groups are kept
 * separately and yield a level mask and fade for each group.
 */
#include "Camera/CullingScene.h"

#include "Camera/OcclusionPortal.h"
#include "Camera/SceneSettings.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Scene/Renderer/Renderer.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(CullLightsServicesSlot, CullLightsServices, NullCullLightsServices)
ONDRA_DEFINE_SERVICE_SLOT(TerrainCullingServicesSlot, TerrainCullingServices,
                          NullTerrainCullingServices)

namespace {

constexpr MemLabelId kSceneLabel{58};
// Both are null until CreateRendererScene and again after DestroyRendererScene, so callers of the
// getters must expect null.
CullingRendererScene* g_Scene = nullptr;
LODGroupManager* g_LODGroups = nullptr;

// Bits of one m_Visibility byte. A node first seen goes 0, 1, then 5 once it is told, so further
// culls in the same round don't tell it again. SendBecameInvisible turns 5 into 2. Seen again it
// becomes 3 and gets no message; unseen it is still 2, gets the invisible message and returns to
// 0.
enum : std::uint8_t { kVisibleNow = 1, kVisibleBefore = 2, kVisibleSent = 4 };

} // namespace

CullingRendererScene::CullingRendererScene()
    : m_Nodes(kSceneLabel), m_Visibility(kSceneLabel), m_PendingRemovals(kSceneLabel),
      m_DirtyBounds(kSceneLabel) {}

// The kit was given a pointer into m_GateStates, so it has to be detached before that storage is
// freed.
CullingRendererScene::~CullingRendererScene() {
    if (!m_GateStates.empty())
        OcclusionKitSlot().Get().AttachGateStates(nullptr, 0);
}

// The cast of a null renderer gives null, so empty placeholder nodes pass through here without
// effect.
void CullingRendererScene::SetHandle(BaseRenderer* renderer, int handle) {
    // Every scene node's renderer is a renderer component (one-frame renderers live in
    // their own lists).
    if (Renderer* component = dynamic_cast<Renderer*>(renderer))
        component->SetSceneHandle(handle);
}

int CullingRendererScene::AddRenderer(Renderer& renderer) {
    return AddBaseRenderer(renderer, renderer.GetWorldAABB(), renderer.GetLayer());
}

// Appends to the dynamic range and returns the new index, or -1 while the scene is locked. The
// handle is not stored in the renderer here, so the caller has to keep it. m_Nodes and
// m_Visibility must grow together, as they share indices.
int CullingRendererScene::AddBaseRenderer(BaseRenderer& renderer, const AABB& bounds, int layer) {
    if (IsLocked())
        return -1;
    RendererSceneNode node;
    node.renderer = &renderer;
    node.bounds = bounds;
    node.layer = std::uint32_t(layer);
    m_Nodes.PushBack(node);
    m_Visibility.PushBack(0);
    return int(m_Nodes.size()) - 1;
}

BaseRenderer* CullingRendererScene::RemoveRenderer(int handle) {
    return RemoveNode(handle);
}

// Returns the renderer that held the handle, or null for a bad index. There are three outcomes:
// while locked the removal is queued and the node stays; a static node is emptied in place; a
// dynamic node is replaced by the last one.
BaseRenderer* CullingRendererScene::RemoveNode(int handle) {
    if (handle < 0 || handle >= GetNodeCount()) {
        ONDRA_ERROR("Invalid SceneHandle");
        return nullptr;
    }
    RendererSceneNode& node = m_Nodes[std::uint32_t(handle)];
    // Read up front because the slot may be overwritten by the moved node below.
    BaseRenderer* renderer = node.renderer;
    if (IsLocked()) {
        m_PendingRemovals.PushBack(handle);
        node.removalPending = true;
        return renderer;
    }
    // Moving another node into a static slot would break the match between node index and
    // occlusion index. The emptied slot stays until ResetOcclusion removes it.
    if (handle < m_StaticCount) {
        m_Visibility[std::uint32_t(handle)] = 0;
        node.renderer = nullptr;
        node.dirty = false;
        return renderer;
    }
    const std::uint32_t last = m_Nodes.size() - 1;
    // A removal waiting for the end of the camera pass names its node by index: the removed
    // node's entry goes with it, and the moved node's entry follows it into its new slot, so
    // the waiting removal later takes the renderer it was asked for.
    if (node.removalPending)
        DropPendingRemoval(handle);
    // With 5 nodes and handle 1 removed, node 4 moves to slot 1 and its renderer is given handle
    // 1. The handle is dynamic, so the last node is dynamic too and the static range is untouched.
    if (std::uint32_t(handle) != last) {
        m_Nodes[std::uint32_t(handle)] = m_Nodes[last];
        m_Visibility[std::uint32_t(handle)] = m_Visibility[last];
        RendererSceneNode& moved = m_Nodes[std::uint32_t(handle)];
        // The queued dirty entry still names the old index, so the new one is queued as well.
        // UpdateDirtyBounds skips the stale entry when it is out of range or its node is not
        // dirty.
        if (moved.dirty)
            m_DirtyBounds.PushBack(handle);
        if (moved.removalPending)
            for (int& pending : m_PendingRemovals)
                if (pending == int(last))
                    pending = handle;
        SetHandle(moved.renderer, handle);
    }
    m_Nodes.pop_back();
    m_Visibility.pop_back();
    return renderer;
}

// Compacts the queue in place and keeps the order of the other entries; every copy of the handle
// goes.
void CullingRendererScene::DropPendingRemoval(int handle) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < m_PendingRemovals.size(); ++i)
        if (m_PendingRemovals[i] != handle)
            m_PendingRemovals[kept++] = m_PendingRemovals[i];
    m_PendingRemovals.Resize(kept);
}

RendererSceneNode& CullingRendererScene::GetNode(int handle) {
    return m_Nodes[std::uint32_t(handle)];
}

// Queues the index and nothing more. The node's dirty flag must be set too, or UpdateDirtyBounds
// passes over the entry.
void CullingRendererScene::AppendDirty(int handle) {
    m_DirtyBounds.PushBack(handle);
}

// Tolerates stale and repeated indices: clearing the flag after the first refresh makes later
// entries for the same node do nothing. A node without a renderer keeps its old bounds.
void CullingRendererScene::UpdateDirtyBounds() {
    for (const int index : m_DirtyBounds) {
        if (index < 0 || index >= GetNodeCount())
            continue;
        RendererSceneNode& node = m_Nodes[std::uint32_t(index)];
        if (!node.dirty)
            continue;
        if (node.renderer != nullptr)
            node.bounds = node.renderer->GetWorldAABB();
        node.dirty = false;
    }
    m_DirtyBounds.clear();
}

// Must run unlocked, or RemoveNode would queue everything again. Duplicates are dropped because a
// second removal of one index would take whichever renderer had moved into it.
void CullingRendererScene::ApplyPendingRemovals() {
    std::vector<int> pending(m_PendingRemovals.begin(), m_PendingRemovals.end());
    m_PendingRemovals.clear();
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    // Highest index first, so a move can't disturb a handle still to be removed. With 6 nodes and
    // 1 and 5 pending, 5 is popped and then node 4 fills slot 1. In the other order node 5 would
    // move to slot 1 and survive, as index 5 no longer exists.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (*it < GetNodeCount())
            m_Nodes[std::uint32_t(*it)].removalPending = false;
        RemoveNode(*it);
    }
}

// Marks the nodes seen by one cull and tells those that were not visible before. Scene
// intermediate renderers have no visibility byte and are left out.
void CullingRendererScene::NotifyVisible(const CullVisibleLists& visible) {
    for (const int i : visible.indices[kStaticSceneNodes])
        if (i >= 0 && i < m_StaticCount)
            m_Visibility[std::uint32_t(i)] |= kVisibleNow;
    for (const int i : visible.indices[kDynamicSceneNodes]) {
        // Indices in the dynamic list count from the first dynamic node: with 100 static nodes,
        // entry 3 is node 103.
        const int node = i + m_StaticCount;
        if (node >= 0 && node < GetNodeCount())
            m_Visibility[std::uint32_t(node)] |= kVisibleNow;
    }
    // A renderer removed from within BecameVisible is queued, so both arrays keep their indices
    // during the loop.
    Lock();
    for (std::uint32_t n = 0; n < m_Visibility.size(); ++n) {
        if (m_Visibility[n] != kVisibleNow)
            continue;
        m_Visibility[n] |= kVisibleSent;
        if (BaseRenderer* renderer = m_Nodes[n].renderer)
            renderer->BecameVisible();
    }
    Unlock();
}

// Closes a round of culls and starts the next, so it belongs after the last NotifyVisible of the
// round; a node that a later cull would have marked could otherwise be told it is invisible.
void CullingRendererScene::SendBecameInvisible() {
    for (std::uint32_t n = 0; n < m_Visibility.size(); ++n) {
        if (m_Visibility[n] == kVisibleBefore && m_Nodes[n].renderer != nullptr)
            m_Nodes[n].renderer->BecameInvisible();
    }
    // Rebuilt from the same loop bound: a became-invisible message cannot add or remove
    // nodes of this array (additions go through the update list).
    for (std::uint32_t n = 0; n < m_Visibility.size(); ++n)
        m_Visibility[n] = (m_Visibility[n] & kVisibleNow) ? kVisibleBefore : 0;
}

// Returns the scene to a purely dynamic layout and asks for a rebuild. The gate states are
// detached from the kit before the vector is cleared, and portals are found by instance ID, so one
// that no longer resolves is skipped.
void CullingRendererScene::ResetOcclusion() {
    m_OcclusionData = nullptr;
    if (!m_GateStates.empty())
        OcclusionKitSlot().Get().AttachGateStates(nullptr, 0);
    for (const std::int32_t id : m_GatePortals)
        if (auto* portal = dynamic_cast<OcclusionPortal*>(ResolveInstanceID(id)))
            portal->SetGateIndex(-1);
    m_GateStates.clear();
    m_GatePortals.clear();
    for (RendererSceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Nodes without a renderer only held static slots; remove them from the back.
    for (int i = GetNodeCount() - 1; i >= 0; --i) {
        if (m_Nodes[std::uint32_t(i)].renderer != nullptr)
            continue;
        // With the static count at 0, RemoveNode takes its dynamic path and really deletes the
        // slot. Going from the back means any node moved into the gap has already been checked and
        // has a renderer.
        const int saved = m_StaticCount;
        m_StaticCount = 0;
        RemoveNode(i);
        m_StaticCount = saved;
    }
    m_StaticCount = 0;
    m_RebuildOcclusion = true;
}

// Handles are rewritten on both sides, because each renderer finds its node through its own.
void CullingRendererScene::SwapNodes(int a, int b) {
    std::swap(m_Nodes[std::uint32_t(a)], m_Nodes[std::uint32_t(b)]);
    std::swap(m_Visibility[std::uint32_t(a)], m_Visibility[std::uint32_t(b)]);
    SetHandle(m_Nodes[std::uint32_t(a)].renderer, a);
    SetHandle(m_Nodes[std::uint32_t(b)].renderer, b);
}

void CullingRendererScene::RebuildIfNeeded() {
    if (!m_RebuildOcclusion)
        return;
    m_RebuildOcclusion = false;
    RebuildStaticOcclusion();
}

// First gives every static object its own node, then sorts those nodes to the front so that node i
// is static object i. Without settings or occlusion data it stops after the reset and all nodes
// stay dynamic.
void CullingRendererScene::RebuildStaticOcclusion() {
    ResetOcclusion();
    // ResetOcclusion has just set the flag again; left set, it would make each RebuildIfNeeded
    // rebuild.
    m_RebuildOcclusion = false;
    const SceneSettings* settings = GetSceneSettings();
    if (settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    OcclusionKit& kit = OcclusionKitSlot().Get();
    const void* data = settings->GetOcclusionData();
    const std::vector<std::int32_t>& objects = settings->GetPVSObjects();
    const int count = kit.GetStaticObjectCount(data);
    for (int i = 0; i < count; ++i) {
        const int user = kit.GetStaticObjectUserIndex(data, i);
        int handle = -1;
        if (user >= 0 && std::size_t(user) < objects.size()) {
            auto* renderer = dynamic_cast<Renderer*>(ResolveInstanceID(objects[std::size_t(user)]));
            if (renderer != nullptr)
                handle = renderer->GetSceneHandle();
        }
        // A renderer already claimed by an earlier static object also leads to a placeholder,
        // since one node can hold one occlusion index.
        if (handle < 0 || handle >= GetNodeCount() ||
            m_Nodes[std::uint32_t(handle)].occlusionIndex != -1) {
            // Unresolved (or out-of-range) user indices keep the static layout aligned with
            // an empty placeholder.
            m_Nodes.PushBack(RendererSceneNode{});
            m_Visibility.PushBack(0);
            handle = GetNodeCount() - 1;
        }
        m_Nodes[std::uint32_t(handle)].occlusionIndex = i;
    }
    // Node with occlusion index i to index i, following the swaps.
    std::vector<int> position(std::size_t(count), -1);
    // The first loop gave each index from 0 to count - 1 to exactly one node, so no entry is left
    // at -1.
    for (int n = 0; n < GetNodeCount(); ++n)
        if (m_Nodes[std::uint32_t(n)].occlusionIndex >= 0)
            position[std::size_t(m_Nodes[std::uint32_t(n)].occlusionIndex)] = n;
    // Say nodes A, B, C have occlusion indices 1, -1, 0, so position is {2, 0}. Step 0 swaps A and
    // C and records that index 1 now lives at 2; step 1 swaps B and A, giving C, A, B. Without
    // updating the displaced entry, step 1 would look for A at its old place.
    for (int i = 0; i < count; ++i) {
        const int from = position[std::size_t(i)];
        if (from == i)
            continue;
        const int displaced = m_Nodes[std::uint32_t(i)].occlusionIndex;
        SwapNodes(i, from);
        if (displaced >= 0)
            position[std::size_t(displaced)] = from;
        position[std::size_t(i)] = i;
    }
    m_StaticCount = count;
    m_OcclusionData = data;
    BindPortals(*settings);
}

// Gate user indices continue after those of the objects: with 40 objects, gate user index 42 means
// portal 2. An index outside the portal list leaves its gate closed.
void CullingRendererScene::BindPortals(const SceneSettings& settings) {
    OcclusionKit& kit = OcclusionKitSlot().Get();
    const int gates = kit.GetGateCount(m_OcclusionData);
    const std::vector<std::int32_t>& portals = settings.GetPVSPortals();
    if (gates <= 0 || portals.empty())
        return;
    // All closed until a portal says otherwise; gates without a portal stay closed.
    m_GateStates.assign(std::size_t(gates), 0);
    m_GatePortals.assign(std::size_t(gates), 0);
    // The kit receives the raw array, so m_GateStates must not be resized while attached; later
    // changes are written in place.
    kit.AttachGateStates(m_GateStates.data(), gates);
    const std::int64_t objectCount = std::int64_t(settings.GetPVSObjects().size());
    for (int g = 0; g < gates; ++g) {
        const std::int64_t index =
            std::int64_t(kit.GetGateUserIndex(m_OcclusionData, g)) - objectCount;
        if (index < 0 || index >= std::int64_t(portals.size()))
            continue;
        auto* portal =
            dynamic_cast<OcclusionPortal*>(ResolveInstanceID(portals[std::size_t(index)]));
        if (portal == nullptr)
            continue;
        portal->SetGateIndex(g);
        m_GatePortals[std::size_t(g)] = portal->GetInstanceID();
        m_GateStates[std::size_t(g)] = portal->CountsAsOpen() ? 1 : 0;
    }
}

// The instance ID check ignores a portal whose stored gate index belongs to another portal in the
// current binding.
void CullingRendererScene::UpdatePortalGate(OcclusionPortal& portal) {
    const int gate = portal.GetGateIndex();
    if (gate < 0 || std::size_t(gate) >= m_GateStates.size() ||
        m_GatePortals[std::size_t(gate)] != portal.GetInstanceID())
        return;
    m_GateStates[std::size_t(gate)] = portal.CountsAsOpen() ? 1 : 0;
}

// The views point straight into the node arrays. Adding or removing nodes, or changing the static
// count, makes them stale, so fill them again before the next cull.
void CullingRendererScene::FillNodeLists(SceneCullingParameters& p) {
    p.lists[kStaticSceneNodes] = CullNodeListView{m_Nodes.data(), m_StaticCount};
    p.lists[kDynamicSceneNodes] =
        CullNodeListView{m_Nodes.data() + m_StaticCount, GetNodeCount() - m_StaticCount};
    IntermediateRendererList& intermediate = GetSceneIntermediateRenderers();
    p.lists[kSceneIntermediateNodes] =
        CullNodeListView{intermediate.GetNodes(), int(intermediate.Size())};
}

CullingRendererScene* GetRendererScene() {
    return g_Scene;
}

void CreateRendererScene() {
    if (g_Scene == nullptr)
        g_Scene = new CullingRendererScene();
    if (g_LODGroups == nullptr)
        g_LODGroups = new LODGroupManager();
}

void DestroyRendererScene() {
    delete g_Scene;
    g_Scene = nullptr;
    delete g_LODGroups;
    g_LODGroups = nullptr;
}

// --- level of detail ---

LODGroupManager::LODGroupManager() : m_Groups(kSceneLabel) {
    // Group 0 is a dummy, so real groups are numbered from 1 and index 0 yields an empty mask.
    m_Groups.PushBack(LODGroupRecord{});
}

int LODGroupManager::AddGroup(const LODGroupRecord& record) {
    m_Groups.PushBack(record);
    return int(m_Groups.size()) - 1;
}

// masks and fades need one entry per group, including group 0. Thresholds are compared with the
// height of the view at the group's distance: a field of view of 60 degrees gives a factor of
// 1.155, so at distance 10 the size is 11.55. A larger LOD bias shrinks that size, so finer levels
// last longer.
void LODGroupManager::CalculateLODMasks(const SceneCullingParameters& p, std::uint8_t* masks,
                                        float* fades) const {
    float factor = p.isOrthographic
                       ? 2.0f * p.orthoSize
                       : 2.0f * std::tan(p.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    factor /= m_LODBias;
    masks[0] = 0;
    fades[0] = 0.0f;
    for (std::uint32_t k = 1; k < m_Groups.size(); ++k) {
        const LODGroupRecord& g = m_Groups[k];
        std::uint32_t mask = 0;
        float fade = 0.0f;
        // A forced mask skips the cutoff, the maximum level and cross-fading.
        if (g.forcedLevelMask != 0) {
            mask = std::uint32_t(g.forcedLevelMask);
            fade = 1.0f;
        } else {
            float size = factor; // orthographic: compared directly
            bool culled = false;
            if (!p.isOrthographic) {
                const float s = factor * factor * SqrMagnitude(g.referencePoint - p.cameraPosition);
                culled = s > g.squaredCutoff;
                size = std::sqrt(s);
            }
            // A group has at most 8 levels: a maximum level outside them chooses none, and a
            // negative one counts as 0 (it would index before the thresholds).
            const int first = std::max(m_MaximumLODLevel, 0);
            if (!culled && first < 8) {
                std::uint32_t bit = 1u << first;
                // Takes the first level, from the maximum level on, whose threshold exceeds the
                // size. If none does, the mask stays 0.
                for (int i = first; i < g.levelCount && i < 8; ++i, bit <<= 1) {
                    const float r = g.thresholds[i];
                    const bool chosen = p.isOrthographic ? r > size : size * size < r * r;
                    if (!chosen)
                        continue;
                    const float w = g.crossFadeWidth;
                    // Just below a threshold, this level and the next are both drawn. With
                    // threshold 12, width 2 and size 11.5, the fade is 0.5 / 2 = 0.25; it falls to
                    // 0 as the size reaches the threshold. For level 7 the second bit is lost in
                    // the 8-bit mask.
                    if (w != 0.0f && w > r - size) {
                        mask = bit | (bit << 1);
                        fade = (r - size) / w;
                    } else {
                        mask = bit;
                        fade = 1.0f;
                    }
                    break;
                }
            }
        }
        masks[k] = std::uint8_t(mask);
        fades[k] = fade;
    }
}

LODGroupManager* GetLODGroupManager() {
    return g_LODGroups;
}

// --- scene cull ---

void SceneCull(SceneCullingParameters& p, CullResults& results) {
    // Both culls write, for each list, indices relative to the start of that list's view in p.
    if (p.useOcclusionCulling)
        CullSceneWithOcclusion(p, results.visible);
    else
        CullSceneWithoutOcclusion(p, results.visible);
    // Shadow requests of this view read its visible lists as their receivers.
    p.viewVisibleLists = &results.visible;

    // Renderers wanting the callback are collected first, so no script runs while the node views
    // are being read.
    std::vector<Renderer*> wantsCallback;
    results.nodes.clear();
    for (int l = 0; l < kCullNodeListCount; ++l) {
        const CullNodeListView& list = p.lists[l];
        for (const int index : results.visible.indices[l]) {
            const RendererSceneNode& node = list.nodes[index];
            if (node.needsCullCallback)
                if (Renderer* component = dynamic_cast<Renderer*>(node.renderer))
                    wantsCallback.push_back(component);
            VisibleNode visible;
            visible.renderer = node.renderer;
            visible.lodFade = 0.0f;
            results.nodes.push_back(visible);
        }
    }
    if (CullingRendererScene* scene = GetRendererScene()) {
        scene->NotifyVisible(results.visible);
        // Callbacks may remove renderers; the lock queues those removals so handles hold still
        // until all messages are sent.
        scene->Lock();
    }
    for (Renderer* renderer : wantsCallback) {
        MessageData data;
        renderer->SendMessage(EngineMessages::kOnWillRenderObject, data);
    }
    // Fetched again rather than reused, since the callbacks ran in between.
    if (CullingRendererScene* scene = GetRendererScene())
        scene->Unlock();
    // Transforms are copied after the callbacks, so an object moved or resized by its own callback
    // is recorded with its new matrix and bounds. Clearing the flags spares a second update if
    // another cull sees the same renderer unchanged.
    for (VisibleNode& visible : results.nodes) {
        BaseRenderer& renderer = *visible.renderer;
        BaseRendererData& data = renderer.GetBaseData();
        if (data.transformDirty || data.boundsDirty) {
            renderer.UpdateTransformInfo();
            data.transformDirty = 0;
            data.boundsDirty = 0;
        }
        visible.worldMatrix = data.worldMatrix;
        visible.worldAABB = data.worldAABB;
        visible.localAABB = data.localAABB;
        visible.inverseScale = data.inverseUniformScale;
        visible.transformType = data.worldTransformType;
    }
    results.filled = true;
}
