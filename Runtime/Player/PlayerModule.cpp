/*
 * Plugs the player into the engine's module system. PlayerModule() hands out one descriptor whose
 * function pointers register classes, install and remove services, start the player and shut it
 * down. Start-up reaches the screen and GUI code through service slots, while shutdown works on
 * player globals. The descriptor also lists the modules the player needs.
 */
#include "Player/PlayerModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "Input/InputModule.h"
#include "Persistence/PersistenceModule.h"
#include "Player/BuildSettings.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/EngineCallbacks.h"
#include "Player/GraphicsSettingsStandIn.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerSeams.h"
#include "Player/PlayerSettings.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Player/QualitySettings.h"
#include "Player/ResourceManager.h"
#include "Scene/Renderer/SceneRendererModule.h"
#include "Scene/SceneModule.h"
#include "Time/TimeModule.h"
#include "Utilities/UtilitiesModule.h"

void GraphicsSettingsStandIn::RegisterClass() {
    // The base class must have a record before a derived class can name it as parent. Testing
    // first lets the settings classes register in whatever order, as the first one brings the base
    // in and later ones skip it.
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "GraphicsSettings",
                    sizeof(GraphicsSettingsStandIn), &ProduceObject<GraphicsSettingsStandIn>,
                    false);
}

namespace {

void InstallPlayerServices() {
    // True puts the settings-backed colour space answers into their slots; the matching uninstall
    // passes false, which empties both.
    InstallPlayerSettingsColorSpace(true);
}

void UninstallPlayerServices() {
    InstallPlayerSettingsColorSpace(false);
}

// The engine objects are gone by now (or go with the object model's shutdown after this).
void InitPlayer() {
    // The calls go to whatever sits in the slots, so with the null screen and GUI modules this
    // whole function does nothing.
    PlayerScreenModule& screen = PlayerScreenModuleSlot().Get();
    screen.CreateRenderTexturePool();
    screen.CreateScreenManager();
    PlayerGUIModuleSlot().Get().CreateGUIManager();
}

void ShutdownPlayer() {
    ReleasePreloadManager();
    ResetPlayerLoopState();
    // Assigning a freshly constructed value drops every callback registered during the run, so
    // none of them carries over to a later start in the same process.
    GetGlobalEngineCallbacks() = GlobalEngineCallbacks();
    GetBuiltinResourceManager().Clear();
    // The -1 lies outside the range of valid level indices, which start at 0, so no level counts
    // as loaded afterwards.
    ResetLoadedLevelState(-1);
    ResetPlayerState();
}

} // namespace

void RegisterPlayerClasses() {
    RegisterClassCallbacks(BuildSettings::kClassID, &BuildSettings::RegisterClass, nullptr, nullptr,
                           nullptr);
    // The only class here with callbacks beyond registration: one registers its renamed fields,
    // the other applies the default cursor.
    RegisterClassCallbacks(PlayerSettings::kClassID, &PlayerSettings::RegisterClass,
                           &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass,
                           nullptr);
    RegisterClassCallbacks(QualitySettings::kClassID, &QualitySettings::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(ResourceManager::kClassID, &ResourceManager::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(PreloadData::kClassID, &PreloadData::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(GraphicsSettingsStandIn::kClassID,
                           &GraphicsSettingsStandIn::RegisterClass, nullptr, nullptr, nullptr);
}

const EngineModule& PlayerModule() {
    // Holds the accessor functions and not the modules themselves, so building this list does not
    // construct another module's descriptor.
    static const EngineModuleAccessor needs[] = {
        &PersistenceModule, &JobsModule,          &TimeModule,      &InputModule,
        &SceneModule,       &SceneRendererModule, &GfxDeviceModule, &UtilitiesModule};
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the process ends. Designated initialisers must follow the order in which EngineModule
    // declares its members.
    static const EngineModule module{.name = "player",
                                     .needs = needs,
                                     .registerClasses = &RegisterPlayerClasses,
                                     .installServices = &InstallPlayerServices,
                                     .uninstallServices = &UninstallPlayerServices,
                                     .init = &InitPlayer,
                                     .shutdown = &ShutdownPlayer};
    return module;
}
