#pragma once
// LightmapSettings (class 157, a level manager in slot 20): the scene's baked lighting: the
// lightmap sets renderers index by their lightmap index, the lightmaps mode, the colour space
// they were baked in and the light-probe set. Renderers and the render paths read the table
// of device texture IDs it rebuilds from its references. Main thread only.

#include "Camera/RendererSetup.h"
#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

struct LightmapData {
    std::int32_t m_Lightmap = 0;         // PPtr<Texture2D>
    std::int32_t m_IndirectLightmap = 0; // PPtr<Texture2D>
    std::int32_t m_ThirdLightmap = 0;    // not serialized
};

class LightmapSettings : public LevelGameManager {
public:
    static constexpr int kClassID = 157;
    static constexpr int kMaxLightmaps = 254;
    enum Mode { kSingleLightmaps = 0, kDualLightmaps = 1, kDirectionalLightmaps = 2, kRNM = 3 };

    LightmapSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    // Three device texture IDs per set (0 for a missing texture).
    void RebuildTextureIDs();
    // Appends at most up to 254 sets (logging the ones it drops), then rebuilds the IDs.
    void AppendLightmaps(const std::vector<LightmapData>& other);
    bool UseDualLightmapsInForward() const {
        return m_LightmapsMode == kDualLightmaps && m_UseDualLightmapsInForward;
    }
    // The light-probe set (loaded when not in memory), or null without one.
    Object* GetLightProbes() const;
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    LightmapTextureTable GetTextureTable() const;

    static void RegisterClass();

private:
    std::vector<std::int32_t> m_TextureIDs;
    std::int32_t m_LightProbes = 0;
    std::vector<LightmapData> m_Lightmaps;
    std::int32_t m_LightmapsMode = kDualLightmaps;
    std::int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};
LightmapSettings* GetLightmapSettings();
void RegisterLightmapSettingsClasses();
