// Render surfaces and framebuffers of the OpenGL ES 2.0 device: targets are recorded by
// SetRenderTargets and bound lazily before the next clear or draw; framebuffers are cached
// per target set.

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES20/DisplaySurfacesGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Textures/Image.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Both comparisons go through this tuple, so they cannot disagree. A field added to
// RenderTargetSet must be added here too, or two different targets would count as one and share a
// cached framebuffer. Surfaces compare by address; mip level and face take part, so each cube face
// gets its own entry.
auto SetTuple(const RenderTargetSet& s) {
    return std::make_tuple(s.colors[0], s.colors[1], s.colors[2], s.colors[3], s.depth, s.count,
                           s.mipLevel, s.face);
}

// The driver is asked only when NDEBUG is not defined; otherwise the result is a constant and
// proves nothing about the bound framebuffer.
GLenum FramebufferStatusCheck() {
#ifndef NDEBUG
    const GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ONDRA_ERROR_FORMAT("Framebuffer is not complete (status 0x%04X)", status);
    return status;
#else
    return GL_FRAMEBUFFER_COMPLETE;
#endif
}

} // namespace

bool RenderTargetSet::operator<(const RenderTargetSet& other) const {
    return SetTuple(*this) < SetTuple(other);
}

bool RenderTargetSet::operator==(const RenderTargetSet& other) const {
    return SetTuple(*this) == SetTuple(other);
}

// Null is turned away first because unused colour slots are null and would otherwise match it.
bool RenderTargetSet::Uses(const RenderSurfaceGLES* surface) const {
    if (surface == nullptr)
        return false;
    return depth == surface || colors[0] == surface || colors[1] == surface ||
           colors[2] == surface || colors[3] == surface;
}

// Looks at the requested target, which may not be bound yet. A back-buffer surface counts as
// colour even when it has neither a texture ID nor a render buffer; other surfaces need one of the
// two.
bool GfxDeviceGLES20::TargetHasColor() const {
    const RenderSurfaceGLES* color = m_Requested.colors[0];
    if (color == nullptr)
        return false;
    if (color->backBuffer)
        return true;
    return color->textureID != 0 || color->renderBuffer != 0;
}

// A target without a colour surface counts as single-sampled.
int GfxDeviceGLES20::CurrentColorSamples() const {
    const RenderSurfaceGLES* color = m_Requested.colors[0];
    return color != nullptr ? color->samples : 1;
}

// The size is that of the requested colour surface, so it is right as soon as SetRenderTargets
// returns, before the lazy bind. Without a colour surface it is 0, even if a depth surface is set.
int GfxDeviceGLES20::GetCurrentTargetWidth() const {
    const RenderSurfaceGLES* color = m_Requested.colors[0];
    return color != nullptr ? color->width : 0;
}

int GfxDeviceGLES20::GetCurrentTargetHeight() const {
    const RenderSurfaceGLES* color = m_Requested.colors[0];
    return color != nullptr ? color->height : 0;
}

// Takes whatever framebuffer is bound at the first call as the default one, so it has to run
// before the device binds a framebuffer of its own. If the GL functions are not loaded yet the
// flag stays down and a later call tries again.
void GfxDeviceGLES20::ReadDefaultFramebufferOnce() {
    if (m_DefaultFramebufferRead || gGL.glGetIntegerv == nullptr)
        return;
    m_DefaultFramebufferRead = true;
    GLint framebuffer = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_DefaultFramebuffer = unsigned(framebuffer);
    // An entry already made for the default set, such as one from SetDisplayFramebuffer, wins over
    // the name just read.
    if (m_Framebuffers.find(m_DefaultSet) == m_Framebuffers.end())
        m_Framebuffers[m_DefaultSet] = m_DefaultFramebuffer;
    GLint r = 0, g = 0, b = 0, a = 0, depth = 0;
    gGL.glGetIntegerv(GL_RED_BITS, &r);
    gGL.glGetIntegerv(GL_GREEN_BITS, &g);
    gGL.glGetIntegerv(GL_BLUE_BITS, &b);
    gGL.glGetIntegerv(GL_ALPHA_BITS, &a);
    gGL.glGetIntegerv(GL_DEPTH_BITS, &depth);
    // Maps the channel sizes to the format numbers CreateRenderColorSurface uses: 5/6/5/0 bits
    // give 4, 4/4/4/4 give 5 and 5/5/5/1 give 6. Anything else, 8/8/8/8 included, gives 0.
    if (r == 4 && g == 4 && b == 4 && a == 4)
        m_DefaultColorFormat = 5;
    else if (r == 5 && g == 5 && b == 5 && a == 1)
        m_DefaultColorFormat = 6;
    else if (r == 5 && g == 6 && b == 5 && a == 0)
        m_DefaultColorFormat = 4;
    else
        m_DefaultColorFormat = 0;
    // Same numbering as a depth surface's format: 0 bits give 0, 16 bits give 1, and any other
    // depth, such as 24 bits, gives 2.
    m_FramebufferDepthFormat = depth == 0 ? 0 : depth == 16 ? 1 : 2;
}

