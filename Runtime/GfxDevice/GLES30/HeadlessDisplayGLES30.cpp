/*
 * Builds an offscreen framebuffer from one colour and one depth-stencil renderbuffer and hands it
 * to the device as its display. Create makes the GL objects, wraps the renderbuffers as display
 * surfaces and activates them; Destroy undoes this and also clears up before a repeated Create and
 * after a failed one. ReadPixels needs a display that Create has made.
 */
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES30/DisplaySurfacesGLES30.h"

HeadlessDisplayGLES30::~HeadlessDisplayGLES30() {
    Destroy();
}

bool HeadlessDisplayGLES30::Create(int width, int height, bool color32) {
    Destroy();
    // A null entry point means the GL functions are not loaded, so nothing can be made.
    if (gGL.glGenFramebuffers == nullptr)
        return false;
    m_Width = width;
    m_Height = height;
    gGL.glGenRenderbuffers(1, &m_ColorBuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, color32 ? GL_RGBA8 : GL_RGB565, width, height);
    gGL.glGenRenderbuffers(1, &m_DepthBuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gGL.glGenFramebuffers(1, &m_Framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_ColorBuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_DepthBuffer);
    // The same packed renderbuffer serves both points: 24 bits of depth and 8 of stencil.
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_DepthBuffer);
    if (gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Both surfaces are still null here, so Destroy only has the GL names made above to
        // delete.
        Destroy();
        return false;
    }
    m_Color =
        CreateDisplayColorSurfaceGLES30(nullptr, 0, m_ColorBuffer, width, height, color32, 1, true);
    m_Depth =
        CreateDisplayDepthSurfaceGLES30(nullptr, 0, m_DepthBuffer, width, height, true, 1, true);
    SetDisplayRenderTargetGLES30(m_Color, m_Depth, m_Framebuffer);
    ActivateBackBufferGLES30(m_Color, m_Depth);
    return true;
}

void HeadlessDisplayGLES30::Destroy() {
    if (m_Color != nullptr)
        DestroyDisplayColorSurfaceGLES30(m_Color);
    if (m_Depth != nullptr)
        DestroyDisplayDepthSurfaceGLES30(m_Depth);
    m_Color = m_Depth = nullptr;
    if (gGL.glDeleteFramebuffers != nullptr) {
        if (m_Framebuffer != 0)
            gGL.glDeleteFramebuffers(1, &m_Framebuffer);
        if (m_ColorBuffer != 0)
            gGL.glDeleteRenderbuffers(1, &m_ColorBuffer);
        if (m_DepthBuffer != 0)
            gGL.glDeleteRenderbuffers(1, &m_DepthBuffer);
    }
    // Zero names and null surfaces turn a second Destroy into a no-op, as when the destructor
    // follows an explicit call.
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
}

std::vector<uint8_t> HeadlessDisplayGLES30::ReadPixels() const {
    // Widened before multiplying so that a large display cannot overflow int; 640 x 480 gives
    // 1228800 bytes.
    std::vector<uint8_t> pixels(size_t(m_Width) * size_t(m_Height) * 4);
    GLint previous = 0;
    // The binding is put back below, so that later draws still reach the caller's framebuffer.
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}
