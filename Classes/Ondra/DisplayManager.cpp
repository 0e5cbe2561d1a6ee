/*
 * Keeps the rendering surfaces of the main screen (0) and of the connected external screens, and
 * answers the size, buffer and display-list queries about them. The main surface is built on
 * request and has to exist first, because the external ones take its caps and default formats and
 * are built when something first asks for them. Presenting shows the main surface, then the
 * external ones, and carries out their pending size changes. Connecting or disconnecting a screen
 * changes the record map and then refreshes the script side's list.
 */
#include "Classes/Ondra/DisplayManager.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/PlatformServices.h"
#include "Classes/UI/ViewHandling.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Runtime.h"

DisplayManager::DisplayManager() = default;

DisplayManager::~DisplayManager() {
    // The surface's GL objects go with the engine's shutdown (DestroyMainSurface); here only
    // the record is dropped.
}

void DisplayManager::SetSystemResolution(int width, int height) {
    m_SystemWidth = width;
    m_SystemHeight = height;
}

// Each axis falls back to the system size by itself: 0x600 on a 1024x768 system gives 1024x600.
// RecreateMainSurface later replaces these values with the size really built.
void DisplayManager::RequestRenderingResolution(int width, int height) {
    m_Width = width > 0 ? width : m_SystemWidth;
    m_Height = height > 0 ? height : m_SystemHeight;
}

bool DisplayManager::RecreateMainSurface(int api, const RenderingSurfaceParams& params) {
    // API and caps are settled when there is no surface; while one exists a different api argument
    // has no effect.
    if (!m_HasSurface) {
        m_Api = api;
        m_Caps = DetermineGlesSurfaceCaps(api);
        m_Surface = OndraDisplaySurfaceGLES();
    }
    m_Color32 = params.use32bitColor;
    m_Depth24 = params.use24bitDepth;
    m_Surface.allowScreenshot = m_ReadyForScreenshot;
    m_LastRebuild = RecreateSurface(m_Surface, m_SystemWidth, m_SystemHeight, params, m_Caps);
    m_HasSurface = m_Surface.systemFB != 0;
    m_Width = m_Surface.targetWidth;
    m_Height = m_Surface.targetHeight;
    return m_HasSurface;
}

void DisplayManager::DestroyAllSurfaces() {
    // The connection records stay, so PrepareDisplay can build these surfaces again once there is
    // a main one.
    for (auto& [screen, display] : m_External)
        if (display.hasSurface) {
            DestroyAllBuffers(display.surface);
            display.hasSurface = false;
        }
    DestroyMainSurface();
}

void DisplayManager::DestroyMainSurface() {
    if (m_HasSurface)
        DestroyAllBuffers(m_Surface);
    // A fresh record keeps old buffer names from reaching the next RecreateMainSurface.
    m_Surface = OndraDisplaySurfaceGLES();
    m_HasSurface = false;
    SetReadyForScreenshot(false);
}

void DisplayManager::PrepareFrameRendering() {
    if (m_HasSurface)
        StartFrameRendering(m_Surface);
}

void DisplayManager::Present() {
    if (!m_HasSurface)
        return;
    PreparePresent(m_Surface, m_Caps);
    // A presenter that was set replaces just the main surface's present; PreparePresent has run by
    // then, and the external surfaces do not go through it.
    if (m_Presenter)
        m_Presenter(m_Surface);
    else
        PresentSurface(m_Surface, m_LastFrame);
    for (auto& [screen, display] : m_External) {
        if (!display.hasSurface)
            continue;
        PreparePresent(display.surface, m_Caps);
        PresentSurface(display.surface, display.lastFrame);
        // A rendering-resolution request takes effect after the present; the request then
        // reads back as the size the surface got.
        if (display.needRecreateSurface && RecreateExternalSurface(display)) {
            display.requestedWidth = display.surface.targetWidth;
            display.requestedHeight = display.surface.targetHeight;
        }
    }
}

void DisplayManager::ScreenDidConnect(int screen, int width, int height) {
    // Screen 0 is the main one and has no entry in the map. An external screen that reports again
    // gets its new size while its surface stays as it is until the next rebuild.
    if (screen == 0)
        return;
    DisplayConnection& display = m_External[screen];
    display.screenWidth = width;
    display.screenHeight = height;
    OndraUpdateDisplayList();
}

