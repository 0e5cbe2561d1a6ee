// The displays of the headless host: the main display's OpenGL ES surface (system framebuffer
// at the screen size, a target at the rendering resolution when that differs, multisampling
// when supported and asked for; see GlesHelper.h), presented by reading it back. Frames are
// prepared and torn down around each player-loop pass.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/Ondra/GlesHelper.h"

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

    // (Re)creates the main surface (the device must exist): the screen size, the rendering
    // resolution, colour and depth bits and the sample count asked for.
    bool CreateMainSurface(int api, bool color32, bool depth24, int msaaSamples);
    void DestroyMainSurface();
    bool HasMainSurface() const { return m_HasSurface; }
    const OndraDisplaySurfaceGLES& MainSurface() const { return m_Surface; }
    const GlesSurfaceCaps& Caps() const { return m_Caps; }
    void SetReadyForScreenshot(bool ready) { m_ReadyForScreenshot = ready; }
    bool IsReadyForScreenshot() const { return m_ReadyForScreenshot; }

    // The engine renders into the main surface this frame.
    void PrepareFrameRendering();
    void TeardownRendering() {}
    // Reads the main surface back (RGBA, bottom row first) as the presented frame.
    void Present();
    const std::vector<uint8_t>& LastPresentedFrame() const { return m_LastFrame; }

private:
    OndraDisplaySurfaceGLES m_Surface;
    GlesSurfaceCaps m_Caps;
    bool m_HasSurface = false;
    std::vector<uint8_t> m_LastFrame;
    int m_SystemWidth = 640;
    int m_SystemHeight = 1136;
    int m_Width = 640;
    int m_Height = 1136;
    bool m_ReadyForScreenshot = false;
};
