#pragma once
// The display-surface entry points the application layer calls with its GL objects for the
// OpenGL ES 3.0 device (the headless display calls them the same way). Handles are render
// surfaces of the device's family.

#include <cstdint>

struct RenderSurfaceBase;
struct FramebufferGLES30;

// A wrapping surface for the display's colour: a 2D texture when `texture` is not 0, else the
// renderbuffer with the sample count; GL_RGBA8 for 32-bit, else GL_RGB565. The texture ID
// is the existing handle's, or a new one.
RenderSurfaceBase* CreateDisplayColorSurfaceGLES30(RenderSurfaceBase* existing, unsigned texture,
                                                   unsigned renderBuffer, int width, int height,
                                                   bool color32, int samples, bool backBuffer);
// As the colour variant, always GL_DEPTH24_STENCIL8.
RenderSurfaceBase* CreateDisplayDepthSurfaceGLES30(RenderSurfaceBase* existing, unsigned texture,
                                                   unsigned renderBuffer, int width, int height,
                                                   bool color32, int samples, bool backBuffer);
void DestroyDisplayColorSurfaceGLES30(RenderSurfaceBase* surface);
void DestroyDisplayDepthSurfaceGLES30(RenderSurfaceBase* surface);
// The cached framebuffer of {colour, depth} wrapping the given framebuffer name.
FramebufferGLES30* SetDisplayRenderTargetGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                                unsigned framebuffer);
// Makes {colour, depth} the display framebuffer and the device's back buffer.
void SetBackBufferSurfacesGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// SetBackBufferSurfacesGLES30, then binds the display framebuffer.
void ActivateBackBufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);
