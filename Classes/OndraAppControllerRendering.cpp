// The rendering half of the application controller: rendering API selection, the display
// link and the frame it drives, and the engine's callbacks (graphics ready, present, frame
// rate change).
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceFacts.h"
#include "Classes/DeviceInput.h"
#include "Classes/MovieScreen.h"
#include "Classes/OndraAppController.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/SplashScreen.h"

#include "Camera/RenderManager.h"
#include "Core/Files/CommandLine.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "Host/MainRunLoop.h"
#include "Player/Player.h"
#include "Player/PlayerClock.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

// Cameras without a target size themselves by the render manager's window rectangle: it
// follows the main surface's rendering size (told only when it changed, since every camera
// hears of it).
void SyncRenderWindowRect(int width, int height) {
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr || width <= 0 || height <= 0)
        return;
    const Rectf& current = manager->GetWindowRect();
    if (current.x != 0.0f || current.y != 0.0f || current.width != float(width) ||
        current.height != float(height))
        manager->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
}

constexpr const char* kMetalFrameworkPath = "/System/Library/Frameworks/Metal.framework";

} // namespace

int StartFrameInterval(int targetFrameRate) {
    const int rate = targetFrameRate < 1 ? 30 : (targetFrameRate > 60 ? 60 : targetFrameRate);
    return static_cast<int>(60.0 / rate);
}

int ChangedFrameInterval(int framesPerSecond) {
    if (framesPerSecond < 1)
        return 1;
    const int interval = static_cast<int>(60.0 / framesPerSecond);
    return interval < 1 ? 1 : interval;
}

bool RenderingAPIFactory::CreateMetal() {
    // The framework bundle is looked for where the system keeps it; without it (always on this
    // host) the row fails quietly and the next one is tried.
    struct stat info {};
    if (::stat(kMetalFrameworkPath, &info) != 0)
        return false;
    void* self = ::dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    if (self == nullptr)
        return false;
    const bool found = ::dlsym(self, "MTLCreateSystemDefaultDevice") != nullptr;
    ::dlclose(self);
    // The Metal device (renderer 16) drives it once the display installs its hooks.
    return found;
}

bool RenderingAPIFactory::CreateGLESContext(int api) {
#ifdef NDEBUG
    const bool debug = false;
#else
    const bool debug = true;
#endif
    return HeadlessEGLContext::Get().Create(api >= 3 ? 3 : 2, debug);
}

bool RenderingAPIFactory::HasEngineDevice(int api) {
    // The OpenGL ES 2.0 device is always in the boot (the application layer needs it); the
    // 3.0 device only when the player's boot reaches its module, which registers it.
    if (api == kRenderingAPIOpenGLES2)
        return true;
    if (api != kRenderingAPIOpenGLES3)
        return false;
    const std::vector<const EngineModule*> roots = GetPlayerBootModules();
    std::vector<const EngineModule*> modules;
    if (!OrderEngineModules(roots, modules))
        return false;
    return std::find(modules.begin(), modules.end(), &GfxDeviceGLES30Module()) != modules.end();
}

void OndraAppController::SetRenderingAPIFactory(std::unique_ptr<RenderingAPIFactory> factory) {
    m_Factory = std::move(factory);
}

void OndraAppController::SelectRenderingAPI() {
    if (m_RenderingAPISelected) {
        PrintConsole("Assertion failure: %s\n",
                     "[OndraAppController selectRenderingApi] called twice");
        return;
    }
    m_RenderingAPISelected = true;
    const SystemVersionFlags& flags = GetSystemVersionFlags();
    struct Row {
        int api;
        bool allowed;
    };
    const Row rows[] = {{kRenderingAPIMetal, flags.atLeast80},
                        {kRenderingAPIOpenGLES3, flags.atLeast70},
                        {kRenderingAPIOpenGLES2, true}};
    m_RenderingAPI = kRenderingAPINone;
    // "-batchmode" runs without a graphics device: no context is made, frames run on the null
    // device without rendering.
    const bool batchmode = IsBatchmode();
    for (const Row& row : rows) {
        if (batchmode || !row.allowed || !OndraIsRenderingAPISupported(row.api) ||
            !m_Factory->HasEngineDevice(row.api))
            continue;
        const bool made = row.api == kRenderingAPIMetal ? m_Factory->CreateMetal()
                                                        : m_Factory->CreateGLESContext(row.api);
        if (made) {
            m_RenderingAPI = row.api;
            break;
        }
    }
    m_WithoutGraphics = m_RenderingAPI == kRenderingAPINone;
    if (batchmode)
        PrintConsole("Batch mode: no graphics device, frames run without rendering\n");
    else if (m_WithoutGraphics)
        PrintConsole("No rendering API could be created: no graphics device, frames run in "
                     "batch mode without rendering\n");
}