// Viewport and scissor box belong to the GL context, not to a framebuffer, so the shadowed
// rectangles are sent again after a bind.
void GfxDeviceGLES20::SetViewportAndScissorNow() {
    const int* v = m_State.viewport;
    const int* s = m_State.scissor;
    gGL.glViewport(v[0], v[1], v[2], v[3]);
    gGL.glScissor(s[0], s[1], s[2], s[3]);
}

// Returns the cached framebuffer of the set or builds one. A hit binds nothing, while a miss
// leaves the new framebuffer bound, so callers bind the result themselves and save the old binding
// before calling. The cache key holds raw surface pointers, which is why DestroyRenderSurface
// drops the entries before it frees a surface.
unsigned GfxDeviceGLES20::FramebufferForSet(const RenderTargetSet& set) {
    auto found = m_Framebuffers.find(set);
    if (found != m_Framebuffers.end())
        return found->second;
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    bool multisampledColor = false;
    const int count = std::clamp(set.count, 1, 4);
    for (int i = 0; i < count; ++i) {
        const RenderSurfaceGLES* color = set.colors[i];
        if (color == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(i);
        const unsigned texture = GLTextureName(color->textureID);
        // A depth-format colour surface has no colour image: only its render buffer (if any)
        // is attached.
        const bool depthFormat = !color->colorSurface || color->format == 1 || color->format == 3;
        // Slots that end up without an image keep GL_NONE in drawBuffers.
        if (texture == 0 || depthFormat) {
            if (color->renderBuffer != 0) {
                gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                              color->renderBuffer);
                drawBuffers[i] = attachment;
                // Remembers that this attachment holds real multisample storage; the depth
                // attachment below has to follow it.
                if (color->samples > 1 && !gGLESCaps->hasMultisampleRenderToTexture)
                    multisampledColor = true;
            }
            continue;
        }
        drawBuffers[i] = attachment;
        if (color->dimension == 4) {
            // The default face of -1, meaning none was chosen, is clamped to 0 and so selects the
            // positive X face.
            const int face = std::clamp(set.face, 0, 5);
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment,
                                       GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), texture,
                                       set.mipLevel);
        } else if (color->samples > 1 && gGLESCaps->hasMultisampleRenderToTexture &&
                   gGLESExt->glFramebufferTexture2DMultisample != nullptr) {
            // With this extension the texture itself stays single-sampled: the driver renders with
            // the given sample count and resolves into the texture, so no separate resolve step is
            // needed.
            gGLESExt->glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D,
                                                        texture, set.mipLevel, color->samples);
        } else {
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                       set.mipLevel);
        }
    }
    // Entry i is either colour attachment i or GL_NONE. With a count of 3 and colors[1] null, the
    // list is attachment 0, none, attachment 2, so shader output 2 still reaches the third
    // surface.
    if (gGLESCaps->hasMRT && gGlDrawBuffersNV != nullptr)
        gGlDrawBuffersNV(count, drawBuffers);
    const RenderSurfaceGLES* depth = set.depth;
    if (depth != nullptr) {
        const unsigned depthTexture = GLTextureName(depth->textureID);
        // All attachments of a framebuffer must agree in sample count, so next to a multisampled
        // colour render buffer the depth texture is passed over in favour of the surface's render
        // buffer.
        if (depthTexture == 0 || multisampledColor) {
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                          depth->renderBuffer);
            // ES 2.0 has no combined depth-stencil attachment point, so a packed buffer is
            // attached twice. Without stencil, name 0 leaves the stencil point empty.
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          depth->hasStencil ? depth->renderBuffer : 0);
        } else {
            // Depth textures are attached at level 0 whatever the set's mip level is.
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                       depthTexture, 0);
            if (gGraphicsCaps.hasStencilInDepthTexture && depth->hasStencil)
                gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                           depthTexture, 0);
        }
    }
    // Release builds keep an incomplete framebuffer silently; debug builds report it.
    FramebufferStatusCheck();
    m_Framebuffers[set] = framebuffer;
    return framebuffer;
}

