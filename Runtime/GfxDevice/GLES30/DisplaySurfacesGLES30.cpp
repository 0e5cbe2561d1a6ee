/*
 * Turns the GL objects of the display into render surfaces and hands a colour and depth pair to
 * the device as its back buffer. Colour and depth share one creation helper, which lets a
 * replacement take over the old surface's texture ID, and one release helper, which detaches a
 * surface from the device before deleting it. Callers create the surfaces first and then set or
 * activate the pair, which becomes the key of a framebuffer in the device's cache. That
 * framebuffer is recorded twice, as the global display framebuffer and as the device's back
 * buffer, and both records have to change together.
 */
#include "GfxDevice/GLES30/DisplaySurfacesGLES30.h"

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"

namespace {

// Null when the real device is of another class, so callers test the result before using it.
GfxDeviceGLES30* DeviceGLES30() {
    return dynamic_cast<GfxDeviceGLES30*>(&GetRealGfxDevice());
}

// Lets go of a display surface: the back buffer and the framebuffer cache forget it, then it
// is deleted (its texture ID stays with the device). The ID's texture is taken out of the
// native map first: a wrapping texture surface must not delete the display's texture.
void ReleaseDisplaySurface(RenderSurfaceBase* surface) {
    GetRealGfxDevice().RegisterNativeTexture(surface->textureID, nullptr);
    if (GfxDeviceGLES30* device = DeviceGLES30()) {
        FramebufferGLES30* back = device->BackBufferFramebuffer();
        // The framebuffer's attachments are plain pointers to surfaces, so the back buffer has to
        // be dropped before the surface is deleted below.
        if (back != nullptr && back->attachments.Holds(SurfaceFromHandle(surface))) {
            device->SetBackBufferFramebuffer(nullptr, 0, 0, 0, 0);
            // The display framebuffer is a separate global; it is cleared when it names the same
            // framebuffer, and a different one stays in place.
            if (DisplayFramebufferGLES30() == back)
                SetDisplayFramebufferGLES30(nullptr);
        }
        // Cache keys compare surface addresses. An entry left behind could match a later surface
        // that happens to be allocated at the same address.
        device->Framebuffers().ForgetSurface(SurfaceFromHandle(surface));
    }
    delete SurfaceFromHandle(surface);
}

// A new surface over the buffer; one that replaces `existing` keeps its texture ID, and the old
// surface goes (a recreated display would otherwise leave one behind each time).
RenderSurfaceBase* CreateDisplaySurface(RenderSurfaceBase* existing, unsigned texture,
                                        unsigned renderBuffer, int width, int height,
                                        uint32_t format, int samples, bool backBuffer, bool color) {
    GfxDevice& device = GetRealGfxDevice();
    // The ID is read before the release, because the release deletes the surface that holds it.
    const TextureID id = existing != nullptr ? existing->textureID : device.CreateTextureID();
    if (existing != nullptr)
        ReleaseDisplaySurface(existing);
    // Registered after the release, which set this ID's entry to null. For a renderbuffer the
    // texture is 0 and the entry stays null.
    device.RegisterNativeTexture(id, reinterpret_cast<void*>(uintptr_t(texture)));
    RenderSurfaceGLES30* surface = nullptr;
    if (texture != 0)
        surface = new RenderTexture2DGLES30(device, id, format, width, height, true);
    else
        surface = new RenderBufferGLES30(format, width, height, samples, renderBuffer);
    surface->textureID = id;
    surface->colorSurface = color;
    surface->backBuffer = backBuffer;
    return HandleFromSurface(surface);
}

// The colour count is 1 even when the colour is null, so a depth-only pair still has a well-formed
// key. Both lookups below use this key and therefore meet in the same cache entry.
FramebufferAttachmentsGLES30 DisplayKey(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    FramebufferAttachmentsGLES30 key;
    key.colorCount = 1;
    key.colors[0] = SurfaceFromHandle(color);
    key.depth = SurfaceFromHandle(depth);
    key.face = -1;
    return key;
}

} // namespace

RenderSurfaceBase* CreateDisplayColorSurfaceGLES30(RenderSurfaceBase* existing, unsigned texture,
                                                   unsigned renderBuffer, int width, int height,
                                                   bool color32, int samples, bool backBuffer) {
    return CreateDisplaySurface(existing, texture, renderBuffer, width, height,
                                color32 ? GL_RGBA8 : GL_RGB565, samples, backBuffer, true);
}

RenderSurfaceBase* CreateDisplayDepthSurfaceGLES30(RenderSurfaceBase* existing, unsigned texture,
                                                   unsigned renderBuffer, int width, int height,
                                                   bool, int samples, bool backBuffer) {
    return CreateDisplaySurface(existing, texture, renderBuffer, width, height, GL_DEPTH24_STENCIL8,
                                samples, backBuffer, false);
}

void DestroyDisplayColorSurfaceGLES30(RenderSurfaceBase* surface) {
    if (surface == nullptr)
        return;
    ReleaseDisplaySurface(surface);
}

void DestroyDisplayDepthSurfaceGLES30(RenderSurfaceBase* surface) {
    DestroyDisplayColorSurfaceGLES30(surface);
}

FramebufferGLES30* SetDisplayRenderTargetGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                                unsigned framebuffer) {
    GfxDeviceGLES30* device = DeviceGLES30();
    if (device == nullptr)
        return nullptr;
    return device->Framebuffers().GetFramebuffer(DisplayKey(color, depth), int64_t(framebuffer));
}

void SetBackBufferSurfacesGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    GfxDeviceGLES30* device = DeviceGLES30();
    if (device == nullptr)
        return;
    FramebufferGLES30* framebuffer =
        device->Framebuffers().GetFramebuffer(DisplayKey(color, depth));
    SetDisplayFramebufferGLES30(framebuffer);
    device->SetBackBufferFramebuffer(
        framebuffer, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0,
        depth != nullptr ? depth->width : 0, depth != nullptr ? depth->height : 0);
}

void ActivateBackBufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    SetBackBufferSurfacesGLES30(color, depth);
    // With the ES 3.0 device the bind goes through its target tracking; without it the framebuffer
    // is bound directly.
    if (GfxDeviceGLES30* device = DeviceGLES30())
        device->ActivateBackBufferFramebuffer();
    else
        BindDisplayFramebufferGLES30();
}
