#pragma once
// The terrain module's manager: the list of active terrains with the one active terrain,
// and the per-camera terrain pass the camera's culling runs (level choice of every terrain
// the camera sees, neighbour stitching, then the patch renderers, collected in a list per
// camera that the culling reads as its terrain node list). Main thread only.

#include "Camera/CullingScene.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Light;
class TerrainInstance;

class TerrainManager final : public TerrainCullingServices {
public:
    TerrainManager();
    ~TerrainManager() override;

    void CullTerrains(Camera& camera, std::uint32_t cullingMask) override;
    CullNodeListView GetTerrainNodes(Camera& camera) override;

    // Appended unless already there; either way it becomes the active terrain.
    void AddTerrainAndSetActive(TerrainInstance* terrain);
    void RemoveTerrain(TerrainInstance* terrain);
    TerrainInstance* GetActiveTerrain() const { return m_ActiveTerrain; }
    const std::vector<TerrainInstance*>& GetActiveTerrains() const { return m_ActiveTerrains; }
    void SetLightmapIndexOnAllTerrains(int index);
    void UnloadTerrainsFromGfxDevice();
    void ReloadTerrainsToGfxDevice() {}
    // Drops every camera's patch renderers (they point into terrain renderers).
    void ClearRendererLists();

private:
    IntermediateRendererList& ListOf(Camera& camera);

    std::vector<TerrainInstance*> m_PassTerrains;
    std::vector<Light*> m_Lights;
    std::vector<TerrainInstance*> m_ActiveTerrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
    std::map<std::int32_t, std::unique_ptr<IntermediateRendererList>> m_Lists; // by camera ID
};

// The installed manager; null while the terrain module is not started.
TerrainManager* GetTerrainManager();
void CreateTerrainManager();
void DestroyTerrainManager();