// The flag goes up before any work, so a call that comes back here during the Clear below returns
// at once instead of binding again.
void GfxDeviceGLES20::BindPendingRenderTarget() {
    if (m_TargetBound || gGL.glBindFramebuffer == nullptr)
        return;
    m_TargetBound = true;
    // Kept before m_Bound is overwritten, because the mipmap step at the end needs the surface
    // being left.
    RenderSurfaceGLES* previousColor = m_Bound.colors[0];
    m_Bound = m_Requested;
    // Must come before FramebufferForSet: it enters the default framebuffer in the cache, without
    // which a lookup of the default set would miss and build a new framebuffer.
    ReadDefaultFramebufferOnce();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferForSet(m_Bound));
    SetViewportAndScissorNow();
    RenderSurfaceGLES* color = m_Bound.colors[0];
    RenderSurfaceGLES* depth = m_Bound.depth;
    const bool clearColor = color != nullptr && color->shouldClear;
    const bool clearDepth = depth != nullptr && depth->shouldClear;
    if ((clearColor || clearDepth) && gGLESCaps != nullptr && gGLESCaps->clearOnFirstUse) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The colour surface contributes 1 and the depth surface 6, so a target whose two surfaces
        // both wait for a clear passes 7. Depth is cleared to 1 and stencil to 0.
        Clear((clearColor ? 1u : 0u) | (clearDepth ? 6u : 0u), black, 1.0f, 0);
    }
    // The marks are dropped even when no clear was issued, so they apply to a single bind only.
    if (color != nullptr)
        color->shouldClear = false;
    if (depth != nullptr)
        depth->shouldClear = false;
    // A mip chain is rebuilt when its surface is left, since only then is rendering into it
    // finished. Both flags are needed, and a switch that keeps the same colour surface, for
    // instance one that changes only the depth surface, does not trigger it. The texture is bound
    // through SetTexture on unit 0 so the device's shadow stays in step.
    if (previousColor != nullptr && previousColor != color &&
        (previousColor->flags & kSurfaceHasMips) != 0 &&
        (previousColor->flags & kSurfaceGenerateMips) != 0) {
        SetTexture(kShaderFragment, 0, 0, previousColor->textureID, previousColor->dimension, 0.0f);
        gGL.glGenerateMipmap(previousColor->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
}

// The bound name is read back from GL because DiscardAttachments picks its enums by it.
void GfxDeviceGLES20::DiscardSurfaces(bool color, bool depth, bool stencil) {
    if (!gGraphicsCaps.hasDiscardFramebuffer || gGlDiscardFramebufferEXT == nullptr)
        return;
    GLint bound = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    DiscardAttachments(GL_FRAMEBUFFER, unsigned(bound), color, depth, stencil);
}

void GfxDeviceGLES20::DiscardAttachments(unsigned target, unsigned bound, bool color, bool depth,
                                         bool stencil) {
    if (!gGraphicsCaps.hasDiscardFramebuffer || gGlDiscardFramebufferEXT == nullptr)
        return;
    GLenum attachments[3];
    int count = 0;
    // Framebuffer 0 names its buffers with the plain enums and framebuffer objects name theirs by
    // attachment point. For example, depth and stencil on framebuffer 0 give GL_DEPTH_EXT and
    // GL_STENCIL_EXT with a count of 2. Of the colour attachments only the first is ever
    // discarded.
    if (color)
        attachments[count++] = bound == 0 ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depth)
        attachments[count++] = bound == 0 ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
    if (stencil)
        attachments[count++] = bound == 0 ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    if (count > 0)
        gGlDiscardFramebufferEXT(target, count, attachments);
}

// Records the target and leaves the GL bind to BindPendingRenderTarget, unless the capabilities
// ask for it at once. The count is clamped to 1 to 4, so a count of 0 still describes one,
// possibly null, colour slot.
void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors,
                                       RenderSurfaceHandle depth, int mipLevel, int face) {
    RenderTargetSet set;
    set.count = std::clamp(count, 1, 4);
    for (int i = 0; i < set.count && colors != nullptr; ++i)
        set.colors[i] = static_cast<RenderSurfaceGLES*>(colors[i]);
    set.depth = static_cast<RenderSurfaceGLES*>(depth);
    set.mipLevel = mipLevel;
    set.face = face;
    // Asking for the current target again changes nothing: no statistics, no discard and no new
    // bind.
    if (set == m_Requested)
        return;
    ++m_Stats.counterBlockA[kStatRenderTargetChanges];
    ReadDefaultFramebufferOnce();
    // Leaving: surfaces marked for discard are discarded (the left target is the bound one).
    RenderSurfaceGLES* leftColor = m_Requested.colors[0];
    RenderSurfaceGLES* leftDepth = m_Requested.depth;
    const bool discardColor = leftColor != nullptr && leftColor->shouldDiscard;
    const bool discardDepth = leftDepth != nullptr && leftDepth->shouldDiscard;
    // This has to happen before m_Requested is replaced, while the left framebuffer is still the
    // bound one. If the target was requested but never bound, GL has another framebuffer bound, so
    // only the marks are dropped. Stencil goes together with depth.
    if (discardColor || discardDepth) {
        if (m_TargetBound)
            DiscardSurfaces(discardColor, discardDepth, discardDepth);
        if (leftColor != nullptr)
            leftColor->shouldDiscard = false;
        if (leftDepth != nullptr)
            leftDepth->shouldDiscard = false;
    }
    m_Requested = set;
    m_TargetBound = false;
    if (gGLESCaps != nullptr && gGLESCaps->bindRenderTargetsAtOnce)
        BindPendingRenderTarget();
    // Forgets the shadowed blend state, so a state set after the switch cannot match the pointer
    // from the previous target.
    m_State.blendState = nullptr;
}

