/*
 * Builds the OpenGL ES buffers a frame is drawn into and turns each finished frame into pixels in
 * the system framebuffer. RecreateSurface compares a request with the stored surface, rebuilds
 * what differs in the order system, target, depth, and then registers the result with the running
 * device. Per frame, StartFrameRendering hands those surfaces to the device, PreparePresent
 * resolves, copies and discards, and PresentSurface reads the pixels back. The state lives in the
 * caller's OndraDisplaySurfaceGLES, where a name of 0 means the buffer does not exist. The copy
 * program is the one thing kept here, for the current context.
 */
#include "Classes/Ondra/GlesHelper.h"

#include "Classes/OndraPlayerControl.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/DisplaySurfacesGLES20.h"
#include "GfxDevice/GLES30/DisplaySurfacesGLES30.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Utilities/ScreenCapture.h"

namespace {

// A macro, so that __LINE__ is the line of the check itself and the printed message points at the
// group of calls just before it.
#define GLES_CHK() CheckGLESError("GlesHelper.cpp", __LINE__)

// The sized format for renderbuffers; the target texture in CreateTargetBuffers picks its matching
// unsized format from the same flag.
GLenum ColorFormat(bool use32bit) {
    return use32bit ? GL_RGBA8_OES : GL_RGB565;
}

// Allocates storage at the target size for whichever renderbuffer is bound, so the caller binds
// first. Colour and depth both come through here and so get the same sample count, which a
// multisampled framebuffer needs to be complete.
void RenderbufferStorage(const OndraDisplaySurfaceGLES& s, const GlesSurfaceCaps& caps,
                         GLenum format) {
    if (caps.multisample && s.msaaSamples > 1) {
        // OpenGL ES 3 has the multisample call in its core; a 2.0 context reaches it through the
        // extension table.
        if (caps.api > 2 && gGL.glRenderbufferStorageMultisample != nullptr)
            gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, format,
                                                 s.targetWidth, s.targetHeight);
        else if (gGLESExt != nullptr && gGLESExt->glRenderbufferStorageMultisample != nullptr)
            gGLESExt->glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, format,
                                                       s.targetWidth, s.targetHeight);
    } else {
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, format, s.targetWidth, s.targetHeight);
    }
    GLES_CHK();
}

// Tells the driver that the attachments' contents are no longer needed, which saves writing them
// back to memory. Their pixels are undefined afterwards, so call it only once nothing will read
// them. With neither entry point present it does nothing, and the frame is still correct.
void Discard(GLenum target, const GLenum* attachments, int count, const GlesSurfaceCaps& caps) {
    if (caps.api > 2 && gGL.glInvalidateFramebuffer != nullptr)
        gGL.glInvalidateFramebuffer(target, count, attachments);
    else if (caps.discard && gGlDiscardFramebufferEXT != nullptr)
        gGlDiscardFramebufferEXT(target, count, attachments);
}

// The program of the scaled copy: a full-screen quad sampling one texture. Its names belong to
// the context it was made in: a later context (the device made again) gets one of its own.
struct CopyProgram {
    GLuint program = 0;
    GLuint buffer = 0;
    // -1 is what OpenGL ES returns for a name it does not find in a program.
    GLint position = -1, texcoord = -1, sampler = -1;
    // The HeadlessEGLContext generation the names were made in; a different current value makes
    // them stale even though program is not 0.
    unsigned contextGeneration = 0;
};
CopyProgram g_Copy;

// Makes the program on first use and again after a context change. After a failed link g_Copy
// stays empty, so the next call tries again.
bool EnsureCopyProgram() {
    const unsigned generation = HeadlessEGLContext::Get().Generation();
    if (g_Copy.program != 0 && g_Copy.contextGeneration == generation)
        return true;
    // Made in a context that is gone: its names are not this context's to delete.
    g_Copy = CopyProgram();
    const GLuint program = LinkGlesProgram(
        "attribute vec2 p; attribute vec2 t; varying vec2 uv; void main() { uv = t; "
        "gl_Position = vec4(p, 0.0, 1.0); }",
        "precision mediump float; varying vec2 uv; uniform sampler2D s; "
        "void main() { gl_FragColor = texture2D(s, uv); }");
    if (program == 0)
        return false;
    g_Copy.program = program;
    g_Copy.contextGeneration = generation;
    g_Copy.position = gGL.glGetAttribLocation(program, "p");
    g_Copy.texcoord = gGL.glGetAttribLocation(program, "t");
    g_Copy.sampler = gGL.glGetUniformLocation(program, "s");
    // Four vertices of x, y, u, v in triangle-strip order. The corner (-1, -1) samples (0, 0) and
    // (1, 1) samples (1, 1), so the texture covers the whole viewport without being flipped.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    gGL.glGenBuffers(1, &g_Copy.buffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, g_Copy.buffer);
    gGL.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    return true;
}

} // namespace

