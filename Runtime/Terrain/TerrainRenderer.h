#pragma once
// The heightmap of one terrain as one camera sees it: a quadtree of patches over every level
// of detail. Each view the renderer picks the patches to draw from the camera position, the
// patches' errors and the allowed pixel error; splits coarser ones so that touching drawn
// patches, also across the border to a neighbouring terrain's renderer, differ by at most
// one level; and gives each drawn patch the edge mask that stitches it to coarser neighbours.
// Main thread only; the terrain manager runs the level choice of all terrains of a camera,
// then the neighbour enforcement of all, then the walks.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Math/Vector3.h"
#include "Terrain/Heightmap.h"

struct TerrainPatch {
    Vector3f localCenter{0, 0, 0};
    Vector3f localExtent{0, 0, 0};
    int edgeMask = -1; // bit s set: side s at full resolution
    float error = 0.0f;
    int state = 0; // 0 inactive, 1 split (its children decide), 2 drawn
    int previousState = 0;
    int x = 0, y = 0, level = 0;
    Vector3f worldCenter{0, 0, 0};
    Vector3f worldExtent{0, 0, 0};
    uint8_t flags = 0; // kPatchNear, kPatchVerticesDirty, kPatchIndicesDirty
    int32_t mesh = 0;  // instance ID of the patch's mesh, 0 none
};

enum : uint8_t { kPatchNear = 1, kPatchVerticesDirty = 2, kPatchIndicesDirty = 4 };

// What the level choice needs of the camera.
struct TerrainView {
    Vector3f position{0, 0, 0};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float targetHeight = 0.0f; // pixels
};

class IntermediateRendererList;
class Mesh;
class SplatMaterials;
namespace Ondra {
class Material;
}

class TerrainRenderer {
public:
    // A renderer of the heightmap alone (the level choice without materials).
    TerrainRenderer(const Heightmap& heightmap, const Vector3f& position);
    // A renderer of the terrain data's heightmap that draws through its splat materials.
    TerrainRenderer(int terrainDataID, const Heightmap& heightmap, const Vector3f& position,
                    int lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // Null where a side has no neighbour.
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                      TerrainRenderer* bottom);
    // maximumLOD < 0 allows the finest level; basemapDistance splits near from far patches.
    void UpdateLOD(const TerrainView& view, int maximumLOD, float pixelError,
                   float basemapDistance);
    void EnforceNeighbourLevels();
    // The walk of a draw: applies the state changes (flags of patches that must rebuild their
    // vertices or indices, edge masks) and appends the drawn patches, root side first.
    void CollectDrawnPatches(std::vector<TerrainPatch*>& drawn);
    // The walk, then one patch renderer per drawn patch and material pass into `list` (near
    // patches once per splat pass, far ones once with the base-map material).
    void Render(IntermediateRendererList* list, int layer, bool castShadows,
                Ondra::Material* templateMaterial);
    // The most recently freed patch mesh, or a new one.
    Mesh* GetFreeMesh();
    void ReleasePatchMesh(TerrainPatch& patch);
    // Every patch gives its mesh back and rebuilds when next drawn; the free meshes go.
    void UnloadFromGfxDevice();
    // After the heightmap itself changed: back to the freshly built state.
    void ReloadAll();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    int GetTerrainDataID() const { return m_TerrainData; }
    SplatMaterials* GetSplatMaterials() const { return m_SplatMaterials.get(); }
    size_t GetFreeMeshCount() const { return m_FreeMeshes.size(); }

    void ReloadPrecomputedError();
    void ReloadBounds();
    void InitializePatches();

    int GetLevels() const { return m_Levels; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    TerrainPatch* GetPatch(int x, int y, int level);
    // The patch at (x, y, level), stepping once into a neighbour renderer when (x, y) is just
    // past a side; null when there is none.
    TerrainPatch* FindPatch(int x, int y, int level, TerrainRenderer** holder = nullptr);
    // Bit s set when the neighbour of side s is missing or drawn at this level or finer.
    int NeighborMask(const TerrainPatch& patch);
    const Heightmap* NeighborHeightmap(int side) const; // 0 left, 1 right, 2 bottom, 3 top
    float GetErrorScale() const { return m_ErrorScale; }

private:
    void SelectLOD(TerrainPatch& patch);
    void SetDescendantsState(TerrainPatch& patch, int state);
    void Enforce(TerrainPatch& patch);
    void ForceSplitParent(TerrainPatch& patch);
    void Walk(TerrainPatch& patch, std::vector<TerrainPatch*>& drawn);
    void ReleaseDescendants(TerrainPatch& patch);
    TerrainPatch* Parent(const TerrainPatch& patch);
    TerrainPatch& Child(const TerrainPatch& patch, int k);
    TerrainPatch& Root() { return m_Patches.back(); }
    float SquaredDistance(const TerrainPatch& patch) const;

    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    TerrainRenderer* m_Left = nullptr;
    const Heightmap& m_Heightmap;
    Vector3f m_Scale;
    std::vector<TerrainPatch> m_Patches;
    int m_Levels = 0;
    Vector3f m_Position;
    Vector3f m_CameraPosition{0, 0, 0};
    int m_LowestLevel = 0;
    float m_ErrorScale = 0.0f;
    float m_BasemapDistanceSquared = 0.0f;
    int m_TerrainData = 0;
    int m_LightmapIndex = -1;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    std::vector<int32_t> m_FreeMeshes;  // instance IDs, most recently freed last
    std::vector<TerrainPatch*> m_Drawn; // scratch of Render
};
