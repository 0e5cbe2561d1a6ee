#include "Classes/ApplicationServices.h"

#include "Classes/OndraAppController.h"
#include "Classes/SendMessageQueue.h"

#include "AssetBundles/AssetBundlesModule.h"
#include "AssetBundles/CurlWWW.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerModule.h"
#include "Shaders/ShadersModule.h"
#include "WebStreams/WebStreamData.h"
#include "WebStreams/WebStreamsModule.h"

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/corlib/ClassLibrary.h"
#include "ferrox/runtime/Runtime.h"

#include <unistd.h>

namespace {

ApplicationInput g_NoInput;
ApplicationInput* g_Input = nullptr;
ApplicationPlatform g_Platform;

void InstallApplicationServices() {
    PlayerPlatformSlot().Install(&g_Platform);
    GfxPlatformServicesSlot().Install(&g_Platform);
}

// The main surface goes before the device does.
void ShutdownApplicationLayer() {
    if (OndraAppController* controller = GetAppController())
        controller->GetDisplayManager().DestroyMainSurface();
}

void UninstallApplicationServices() {
    PlayerPlatformSlot().Reset();
    GfxPlatformServicesSlot().Reset();
}

const ferrox::ImageDefinition kImages[] = {
    {"OndraEngine", &OndraEngine::RegisterEngineValueTypes},
};

} // namespace

ApplicationInput& GetApplicationInput() {
    return g_Input != nullptr ? *g_Input : g_NoInput;
}

void SetApplicationInput(ApplicationInput* input) {
    g_Input = input;
}

void ApplicationPlatform::PollWebStreams() {
    ::PollWebStreams();
    PollCurlRequests();
}

void ApplicationPlatform::DispatchPendingPlatformEvents() {}

void ApplicationPlatform::DispatchSendMessageQueue() {
    ::DispatchSendMessageQueue();
}

void ApplicationPlatform::CleanupInputState() {
    GetApplicationInput().CleanupInputState();
}

void ApplicationPlatform::SetDisplayLinkFrameRate(int framesPerSecond) {
    if (OndraAppController* controller = GetAppController())
        controller->CallbackFramerateChange(framesPerSecond);
}

int ApplicationPlatform::GetRenderingAPI() {
    OndraAppController* controller = GetAppController();
    return controller != nullptr ? controller->SelectedRenderingAPI() : 0;
}

int ApplicationPlatform::GetProcessorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int ApplicationPlatform::GetSystemMemoryMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void ApplicationPlatform::PresentFrameCallback() {
    OndraAppController* controller = GetAppController();
    if (controller == nullptr)
        return;
    // Read before the player zeroes the frame's stage times.
    const FrameTimings& timings = GetPlayerLoopTimings();
    OndraFrameStats stats;
    stats.fixedBehaviourUpdate = timings.fixedBehaviourUpdate;
    stats.fixedPhysics = timings.fixedPhysics;
    stats.behaviourUpdate = timings.behaviourUpdate;
    stats.delayedCalls = timings.delayedCalls;
    stats.skinning = timings.skinning;
    stats.animation = timings.animation;
    stats.rendering = timings.rendering;
    stats.fixedSteps = timings.fixedSteps;
    controller->CallbackPresent(stats);
}

ApplicationPlatform& GetApplicationPlatform() {
    return g_Platform;
}

const EngineModule& ApplicationModule() {
    static const EngineModuleAccessor needs[] = {&PlayerModule,       &GfxDeviceGLES20Module,
                                                 &ShadersModule,      &WebStreamsModule,
                                                 &AssetBundlesModule, &FerroxModule};
    static const EngineModule module{.name = "application layer",
                                     .needs = needs,
                                     .installServices = &InstallApplicationServices,
                                     .uninstallServices = &UninstallApplicationServices,
                                     .shutdown = &ShutdownApplicationLayer};
    return module;
}

bool StartScriptingRuntime(int argc, const char* const* argv) {
    if (ferrox::IsInitialized())
        return true;
    ferrox::corlib::AddClassLibraryRegistrations();
    return InitializeScriptingRuntime(kImages, argc, argv);
}

bool StartScriptingRuntimeFolders(const std::string& managedFolder) {
    if (!ferrox::IsInitialized())
        return false;
    return ScriptingRuntimeInit(managedFolder.c_str(), managedFolder.c_str()) == 1;
}
