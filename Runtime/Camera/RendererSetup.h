#pragma once
// The per-object steps every render loop runs before a draw: the object matrix, the object's
// scale and level-of-detail fade, the renderer's custom property values, the lightmap
// keywords and textures, and the soft-vegetation test of a pass. Main thread only.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector4.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

class BaseRenderer;

// Keyword indices registered at start-up (the keyword map, in this order).
struct RendererKeywords {
    int enableLodFade = -1;
    int lightmapOff = -1;
    int lightmapOn = -1;
    int dirLightmapOff = -1;
    int dirLightmapOn = -1;
};
// Registers "ENABLE_LOD_FADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF" and
// "DIRLIGHTMAP_ON" (once; again after the keyword map was cleaned up).
const RendererKeywords& GetRendererKeywords();
void ResetRendererKeywords();

// The lightmap sets of the scene as the renderers index them: three device texture IDs per
// set (lightmap, second, third; 0 when absent) and the lightmaps mode (0 single, 1 dual,
// 2 directional). The lightmap settings manager provides it.
struct LightmapTextureTable {
    const std::int32_t* textureIDs = nullptr;
    int count = 0;
    int mode = 1;
};

// The current scene's lightmap sets (an empty table without lightmap settings).
LightmapTextureTable GetCurrentLightmapTable();

// What the draw set-up asks of materials and shaders and of the scene's lightmap settings
// (by default the current LightmapSettings). A service slot (docs/SEAMS.md); the camera
// module installs the implementation over `Ondra::Material` and `Shader`
// (Camera/ShaderServices.h).
class RendererDrawServices {
public:
    virtual ~RendererDrawServices() = default;
    // The property IDs the active sub-shader's passes reference (false: none).
    virtual bool GetSubShaderPropertyReferences(int shaderID, int subShaderIndex,
                                                const std::int32_t*& ids, int& count) = 0;
    virtual void SetMaterialFloat(int materialID, int propertyID, float value) = 0;
    virtual void SetMaterialColor(int materialID, int propertyID, const float value[4]) = 0;
    virtual void SetMaterialMatrix(int materialID, int propertyID, const float value[16]) = 0;
    // Whether the pass of the material's shader (active sub-shader) needs soft vegetation.
    virtual bool PassRequiresSoftVegetation(int materialID, int passIndex) = 0;
    // The scene's lightmap sets.
    virtual LightmapTextureTable GetLightmaps() { return GetCurrentLightmapTable(); }
};
class NullRendererDrawServices : public RendererDrawServices {
public:
    bool GetSubShaderPropertyReferences(int, int, const std::int32_t*& ids, int& count) override {
        ids = nullptr;
        count = 0;
        return false;
    }
    void SetMaterialFloat(int, int, float) override {}
    void SetMaterialColor(int, int, const float*) override {}
    void SetMaterialMatrix(int, int, const float*) override {}
    bool PassRequiresSoftVegetation(int, int) override { return false; }
};
ServiceSlot<RendererDrawServices>& RendererDrawServicesSlot();

// The device's world matrix and transform type.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType);
// The per-object scale vector (0, 0, lodFade, inverse scale); "ENABLE_LOD_FADE" is on in the
// global keyword set unless the fade is 0.999.
void SetupObjectScaleAndLodFade(float lodFade, float inverseScale);
// Writes the renderer's custom property values that the sub-shader references into the
// material (matrices, colours and floats by shape).
void ApplyRendererCustomProperties(const BaseRenderer& renderer, int materialID, int shaderID,
                                   int subShaderIndex);
// Lightmap keywords and textures for a lightmap index; true when a lightmap was set.
bool SetupObjectLightmaps(const LightmapTextureTable& lightmaps, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix);
// The current quality level's soft-vegetation flag.
bool GetCurrentSoftVegetation();
// True unless the pass needs soft vegetation while the quality level has it off.
bool IsPassEnabled(int passIndex, int materialID);
