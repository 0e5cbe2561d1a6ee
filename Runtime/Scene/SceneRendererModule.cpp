#include "Scene/SceneRendererModule.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "Scene/CollectUnusedAssets.h"
#include "Scene/GameObjectBounds.h"
#include "Scene/Renderer.h"
#include "Scene/RendererScene.h"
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
