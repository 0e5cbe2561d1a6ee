/*
 * Connects the lights code to the engine through one module descriptor. Its hooks register
 * classes, put the static service objects into the slots that callers go through, and set up or
 * tear down the light manager and the cached state. Most services just forward calls, but the
 * render-path one keeps state: the pre-pass and the later transparent stage of the same loop share
 * textures, which the transparent stage gives back.
 */
#include "Lights/LightsModule.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CullingScene.h"
#include "Camera/DepthTextures.h"
#include "Camera/RenderManager.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Lights/Flares.h"
#include "Lights/ForwardShadows.h"
#include "Lights/Halos.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/PrePass.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Lights/ShadowBlur.h"
#include "Lights/ShadowKeywords.h"
#include "Lights/Skybox.h"
#include "Player/PlayerModule.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/ShadersModule.h"

namespace {

class LightsRenderPathLoops final : public RenderPathLoops {
public:
    void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                       bool opaque) override {
        RenderForwardLoop(loop, list, opaque, false, nullptr, opaque);
        // The transparent objects end the camera's render: they join the pre-pass's depth
        // textures, then those textures go back.
        if (!opaque) {
            // The saved outputs belong to one loop. When this loop did not go through
            // RenderPrePass the pointers differ, and its transparent objects go into no pre-pass
            // texture.
            if (m_PrepassLoop == &loop)
                RenderIntoDepthTextures(loop, m_Prepass, list, false);
            // Cleared together with the release, since the saved pointers would otherwise refer to
            // textures already back in the pool.
            m_PrepassLoop = nullptr;
            m_Prepass = PrepassOutputs{};
            ReleasePrepassTemporaries();
        }
    }
    void RenderVertexLit(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                         bool opaque) override {
        RenderVertexLitLoop(loop, list, opaque, opaque);
    }
    // The light pre-pass; the objects without a pre-pass sub-shader draw forward after it.
    void RenderPrePass(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list) override {
        // Gives back what an earlier pre-pass still holds if no transparent stage followed it.
        ReleasePrepassTemporaries();
        DynamicArray<RenderObjectEntry> forward;
        PrepassOutputs outputs;
        // Must come first, as it fills both locals: the objects left for the forward loop, and the
        // textures. The next call passes on the main shadow map made here, and the one after it
        // adds the same objects to the depth-normals texture when the camera asks for that.
        RenderDeferredLoop(loop, list, forward, outputs);
        RenderForwardLoop(loop, forward, true, true, outputs.mainShadowMap, false);
        RenderIntoDepthTextures(loop, outputs, forward, true);
        m_PrepassLoop = &loop;
        m_Prepass = outputs;
    }
    void RenderSkybox(Camera& camera) override {
        ::RenderSkybox(GetCameraSkyboxMaterial(camera), camera);
    }

private:
    // The pre-pass textures of the camera render under way, for its transparent stage.
    RenderLoop* m_PrepassLoop = nullptr;
    PrepassOutputs m_Prepass;
};

class LightsCullServices final : public CullLightsServices {
public:
    void CullLights(Camera& camera, CullResults& results) override {
        CullCameraLights(camera, results);
    }
};

// Halos through the scene's halo manager; flares through the flare manager.
class LightsEffectServices final : public LightEffectServices {
public:
    int AddHalo() override {
        HaloManager* halos = GetHaloManager();
        // Without a halo manager the handle is 0, and the update and delete calls below do
        // nothing.
        return halos != nullptr ? halos->AddHalo() : 0;
    }
    void UpdateHalo(int handle, const Vector3f& position, std::uint32_t color, float size,
                    std::uint32_t layerMask) override {
        if (HaloManager* halos = GetHaloManager())
            halos->UpdateHalo(handle, position, color, size, layerMask);
    }
    void DeleteHalo(int handle) override {
        if (HaloManager* halos = GetHaloManager())
            halos->DeleteHalo(handle);
    }
    bool FlareResolves(int flare) override {
        return FlareAssetSourceSlot().Get().ResolveFlare(flare) != nullptr;
    }
    int AddFlare() override { return GetFlareManager().AddFlare(); }
    void UpdateFlare(int handle, int flare, const Vector3f& position, bool infinite,
                     float brightness, const ColorRGBAf& color, float fadeSpeed,
                     std::uint32_t layerMask, std::uint32_t ignoreMask) override {
        GetFlareManager().UpdateFlare(handle, flare, position, infinite, brightness, color,
                                      fadeSpeed, layerMask, ignoreMask);
    }
    void DeleteFlare(int handle) override { GetFlareManager().DeleteFlare(handle); }
};

