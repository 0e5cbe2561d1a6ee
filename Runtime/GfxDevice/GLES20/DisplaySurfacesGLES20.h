#pragma once
// The display-surface entry points the application layer calls with its GL render buffers
// and framebuffer (the headless display of this library calls them the same way).

struct RenderSurfaceBase;

// Registers the GL object for the surface's texture ID (a new ID when the record is new)
// and fills the record: colour format 0 for 32-bit, 4 otherwise; depth format 2 for 24-bit,
// 1 otherwise. Returns the record.
RenderSurfaceBase* CreateDisplayColorSurfaceGLES20(RenderSurfaceBase* record,
                                                   unsigned renderBufferOrTexture,
                                                   unsigned textureObject, int width, int height,
                                                   bool color32, int samples, bool backBuffer);
RenderSurfaceBase* CreateDisplayDepthSurfaceGLES20(RenderSurfaceBase* record,
                                                   unsigned renderBufferOrTexture,
                                                   unsigned textureObject, int width, int height,
                                                   bool depth24, int samples, bool backBuffer);
void DestroyDisplayColorSurfaceGLES20(RenderSurfaceBase* surface);
void DestroyDisplayDepthSurfaceGLES20(RenderSurfaceBase* surface);
// Enters the display's framebuffer for the target (colour or default, depth or default).
void SetDisplayRenderTargetGLES20(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                  unsigned framebuffer);
// Copies both records over the default surfaces and enters the default set's framebuffer.
void SetBackBufferSurfacesGLES20(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Makes the back buffer the requested target again (cleared on first use).
void ActivateBackBufferGLES20();