// Compile results are not queried: a shader that fails to compile makes the link fail, and that is
// the one status checked.
unsigned LinkGlesProgram(const char* vertexSource, const char* fragmentSource) {
    auto compile = [](GLenum type, const char* text) {
        const GLuint shader = gGL.glCreateShader(type);
        gGL.glShaderSource(shader, 1, &text, nullptr);
        gGL.glCompileShader(shader);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = gGL.glCreateProgram();
    gGL.glAttachShader(program, vs);
    gGL.glAttachShader(program, fs);
    gGL.glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with its program, so no
    // one has to keep the two names.
    gGL.glDeleteShader(vs);
    gGL.glDeleteShader(fs);
    GLint linked = 0;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        gGL.glDeleteProgram(program);
        return 0;
    }
    return program;
}

GlesSurfaceCaps DetermineGlesSurfaceCaps(int api) {
    GlesSurfaceCaps caps;
    caps.api = api;
    if (api >= 3) {
        caps.discard = caps.multisample = caps.packedDepthStencil = true;
        return caps;
    }
    // In a 2.0 context each ability depends on its extension, so the three flags can differ from
    // one another.
    caps.discard = OndraHasGLExtension("GL_EXT_discard_framebuffer");
    caps.multisample = OndraHasGLExtension("GL_APPLE_framebuffer_multisample");
    caps.packedDepthStencil = OndraHasGLExtension("GL_OES_packed_depth_stencil");
    return caps;
}

// Expects systemWidth, systemHeight and use32bitColor to be set. The old buffers go first, and
// DestroySystemBuffers may take the depth buffer along, so the depth step has to come after this
// one. Leaves the new framebuffer bound.
void CreateSystemBuffers(OndraDisplaySurfaceGLES& s) {
    DestroySystemBuffers(s);
    // Stored because CreateTargetBuffers gives the multisampled colour buffer this same format; a
    // multisample resolve needs both sides to match.
    s.colorFormat = ColorFormat(s.use32bitColor);
    gGL.glGenRenderbuffers(1, &s.systemColorRB);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, s.colorFormat, s.systemWidth, s.systemHeight);
    gGL.glGenFramebuffers(1, &s.systemFB);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  s.systemColorRB);
    GLES_CHK();
}

// Makes up to two framebuffers, both at the target size: a texture-backed one for the scaled copy
// and a multisampled one to render into. With neither, the engine draws straight into the system
// framebuffer. Run it after CreateSystemBuffers, which sets colorFormat.
void CreateTargetBuffers(OndraDisplaySurfaceGLES& s, const GlesSurfaceCaps& caps) {
    DestroyTargetBuffers(s);
    // A 1280x720 target on a 1920x1080 screen needs its own texture. At equal sizes there is
    // nothing to scale, and only the cache flag asks for one.
    if (s.targetWidth != s.systemWidth || s.targetHeight != s.systemHeight || s.useCVTextureCache) {
        gGL.glGenTextures(1, &s.targetColorRT);
        gGL.glBindTexture(GL_TEXTURE_2D, s.targetColorRT);
        // The default minifying filter expects mipmaps, and only level 0 is allocated, so without
        // this the texture would be incomplete and sample as black. Linear filtering here is also
        // what makes the scaled copy bilinear, as DrawScaledTexture sets no filter.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // OpenGL ES 2.0 lets a texture whose size is not a power of two be sampled only with
        // clamped edges.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (s.use32bitColor)
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s.targetWidth, s.targetHeight, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
        else
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, s.targetWidth, s.targetHeight, 0, GL_RGB,
                             GL_UNSIGNED_SHORT_5_6_5, nullptr);
        gGL.glGenFramebuffers(1, &s.targetFB);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.targetFB);
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   s.targetColorRT, 0);
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        GLES_CHK();
    }
    if (caps.multisample && s.msaaSamples > 1) {
        gGL.glGenRenderbuffers(1, &s.msaaColorRB);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColorRB);
        gGL.glGenFramebuffers(1, &s.msaaFB);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
        RenderbufferStorage(s, caps, s.colorFormat);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      s.msaaColorRB);
        GLES_CHK();
    } else {
        // Without multisampling support the sample count is kept as 0.
        s.msaaSamples = caps.multisample ? s.msaaSamples : 0;
    }
}