// The index is ignored: slot 0 of the requested target is returned, whether or not it is bound
// yet.
RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int) {
    return m_Requested.colors[0];
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() {
    return m_Requested.depth;
}

// Only marks the surface. The discard itself is done by SetRenderTargets when the target is left,
// and the clear by BindPendingRenderTarget at the next bind.
void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& handle) {
    auto* surface = static_cast<RenderSurfaceGLES*>(handle);
    if (surface == nullptr)
        return;
    // For colour only slot 0 counts as active, matching SetRenderTargets, which looks at that slot
    // alone for discard marks.
    const bool active =
        surface->colorSurface ? m_Requested.colors[0] == surface : m_Requested.depth == surface;
    surface->shouldDiscard = gGraphicsCaps.hasDiscardFramebuffer && active;
    surface->shouldClear = gGLESCaps != nullptr && gGLESCaps->clearOnFirstUse;
}

// Returns null when render textures or the format are unsupported. Otherwise the caller owns the
// surface until DestroyRenderSurface.
RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width,
                                                              int height, int samples, int,
                                                              int dimension, int format,
                                                              uint32_t flags) {
    // The range tests stand before the table lookup so that a bad format number never indexes
    // supportsRenderTextureFormat.
    if (!gGraphicsCaps.hasRenderTextures || format < 0 || format >= kRTFormatTableSize ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return nullptr;
    auto* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs its bounds in order. A
    // request for 8 samples with a limit of 4 gives 4, and with a limit of 0 gives 1.
    surface->samples = std::clamp(samples, 1, std::max(gGraphicsCaps.maxSamples, 1));
    surface->flags = flags;
    surface->colorSurface = true;
    surface->format = format;
    surface->dimension = dimension;
    // A texture ID that already has a GL name keeps it.
    if (texture != 0 && GLTextureName(texture) == 0) {
        GLuint name = 0;
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    // The two depth formats get no colour storage; FramebufferForSet likewise never attaches a
    // texture for them.
    if (format == 1 || format == 3)
        return surface;
    // ES 2.0 textures use the same unsized enum for internal and external format, so the type
    // decides the precision. Format 13, for example, becomes GL_RG_EXT with the half-float type,
    // while format 16 becomes GL_RED_EXT and falls to the default of unsigned bytes.
    GLenum glFormat = 0, type = 0;
    if ((flags & kSurfaceSRGB) != 0 && format == 0) {
        glFormat = GL_SRGB_ALPHA_EXT;
        type = GL_UNSIGNED_BYTE;
    } else {
        switch (format) {
        case 0:
        case 2:
        case 5:
        case 6:
        case 11:
            glFormat = GL_RGBA;
            break;
        case 4:
            glFormat = GL_RGB;
            break;
        case 12:
        case 13:
            glFormat = GL_RG_EXT;
            break;
        case 14:
        case 15:
        case 16:
            glFormat = GL_RED_EXT;
            break;
        default:
            glFormat = 0;
            break;
        }
        switch (format) {
        case 2:
        case 13:
        case 15:
            // The half-float enum of the OES extension differs from the one in core ES 3.0, so the
            // value is taken from the capabilities.
            type = GLenum(gGraphicsCaps.halfFloatType);
            break;
        case 4:
            type = GL_UNSIGNED_SHORT_5_6_5;
            break;
        case 5:
            type = GL_UNSIGNED_SHORT_4_4_4_4;
            break;
        case 6:
            type = GL_UNSIGNED_SHORT_5_5_5_1;
            break;
        case 11:
        case 12:
        case 14:
            type = GL_FLOAT;
            break;
        default:
            type = GL_UNSIGNED_BYTE;
            break;
        }
    }
    // Without a texture ID the surface cannot be sampled; its contents are reached by resolving or
    // reading back the framebuffer.
    if (texture == 0) {
        // A render buffer only.
        gGL.glGenRenderbuffers(1, &surface->renderBuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderBuffer);
        const GLenum internal = format == 0 ? GL_RGBA8_OES : format == 4 ? GL_RGB565 : 0;
        if (surface->samples > 1 && gGraphicsCaps.hasMultiSample &&
            gGLESExt->glRenderbufferStorageMultisample != nullptr)
            gGLESExt->glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, internal,
                                                       width, height);
        else
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
        return surface;
    }
    // The texture calls below act on whatever is bound to the selected unit, so the new texture is
    // bound first, through the device to keep its shadow right.
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    if (dimension == 4) {
        // The six face enums are consecutive, starting at positive X. The null data pointer
        // allocates storage without defined contents.
        for (int face = 0; face < 6; ++face)
            gGL.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, GLint(glFormat),
                             width, height, 0, glFormat, type, nullptr);
    } else {
        // GL's default minification filter expects mipmaps, so a texture with one level would be
        // incomplete and sample as black. Clamping is needed as well, because core ES 2.0 does not
        // allow repeat on sizes that are not powers of two.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), width, height, 0, glFormat, type,
                         nullptr);
    }
    // Gives the further levels storage now, so that a set with a mip level above 0 finds an image
    // to attach.
    if ((flags & kSurfaceHasMips) != 0)
        gGL.glGenerateMipmap(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width,
                                                              int height, int samples,
                                                              int dimension, int depthFormat,
                                                              uint32_t flags) {
    if (!gGraphicsCaps.hasRenderTextures)
        return nullptr;
    auto* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, std::max(gGraphicsCaps.maxSamples, 1));
    surface->flags = flags;
    surface->colorSurface = false;
    surface->format = depthFormat;
    surface->dimension = dimension;
    // Starts from 16-bit depth and upgrades by capability. Format 2 becomes packed 24-bit depth
    // with stencil if available, else plain 24-bit depth, else 16-bit like format 1, in the
    // non-linear variant where the driver has it. The internal enum serves the render buffer;
    // format and type serve the texture.
    GLenum internal = GL_DEPTH_COMPONENT16, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_SHORT;
    if (depthFormat == 2 && gGraphicsCaps.hasPackedDepthStencil) {
        surface->hasStencil = true;
        internal = GL_DEPTH24_STENCIL8_OES;
        format = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
    } else if (depthFormat == 2 && gGLESCaps->hasDepth24) {
        internal = GL_DEPTH_COMPONENT24_OES;
        type = GL_UNSIGNED_INT;
    } else if (gGraphicsCaps.hasNonLinearDepth) {
        internal = GL_DEPTH_COMPONENT16_NONLINEAR_NV;
    }
    if (texture != 0) {
        unsigned name = GLTextureName(texture);
        if (name == 0) {
            gGL.glGenTextures(1, &name);
            SetGLTextureName(texture, name);
        }
        SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, nullptr);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With the compare mode on, sampling returns the result of testing the reference depth
        // against the stored one: it passes when the reference is less than or equal.
        if ((flags & kSurfaceShadowCompare) != 0) {
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT,
                                GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        // Unit 0 is left empty, so the new depth texture is not still bound for sampling when it
        // becomes a render target.
        SetTexture(kShaderFragment, 0, 0, 0, 2, 0.0f);
        return surface;
    }
    // Depth format 0 without a texture means no depth at all: the render buffer stays 0, and
    // attaching name 0 leaves the attachment point empty.
    if (depthFormat == 0)
        return surface;
    gGL.glGenRenderbuffers(1, &surface->renderBuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderBuffer);
    if (surface->samples >= 2 && gGraphicsCaps.hasMultiSample &&
        gGLESExt->glRenderbufferStorageMultisample != nullptr)
        gGLESExt->glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, internal,
                                                   width, height);
    else
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    return surface;
}

