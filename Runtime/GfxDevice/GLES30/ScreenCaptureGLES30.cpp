/*
 * Copies pixels of the current target into memory or into another render surface. The source is
 * either the active framebuffer or, when there is none, the display framebuffer. GL cannot read
 * pixels straight from a multisampled framebuffer, so such a source is first blitted into a
 * single-sample framebuffer from the cache. The paths that change the framebuffer binding put the
 * source back once the copy is done, so drawing can go on.
 */
#include "GfxDevice/GLES30/ScreenCaptureGLES30.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES30/RenderSurfacesGLES30.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ShaderProperties.h"

namespace {

int CaptureGetInt(GLenum name) {
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}

// Queries the bound framebuffer, so the display must be bound first.
bool BackBufferMultisampled() {
    return CaptureGetInt(GL_SAMPLE_BUFFERS) > 0 || CaptureGetInt(GL_SAMPLES) > 1;
}

// What a direct texture copy needs to know about a format. The defaults describe an unlisted
// format, which rules the direct copy out.
struct GrabFormatInfo {
    int channels = 0;
    bool alpha = false;
    bool known = false;
};

GrabFormatInfo GrabFormat(uint32_t format) {
    switch (format) {
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_RGBA32I:
        return {4, true, true};
    case GL_RGB565:
    case GL_R11F_G11F_B10F:
        return {3, false, true};
    case GL_RG16F:
    case GL_RG32F:
    case GL_RG32I:
        return {2, false, true};
    case GL_R8:
    case GL_R16F:
    case GL_R32F:
    case GL_R32I:
        return {1, false, true};
    default:
        return {};
    }
}

bool IsIntegerFormat(uint32_t format) {
    return format == GL_R32I || format == GL_RG32I || format == GL_RGBA32I;
}

// Only slot 0 is considered. The result can be null even with a positive colorCount, as slots may
// be empty.
RenderSurfaceGLES30* FirstColor(const FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr || framebuffer->attachments.colorCount < 1)
        return nullptr;
    return framebuffer->attachments.colors[0];
}

// Binds the current target again after a resolve.
void RebindSource(const CaptureSourceGLES30& source) {
    if (source.active != nullptr) {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.active->name);
    } else {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.displayFramebuffer);
        // The default framebuffer is read through GL_BACK, a framebuffer object through an
        // attachment; each rejects the other's name.
        gGL.glReadBuffer(source.displayFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    }
}

// Blits the rectangle (0, 0, right, top) of the bound read framebuffer into a resolve
// framebuffer and leaves that one bound for reading.
void ResolveInto(FramebufferGLES30* resolve, int right, int top) {
    const GLenum attachment = GL_COLOR_ATTACHMENT0;
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
    gGL.glDrawBuffers(1, &attachment);
    // Source and destination rectangles are equal because ES 3.0 refuses a multisample resolve
    // between different ones. Pixels therefore keep their coordinates, and callers can go on using
    // their x and y.
    gGL.glBlitFramebuffer(0, 0, right, top, 0, 0, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
    gGL.glReadBuffer(GL_COLOR_ATTACHMENT0);
}

} // namespace

// Works the format out from the channel sizes of the bound framebuffer, so the display must be
// bound. Sizes 5, 6, 5, 0 give GL_RGB565; a combination that is not listed, such as 10, 10, 10, 2,
// gives 0.
uint32_t BackBufferFormatGLES30() {
    const int r = CaptureGetInt(GL_RED_BITS), g = CaptureGetInt(GL_GREEN_BITS),
              b = CaptureGetInt(GL_BLUE_BITS), a = CaptureGetInt(GL_ALPHA_BITS);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    if (r == 8 && g == 8 && b == 8 && a == 0)
        return GL_RGB8;
    if (r == 8 && g == 8 && b == 8 && a == 8)
        return GL_RGBA8;
    return 0;
}

// Accepts normalised formats only. Float and integer buffers cannot be read as GL_RGBA with
// GL_UNSIGNED_BYTE, the pair the screenshot uses.
bool IsScreenshotFormatGLES30(uint32_t format) {
    switch (format) {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_RGB565:
        return true;
    default:
        return false;
    }
}