// Comes after CreateTargetBuffers, since it reads the sample count settled there and attaches to
// the framebuffer made there.
void CreateDepthBuffer(OndraDisplaySurfaceGLES& s, const GlesSurfaceCaps& caps) {
    DestroyDepthBuffer(s);
    const bool packed = s.use24bitDepth && caps.packedDepthStencil;
    // 24-bit depth with the packed format brings 8 stencil bits along; 24-bit without it, and
    // 16-bit, are depth alone, so the surface then has no stencil.
    s.depthFormat = packed ? GL_DEPTH24_STENCIL8_OES
                           : (s.use24bitDepth ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16);
    gGL.glGenRenderbuffers(1, &s.depthRB);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, s.depthRB);
    RenderbufferStorage(s, caps, s.depthFormat);
    // Attached where the engine draws: the multisampled framebuffer if there is one, else the
    // target, else the system one.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER,
                          s.msaaFB != 0 ? s.msaaFB : (s.targetFB != 0 ? s.targetFB : s.systemFB));
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    // The packed buffer holds both parts, so the one renderbuffer is attached at two points;
    // OpenGL ES 2.0 has no combined depth-stencil attachment point.
    if (packed)
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      s.depthRB);
    GLES_CHK();
}

namespace {

// The display-surface entry points of the device that runs: the OpenGL ES 3.0 device keeps
// its own surface records and back buffer, the 2.0 device (and no device) the 2.0 ones.
bool DeviceIsGLES30() {
    // The device's presence is tested first, so its renderer is asked for only when there is a
    // device.
    return IsGfxDevice() && GetRealGfxDevice().GetRenderer() == kGfxRendererGLES30;
}

// The two devices take texture and renderbuffer in opposite orders. Both are plain unsigned
// values, so the compiler would not notice a swap. The returned surface replaces the caller's
// pointer to the existing one.
RenderSurfaceBase* CreateDisplayColor(bool gles30, RenderSurfaceBase* existing,
                                      unsigned renderbuffer, unsigned texture, int width,
                                      int height, bool color32, int samples) {
    if (gles30)
        return CreateDisplayColorSurfaceGLES30(existing, texture, renderbuffer, width, height,
                                               color32, samples, true);
    return CreateDisplayColorSurfaceGLES20(existing, renderbuffer, texture, width, height, color32,
                                           samples, true);
}

// The 0 is the texture argument, again at a different position for each device; depth here is a
// renderbuffer or nothing.
RenderSurfaceBase* CreateDisplayDepth(bool gles30, RenderSurfaceBase* existing,
                                      unsigned renderbuffer, int width, int height, bool depth24,
                                      int samples) {
    if (gles30)
        return CreateDisplayDepthSurfaceGLES30(existing, 0, renderbuffer, width, height, depth24,
                                               samples, true);
    return CreateDisplayDepthSurfaceGLES20(existing, renderbuffer, 0, width, height, depth24,
                                           samples, true);
}

void SetDisplayRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                            unsigned framebuffer) {
    if (DeviceIsGLES30())
        (void)SetDisplayRenderTargetGLES30(color, depth, framebuffer);
    else
        SetDisplayRenderTargetGLES20(color, depth, framebuffer);
}

// The flag tells which device kind the surface was made for, which need not be the kind running
// now.
void DestroyDisplayColor(bool gles30, RenderSurfaceBase* surface) {
    if (gles30)
        DestroyDisplayColorSurfaceGLES30(surface);
    else
        DestroyDisplayColorSurfaceGLES20(surface);
}

void DestroyDisplayDepth(bool gles30, RenderSurfaceBase* surface) {
    if (gles30)
        DestroyDisplayDepthSurfaceGLES30(surface);
    else
        DestroyDisplayDepthSurfaceGLES20(surface);
}

} // namespace