// Deletes the cached framebuffers that refer to the surface and restores the earlier binding. The
// default framebuffer is skipped even if its set uses the surface.
void GfxDeviceGLES20::DestroyFramebuffersUsing(const RenderSurfaceGLES* surface) {
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();) {
        if (!it->first.Uses(surface) || it->second == m_DefaultFramebuffer) {
            ++it;
            continue;
        }
        GLuint framebuffer = it->second;
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Attaching render buffer 0 detaches whatever is there, textures included, so one call
        // serves both kinds of attachment.
        for (int i = 0; i < 4; ++i)
            if (it->first.colors[i] != nullptr)
                gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i),
                                              GL_RENDERBUFFER, 0);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // If the framebuffer being deleted was the bound one, the default takes its place. Left
        // alone, GL would fall back to name 0, which need not be the default framebuffer here.
        if (GLint(framebuffer) == previous)
            previous = GLint(m_DefaultFramebuffer);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        gGL.glDeleteFramebuffers(1, &framebuffer);
        // Erasing returns the next entry, which keeps the loop valid; the key must not be read
        // after this.
        it = m_Framebuffers.erase(it);
    }
}

// Back-buffer surfaces are ignored and their handle is left as it was. For others the handle is
// set to null after the record is freed.
void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle) {
    auto* surface = static_cast<RenderSurfaceGLES*>(handle);
    if (surface == nullptr || surface->backBuffer)
        return;
    // The cache entries go first because they hold this pointer: a later surface allocated at the
    // same address would otherwise find a stale framebuffer.
    DestroyFramebuffersUsing(surface);
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    if (m_Requested.Uses(surface)) {
        ONDRA_WARNING("RenderTexture warning: Destroying active render texture. Switching to "
                      "main context.");
        m_Requested = m_DefaultSet;
        m_TargetBound = false;
        // The record must still exist here, since the bind reads the flags of the previously bound
        // colour surface, which can be this one.
        BindPendingRenderTarget();
    } else if (m_Bound.Uses(surface)) {
        m_Bound = m_DefaultSet;
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferForSet(m_DefaultSet));
    }
    if (surface->renderBuffer != 0)
        gGL.glDeleteRenderbuffers(1, &surface->renderBuffer);
    delete surface;
    handle = nullptr;
}

