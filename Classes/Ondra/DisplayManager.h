// The displays of the headless host: the main display's OpenGL ES surface (a framebuffer on
// the headless EGL context, colour 32 or 16 bits, 24-bit depth with stencil) at the rendering
// resolution, presented by reading it back. Frames are prepared and torn down around each
// player-loop pass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class HeadlessDisplayGLES20;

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

    // (Re)creates the main surface at the rendering resolution (the device must exist).
    bool CreateMainSurface(bool color32);
    void DestroyMainSurface();
    bool HasMainSurface() const { return m_Surface != nullptr; }
    void SetReadyForScreenshot(bool ready) { m_ReadyForScreenshot = ready; }
    bool IsReadyForScreenshot() const { return m_ReadyForScreenshot; }

    void PrepareFrameRendering() {}
    void TeardownRendering() {}
    // Reads the main surface back (RGBA, bottom row first) as the presented frame.
    void Present();
    const std::vector<uint8_t>& LastPresentedFrame() const { return m_LastFrame; }

private:
    std::unique_ptr<HeadlessDisplayGLES20> m_Surface;
    std::vector<uint8_t> m_LastFrame;
    int m_SystemWidth = 640;
    int m_SystemHeight = 1136;
    int m_Width = 640;
    int m_Height = 1136;
    bool m_ReadyForScreenshot = false;
};
