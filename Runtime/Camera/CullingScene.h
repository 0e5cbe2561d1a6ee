#pragma once
// The renderer scene that culling reads (implementing the scene renderer's `RendererScene`
// seam): one node per registered renderer with its world bounds, layer, occlusion index and
// level-of-detail membership, the per-node visibility bytes, deferred removals and dirty
// bounds; the level-of-detail group manager; the culling results and the scene cull that
// turns the visible nodes into `VisibleNode` records and sends the visibility messages.
// Main thread only.

#include "Camera/IntermediateRenderer.h"
#include "Camera/RendererCulling.h"
#include "Core/Containers/DynamicArray.h"
#include "Scene/Renderer/RendererScene.h"

#include <cstdint>
#include <memory>
#include <vector>

class CullingRendererScene final : public RendererScene {
public:
    CullingRendererScene();
    ~CullingRendererScene() override;

    // -1 while the scene is locked (the renderer then stays out of the scene).
    int AddRenderer(Renderer& renderer) override;
    // "Invalid SceneHandle" for a bad handle; deferred while locked; swap-removal of dynamic
    // nodes (the last node moves into the slot and learns its new handle).
    BaseRenderer* RemoveRenderer(int handle) override;
    RendererSceneNode& GetNode(int handle) override;
    void AppendDirty(int handle) override;

    // Adds any BaseRenderer (tests and renderers that are not components); -1 when locked.
    int AddBaseRenderer(BaseRenderer& renderer, const AABB& bounds, int layer);
    BaseRenderer* RemoveNode(int handle);
    void UpdateDirtyBounds();
    void ApplyPendingRemovals();
    // Marks the visible nodes of lists 0 and 1 and sends became-visible once per frame.
    void NotifyVisible(const CullVisibleLists& visible);
    // Nodes visible last frame but not this one become invisible; then the frame advances.
    void SendBecameInvisible();

    void Lock() { ++m_LockCount; }
    void Unlock() { --m_LockCount; }
    bool IsLocked() const { return m_LockCount != 0; }

    int GetNodeCount() const { return int(m_Nodes.size()); }
    // Static nodes (the occlusion data's objects) come first; none without occlusion data.
    int GetStaticNodeCount() const { return m_StaticCount; }
    const RendererSceneNode* GetNodes() const { return m_Nodes.data(); }
    std::uint8_t GetVisibility(int handle) const { return m_Visibility[std::uint32_t(handle)]; }
    // Forgets the static occlusion layout; the next camera pass rebuilds it.
    void ResetOcclusion();
    bool NeedsRebuild() const { return m_RebuildOcclusion; }
    // When marked, rebuilds the static occlusion layout from the scene settings: the
    // occlusion data's static objects become nodes 0 .. N-1 in the data's order (renderers
    // that do not resolve get empty placeholder nodes). Before each on-screen camera.
    void RebuildIfNeeded();
    const void* GetOcclusionData() const { return m_OcclusionData; }
    // The gate states the occlusion queries read (one byte per gate, non-zero open; empty
    // without gates or portals).
    const std::vector<std::uint8_t>& GetGateStates() const { return m_GateStates; }
    // Sets the gate of a portal bound by the last rebuild from the portal's state.
    void UpdatePortalGate(class OcclusionPortal& portal);
    // Fills lists 0 and 1 of culling parameters (and list 2, the scene's one-frame renderers).
    void FillNodeLists(SceneCullingParameters& parameters);

private:
    void SetHandle(BaseRenderer* renderer, int handle);
    void SwapNodes(int a, int b);
    // Forgets the waiting removal of the node at `handle`.
    void DropPendingRemoval(int handle);
    void RebuildStaticOcclusion();
    void BindPortals(const class SceneSettings& settings);

