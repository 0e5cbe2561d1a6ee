#pragma once
// One terrain's details as one camera draws them: a material per render mode, a cache of patch
// meshes per mode, the visible ones queued each frame as one-frame mesh renderers with the
// waving-grass values. Main thread only.

#include "Core/Math/Vector3.h"

#include <cstdint>
#include <map>

class Camera;
class IntermediateRendererList;
class TerrainData;

struct DetailPatchRenderData {
    int32_t mesh = 0; // owned patch mesh (instance ID), 0 when the patch has none of the mode
    bool visible = false;
    bool empty = false;
    bool built = false;
    int lastUsedFrame = 0;
    int x = 0;
    int y = 0;
};

class DetailRenderer {
public:
    static constexpr int kModeCount = 3;

    DetailRenderer(int32_t terrainDataID, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // One frame of details for the camera, queued into `list` (the camera's one-frame list).
    void Render(Camera& camera, float viewDistance, int layer, float density, bool collect,
                IntermediateRendererList* list);
    DetailPatchRenderData& GetPatchRenderData(int x, int y, int mode, float density);
    void ReloadAllDetails();
    void ReloadDirtyDetails();
    // Materials and meshes go; the records stay, no longer built.
    void ReleaseResources();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    int32_t GetMaterial(int mode) const { return m_Materials[mode]; }
    const std::map<uint32_t, DetailPatchRenderData>& GetCache(int mode) const {
        return m_Caches[mode];
    }
    int GetFrameCounter() const { return m_FrameCounter; }
    float GetWavePhase() const { return m_WavePhase; }

private:
    TerrainData* ResolveData() const;
    void Erase(int mode, std::map<uint32_t, DetailPatchRenderData>::iterator it);

    int32_t m_Materials[kModeCount] = {0, 0, 0};
    int32_t m_TerrainData;
    Vector3f m_TerrainSize{0, 0, 0};
    int m_LightmapIndex;
    std::map<uint32_t, DetailPatchRenderData> m_Caches[kModeCount];
    Vector3f m_Position;
    int m_FrameCounter = 0;
    float m_WavePhase = 0.0f;
};
