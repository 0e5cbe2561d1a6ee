/*
 * Tells shaders which kind of shadow a light uses by switching seven global keywords, and hands
 * the cascade values to the builtin shader parameters. SetShadowKeywords picks the variant for one
 * light and ResetShadowKeywords goes back to no shadows. Both go through Switch, which looks the
 * keyword's index up in a shared table that is filled on first use. The two support queries decide
 * from device capabilities and quality settings.
 */
#include "Lights/ShadowKeywords.h"
#include "Lights/LightsInternal.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightRenderCaps.h"
#include "Player/QualitySettings.h"
#include "Shaders/Glazework/ShaderKeywords.h"

namespace {

// Indexed by ShadowKeyword, so the order here must match the enum.
const char* const kShadowKeywordNames[kShadowKeywordCount] = {
    "SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
    "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
int g_ShadowKeywords[kShadowKeywordCount] = {-1, -1, -1, -1, -1, -1, -1};

void Switch(int keyword, bool on) {
    const int index = GetShadowKeywordIndex(keyword);
    if (on)
        GlobalShaderKeywords().Enable(index);
    else
        GlobalShaderKeywords().Disable(index);
}

} // namespace

void InitShadowKeywords() {
    for (int i = 0; i < kShadowKeywordCount; ++i)
        g_ShadowKeywords[i] = ShaderKeywordMap::GetOrCreate(kShadowKeywordNames[i]);
    // The shadow maps' projection values; the shadow-map code interns the name again where it
    // sets them, since the registry forgets its names when an engine shuts down.
    FastPropertyName projection;
    projection.Init("_ShadowProjectionParams");
}

// The name check on entry 0 notices that the keyword map was cleaned up: the stored indices would
// then be stale, so all seven are registered again. `keyword` must lie in 0 to 6, as it is not
// checked here.
int GetShadowKeywordIndex(int keyword) {
    if (g_ShadowKeywords[0] < 0 || ShaderKeywordMap::GetName(g_ShadowKeywords[0]) != "SHADOWS_OFF")
        InitShadowKeywords();
    return g_ShadowKeywords[keyword];
}

void ResetShadowKeywords() {
    Switch(kShadowsOff, true);
    for (int i = 1; i < kShadowKeywordCount; ++i)
        Switch(i, false);
}

// Exactly one of the depth, screen and cube keywords is on afterwards. Native is switched off
// first because the point branch does not set it, so a value left by the previous light would
// otherwise stay on.
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed) {
    const LightRenderCaps& caps = GetLightRenderCaps();
    Switch(kShadowsOff, false);
    Switch(kShadowsNative, false);
    Switch(kShadowsSoft, shadowType == 2 && softAllowed);
    const QualitySetting* q = LightsInternal::CurrentQuality();
    Switch(kShadowsSplitSpheres, lightType == kLightDirectional && shadowType != 0 &&
                                     q != nullptr && q->shadowProjection == 1);
    const bool native = gGraphicsCaps.hasNativeShadowMaps;
    if (screenSpace) {
        Switch(kShadowsScreen, true);
        Switch(kShadowsDepth, false);
        Switch(kShadowsCube, false);
        Switch(kShadowsNative, native && !caps.collectShadowsInScreenSpace);
    } else if (lightType == kLightPoint) {
        Switch(kShadowsCube, true);
        Switch(kShadowsDepth, false);
        Switch(kShadowsScreen, false);
    } else {
        Switch(kShadowsDepth, true);
        Switch(kShadowsScreen, false);
        Switch(kShadowsCube, false);
        Switch(kShadowsNative,
               native && !(lightType == kLightSpot && caps.nativeShadowMapsForSpotsUnusable));
    }
}

// A single missing capability rules out shadows for every light type: without cubemap rendering,
// directional lights get none either.
bool DeviceSupportsShadows() {
    const GraphicsCapabilities& caps = gGraphicsCaps;
    return caps.shaderLevel >= 20 && caps.hasRenderTextures && caps.hasDepthRenderTextures &&
           caps.hasRenderToCubemap && caps.npotRT != 0;
}

bool SoftShadowsEnabled() {
    if (GetLightRenderCaps().softShadowsUnavailable)
        return false;
    const QualitySetting* q = LightsInternal::CurrentQuality();
    return q != nullptr && q->shadows >= 2 && q->shadowDistance > 0.0f;
}

// Split i runs from d[i] to d[i + 1], so the near and far vectors are the same array shifted by
// one. matrices[0] is not read here. A parameter whose name is not found is skipped.
void SetCascadeShadowParams(const Matrix4x4f matrices[4], const float d[5],
                            const Vector4f spheres[4]) {
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const char* matrixNames[3] = {"_World2Shadow1", "_World2Shadow2", "_World2Shadow3"};
    for (int i = 0; i < 3; ++i) {
        int index = -1;
        if (FindBuiltinMatrixParam(matrixNames[i], index))
            values.SetMatrixParam(index, matrices[i + 1].m_Data);
    }
    auto set = [&](const char* name, const Vector4f& v) {
        int index = -1;
        if (FindBuiltinVectorParam(name, index))
            values.SetVectorParam(index, v);
    };
    set("_LightSplitsNear", Vector4f(d[0], d[1], d[2], d[3]));
    set("_LightSplitsFar", Vector4f(d[1], d[2], d[3], d[4]));
    const char* sphereNames[4] = {"ondra_ShadowSplitSpheres0", "ondra_ShadowSplitSpheres1",
                                  "ondra_ShadowSplitSpheres2", "ondra_ShadowSplitSpheres3"};
    // The w of each sphere is its squared radius; the four are also gathered into one vector
    // below.
    for (int i = 0; i < 4; ++i)
        set(sphereNames[i], spheres[i]);
    set("ondra_ShadowSplitSqRadii",
        Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w));
}