    DynamicArray<RendererSceneNode> m_Nodes;
    DynamicArray<std::uint8_t> m_Visibility;
    DynamicArray<int> m_PendingRemovals;
    DynamicArray<int> m_DirtyBounds;
    int m_StaticCount = 0;
    int m_LockCount = 0;
    const void* m_OcclusionData = nullptr;
    bool m_RebuildOcclusion = false;
    // The kit's gate-state buffer (attached to its query) and the portal bound to each gate
    // (instance ID, 0 none).
    std::vector<std::uint8_t> m_GateStates;
    std::vector<std::int32_t> m_GatePortals;
};
// The scene the camera module installs (null before start-up and after shutdown).
CullingRendererScene* GetRendererScene();
void CreateRendererScene();
void DestroyRendererScene();

// --- level of detail ---
struct LODGroupRecord {
    Vector3f referencePoint{0, 0, 0};
    float squaredCutoff = 0.0f;
    float thresholds[8] = {};
    std::int32_t levelCount = 0;
    float crossFadeWidth = 0.0f;
    std::int32_t forcedLevelMask = 0;
};
class LODGroupManager {
public:
    LODGroupManager();
    // Record 0 is reserved (no group).
    int AddGroup(const LODGroupRecord& record);
    LODGroupRecord& GetGroup(int index) { return m_Groups[std::uint32_t(index)]; }
    int GetGroupCount() const { return int(m_Groups.size()); }
    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    // Current level mask and fade of every group for the view.
    void CalculateLODMasks(const SceneCullingParameters& parameters, std::uint8_t* masks,
                           float* fades) const;

private:
    DynamicArray<LODGroupRecord> m_Groups;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};
LODGroupManager* GetLODGroupManager();

// --- culling results ---
struct VisibleNode {
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float inverseScale = 1.0f;
    std::int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};

// What the lights module attaches to a camera's culling results (active lights, shadow
// culling data); the camera module only carries it.
struct CullResultsLighting {
    virtual ~CullResultsLighting() = default;
};

struct CullResults {
    CullVisibleLists visible;
    std::vector<VisibleNode> nodes;
    SceneCullingParameters parameters;
    std::vector<std::uint8_t> lodMasks;
    std::vector<float> lodFades;
    int replacementShaderID = 0;
    int replacementTagID = 0;
    bool replacementHasTag = false;
    bool filled = false;
    std::shared_ptr<CullResultsLighting> lighting;
    // Per visible node the active lights that touch it: node i's light indices are
    // nodeLightIndices[nodeLightOffsets[i]] up to nodeLightIndices[nodeLightOffsets[i + 1]]
    // (no offsets: no light lists).
    std::vector<std::uint32_t> nodeLightOffsets;
    std::vector<std::int32_t> nodeLightIndices;
};

class Camera;
// The camera culling step's lights: active lights, shadow culling data and the per-node light
// lists, filled after the scene cull of a request that culls lights and shadows. A service
// slot; the lights module installs it (null: no lights).
class CullLightsServices {
public:
    virtual ~CullLightsServices() = default;
    virtual void CullLights(Camera& camera, CullResults& results) = 0;
};
class NullCullLightsServices : public CullLightsServices {
public:
    void CullLights(Camera&, CullResults&) override {}
};
ServiceSlot<CullLightsServices>& CullLightsServicesSlot();

// The terrain manager as the camera's culling sees it: it culls its terrains for a camera's
// culling mask and gives the terrain renderer node list of that view (culled as node list 4).
// A service slot; the terrain module installs it (null: no terrain manager, an empty list).
class TerrainCullingServices {
public:
    virtual ~TerrainCullingServices() = default;
    virtual void CullTerrains(Camera& camera, std::uint32_t cullingMask) = 0;
    virtual CullNodeListView GetTerrainNodes(Camera& camera) = 0;
};
class NullTerrainCullingServices : public TerrainCullingServices {
public:
    void CullTerrains(Camera&, std::uint32_t) override {}
    CullNodeListView GetTerrainNodes(Camera&) override { return {}; }
};
ServiceSlot<TerrainCullingServices>& TerrainCullingServicesSlot();

// Culls the parameters' node lists (with occlusion when switched on), collects the visible
// nodes, sends became-visible and OnWillRenderObject with the scene locked, and copies each
// renderer's transform information into its VisibleNode.
void SceneCull(SceneCullingParameters& parameters, CullResults& results);
