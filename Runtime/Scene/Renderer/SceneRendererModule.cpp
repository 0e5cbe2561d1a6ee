#include "Scene/Renderer/SceneRendererModule.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Renderer/RendererScene.h"
#include "Scene/SceneModule.h"

namespace {

// The renderer scene, material services, bounds sources and collector hooks are provided by
// higher layers (or test doubles); shutdown puts the defaults back.
void UninstallRendererServices() {
    UnusedAssetCollectorHooksSlot().Reset();
    GameObjectBoundsSourcesSlot().Reset();
    MaterialServicesSlot().Reset();
    RendererSceneSlot().Reset();
}

} // namespace

const EngineModule& SceneRendererModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule};
    static const EngineModule module{.name = "scene renderer",
                                     .needs = needs,
                                     .registerClasses = &RegisterRendererClasses,
                                     .uninstallServices = &UninstallRendererServices};
    return module;
}