namespace {

// Cameras that render into the surface render to the main back buffer again, so none keeps a
// buffer that is about to go.
void ReleaseCamerasRenderingInto(const OndraDisplaySurfaceGLES& surface) {
    std::vector<Object*> cameras;
    FindObjectsOfClass(Camera::kClassID, &cameras, true);
    for (Object* object : cameras) {
        auto* camera = static_cast<Camera*>(object);
        // The null tests matter: a surface without a buffer would otherwise match a camera without
        // a target.
        bool into = camera->GetTargetDepthBuffer() != nullptr &&
                    camera->GetTargetDepthBuffer() == surface.ondraDepthBuffer;
        for (int i = 0; i < camera->GetTargetColorBufferCount() && !into; ++i)
            into = camera->GetTargetColorBuffer(i) != nullptr &&
                   camera->GetTargetColorBuffer(i) == surface.ondraColorBuffer;
        if (!into)
            continue;
        RenderSurfaceBase* backBuffer = nullptr;
        camera->SetTargetBuffers(&backBuffer, 1, nullptr);
        camera->SetTargetTexture(0);
    }
}

} // namespace

void DisplayManager::ScreenDidDisconnect(int screen) {
    auto found = m_External.find(screen);
    if (found == m_External.end())
        return;
    if (found->second.hasSurface) {
        // The pipeline may still read the surface's buffers.
        if (IsGfxDevice())
            GetGfxDevice().FinishRendering();
        // Has to come before the buffers are destroyed, as cameras are matched by comparing with
        // the surface's buffer pointers.
        ReleaseCamerasRenderingInto(found->second.surface);
        DestroyAllBuffers(found->second.surface);
    }
    m_External.erase(found);
    OndraUpdateDisplayList();
}

std::vector<int> DisplayManager::ConnectedScreens() const {
    std::vector<int> screens{0};
    for (const auto& entry : m_External)
        screens.push_back(entry.first);
    return screens;
}

bool DisplayManager::DisplayAvailable(int screen) const {
    return screen == 0 || m_External.count(screen) != 0;
}

// The pointer leads into the map and must not be kept past ScreenDidDisconnect, which erases the
// record.
DisplayConnection* DisplayManager::External(int screen) {
    auto found = m_External.find(screen);
    return found != m_External.end() ? &found->second : nullptr;
}

// Builds an external surface on first use; the main one is only reported on.
bool DisplayManager::PrepareDisplay(int screen) {
    if (screen == 0)
        return m_HasSurface;
    DisplayConnection* display = External(screen);
    if (display == nullptr)
        return false;
    if (display->hasSurface)
        return true;
    return RecreateExternalSurface(*display);
}

bool DisplayManager::RecreateExternalSurface(DisplayConnection& display) {
    if (!m_HasSurface)
        return false; // no device and context yet
    if (!display.hasSurface)
        display.surface = OndraDisplaySurfaceGLES();
    RenderingSurfaceParams params;
    // A rebuild keeps the surface's own sample count and formats; a first build starts with 0
    // samples and the main surface's formats.
    params.msaaSampleCount = display.hasSurface ? display.surface.msaaSamples : 0;
    params.renderW = display.requestedWidth;
    params.renderH = display.requestedHeight;
    params.use32bitColor = display.hasSurface ? display.surface.use32bitColor : m_Color32;
    params.use24bitDepth = display.hasSurface ? display.surface.use24bitDepth : m_Depth24;
    RecreateSurface(display.surface, display.screenWidth, display.screenHeight, params, m_Caps);
    display.hasSurface = display.surface.systemFB != 0;
    // Cleared even if the rebuild failed, so Present does not try again every frame.
    display.needRecreateSurface = false;
    // The main display's surfaces stay the engine's back buffer.
    PrepareFrameRendering();
    return display.hasSurface;
}

// Just notes the request; Present applies it, and unknown screens and screen 0 are ignored.
void DisplayManager::RequestDisplayRenderingResolution(int screen, int width, int height) {
    DisplayConnection* display = External(screen);
    if (display == nullptr)
        return;
    display->requestedWidth = width;
    display->requestedHeight = height;
    display->needRecreateSurface = true;
}

namespace {

DisplayManager* Manager() {
    return ApplicationControllerSlot().Get().Displays();
}

} // namespace

int OndraGetDisplayCount() {
    DisplayManager* manager = Manager();
    return manager != nullptr ? manager->DisplayCount() : 1;
}

