/*
 * Connects the engine's platform interfaces to the application's own functions, and starts the
 * script run time. StartScriptingRuntime comes first and registers the classes and internal calls
 * known by then; later the engine boots ApplicationModule, whose install function registers the
 * remaining calls and fills the service slots. From then on the engine reaches the application
 * through g_Platform and g_GLESServices, which mostly forward to free functions or to whatever
 * controller and input are installed in their slots.
 */
#include "Classes/ApplicationServices.h"
#include "Classes/AdBridges.h"
#include "Classes/AnalyticsBridges.h"
#include "Classes/UI/PlatformScreenManager.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/DeviceBridges.h"
#include "Classes/DeviceFacts.h"
#include "Classes/GameCenter.h"
#include "Classes/GameScriptImage.h"
#include "Classes/HardwareReport.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/Ondra/PlatformWWW.h"
#include "Classes/Ondra/ScreenCaptureBackendGLES.h"
#include "Classes/Ondra/WWWConnection.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/PlatformServices.h"
#include "Classes/ScriptServices.h"
#include "Classes/SendMessageQueue.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/VideoTextureServices.h"

#include "AssetBundles/AssetBundlesModule.h"
#include "AssetBundles/CurlWWW.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerModule.h"
#include "Shaders/ShadersModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "WebStreams/WebStreamData.h"
#include "WebStreams/WebStreamsModule.h"

#include "Purchases/IAPBridge.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/corlib/ClassLibrary.h"
#include "ferrox/runtime/Runtime.h"

