/*
 * Describes the camera code to the engine as a module: a constant descriptor lists the modules it
 * needs and the callbacks that register, install, start and stop it. Installing creates the
 * renderer scene, fills the service slots and hooks three player callbacks; uninstalling unhooks
 * them and empties a slot only if it still holds this module's own object. In between, the
 * player's frame steps arrive through the installed render module, which forwards them to the
 * render manager, the renderer scene or the LOD manager. The render manager and the renderer pools
 * live separately, from init to shutdown.
 */
#include "Camera/CameraModule.h"

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/GUILayer.h"
#include "Camera/GraphicsSettings.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RenderManager.h"
#include "Camera/SceneSettings.h"
#include "Camera/ShaderServices.h"

#include "Camera/EngineServices.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/NoiseAndWind.h"
#include "Camera/OcclusionPortal.h"
#include "Camera/RendererSetup.h"
#include "Core/Modules/EngineModule.h"
#include "Player/EngineCallbacks.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSeams.h"
#include "Scene/Renderer/RendererScene.h"
#include "Shaders/ShadersModule.h"

namespace {

// The player's frame step that empties the scene's one-frame renderers; the other render
// steps stay the player's defaults until the render manager installs its own.
class CameraPlayerRenderModule final : public NullPlayerRenderModule {
public:
    void ClearIntermediateRenderers() override { ClearSceneIntermediateRenderers(); }
    void RenderOffscreenCameras() override { GetRenderManager().RenderOffscreenCameras(); }
    void RenderCameras() override { GetRenderManager().RenderCameras(); }
    void SendBecameInvisible() override {
        if (CullingRendererScene* scene = GetRendererScene())
            scene->SendBecameInvisible();
    }
    // On false, mode and lightmapCount are left unwritten, so callers must test the result before
    // reading them.
    bool GetLightmapSettings(Object& object, int& mode, int& lightmapCount) override {
        auto* settings = dynamic_cast<LightmapSettings*>(&object);
        if (settings == nullptr)
            return false;
        mode = settings->GetLightmapsMode();
        lightmapCount = int(settings->GetLightmaps().size());
        return true;
    }
    // Appends from loaded into current, and does nothing unless both objects are LightmapSettings.
    void AppendLightmaps(Object& current, Object& loaded) override {
        auto* into = dynamic_cast<LightmapSettings*>(&current);
        auto* from = dynamic_cast<LightmapSettings*>(&loaded);
        if (into != nullptr && from != nullptr)
            into->AppendLightmaps(from->GetLightmaps());
    }
    bool HasLODManager() override { return GetLODGroupManager() != nullptr; }
    // Without a LOD manager the value is dropped, not stored for later, so it has to be set again
    // once one exists. The maximum level below behaves the same way.
    void SetLODBias(float bias) override {
        if (LODGroupManager* lod = GetLODGroupManager())
            lod->SetLODBias(bias);
    }
    void SetMaximumLODLevel(int level) override {
        if (LODGroupManager* lod = GetLODGroupManager())
            lod->SetMaximumLODLevel(level);
    }
};
// The slots receive the addresses of these two objects, hence the static lifetime. Uninstalling
// compares the same addresses to recognise its own entries.
CameraPlayerRenderModule g_PlayerRenderModule;
CameraGfxDrawServices g_DrawServices;

// Relays a player callback to the camera's own list. The list is looked up at each call, so
// functions added after installation are reached too.
void InvokeDidLoadLevel() {
    GetGlobalCallbacks().lists[kCallbackDidLoadLevel].Invoke();
}
void InvokeDidUnloadScene() {
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Invoke();
}
void InvokeGraphicsInitialized() {
    GetGlobalCallbacks().lists[kCallbackInitializedEngineGraphics].Invoke();
}

void InstallCameraServices() {
    // The scene has to exist before its pointer goes into the slot on the next line.
    CreateRendererScene();
    RendererSceneSlot().Install(GetRendererScene());
    PlayerRenderModuleSlot().Install(&g_PlayerRenderModule);
    // An implementation installed earlier is kept, and the address test in the uninstall step then
    // leaves it in place.
    if (!GfxDrawServicesSlot().IsInstalled())
        GfxDrawServicesSlot().Install(&g_DrawServices);
    InstallCameraShaderServices();
    if (!OcclusionKitSlot().IsInstalled())
        OcclusionKitSlot().Install(&StandInOcclusionKit());
    GlobalEngineCallbacks& player = GetGlobalEngineCallbacks();
    player.didLoadLevel.Register(&InvokeDidLoadLevel);
    player.didUnloadScene.Register(&InvokeDidUnloadScene);
    player.afterGraphicsInitialized.Register(&InvokeGraphicsInitialized);
}

void UninstallCameraServices() {
    GlobalEngineCallbacks& player = GetGlobalEngineCallbacks();
    player.didLoadLevel.Unregister(&InvokeDidLoadLevel);
    player.didUnloadScene.Unregister(&InvokeDidUnloadScene);
    player.afterGraphicsInitialized.Unregister(&InvokeGraphicsInitialized);
    UninstallCameraShaderServices();
    if (&PlayerRenderModuleSlot().Get() == &g_PlayerRenderModule)
        PlayerRenderModuleSlot().Reset();
    if (&GfxDrawServicesSlot().Get() == &g_DrawServices)
        GfxDrawServicesSlot().Reset();
    // Compared while the scene still exists, so that the slot is emptied before its object is
    // destroyed.
    if (&RendererSceneSlot().Get() == GetRendererScene())
        RendererSceneSlot().Reset();
    DestroyRendererScene(); // detaches its gate states from the kit first
    if (&OcclusionKitSlot().Get() == &StandInOcclusionKit())
        OcclusionKitSlot().Reset();
}

void InitCamera() {
    CreateRenderManager();
    CreateIntermediateRendererPools();
    GetRendererKeywords();
}

void ShutdownCamera() {
    DestroyRenderManager();
    DestroyIntermediateRendererPools();
    // Empties the lists whoever filled them. The three relays stay registered with the player
    // until the uninstall step, and until then find nothing to invoke.
    for (CallbackArray& list : GetGlobalCallbacks().lists)
        list.Clear();
    GetWindZones().Clear();
    ResetRendererKeywords();
}

void RegisterCameraModuleClasses() {
    GraphicsSettings::RegisterClass(); // before the player's stand-in of class 30
    RegisterCameraClasses();
    RegisterGUILayerClasses();
    RegisterSceneSettingsClasses();
    RegisterOcclusionPortalClasses();
    RegisterLightmapSettingsClasses();
}

// Holds accessor functions instead of module objects, so this table does not depend on the order
// in which other files' globals are constructed.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &ShadersModule};

const EngineModule kCameraModule{
    .name = "Camera",
    .needs = kNeeds,
    .registerClasses = &RegisterCameraModuleClasses,
    .installServices = &InstallCameraServices,
    .uninstallServices = &UninstallCameraServices,
    .init = &InitCamera,
    .shutdown = &ShutdownCamera,
};

} // namespace

const EngineModule& CameraModule() {
    return kCameraModule;
}