// The caller provides width * height * 4 bytes, 1228800 for 640 x 480, and receives the bottom row
// first.
bool CaptureScreenshotGLES30(const CaptureSourceGLES30& source, int x, int y, int width, int height,
                             uint8_t* rgba) {
    if (rgba == nullptr || width <= 0 || height <= 0 || source.cache == nullptr)
        return false;
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (source.active != nullptr) {
        RenderSurfaceGLES30* color = FirstColor(source.active);
        if (color == nullptr || !IsScreenshotFormatGLES30(color->format)) {
            ONDRA_ERROR("Active FBO is not compatible with screenshots");
            return false;
        }
        // This path binds nothing: it relies on the active framebuffer being the one bound
        // already.
        if (color->samples < 2) {
            gGL.glReadBuffer(GL_COLOR_ATTACHMENT0);
            gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return true;
        }
        FramebufferGLES30* resolve =
            source.cache->GetResolveFramebuffer(color->format, 0, color->width, color->height);
        // Bound after GetResolveFramebuffer, which resets the read binding when it has to build a
        // new framebuffer.
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, source.active->name);
        ResolveInto(resolve, x + width, y + height);
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.active->name);
        return true;
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.displayFramebuffer);
    if (BackBufferMultisampled()) {
        const uint32_t format = BackBufferFormatGLES30();
        FramebufferGLES30* resolve =
            source.cache->GetResolveFramebuffer(format, 0, x + width, y + height);
        ResolveInto(resolve, x + width, y + height);
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        RebindSource(source);
        return true;
    }
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

void GrabIntoRenderTextureGLES30(GfxDevice& device, const CaptureSourceGLES30& source,
                                 RenderSurfaceGLES30* destination, int x, int y, int width,
                                 int height) {
    if (destination == nullptr || source.cache == nullptr)
        return;
    // A blit cannot write to a multisampled framebuffer in ES 3.0.
    if (destination->samples >= 2) {
        ONDRA_ERROR("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    uint32_t sourceFormat = 0;
    bool multisampled = false;
    // Size of a possible resolve buffer. For the display it is the far corner of the rectangle; an
    // active target replaces it with its full size.
    int sourceWidth = x + width, sourceHeight = y + height;
    RenderSurfaceGLES30* sourceColor = FirstColor(source.active);
    if (source.active != nullptr) {
        if (sourceColor == nullptr) {
            ONDRA_ERROR("GrabIntoRenderTexture(): the active target has no colour surface");
            return;
        }
        sourceFormat = sourceColor->format;
        multisampled = sourceColor->samples > 1;
        sourceWidth = sourceColor->width;
        sourceHeight = sourceColor->height;
    } else {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.displayFramebuffer);
        multisampled = BackBufferMultisampled();
        sourceFormat = BackBufferFormatGLES30();
    }
    // GL rejects a blit between integer and other colour formats, so this is caught before any
    // copy.
    if (IsIntegerFormat(sourceFormat) != IsIntegerFormat(destination->format)) {
        ONDRA_ERROR("GrabIntoRenderTexture(): Conversion between integer and non-integer "
                    "RenderSurfaces is not supported");
        return;
    }
    const GrabFormatInfo from = GrabFormat(sourceFormat);
    const GrabFormatInfo to = GrabFormat(destination->format);
    // The direct copy skips the destination framebuffer, but GL demands a single-sample source
    // that has every channel of the destination. An RGBA8 display can go to RGB565 this way; an
    // RGB565 display to RGBA8 lacks alpha and takes the blit below.
    if (destination->kind == kSurfaceKindTexture2D && source.active == nullptr && !multisampled &&
        from.known && to.known && from.channels >= to.channels && (from.alpha || !to.alpha)) {
        device.SetTexture(0, 0, 0, destination->textureID, kTexDim2D, 0.0f);
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    // The key's face stays at -1, so a cube destination receives the pixels on its +X face.
    FramebufferAttachmentsGLES30 key;
    key.colorCount = 1;
    key.colors[0] = destination;
    FramebufferGLES30* target = source.cache->GetFramebuffer(key);
    const GLuint readName =
        source.active != nullptr ? source.active->name : source.displayFramebuffer;
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, readName);
    // A multisampled source can be blitted straight to the destination only if formats and
    // rectangles match, which here means the same format and an origin of (0, 0). Otherwise it is
    // resolved in its own format first, and the second blit does the conversion and the offset.
    if (multisampled && (sourceFormat != destination->format || x != 0 || y != 0)) {
        FramebufferGLES30* resolve =
            source.cache->GetResolveFramebuffer(sourceFormat, 0, sourceWidth, sourceHeight);
        ResolveInto(resolve, sourceWidth, sourceHeight);
    }
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // Both rectangles have the same size, so the pixels are moved to the destination's origin
    // without scaling.
    gGL.glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    if (source.active != nullptr) {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, source.active->name);
        gGL.glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        RebindSource(source);
    }
}
