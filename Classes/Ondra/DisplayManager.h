// The displays of the headless host: the main display's OpenGL ES surface (system framebuffer
// at the screen size, a target at the rendering resolution when that differs, multisampling
// when supported and asked for; see GlesHelper.h), presented by reading it back. A recreation
// rebuilds only the buffers whose size or format changes. Frames are prepared and torn down
// around each player-loop pass.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Classes/Ondra/GlesHelper.h"

// An external screen's connection: its size, a requested rendering size (applied after the
// next present) and its surface, made when the display is first used.
struct DisplayConnection {
    int screenWidth = 0, screenHeight = 0;
    int requestedWidth = -1, requestedHeight = -1;
    bool needRecreateSurface = false;
    bool hasSurface = false;
    OndraDisplaySurfaceGLES surface;
    std::vector<uint8_t> lastFrame;
};

class DisplayManager {
public:
    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // The system resolution of the main screen and the rendering resolution requested.
    void SetSystemResolution(int width, int height);
    void RequestRenderingResolution(int width, int height);
    int RenderingWidth() const { return m_Width; }
    int RenderingHeight() const { return m_Height; }
    int SystemWidth() const { return m_SystemWidth; }
    int SystemHeight() const { return m_SystemHeight; }

    // Makes or remakes the main surface (the device must exist) for the screen size and the
    // parameters, rebuilding only the buffers that must change (DecideSurfaceRebuild); false
    // when there is no surface.
    bool RecreateMainSurface(int api, const RenderingSurfaceParams& params);
    // What the last recreation of the main surface rebuilt.
    const SurfaceRebuild& LastMainRebuild() const { return m_LastRebuild; }
    void DestroyMainSurface();
    // Every display's surface (before the device goes).
    void DestroyAllSurfaces();
    bool HasMainSurface() const { return m_HasSurface; }
    const OndraDisplaySurfaceGLES& MainSurface() const { return m_Surface; }
    const GlesSurfaceCaps& Caps() const { return m_Caps; }
    void SetReadyForScreenshot(bool ready) {
        m_ReadyForScreenshot = ready;
        m_Surface.allowScreenshot = ready;
    }
    bool IsReadyForScreenshot() const { return m_ReadyForScreenshot; }

    // The engine renders into the main surface this frame.
    void PrepareFrameRendering();
    void TeardownRendering() {}
    // Reads the main surface back (RGBA, bottom row first) as the presented frame, or, with a
    // presenter, hands the finished surface to it (a window shows it; nothing is read back).
    void Present();
    using Presenter = std::function<void(const OndraDisplaySurfaceGLES& surface)>;
    void SetMainPresenter(Presenter presenter) { m_Presenter = std::move(presenter); }
    const std::vector<uint8_t>& LastPresentedFrame() const { return m_LastFrame; }

    // External screens (screen 0 is the main one).
    void ScreenDidConnect(int screen, int width, int height);
    void ScreenDidDisconnect(int screen);
    int DisplayCount() const { return 1 + static_cast<int>(m_External.size()); }
    bool DisplayAvailable(int screen) const;
    // The main screen (0), then the connected external screens in screen order.
    std::vector<int> ConnectedScreens() const;
    // The connection of an external screen (null for the main screen or an unknown one).
    DisplayConnection* External(int screen);
    // Makes the display's surface when it has none; false when it cannot.
    bool PrepareDisplay(int screen);
    void RequestDisplayRenderingResolution(int screen, int width, int height);

private:
    bool RecreateExternalSurface(DisplayConnection& display);
    std::map<int, DisplayConnection> m_External;
    int m_Api = 2;
    bool m_Color32 = true, m_Depth24 = true;
    OndraDisplaySurfaceGLES m_Surface;
    GlesSurfaceCaps m_Caps;
    bool m_HasSurface = false;
    SurfaceRebuild m_LastRebuild;
    std::vector<uint8_t> m_LastFrame;
    Presenter m_Presenter;
    int m_SystemWidth = 640;
    int m_SystemHeight = 1136;
    int m_Width = 640;
    int m_Height = 1136;
    bool m_ReadyForScreenshot = false;
};

// Plain functions of the display list (the application controller's display manager).
int OndraGetDisplayCount();
bool OndraIsDisplayAvailable(int screen);
void OndraGetDisplaySystemSize(int screen, int& width, int& height);
void OndraSetDisplayRenderingResolution(int screen, int width, int height);
// Prints "Requesting Resolution: WxH" and asks the screen manager for it.
void OndraRequestRenderingResolution(int width, int height);
// The display list changed: scripts hear of it at the next frame.
void OndraUpdateDisplayList();
// Calls the script Display.RecreateDisplayList with the connected screens' handles (nothing
// before the script run time has started).
void RecreateScriptDisplayList();
int ActivateDisplay(int screen);
// The native handle of a screen that scripts hold (a script Display's nativeDisplay): the
// screen's number plus one, so that null is no screen; and back (-1 for null).
void* OndraScreenHandle(int screen);
int OndraScreenForHandle(const void* handle);
// The engine's colour and depth buffers of a display's surface, made when missing; false (both
// null) when the display has none.
bool OndraGetDisplayRenderingBuffers(int screen, void*& colorBuffer, void*& depthBuffer);
