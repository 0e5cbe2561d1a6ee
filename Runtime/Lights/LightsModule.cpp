#include "Lights/LightsModule.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Lights/ShadowKeywords.h"
#include "Lights/Skybox.h"
#include "Player/PlayerModule.h"
#include "Shaders/ShadersModule.h"

namespace {

class LightsRenderPathLoops final : public RenderPathLoops {
public:
    void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                       bool opaque) override {
        RenderForwardLoop(loop, list, opaque, false, opaque);
    }
    void RenderVertexLit(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list,
                         bool opaque) override {
        RenderVertexLitLoop(loop, list, opaque, opaque);
    }
    // The light pre-pass is not built yet: its opaque objects draw on the forward path.
    void RenderPrePass(RenderLoop& loop, DynamicArray<RenderObjectEntry>& list) override {
        RenderForwardLoop(loop, list, true, false, true);
    }
    void RenderSkybox(Camera& camera) override {
        ::RenderSkybox(GetCameraSkyboxMaterial(camera), camera);
    }
};

class LightsCullServices final : public CullLightsServices {
public:
    void CullLights(Camera& camera, CullResults& results) override {
        CullCameraLights(camera, results);
    }
};

LightsRenderPathLoops g_Loops;
LightsCullServices g_Cull;

void RegisterLightsModuleClasses() {
    RegisterLightClasses();
    RegisterRenderSettingsClasses();
}

void InstallLightsServices() {
    RenderPathLoopsSlot().Install(&g_Loops);
    CullLightsServicesSlot().Install(&g_Cull);
}

void UninstallLightsServices() {
    if (&RenderPathLoopsSlot().Get() == &g_Loops)
        RenderPathLoopsSlot().Reset();
    if (&CullLightsServicesSlot().Get() == &g_Cull)
        CullLightsServicesSlot().Reset();
}

void InitLights() {
    CreateLightManager();
    InitShadowKeywords();
    GetVertexLightKeyword();
    ResetLightRenderCapsForDevice(GetGfxDevice().GetRenderer());
}

void ShutdownLights() {
    DestroyLightManager();
}

const EngineModuleAccessor kNeeds[] = {&PlayerModule, &ShadersModule, &CameraModule};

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