bool OndraIsDisplayAvailable(int screen) {
    DisplayManager* manager = Manager();
    return manager != nullptr ? manager->DisplayAvailable(screen) : screen == 0;
}

// A query with a side effect: asking about an external screen can build its surface. The size
// stays 0x0 if that fails.
void OndraGetDisplaySystemSize(int screen, int& width, int& height) {
    width = height = 0;
    DisplayManager* manager = Manager();
    if (manager == nullptr || !manager->PrepareDisplay(screen))
        return;
    if (screen == 0) {
        width = manager->SystemWidth();
        height = manager->SystemHeight();
    } else if (DisplayConnection* display = manager->External(screen)) {
        width = display->surface.systemWidth;
        height = display->surface.systemHeight;
    }
}

void OndraSetDisplayRenderingResolution(int screen, int width, int height) {
    DisplayManager* manager = Manager();
    if (manager == nullptr)
        return;
    // Present skips displays without a surface, so a request on one would otherwise stay pending.
    manager->PrepareDisplay(screen);
    if (screen == 0)
        OndraRequestRenderingResolution(width, height);
    else
        manager->RequestDisplayRenderingResolution(screen, width, height);
}

void OndraRequestRenderingResolution(int width, int height) {
    // The casts match %u; a negative size prints as a large number, -1 as 4294967295.
    PrintConsole("Requesting Resolution: %ux%u\n", unsigned(width), unsigned(height));
    GetScreenManagerIPhone().RequestResolution(width, height, true, -1);
}

// Hands the connected screens' handles, main screen first, to the script Display list; the
// script event follows with the next frame's platform events.
void OndraUpdateDisplayList() {
    RecreateScriptDisplayList();
    SetPendingPlatformEvent(kDisplaysUpdatedEvent);
}

void RecreateScriptDisplayList() {
    if (!ferrox::IsInitialized())
        return;
    ScriptingClassPtr klass = GetEngineScriptingClass("Display", true);
    if (klass == nullptr)
        return;
    ScriptingInvocation invocation;
    invocation.InitByName(klass, "RecreateDisplayList");
    if (invocation.method == nullptr)
        return;
    std::vector<int> screens{0};
    if (DisplayManager* manager = Manager())
        screens = manager->ConnectedScreens();
    auto handles = ferrox::ArrayRef<void*>::New(static_cast<std::int32_t>(screens.size()));
    for (std::size_t i = 0; i < screens.size(); ++i)
        handles[static_cast<std::int32_t>(i)] = OndraScreenHandle(screens[i]);
    invocation.arguments.AddArray(reinterpret_cast<ScriptingArrayPtr>(handles.GetObject()));
    // An exception thrown by the script method ends up in `ignored` and is not logged, so the
    // connect or disconnect being handled carries on.
    invocation.logException = false;
    ferrox::ExceptionRef ignored;
    invocation.Invoke(&ignored);
}

int ActivateDisplay(int) {
    return 0;
}

// Shifted by one so that screen 0 does not become a null handle: 0 gives 1, 1 gives 2, and a
// negative screen gives null.
void* OndraScreenHandle(int screen) {
    return screen >= 0 ? reinterpret_cast<void*>(static_cast<uintptr_t>(screen) + 1) : nullptr;
}

// Undoes the shift: 1 gives 0, while null and values above INT32_MAX give -1 instead of being cut
// down to a wrong screen.
int OndraScreenForHandle(const void* handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    return value == 0 || value > uintptr_t(INT32_MAX) ? -1 : static_cast<int>(value - 1);
}

bool OndraGetDisplayRenderingBuffers(int screen, void*& colorBuffer, void*& depthBuffer) {
    // Both stay null on each failing path. On success they are borrowed from the surface, which
    // ScreenDidDisconnect destroys for an external screen.
    colorBuffer = depthBuffer = nullptr;
    DisplayManager* manager = Manager();
    if (manager == nullptr || !manager->PrepareDisplay(screen))
        return false;
    const OndraDisplaySurfaceGLES* surface = nullptr;
    if (screen == 0)
        surface = manager->HasMainSurface() ? &manager->MainSurface() : nullptr;
    else if (DisplayConnection* display = manager->External(screen))
        surface = display->hasSurface ? &display->surface : nullptr;
    if (surface == nullptr)
        return false;
    colorBuffer = surface->ondraColorBuffer;
    depthBuffer = surface->ondraDepthBuffer;
    return true;
}
