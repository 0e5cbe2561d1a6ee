#pragma once
// Reading the current render target of the OpenGL ES 3.0 device back: screenshots into RGBA
// bytes and grabs into colour surfaces. A multisampled source is resolved first through a
// single-sample framebuffer of the framebuffer cache with a blit.
//
// The current target is the device's active framebuffer; without one, the display's
// framebuffer (the back buffer), which is then bound.

#include <cstdint>

class GfxDevice;
class FramebufferCacheGLES30;
class RenderSurfaceGLES30;
struct FramebufferGLES30;

struct CaptureSourceGLES30 {
    FramebufferCacheGLES30* cache = nullptr;
    FramebufferGLES30* active = nullptr; // null: the back buffer
    uint32_t displayFramebuffer = 0;     // GL name of the back buffer's framebuffer
};

// The sized format of the bound framebuffer's colour from its channel bits (0 when none of
// RGBA4, RGB5_A1, RGB565, RGB8, RGBA8 matches).
uint32_t BackBufferFormatGLES30();
// Whether a colour format can be read as RGBA bytes.
bool IsScreenshotFormatGLES30(uint32_t format);

// Reads the rectangle as RGBA bytes (bottom row first). False, with an error logged, when the
// active framebuffer has no colour attachment or one of a format that cannot be read so.
bool CaptureScreenshotGLES30(const CaptureSourceGLES30& source, int x, int y, int width, int height,
                             uint8_t* rgba);

// Copies the rectangle into the lower-left corner of `destination` (copy into the texture
// when the formats allow, else a blit, resolving a multisampled source first when needed).
// Multisampled destinations and integer/non-integer pairs are refused with an error.
void GrabIntoRenderTextureGLES30(GfxDevice& device, const CaptureSourceGLES30& source,
                                 RenderSurfaceGLES30* destination, int x, int y, int width,
                                 int height);
