#pragma once
// The native state behind one script terrain component: render settings, the terrain data
// it draws, its four neighbours and, per camera that draws it, one renderer set. The terrain
// manager drives it during each camera's culling. Main thread only.

#include "Core/Math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class GameObject;
class DetailRenderer;
class TerrainData;
class TerrainRenderer;
class TreeRenderer;
struct TreeInstance;

enum TerrainRenderFlags : int {
    kTerrainDrawHeightmap = 1,
    kTerrainDrawTrees = 2,
    kTerrainDrawDetails = 4,
    kTerrainDrawAll = 7,
};

struct TerrainRendererSet {
    TerrainRendererSet();
    ~TerrainRendererSet();
    TerrainRendererSet(TerrainRendererSet&&) noexcept;
    TerrainRendererSet& operator=(TerrainRendererSet&&) noexcept;

    int32_t camera = 0; // instance ID of the camera served
    std::unique_ptr<TerrainRenderer> terrain;
    std::unique_ptr<DetailRenderer> detail;
    std::unique_ptr<TreeRenderer> tree;
    uint32_t lastUsedFrame = 0;
};

class TerrainInstance {
public:
    // Sets older than this many frames are dropped.
    static constexpr uint32_t kRendererSetMaxAge = 100;

    explicit TerrainInstance(GameObject* gameObject);
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    void OnEnable();
    void OnDisable();
    Vector3f GetPosition() const;
    void Flush();
    void GarbageCollectRenderers();
    void ApplyPendingChanges();
    // The set of `camera`; made when the camera sees the layer and the data resolve.
    TerrainRendererSet* GetOrCreateRendererSet(Camera& camera);
    // The terrain renderer of the camera's set; never makes one.
    TerrainRenderer* GetTerrainRenderer(Camera& camera);
    void SetLightmapIndex(int index);
    void SetDetailObjectDensity(float density);
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                      TerrainInstance* bottom);
    // The height under the position's x and z, relative to the terrain's own position.
    float SampleHeight(const Vector3f& worldPosition) const;
    void ApplyDelayedHeightmapModification();
    // Through the terrain data's tree database (which tells its users).
    void AddTreeInstance(const TreeInstance& tree);
    void RemoveTrees(float x, float z, float radius, int prototype);
    void OnTerrainChanged(int flags);

    TerrainData* GetTerrainData() const;
    GameObject* GetGameObject() const { return m_GameObject; }
    const std::vector<TerrainRendererSet>& GetRendererSets() const { return m_RendererSets; }

    int32_t m_TerrainData = 0;
    Vector3f m_CachedPosition{0, 0, 0};
    float m_HeightmapPixelError = 5.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int32_t m_LightmapIndex = -1;
    int32_t m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    int32_t m_MaterialTemplate = 0;
    TerrainInstance* m_Left = nullptr;
    TerrainInstance* m_Right = nullptr;
    TerrainInstance* m_Bottom = nullptr;
    TerrainInstance* m_Top = nullptr;
    int32_t m_RenderFlags = kTerrainDrawAll;
    int32_t m_PendingChanges = 0;

private:
    GameObject* m_GameObject;
    std::vector<TerrainRendererSet> m_RendererSets;
};