// The camera's flares (the other answers stay the defaults).
class LightsCameraRenderServices final : public NullCameraRenderServices {
public:
    // The pre-pass reads the depth buffer as a texture.
    bool SupportsLightPrePass() override {
        return RenderTexture::IsEnabled() &&
               DepthTextureServicesSlot().Get().HasNativeDepthTextures();
    }
    void RenderFlares(Camera& camera) override { RenderCameraFlares(camera); }
};
// The slots are given the addresses of these objects, so they have static storage and stay valid
// while installed. UninstallLightsServices also recognises them by address.
LightsCameraRenderServices g_CameraServices;

LightsRenderPathLoops g_Loops;
ShadowMapForwardServices g_Shadows;
LightsEffectServices g_Effects;
LightsCullServices g_Cull;

void RegisterLightsModuleClasses() {
    RegisterLightClasses();
    RegisterRenderSettingsClasses();
    RegisterHaloClasses();
    RegisterFlareClasses();
}

void InstallLightsServices() {
    RenderPathLoopsSlot().Install(&g_Loops);
    CullLightsServicesSlot().Install(&g_Cull);
    LightEffectServicesSlot().Install(&g_Effects);
    ForwardShadowServicesSlot().Install(&g_Shadows);
    // The other four slots are filled without asking, but this one keeps a service that is already
    // there; the flares and the pre-pass answer above are then not used.
    if (!CameraRenderServicesSlot().IsInstalled())
        CameraRenderServicesSlot().Install(&g_CameraServices);
}

void UninstallLightsServices() {
    // Each slot is reset only while it still holds this module's object, so a service that someone
    // else installed later stays in place.
    if (&RenderPathLoopsSlot().Get() == &g_Loops)
        RenderPathLoopsSlot().Reset();
    if (&CullLightsServicesSlot().Get() == &g_Cull)
        CullLightsServicesSlot().Reset();
    if (&ForwardShadowServicesSlot().Get() == &g_Shadows)
        ForwardShadowServicesSlot().Reset();
    if (&LightEffectServicesSlot().Get() == &g_Effects)
        LightEffectServicesSlot().Reset();
    if (&CameraRenderServicesSlot().Get() == &g_CameraServices)
        CameraRenderServicesSlot().Reset();
}

void InitLights() {
    CreateLightManager();
    InitShadowKeywords();
    GetVertexLightKeyword();
    // Needs a working graphics device to ask for its kind. The capabilities restart from the
    // defaults at each init: kind 16 ends with 8 lights and kind 11 with 4, both with soft shadows
    // available.
    ResetLightRenderCapsForDevice(GetGfxDevice().GetRenderer());
}

void ShutdownLights() {
    // The textures, cached materials and global fog mode are held outside the light manager, so
    // destroying it alone would carry them into the next start.
    ReleasePrepassTemporaries();
    ResetPrepassCaches();
    ResetShadowBlurMaterials();
    Glazework::SetGlobalFogMode(0);
    DestroyLightManager();
    ResetHaloMaterial();
    DestroyFlareManager();
}

// Holds accessor functions rather than module objects, so the table does not depend on the order
// in which source files initialise their statics.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &ShadersModule, &CameraModule,
                                       &RenderTexturesModule};

const EngineModule kLightsModule{
    .name = "Lights",
    .needs = kNeeds,
    .registerClasses = &RegisterLightsModuleClasses,
    .installServices = &InstallLightsServices,
    .uninstallServices = &UninstallLightsServices,
    .init = &InitLights,
    .shutdown = &ShutdownLights,
};

} // namespace

const EngineModule& LightsModule() {
    return kLightsModule;
}