// The pixels come from the framebuffer bound at the call, not from one looked up for the source,
// so the source's target has to be bound already. The destination needs a GL texture and the
// source a render buffer. Without the APPLE extension the call returns silently.
void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle,
                                          RenderSurfaceHandle destinationHandle) {
    auto* source = static_cast<RenderSurfaceGLES*>(sourceHandle);
    auto* destination = static_cast<RenderSurfaceGLES*>(destinationHandle);
    if (source == nullptr || destination == nullptr) {
        ONDRA_WARNING("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!source->colorSurface || !destination->colorSurface) {
        ONDRA_WARNING("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if (GLTextureName(destination->textureID) == 0 || source->renderBuffer == 0) {
        ONDRA_WARNING("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!gGLESCaps->hasAppleMultisample ||
        gGLESExt->glResolveMultisampleFramebufferAPPLE == nullptr)
        return;
    // Only colour is resolved, so depth and stencil marked for discard can be dropped before the
    // resolve.
    if (m_Bound.depth != nullptr && m_Bound.depth->shouldDiscard)
        DiscardSurfaces(false, true, true);
    // Saved before FramebufferForSet below, which on a cache miss binds the framebuffer it builds.
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    RenderTargetSet set;
    set.colors[0] = destination;
    set.depth = &m_DefaultDepth;
    // The extension copies from the read binding to the draw binding. The argument is evaluated
    // first, so any bind inside FramebufferForSet is over before these two are set.
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, FramebufferForSet(set));
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, GLuint(previous));
    gGLESExt->glResolveMultisampleFramebufferAPPLE();
    // The multisampled source is no longer needed; the resolved destination is kept.
    DiscardAttachments(GL_READ_FRAMEBUFFER_APPLE, unsigned(previous), true, false, false);
    // The colour contents were handed to the discard just above, so a pending mark is taken off
    // and SetRenderTargets does not discard them again.
    if (m_Bound.colors[0] != nullptr)
        m_Bound.colors[0]->shouldDiscard = false;
    // The device still counts the source's target as bound: draws go on there, not into the
    // destination.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// The caller passes in the framebuffer name it read earlier, because creating the temporary
// surface and its framebuffer can change the binding.
RenderSurfaceGLES* GfxDeviceGLES20::ResolveBoundTargetForRead(unsigned boundFramebuffer) {
    RenderSurfaceGLES* color = m_Bound.colors[0];
    if (color == nullptr || color->samples < 2 || !gGLESCaps->hasAppleMultisample ||
        gGLESExt->glResolveMultisampleFramebufferAPPLE == nullptr)
        return nullptr;
    // The temporary is a plain 2D texture with one sample, no flags and the size and format of the
    // bound colour surface.
    auto* resolved = static_cast<RenderSurfaceGLES*>(CreateRenderColorSurface(
        CreateTextureID(), color->width, color->height, 1, 0, 2, color->format, 0));
    if (resolved == nullptr)
        return nullptr;
    RenderTargetSet set;
    set.colors[0] = resolved;
    set.depth = &m_DefaultDepth;
    const GLuint framebuffer = FramebufferForSet(set);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, framebuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, boundFramebuffer);
    gGLESExt->glResolveMultisampleFramebufferAPPLE();
    // Binding to GL_FRAMEBUFFER sets the read and draw sides together, so the caller's next read
    // comes from the resolved copy.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return resolved;
}

// Copies a rectangle of the current target into the lower-left corner of the texture. The depth
// handle is not used, and a null or back-buffer destination is ignored.
void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle,
                                            int x, int y, int width, int height) {
    auto* color = static_cast<RenderSurfaceGLES*>(colorHandle);
    if (color == nullptr || color->backBuffer)
        return;
    // Without this a target that is requested but still pending would be missed and the previous
    // one copied.
    BindPendingRenderTarget();
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const RenderSurfaceGLES* bound = m_Bound.colors[0];
    // A resolve has no rectangle, so this path needs an exact match: on a 1024 by 768 target, 0,
    // 0, 1024, 768 qualifies, while a width of 1023 goes through the temporary copy below.
    if (bound != nullptr && bound->samples > 1 && gGLESCaps->hasAppleMultisample &&
        bound->renderBuffer != 0 && x == 0 && y == 0 && width == bound->width &&
        height == bound->height) {
        // The whole target: resolve straight into the destination.
        ResolveColorSurface(m_Bound.colors[0], color);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return;
    }
    RenderSurfaceHandle resolved = ResolveBoundTargetForRead(unsigned(previous));
    SetTexture(kShaderFragment, 0, 0, color->textureID, 2, 0.0f);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // This call writes into existing storage and allocates none, so level 0 of the destination
    // must already be at least width by height.
    gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    // The earlier framebuffer is bound again before the temporary is destroyed;
    // DestroyFramebuffersUsing would otherwise find the temporary's framebuffer bound and switch
    // to the default one.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (resolved != nullptr)
        DestroyRenderSurface(resolved);
}