int OndraAppController::GetRenderingAPI() const {
    if (!m_RenderingAPISelected)
        PrintConsole("Assertion failure: %s\n", "[OndraAppController renderingAPI] called before "
                                                "[OndraAppController selectRenderingApi]");
    return m_RenderingAPI;
}

void OndraAppController::ShowGameUI() {
    HideActivityIndicator();
    HideSplashScreen();
    // The engine takes the root controller's orientation, and the surface is made for it
    // before the root view shows.
    UpdateOrientationFromController(
        InterfaceOrientationOf(m_RootController, m_View.ContentOrientation()));
    RecreateGLESSurface();
    // The root controller becomes the window's.
    m_RootControllerInWindow = true;
    PostMainViewAppear();
    m_Started = true;
    // The first frame renders without being presented; the repaint after it presents.
    m_SkipPresent = true;
    if (!OndraIsPaused())
        RunFrame(false);
    m_SkipPresent = false;
    Repaint();
}

void OndraAppController::CreateDisplayLink() {
    if (m_DisplayLink)
        return;
    m_DisplayLink =
        std::make_unique<Tarnwick::Platform::DisplayLink>([this] { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(StartFrameInterval(OndraGetTargetFPS()));
}

void OndraAppController::RepaintDisplayLink() {
    m_DisplayLink->SetPaused(true);
    Tarnwick::Platform::GetMainRunLoop().Post([this] {
        if (!m_DidResignActive)
            Repaint();
        if (m_DisplayLink)
            m_DisplayLink->SetPaused(false);
    });
}

void OndraAppController::Repaint() {
    // After the quit path the engine is cleaned up: a tick still queued runs no frame.
    if (OndraHasQuit())
        return;
    CheckOrientationRequest();
    RecreateGLESSurfaceIfNeeded();
    if (!OndraIsPaused())
        RunFrame(false);
    else
        PresentMovieScreen(); // the paused player draws nothing: a presented movie covers it
}

void OndraAppController::RunFrame(bool lastFrame) {
    m_Host->WillRunFrame(m_FramesRun);
    ++m_FramesRun;
    const uint64_t start = GetAbsoluteTime();
    OndraInputProcess();
    m_Displays.PrepareFrameRendering();
    if (m_Displays.HasMainSurface())
        SyncRenderWindowRect(m_Displays.RenderingWidth(), m_Displays.RenderingHeight());
    if (lastFrame)
        OndraPlayerLoopUnchecked();
    else if (m_WithoutGraphics)
        OndraPlayerLoopWithoutDevice();
    else
        OndraPlayerLoop();
    m_Displays.TeardownRendering();
    m_Host->DidRunFrame(AbsoluteTimeToMilliseconds(GetAbsoluteTime() - start));
}

void OndraAppController::CallbackGfxInited() {
    m_RenderingReady = true;
    m_Host->ShouldAttachRenderDelegate();
    // The first render target's size follows the target-resolution setting.
    const ScreenRecord& screen = GetScreenRecord();
    int renderWidth = 0, renderHeight = 0;
    GetInitialRenderSize(OndraGetTargetResolution(), GetDeviceGeneration(), screen.systemWidth,
                         screen.systemHeight, renderWidth, renderHeight);
    if (renderWidth != screen.systemWidth || renderHeight != screen.systemHeight)
        GetScreenManagerIPhone().RequestResolution(renderWidth, renderHeight, true, 60);
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(&m_Displays.MainSurface());
    RecreateGLESSurface();
    m_Displays.SetReadyForScreenshot(true);
}

void OndraAppController::CallbackPresent(const OndraFrameStats& stats) {
    if (m_DidResignActive || m_SkipPresent)
        return;
    ++m_FramesPresented;
    m_Displays.Present();
    m_Host->DidCompleteFrame(stats);
}

void OndraAppController::CallbackFramerateChange(int framesPerSecond) {
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(ChangedFrameInterval(framesPerSecond));
}