// Describes the current buffers to the running device. The ondra pair stands for what the engine
// draws into, and the system pair exists only when that is a different framebuffer from the
// presented one. Call it after any buffer is rebuilt, as the surfaces are given the buffers'
// names.
void RegisterEngineSurfaces(OndraDisplaySurfaceGLES& s) {
    // Starts from the system framebuffer and lets a multisampled or target one take its place, in
    // the same order of preference as RenderFramebuffer. Only the target has a texture as its
    // colour; the other two pass a renderbuffer and texture 0.
    unsigned framebuffer = s.systemFB, renderbuffer = s.systemColorRB, texture = 0;
    if (s.msaaFB != 0) {
        framebuffer = s.msaaFB;
        renderbuffer = s.msaaColorRB;
    } else if (s.targetFB != 0) {
        framebuffer = s.targetFB;
        renderbuffer = 0;
        texture = s.targetColorRT;
    }
    // Without an OpenGL ES device (none yet, or gone in the shut-down) there is nothing to
    // register the buffers with; surfaces made for the other device kind are not reused.
    if (!IsGfxDevice() || (GetRealGfxDevice().GetRenderer() != kGfxRendererGLES30 &&
                           GetRealGfxDevice().GetRenderer() != kGfxRendererGLES20)) {
        DestroyEngineSurfaces(s);
        return;
    }
    const bool gles30 = DeviceIsGLES30();
    // The old surfaces are destroyed before the flag changes, because DestroyEngineSurfaces picks
    // the matching destroy call from the stored flag.
    if (gles30 != s.engineSurfacesGLES30)
        DestroyEngineSurfaces(s);
    s.engineSurfacesGLES30 = gles30;
    // A count of 0 or 1 means no multisampling and is registered as 1; a count of 4 stays 4.
    const int samples = s.msaaSamples > 1 ? s.msaaSamples : 1;
    s.ondraColorBuffer =
        CreateDisplayColor(gles30, s.ondraColorBuffer, renderbuffer, texture, s.targetWidth,
                           s.targetHeight, s.use32bitColor, samples);
    s.ondraDepthBuffer = CreateDisplayDepth(gles30, s.ondraDepthBuffer, s.depthRB, s.targetWidth,
                                            s.targetHeight, s.use24bitDepth, samples);
    SetDisplayRenderTarget(s.ondraColorBuffer, s.ondraDepthBuffer, framebuffer);
    if (s.targetFB != 0 || s.msaaFB != 0) {
        s.systemColorBuffer = CreateDisplayColor(gles30, s.systemColorBuffer, s.systemColorRB, 0,
                                                 s.systemWidth, s.systemHeight, s.use32bitColor, 1);
        // The system framebuffer gets no depth buffer of its own in this layout, so its depth
        // surface is registered with renderbuffer 0.
        s.systemDepthBuffer = CreateDisplayDepth(gles30, s.systemDepthBuffer, 0, s.systemWidth,
                                                 s.systemHeight, s.use24bitDepth, 1);
        SetDisplayRenderTarget(s.systemColorBuffer, s.systemDepthBuffer, s.systemFB);
    } else {
        // The ondra pair now describes the system framebuffer itself, so a system pair left from
        // an earlier layout is dropped.
        if (s.systemColorBuffer != nullptr)
            DestroyDisplayColor(gles30, s.systemColorBuffer);
        if (s.systemDepthBuffer != nullptr)
            DestroyDisplayDepth(gles30, s.systemDepthBuffer);
        s.systemColorBuffer = s.systemDepthBuffer = nullptr;
    }
}

// Does nothing while the OpenGL ES entry points are not loaded. Names are set to 0 once deleted,
// so calling it twice does no harm.
void DestroySystemBuffers(OndraDisplaySurfaceGLES& s) {
    if (gGL.glBindRenderbuffer == nullptr)
        return;
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s.systemColorRB != 0) {
        gGL.glDeleteRenderbuffers(1, &s.systemColorRB);
        s.systemColorRB = 0;
    }
    // Without a target or multisampled framebuffer the depth buffer is attached to the system one
    // and goes with it. Otherwise it belongs to the other framebuffer and is kept.
    if (s.targetFB == 0 && s.msaaFB == 0 && s.depthRB != 0) {
        gGL.glDeleteRenderbuffers(1, &s.depthRB);
        s.depthRB = 0;
    }
    if (s.systemFB != 0) {
        gGL.glDeleteFramebuffers(1, &s.systemFB);
        s.systemFB = 0;
    }
}