namespace {

// The GL format and type that read one image format's pixels directly (0 when GL has none).
void ReadbackGLFormat(TextureFormat format, GLenum& glFormat, GLenum& glType) {
    // Zero is the signal to ReadbackImage that the format has no direct read and must be converted
    // from RGBA.
    glFormat = 0;
    glType = 0;
    switch (format) {
    case kTexFormatAlpha8:
        glFormat = GL_ALPHA;
        glType = GL_UNSIGNED_BYTE;
        break;
    case kTexFormatRGB24:
        glFormat = GL_RGB;
        glType = GL_UNSIGNED_BYTE;
        break;
    case kTexFormatRGBA32:
        glFormat = GL_RGBA;
        glType = GL_UNSIGNED_BYTE;
        break;
    case kTexFormatRGB565:
        glFormat = GL_RGB;
        glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    default: // ARGB32 has no GL read format: it always converts.
        break;
    }
}

} // namespace

// Copies a rectangle of the current target into the image at destX, destY. Returns false, with
// nothing read, for other pixel formats or a rectangle that does not fit.
bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int x, int y, int width, int height,
                                    int destX, int destY) {
    const TextureFormat format = image.GetFormat();
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
        return false;
    // The rectangle must fit the image at the destination (nothing is written outside it).
    if (!image.IsValid() || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    BindPendingRenderTarget();
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    RenderSurfaceHandle resolved = ResolveBoundTargetForRead(unsigned(previous));
    // Rows are packed without padding. At GL's default alignment of 4, a row of three RGB24 pixels
    // would take 12 bytes instead of 9 and run past the space reckoned here.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int pixelSize = GetBytesFromTextureFormat(format);
    // For an RGBA32 image with 64-byte rows, destX 2 and destY 1 give an offset of 64 + 8 = 72
    // bytes.
    uint8_t* destination = image.GetImageData() + ptrdiff_t(destY) * image.GetRowBytes() +
                           ptrdiff_t(destX) * pixelSize;
    GLenum glFormat = 0, glType = 0;
    ReadbackGLFormat(format, glFormat, glType);
    GLint readFormat = 0, readType = 0;
    if (glFormat != 0) {
        // ES promises only RGBA with unsigned bytes plus one further pair that the driver picks.
        // That pair can depend on the bound framebuffer, so it is asked for after the resolve.
        gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    }
    // ES 2.0 reads cannot skip bytes between rows, so a direct read also needs the rectangle to
    // fill the image's width and the rows to be unpadded. A 10-pixel RGB565 image qualifies with
    // 20-byte rows but not with 24-byte ones.
    if (glFormat != 0 && GLenum(readFormat) == glFormat && GLenum(readType) == glType &&
        width == image.GetWidth() && image.GetRowBytes() == width * pixelSize) {
        gGL.glReadPixels(x, y, width, height, glFormat, glType, destination);
    } else {
        // The factors are widened before multiplying, so a large rectangle does not overflow int.
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4u);
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const ImageReference source(width, height, width * 4, kTexFormatRGBA32, rgba.data());
        // Wraps the destination rectangle inside the image's own memory, with the image's row
        // stride, so the blit converts the pixels straight into place.
        ImageReference target(width, height, image.GetRowBytes(), format, destination);
        target.BlitImage(source);
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (resolved != nullptr)
        DestroyRenderSurface(resolved);
    return true;
}

// Replaces any entry for the set; the framebuffer named before is not deleted.
void GfxDeviceGLES20::SetDisplayFramebuffer(const RenderTargetSet& set, unsigned framebuffer) {
    m_Framebuffers[set] = framebuffer;
}

void GfxDeviceGLES20::ActivateBackBuffer() {
    // Stops ReadDefaultFramebufferOnce from taking whatever is bound now as the default; the
    // default set's framebuffer then comes from the cache entry.
    m_DefaultFramebufferRead = true;
    m_DefaultColor.shouldClear = true;
    m_DefaultDepth.shouldClear = true;
    // The request is written directly, not through SetRenderTargets, so nothing is discarded and
    // the bind waits for the next use even if the default set was already current.
    m_Requested = m_DefaultSet;
    m_TargetBound = false;
}

// Display-surface entry points of the application layer.

RenderSurfaceBase* CreateDisplayColorSurfaceGLES20(RenderSurfaceBase* record,
                                                   unsigned renderBufferOrTexture,
                                                   unsigned textureObject, int width, int height,
                                                   bool color32, int samples, bool backBuffer) {
    auto* surface = static_cast<RenderSurfaceGLES*>(record);
    // An existing record is refilled in place, so target sets and cache keys that point at it stay
    // valid. Only a new record takes a texture ID from the device.
    if (surface == nullptr) {
        surface = new RenderSurfaceGLES();
        surface->textureID = GetRealGfxDevice().CreateTextureID();
    }
    GfxDeviceGLES20::SetGLTextureName(surface->textureID, textureObject);
    surface->renderBuffer = renderBufferOrTexture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->colorSurface = true;
    surface->backBuffer = backBuffer;
    // 32-bit colour is format 0 and the rest is treated as RGB565, format 4.
    surface->format = color32 ? 0 : 4;
    return surface;
}

// Works like the colour version: a null record creates one, another is refilled.
RenderSurfaceBase* CreateDisplayDepthSurfaceGLES20(RenderSurfaceBase* record,
                                                   unsigned renderBufferOrTexture,
                                                   unsigned textureObject, int width, int height,
                                                   bool depth24, int samples, bool backBuffer) {
    auto* surface = static_cast<RenderSurfaceGLES*>(record);
    if (surface == nullptr) {
        surface = new RenderSurfaceGLES();
        surface->textureID = GetRealGfxDevice().CreateTextureID();
    }
    GfxDeviceGLES20::SetGLTextureName(surface->textureID, textureObject);
    surface->renderBuffer = renderBufferOrTexture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->colorSurface = false;
    surface->backBuffer = backBuffer;
    surface->format = depth24 ? 2 : 1;
    // Follows the rule of CreateRenderDepthSurface: stencil exists only as part of a packed 24-bit
    // format.
    surface->hasStencil = depth24 && gGraphicsCaps.hasPackedDepthStencil;
    return surface;
}

// Frees only the record, as the type it was created with. The GL objects it names were passed in
// by the caller and are not touched.
void DestroyDisplayColorSurfaceGLES20(RenderSurfaceBase* surface) {
    delete static_cast<RenderSurfaceGLES*>(surface);
}

void DestroyDisplayDepthSurfaceGLES20(RenderSurfaceBase* surface) {
    delete static_cast<RenderSurfaceGLES*>(surface);
}

namespace {
GfxDeviceGLES20* CurrentGLES20Device() {
    GfxDevice& device = GetRealGfxDevice();
    // The downcast is valid only for this renderer; for others the null result turns the entry
    // points below into no-ops.
    return device.GetRenderer() == kGfxRendererGLES20 ? static_cast<GfxDeviceGLES20*>(&device)
                                                      : nullptr;
}
} // namespace

// Ties the framebuffer made by the display layer to its surfaces, so a lookup returns it instead
// of building one. A null surface stands for the device's default one.
void SetDisplayRenderTargetGLES20(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                  unsigned framebuffer) {
    GfxDeviceGLES20* device = CurrentGLES20Device();
    if (device == nullptr)
        return;
    RenderTargetSet set;
    set.colors[0] =
        color != nullptr ? static_cast<RenderSurfaceGLES*>(color) : &device->DefaultColorSurface();
    set.depth =
        depth != nullptr ? static_cast<RenderSurfaceGLES*>(depth) : &device->DefaultDepthSurface();
    device->SetDisplayFramebuffer(set, framebuffer);
}

// Makes the given surfaces the device's default ones. SetDisplayRenderTargetGLES20 has to run
// first with the same pair, or the lookup below misses and builds a separate framebuffer.
void SetBackBufferSurfacesGLES20(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    GfxDeviceGLES20* device = CurrentGLES20Device();
    if (device == nullptr)
        return;
    RenderTargetSet display;
    display.colors[0] = static_cast<RenderSurfaceGLES*>(color);
    display.depth = static_cast<RenderSurfaceGLES*>(depth);
    unsigned framebuffer = 0;
    bool known = false;
    if (color != nullptr && depth != nullptr) {
        // The display's framebuffer, entered by SetDisplayRenderTargetGLES20.
        RenderTargetSet keyed;
        keyed.colors[0] = display.colors[0];
        keyed.depth = display.depth;
        framebuffer = device->FramebufferForSet(keyed);
        known = true;
    }
    if (color != nullptr) {
        RenderSurfaceGLES& target = device->DefaultColorSurface();
        const bool wasBackBuffer = target.backBuffer;
        // The contents are copied and the device's own record stays where it is, because the
        // default set and the cache refer to it by address.
        static_cast<RenderSurfaceGLES&>(target) = *static_cast<RenderSurfaceGLES*>(color);
        // Once marked as a back buffer, the default surface stays one even if the copied record is
        // not, which keeps DestroyRenderSurface from freeing it.
        target.backBuffer = wasBackBuffer || target.backBuffer;
    }
    if (depth != nullptr) {
        RenderSurfaceGLES& target = device->DefaultDepthSurface();
        const bool wasBackBuffer = target.backBuffer;
        static_cast<RenderSurfaceGLES&>(target) = *static_cast<RenderSurfaceGLES*>(depth);
        target.backBuffer = wasBackBuffer || target.backBuffer;
    }
    RenderTargetSet defaults;
    defaults.colors[0] = &device->DefaultColorSurface();
    defaults.depth = &device->DefaultDepthSurface();
    // The default set then shares the display's framebuffer under a second key. With a surface
    // missing, the other branch only makes sure that the default set has an entry.
    if (known)
        device->SetDisplayFramebuffer(defaults, framebuffer);
    else
        device->FramebufferForSet(defaults);
}

void ActivateBackBufferGLES20() {
    GfxDeviceGLES20* device = CurrentGLES20Device();
    if (device == nullptr)
        return;
    // With two nulls no surface is copied; the call just ensures a cached framebuffer for the
    // default set before that set is requested.
    SetBackBufferSurfacesGLES20(nullptr, nullptr);
    device->ActivateBackBuffer();
}
