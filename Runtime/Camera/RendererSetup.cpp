/*
 * Prepares global keywords, built-in shader values and material properties for one object before
 * it is drawn. Keyword indices are looked up once and cached, and the fade and lightmap steps
 * switch them in the global keyword set. Built-in parameters are found by name and written to the
 * device's shared value block, so what one object sets stays until a later call overwrites it.
 * Material access goes through the RendererDrawServices slot.
 */
#include "Camera/RendererSetup.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/QualitySettings.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Textures/BuiltinTextures.h"

ONDRA_DEFINE_SERVICE_SLOT(RendererDrawServicesSlot, RendererDrawServices, NullRendererDrawServices)

namespace {

RendererKeywords g_RendererKeywords;
// Tells whether g_RendererKeywords holds registered indices; its fields are -1 until then.
bool g_RendererKeywordsMade = false;

// These three lookups turn a failed search into -1, which the callers take as a sign to skip the
// write.
int BuiltinTexEnv(const char* name) {
    int index = -1;
    return FindBuiltinTexEnvParam(name, index) ? index : -1;
}
int BuiltinVector(const char* name) {
    int index = -1;
    return FindBuiltinVectorParam(name, index) ? index : -1;
}
int BuiltinMatrix(const char* name) {
    int index = -1;
    return FindBuiltinMatrixParam(name, index) ? index : -1;
}

} // namespace

const RendererKeywords& GetRendererKeywords() {
    // A count of 0 shows that the keyword map was emptied after the indices were cached, so they
    // no longer name anything and are registered again.
    if (!g_RendererKeywordsMade || ShaderKeywordMap::Count() == 0) {
        g_RendererKeywords.enableLodFade = ShaderKeywordMap::GetOrCreate("ENABLE_LOD_FADE");
        g_RendererKeywords.lightmapOff = ShaderKeywordMap::GetOrCreate("LIGHTMAP_OFF");
        g_RendererKeywords.lightmapOn = ShaderKeywordMap::GetOrCreate("LIGHTMAP_ON");
        g_RendererKeywords.dirLightmapOff = ShaderKeywordMap::GetOrCreate("DIRLIGHTMAP_OFF");
        g_RendererKeywords.dirLightmapOn = ShaderKeywordMap::GetOrCreate("DIRLIGHTMAP_ON");
        g_RendererKeywordsMade = true;
    }
    return g_RendererKeywords;
}

void ResetRendererKeywords() {
    g_RendererKeywords = RendererKeywords{};
    g_RendererKeywordsMade = false;
}

void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType) {
    GetGfxDevice().SetWorldMatrixAndType(matrix.m_Data, transformType);
}

// The fade keyword is global, so it has to be set or cleared for each object; otherwise the
// previous object's state would carry over.
void SetupObjectScaleAndLodFade(float lodFade, float inverseScale) {
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().instanceScale.z = lodFade;
    const int keyword = GetRendererKeywords().enableLodFade;
    // An exact comparison: 0.999f itself is the value that turns fading off. Any other value, 1.0f
    // included, enables the keyword.
    if (lodFade == 0.999f)
        GlobalShaderKeywords().Disable(keyword);
    else
        GlobalShaderKeywords().Enable(keyword);
}

void ApplyRendererCustomProperties(const BaseRenderer& renderer, int materialID, int shaderID,
                                   int subShaderIndex) {
    const PropertyBlock* block = renderer.GetCustomProperties();
    if (block == nullptr || block->IsEmpty())
        return;
    RendererDrawServices& services = RendererDrawServicesSlot().Get();
    const std::int32_t* ids = nullptr;
    int idCount = 0;
    // Without referenced properties no record could match, so the material is left untouched.
    if (!services.GetSubShaderPropertyReferences(shaderID, subShaderIndex, ids, idCount) ||
        idCount <= 0)
        return;
    for (int r = 0; r < block->GetRecordCount(); ++r) {
        const PropertyBlock::Record record = block->GetRecord(r);
        // Linear search over the sub-shader's IDs; a record the sub-shader does not reference is
        // never written to the material.
        bool referenced = false;
        for (int i = 0; i < idCount && !referenced; ++i)
            referenced = ids[i] == record.id;
        if (!referenced)
            continue;
        // The record's shape picks the setter: 4x4 is a matrix, 1x4 a colour, 1x1 a float. Records
        // of other shapes are skipped.
        if (record.rows == 4 && record.columns == 4)
            services.SetMaterialMatrix(materialID, record.id, record.values);
        else if (record.rows == 1 && record.columns == 4)
            services.SetMaterialColor(materialID, record.id, record.values);
        else if (record.rows == 1 && record.columns == 1)
            services.SetMaterialFloat(materialID, record.id, record.values[0]);
    }
}