// Deletes the texture-backed and multisampled buffers but not the depth buffer attached to them,
// which RecreateSurface may keep and attach elsewhere.
void DestroyTargetBuffers(OndraDisplaySurfaceGLES& s) {
    if (gGL.glDeleteTextures == nullptr)
        return;
    if (s.targetColorRT != 0)
        gGL.glDeleteTextures(1, &s.targetColorRT);
    if (s.targetFB != 0)
        gGL.glDeleteFramebuffers(1, &s.targetFB);
    if (s.msaaColorRB != 0)
        gGL.glDeleteRenderbuffers(1, &s.msaaColorRB);
    if (s.msaaFB != 0)
        gGL.glDeleteFramebuffers(1, &s.msaaFB);
    s.targetColorRT = s.targetFB = s.msaaColorRB = s.msaaFB = 0;
}

void DestroyDepthBuffer(OndraDisplaySurfaceGLES& s) {
    if (s.depthRB != 0 && gGL.glDeleteRenderbuffers != nullptr)
        gGL.glDeleteRenderbuffers(1, &s.depthRB);
    s.depthRB = 0;
}

// Takes its device kind from engineSurfacesGLES30 and ends with four null pointers, so a second
// call finds nothing to destroy.
void DestroyEngineSurfaces(OndraDisplaySurfaceGLES& s) {
    const bool gles30 = s.engineSurfacesGLES30;
    if (s.ondraColorBuffer != nullptr)
        DestroyDisplayColor(gles30, s.ondraColorBuffer);
    if (s.systemColorBuffer != nullptr)
        DestroyDisplayColor(gles30, s.systemColorBuffer);
    if (s.ondraDepthBuffer != nullptr)
        DestroyDisplayDepth(gles30, s.ondraDepthBuffer);
    if (s.systemDepthBuffer != nullptr)
        DestroyDisplayDepth(gles30, s.systemDepthBuffer);
    s.ondraColorBuffer = s.systemColorBuffer = s.ondraDepthBuffer = s.systemDepthBuffer = nullptr;
}

namespace {

// The framebuffer the engine renders into (the depth buffer is attached there).
unsigned RenderFramebuffer(const OndraDisplaySurfaceGLES& s) {
    return s.msaaFB != 0 ? s.msaaFB : (s.targetFB != 0 ? s.targetFB : s.systemFB);
}

} // namespace

// Only compares and changes nothing. It has to see the surface before the new values are stored,
// or no difference would be left to find.
SurfaceRebuild DecideSurfaceRebuild(const OndraDisplaySurfaceGLES& s, int screenWidth,
                                    int screenHeight, const RenderingSurfaceParams& p,
                                    bool multisampleSupported) {
    SurfaceRebuild rebuild;
    const bool sizeChanged = s.systemWidth != screenWidth || s.systemHeight != screenHeight;
    // Without multisampling support the stored count is 0 whatever was requested, so comparing it
    // would ask for a rebuild on each call.
    const bool msaaChanged = multisampleSupported && s.msaaSamples != p.msaaSampleCount;
    // Covers size changes that affect target and depth alike. With a 1920x1080 system and target,
    // a request for 1280x720 differs and sets it. A later request of 0x0 sets it again, because
    // the 1280 wide target no longer equals the 1920 wide system size that 0 stands for.
    const bool both = (p.renderW > 0 && p.renderW != s.targetWidth) ||
                      (p.renderH > 0 && p.renderH != s.targetHeight) ||
                      (p.renderW <= 0 && s.targetWidth != s.systemWidth) || sizeChanged ||
                      (p.renderH <= 0 && s.targetHeight != s.systemHeight);
    const bool formatChanged = s.use32bitColor != p.use32bitColor;
    rebuild.system = sizeChanged || s.systemFB == 0 || formatChanged;
    rebuild.target =
        both || s.useCVTextureCache != p.useCVTextureCache || msaaChanged || formatChanged;
    // Without a target or multisampled framebuffer the depth buffer goes with the system one.
    const bool depthOnSystem = s.targetFB == 0 && s.msaaFB == 0;
    // With a separate target, a colour format change rebuilds system and target but leaves depth
    // alone, as depth does not depend on the colour format.
    rebuild.depth = both || s.use24bitDepth != p.use24bitDepth || msaaChanged ||
                    (rebuild.system && depthOnSystem) || s.depthRB == 0;
    rebuild.engineSurfaces = rebuild.system || rebuild.target || rebuild.depth;
    return rebuild;
}

