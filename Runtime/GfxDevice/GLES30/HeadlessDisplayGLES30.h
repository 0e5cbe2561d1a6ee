#pragma once
// The display of the headless host for the OpenGL ES 3.0 device: a framebuffer object
// (RGBA8 or RGB565 colour, DEPTH24_STENCIL8 depth) on the headless EGL context, handed to the
// device through its display-surface entry points; "present" reads it back.

#include <cstdint>
#include <vector>

struct RenderSurfaceBase;

class HeadlessDisplayGLES30 {
public:
    HeadlessDisplayGLES30() = default;
    HeadlessDisplayGLES30(const HeadlessDisplayGLES30&) = delete;
    HeadlessDisplayGLES30& operator=(const HeadlessDisplayGLES30&) = delete;
    ~HeadlessDisplayGLES30();

    // Makes the framebuffer (the device must exist) and makes it the device's back buffer.
    bool Create(int width, int height, bool color32);
    void Destroy();
    // Reads the whole display as RGBA bytes, bottom row first.
    std::vector<uint8_t> ReadPixels() const;
    unsigned Framebuffer() const { return m_Framebuffer; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    unsigned m_Framebuffer = 0;
    unsigned m_ColorBuffer = 0;
    unsigned m_DepthBuffer = 0;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};