bool SetupObjectLightmaps(const LightmapTextureTable& lightmaps, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix) {
    const RendererKeywords& k = GetRendererKeywords();
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The table holds three IDs per set, so index 2 starts at entry 6. The range and null checks
    // must come before that read. A set whose first texture is 0 counts as having no lightmap.
    const bool hasLightmap = lightmapIndex >= 0 && lightmapIndex < lightmaps.count &&
                             lightmaps.textureIDs != nullptr &&
                             lightmaps.textureIDs[3 * lightmapIndex] != 0;
    // Each on/off pair is switched together so that exactly one of the two is enabled. Textures
    // and vectors keep their earlier values on this path.
    if (!hasLightmap) {
        keywords.Enable(k.lightmapOff);
        keywords.Enable(k.dirLightmapOff);
        keywords.Disable(k.lightmapOn);
        keywords.Disable(k.dirLightmapOn);
        return false;
    }
    keywords.Enable(k.lightmapOn);
    keywords.Disable(k.lightmapOff);
    if (lightmaps.mode == 2) {
        keywords.Enable(k.dirLightmapOn);
        keywords.Disable(k.dirLightmapOff);
    } else {
        keywords.Enable(k.dirLightmapOff);
        keywords.Disable(k.dirLightmapOn);
    }
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const std::int32_t* ids = lightmaps.textureIDs + 3 * lightmapIndex;
    const char* names[3] = {"ondra_Lightmap", "ondra_LightmapInd", "ondra_LightmapThird"};
    for (int i = 0; i < 3; ++i) {
        const int texEnv = BuiltinTexEnv(names[i]);
        if (texEnv < 0)
            continue;
        // The first ID is known to be non-zero here, so black only replaces a missing second or
        // third texture. Skipping the write instead would leave an earlier object's texture in
        // place.
        const int id = ids[i] != 0 ? ids[i] : GetBlackTextureID();
        values.GetWritableTexEnvParam(texEnv).SetTextureRaw(id, 1.0f, 1.0f);
    }
    const int st = BuiltinVector("ondra_LightmapST");
    if (st >= 0)
        values.SetVectorParam(st, tilingOffset);
    if (setMatrix) {
        const int matrixIndex = BuiltinMatrix("ondra_LightmapMatrix");
        if (matrixIndex >= 0) {
            // Builds the same mapping as the vector: x and y scale, z and w offset. A tilingOffset
            // of (0.5, 0.25, 0.5, 0.75) takes the point (0.5, 0.5) to (0.75, 0.875).
            Matrix4x4f m;
            m.SetIdentity();
            m.Get(0, 0) = tilingOffset.x;
            m.Get(1, 1) = tilingOffset.y;
            m.Get(0, 3) = tilingOffset.z;
            m.Get(1, 3) = tilingOffset.w;
            values.SetMatrixParam(matrixIndex, m.m_Data);
        }
    }
    return true;
}

bool GetCurrentSoftVegetation() {
    // Missing quality settings count as soft vegetation being off.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

bool IsPassEnabled(int passIndex, int materialID) {
    // Passes without the requirement return early, so the quality settings are read only for those
    // that have it.
    if (!RendererDrawServicesSlot().Get().PassRequiresSoftVegetation(materialID, passIndex))
        return true;
    return GetCurrentSoftVegetation();
}