SurfaceRebuild RecreateSurface(OndraDisplaySurfaceGLES& s, int screenWidth, int screenHeight,
                               const RenderingSurfaceParams& p, const GlesSurfaceCaps& caps) {
    // Decided first, while the surface still holds its old sizes and flags; the assignments below
    // overwrite them.
    const SurfaceRebuild rebuild =
        DecideSurfaceRebuild(s, screenWidth, screenHeight, p, caps.multisample);
    s.useCVTextureCache = p.useCVTextureCache;
    s.use32bitColor = p.use32bitColor;
    s.use24bitDepth = p.use24bitDepth;
    s.systemWidth = screenWidth;
    s.systemHeight = screenHeight;
    s.targetWidth = p.renderW > 0 ? p.renderW : s.systemWidth;
    s.targetHeight = p.renderH > 0 ? p.renderH : s.systemHeight;
    s.msaaSamples = caps.multisample ? p.msaaSampleCount : 0;
    if (gGL.glGenFramebuffers == nullptr)
        return rebuild;
    // System comes before target for two reasons: DestroySystemBuffers judges by the old target
    // and multisampled framebuffers whether the depth buffer is to be kept, and
    // CreateTargetBuffers needs the new colorFormat.
    if (rebuild.system)
        CreateSystemBuffers(s);
    if (rebuild.target)
        CreateTargetBuffers(s, caps);
    if (rebuild.depth) {
        CreateDepthBuffer(s, caps);
    } else if (rebuild.target || rebuild.system) {
        // The kept depth buffer moves to the new framebuffer the engine renders into.
        const bool packed = s.use24bitDepth && caps.packedDepthStencil;
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, RenderFramebuffer(s));
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      s.depthRB);
        if (packed)
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          s.depthRB);
        GLES_CHK();
    }
    if (rebuild.engineSurfaces)
        RegisterEngineSurfaces(s);
    return rebuild;
}

// Takes sizes, flags and sample count as already stored in the surface, and returns false without
// touching it when OpenGL ES is not loaded.
bool CreateAllBuffers(OndraDisplaySurfaceGLES& s, const GlesSurfaceCaps& caps) {
    if (gGL.glGenFramebuffers == nullptr)
        return false;
    CreateSystemBuffers(s);
    CreateTargetBuffers(s, caps);
    CreateDepthBuffer(s, caps);
    RegisterEngineSurfaces(s);
    return true;
}

// Sizes and flags stay in the surface, so CreateAllBuffers can build the same layout again from
// them.
void DestroyAllBuffers(OndraDisplaySurfaceGLES& s) {
    DestroySystemBuffers(s);
    DestroyTargetBuffers(s);
    DestroyDepthBuffer(s);
    DestroyEngineSurfaces(s);
}

void StartFrameRendering(OndraDisplaySurfaceGLES& s) {
    // RegisterEngineSurfaces leaves this null when no OpenGL ES device runs, and then there is
    // nothing to activate.
    if (s.ondraColorBuffer == nullptr)
        return;
    if (DeviceIsGLES30()) {
        ActivateBackBufferGLES30(s.ondraColorBuffer, s.ondraDepthBuffer);
        return;
    }
    // The 2.0 device takes the surfaces first and activates them in a second call, while the 3.0
    // call above does both at once.
    SetBackBufferSurfacesGLES20(s.ondraColorBuffer, s.ondraDepthBuffer);
    ActivateBackBufferGLES20();
}