namespace {

// One object serves both PlayerPlatformSlot and GfxPlatformServicesSlot, through its two base
// classes.
ApplicationPlatform g_Platform;
ApplicationGLESServices g_GLESServices;

void InstallApplicationServices() {
    // The run time started before the engine booted, with only the groups added by then; every
    // module has added its bindings' group now (the shaders', meshes', cameras' ...), so their
    // calls are registered before any script runs.
    RegisterInternalCallsAndModules();
    PlayerPlatformSlot().Install(&g_Platform);
    GfxPlatformServicesSlot().Install(&g_Platform);
    GLESPlatformServicesSlot().Install(&g_GLESServices);
    WWWBackendSlot().Install(&GetPlatformWWWBackend());
    InstallApplicationScriptServices();
    InstallPlatformScreenManager();
    InstallVideoTextureServices();
    ScreenCaptureBackendSlot().Install(&GetScreenCaptureBackendGLES());
    Tarnwick::Plugins::Purchases::InstallPurchases();
    InstallDeviceBridges();
    // Asks for the bundle versions while installing, so it comes after InstallDeviceBridges, which
    // fills the build information slot.
    InstallAnalyticsBridges();
    InstallAdBridges();
}

// The main surface goes before the device does.
void ShutdownApplicationLayer() {
    // With no controller installed, the null controller returns no display manager and nothing is
    // destroyed.
    if (DisplayManager* displays = ApplicationControllerSlot().Get().Displays())
        displays->DestroyAllSurfaces();
}

// Emptying a slot only detaches g_Platform or g_GLESServices; both are static objects and are not
// destroyed here.
void UninstallApplicationServices() {
    PlayerPlatformSlot().Reset();
    GfxPlatformServicesSlot().Reset();
    GLESPlatformServicesSlot().Reset();
    WWWBackendSlot().Reset();
    UninstallApplicationScriptServices();
    UninstallPlatformScreenManager();
    UninstallVideoTextureServices();
    ScreenCaptureBackendSlot().Reset();
    Tarnwick::Plugins::Purchases::UninstallPurchases();
    UninstallDeviceBridges();
    UninstallAnalyticsBridges();
    UninstallAdBridges();
}

// Pairs each script image's name with the function that registers its classes.
// StartScriptingRuntime passes the table on, so a new compiled-in image needs a row here before
// the run time starts.
const ferrox::ImageDefinition kImages[] = {
    {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
    {kGameScriptImageName, &RegisterGameScriptClasses},
};

} // namespace

// The leading :: selects the free function; a bare PollWebStreams() would call this method again
// without end. The same holds for the other methods here that forward to a function of their own
// name.
void ApplicationPlatform::PollWebStreams() {
    ::PollWebStreams();
    PollCurlRequests();
    PollWebConnections();
}

void ApplicationPlatform::DispatchPendingPlatformEvents() {
    ::DispatchPendingPlatformEvents();
}

void ApplicationPlatform::DispatchSendMessageQueue() {
    ::DispatchSendMessageQueue();
}

void ApplicationPlatform::ProcessGameCenterCallbacks() {
    GameCenter::ProcessCallbackQueue();
}

// The pointer passes through untouched; this layer neither reads nor frees what it points to.
void* ApplicationPlatform::SendHardwareStatistics() {
    return ::SendHardwareStatistics();
}

void ApplicationPlatform::ReleaseHardwareReportRequest(void* request) {
    ::ReleaseHardwareReportRequest(request);
}

void ApplicationPlatform::HideKeyboard() {
    OndraKeyboardHide();
}

bool ApplicationPlatform::IsTextFieldInputActive() {
    return OndraKeyboardIsActive();
}

// Reaches the input through its slot on each call, so an input installed or removed later is
// respected; with none, the call does nothing.
void ApplicationPlatform::CleanupInputState() {
    ApplicationInputSlot().Get().CleanupInputState();
}

void ApplicationPlatform::SetDisplayLinkFrameRate(int framesPerSecond) {
    ApplicationControllerSlot().Get().FramerateChanged(framesPerSecond);
}

// Gives kRenderingAPINone (0) while the controller has not selected an API, and also when there is
// no controller, so 0 does not tell the two apart.
int ApplicationPlatform::GetRenderingAPI() {
    return ApplicationControllerSlot().Get().SelectedRenderingAPI();
}

int ApplicationPlatform::GetProcessorCount() {
    return ::GetProcessorCount();
}

int ApplicationPlatform::GetSystemMemoryMB() {
    return ::GetSystemMemoryMB();
}

void ApplicationPlatform::PresentFrameCallback() {
    // Read before the player zeroes the frame's stage times.
    const FrameTimings& timings = GetPlayerLoopTimings();
    // The stage times are copied out of the player's live record, so the controller gets a record
    // of its own type and needs to know nothing of FrameTimings. A stage added to OndraFrameStats
    // must also be copied here, or it stays 0.
    OndraFrameStats stats;
    stats.fixedBehaviourUpdate = timings.fixedBehaviourUpdate;
    stats.fixedPhysics = timings.fixedPhysics;
    stats.behaviourUpdate = timings.behaviourUpdate;
    stats.delayedCalls = timings.delayedCalls;
    stats.skinning = timings.skinning;
    stats.animation = timings.animation;
    stats.rendering = timings.rendering;
    stats.fixedSteps = timings.fixedSteps;
    ApplicationControllerSlot().Get().FramePresented(stats);
}

// A context that already exists is kept whatever api asks for, so the first creation decides the
// version. False means that there is no context or that it could not be made current.
bool ApplicationGLESServices::AcquireMainDisplayGLESSurface(int api) {
    // The main context exists once the rendering API was chosen; make it current here.
    if (!HeadlessEGLContext::Get().IsCreated()) {
        // Values from kRenderingAPIOpenGLES3 up ask for version 3, all others for version 2: api 3
        // gives 3, while api 2 and api 0 give 2.
        const int major = api >= kRenderingAPIOpenGLES3 ? 3 : 2;
#ifdef NDEBUG
        HeadlessEGLContext::Get().Create(major, false);
#else
        HeadlessEGLContext::Get().Create(major, true);
#endif
    }
    // Success of the creation is read back through IsCreated, and the && keeps MakeCurrent from
    // running without a context.
    return HeadlessEGLContext::Get().IsCreated() && HeadlessEGLContext::Get().MakeCurrent();
}

void ApplicationGLESServices::AcquireContext() {
    HeadlessEGLContext::Get().MakeCurrent();
}

// An EGL context can be current on only one thread at a time, so a thread has to release it here
// before another can take it with AcquireContext.
void ApplicationGLESServices::ReleaseContext() {
    HeadlessEGLContext::Get().ReleaseCurrent();
}

int ApplicationGLESServices::GetDeviceGeneration() {
    return ::GetDeviceGeneration();
}

bool ApplicationGLESServices::IsSystemVersionInRange(const char* from, const char* to) {
    return ::IsSystemVersionInRange(from, to);
}

ApplicationGLESServices& GetApplicationGLESServices() {
    return g_GLESServices;
}

ApplicationPlatform& GetApplicationPlatform() {
    return g_Platform;
}

// Both objects are static, so the returned reference and the dependency list stay valid for the
// whole run. The list holds accessor functions, not modules, so building it does not depend on the
// other modules being constructed already.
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
    // A repeated call succeeds without doing anything, and its argc and argv are ignored.
    if (ferrox::IsInitialized())
        return true;
    // All registrations have to be added before InitializeScriptingRuntime below, which starts the
    // run time with the ones present at that moment.
    ferrox::corlib::AddClassLibraryRegistrations();
    // The run time starts before the engine boots: the binding modules' registration groups
    // are added here, or their calls would not be registered (their modules add them again
    // when the engine boots, which changes nothing).
    AddScriptBindingRegistrations();
    AddInternalCallRegistration(&RegisterTextureBindings);
    return InitializeScriptingRuntime(kImages, argc, argv);
}