// Draws into whichever framebuffer is bound and does not restore the state it changes, so a caller
// working beside the device has to invalidate the device's cached state afterwards, as
// PreparePresent does.
void DrawScaledTexture(unsigned texture, int width, int height) {
    if (!EnsureCopyProgram())
        return;
    gGL.glViewport(0, 0, width, height);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDisable(GL_BLEND);
    gGL.glDisable(GL_CULL_FACE);
    // Scissor and colour mask limit glClear as well as drawing, so both are reset before the clear
    // to reach every pixel and channel.
    gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glDepthMask(GL_FALSE);
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gGL.glClearColor(0, 0, 0, 0);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    gGL.glUseProgram(g_Copy.program);
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    gGL.glUniform1i(g_Copy.sampler, 0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, g_Copy.buffer);
    gGL.glEnableVertexAttribArray(GLuint(g_Copy.position));
    gGL.glEnableVertexAttribArray(GLuint(g_Copy.texcoord));
    // A vertex is four floats, 16 bytes; the texture coordinates start after the two position
    // floats, at byte 8.
    gGL.glVertexAttribPointer(GLuint(g_Copy.position), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    gGL.glVertexAttribPointer(GLuint(g_Copy.texcoord), 2, GL_FLOAT, GL_FALSE, 16,
                              reinterpret_cast<const void*>(8));
    gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gGL.glDisableVertexAttribArray(GLuint(g_Copy.position));
    gGL.glDisableVertexAttribArray(GLuint(g_Copy.texcoord));
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    GLES_CHK();
}

// The order matters: the resolve fills the single-sampled frame, the screenshot and the delegate
// event come next, then the copy fills the system framebuffer, and the discards come last because
// they make their sources undefined.
void PreparePresent(OndraDisplaySurfaceGLES& s, const GlesSurfaceCaps& caps) {
    // Where the finished single-sampled frame is: the resolve writes it there, or the engine drew
    // there directly when there is no multisampling.
    const unsigned resolved = s.targetFB != 0 ? s.targetFB : s.systemFB;
    if (s.msaaSamples > 1 && caps.multisample && s.msaaFB != 0) {
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (caps.api > 2 && gGL.glBlitFramebuffer != nullptr) {
            gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFB);
            gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
            // Only colour is resolved, so the depth and stencil samples can be given up before the
            // blit.
            Discard(GL_READ_FRAMEBUFFER, depthStencil, 2, caps);
            // Source and destination rectangles are equal because a multisample blit may not
            // scale; scaling is left to the copy below. Without a target framebuffer the system
            // one has the same size.
            gGL.glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth,
                                  s.targetHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else if (gGLESExt != nullptr &&
                   gGLESExt->glResolveMultisampleFramebufferAPPLE != nullptr) {
            gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, s.msaaFB);
            gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, resolved);
            Discard(GL_READ_FRAMEBUFFER_APPLE, depthStencil, 2, caps);
            gGLESExt->glResolveMultisampleFramebufferAPPLE();
        }
        GLES_CHK();
    }
    // A request placed after the player's capture point is taken here, from the resolved frame.
    if (s.allowScreenshot && HasPendingScreenshot()) {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        CaptureScreenshot();
    }
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    if (s.targetColorRT != 0) {
        // RegisterEngineSurfaces makes this pair whenever there is a target and an OpenGL ES
        // device. Without it the frame ends here, before the copy and the discards.
        if (s.systemColorBuffer == nullptr || s.systemDepthBuffer == nullptr) {
            PrintConsole("Assertion failure: %s\n",
                         "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
            return;
        }
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
        DrawScaledTexture(s.targetColorRT, s.systemWidth, s.systemHeight);
        // The device's state shadow no longer matches what the copy left bound.
        if (IsGfxDevice())
            GetGfxDevice().InvalidateState();
    }
    // The multisampled and target contents have been resolved and copied by now, so even their
    // colour can go.
    if (caps.discard) {
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (s.msaaFB != 0) {
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
            Discard(GL_FRAMEBUFFER, all, 3, caps);
        }
        if (s.targetFB != 0) {
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.targetFB);
            Discard(GL_FRAMEBUFFER, all, 3, caps);
        }
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
        // Skips the first entry, the colour attachment: those pixels are what PresentSurface reads
        // next.
        Discard(GL_FRAMEBUFFER, all + 1, 2, caps);
    }
}

std::vector<uint8_t> PresentSurface(const OndraDisplaySurfaceGLES& s) {
    std::vector<uint8_t> pixels;
    PresentSurface(s, pixels);
    return pixels;
}

// The vector always ends up at four bytes per pixel, 1920x1080 giving 8294400 bytes. When there is
// nothing to read from, it is only resized and bytes it already held stay as they were.
void PresentSurface(const OndraDisplaySurfaceGLES& s, std::vector<uint8_t>& pixels) {
    pixels.resize(size_t(s.systemWidth) * size_t(s.systemHeight) * 4);
    if (s.systemFB == 0 || gGL.glReadPixels == nullptr)
        return;
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
    // Rows follow each other without padding, as the size computed above expects.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA bytes can be read from a 565 colour buffer too; its alpha then comes back as 255.
    gGL.glReadPixels(0, 0, s.systemWidth, s.systemHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void CheckGLESError(const char* file, int line) {
    if (gGL.glGetError == nullptr)
        return;
    // Reading the error also clears it, and an error stays recorded until read, so the one printed
    // may come from a call earlier than the group just before the check.
    const GLenum error = gGL.glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}
