/*
 * Fills the shared capability record and the GL-specific one from the driver of the current
 * context. The order matters: the extension text source and the entry points come first, then the
 * strings and limits, then the values that are clamped or derived from them, and last the format
 * tables. Support that OpenGL ES 3.0 guarantees is written as a constant, while the rest depends
 * on extension names or integer queries. The device is constructed after this has run and reads
 * the results throughout.
 */
#include "GfxDevice/GLES30/GLES30Capabilities.h"

#include "GfxDevice/GfxDeviceAccess.h"

#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"
#include "GfxDevice/GLES/GLESTextureFormats.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <string>

namespace {

const char* DriverExtensionText() {
    return gGL.glGetString != nullptr
               ? reinterpret_cast<const char*>(gGL.glGetString(GL_EXTENSIONS))
               : nullptr;
}

// GL leaves the output untouched when it rejects a name, so a failed query gives 0 and not
// garbage.
int GetInt(GLenum name) {
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}

bool Has(const char* name) {
    return IsGLExtensionSupported(name);
}

template <class T> void Resolve(T& slot, const char* name) {
    slot = reinterpret_cast<T>(LookupGLFunction(name));
}

// The core OpenGL ES 3.0 entry points the shared code reaches through the extension table.
void LoadGLES30EntryPoints(GLESExtensionFunctions& ext) {
    Resolve(ext.glGenQueries, "glGenQueries");
    Resolve(ext.glDeleteQueries, "glDeleteQueries");
    Resolve(ext.glBeginQuery, "glBeginQuery");
    Resolve(ext.glEndQuery, "glEndQuery");
    Resolve(ext.glGetQueryObjectuiv, "glGetQueryObjectuiv");
    // The core functions go into the slots named after the extension, so code calling through
    // those slots needs no separate path for ES 3.0.
    Resolve(ext.glGetProgramBinaryOES, "glGetProgramBinary");
    Resolve(ext.glProgramBinaryOES, "glProgramBinary");
    ext.glGetUniformBlockIndex = LookupGLFunction("glGetUniformBlockIndex");
    ext.glUniformBlockBinding = LookupGLFunction("glUniformBlockBinding");
    ext.glGetActiveUniformsiv = LookupGLFunction("glGetActiveUniformsiv");
    ext.glBindBufferBase = LookupGLFunction("glBindBufferBase");
    Resolve(ext.glMapBufferRange, "glMapBufferRange");
    Resolve(ext.glUnmapBuffer, "glUnmapBuffer");
    Resolve(ext.glFlushMappedBufferRange, "glFlushMappedBufferRange");
    Resolve(ext.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
}

// Render-texture format numbers.
enum : int {
    kRTARGBHalf = 2,
    kRTDefaultHDR = 9,
    kRTUnnamed10 = 10,
    kRTARGBFloat = 11,
    kRTRGFloat = 12,
    kRTRGHalf = 13,
    kRTRFloat = 14,
    kRTRHalf = 15,
};

} // namespace

void InitGLES30Capabilities(GraphicsCapabilities& caps) {
    GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
    // Starts from defaults so that nothing from an earlier set-up survives in fields this function
    // does not write.
    gles = GraphicsCapabilitiesGLES();
    // Has to precede the loader and the first call of Has, which need the extension text.
    SetGLExtensionStringSource(&DriverExtensionText);
    LoadGLESExtensionFunctions();
    // Runs after the shared loader so that the core entry points are what finally stands in these
    // slots.
    LoadGLES30EntryPoints(*gGLESExt);

    caps.hasMultiSample = true;
    caps.maxSamplesEnum = GL_MAX_SAMPLES;
    InitGLESStringsAndLimits(caps);
    // Lowers the limit the call above filled in, for example 16 to 11. Eleven covers locations 0
    // to 10, the ones the device's immediate mode feeds.
    caps.maxVertexAttributes = std::min(caps.maxVertexAttributes, 11);
    caps.halfFloatType = GL_HALF_FLOAT;
    caps.hasProgramBinaryCache = InitializeProgramBinaryCache(caps);
    caps.hasUniformBuffers = true;
    caps.highPrecisionFragmentDefault = true;

    caps.shaderLevel = 30;
    caps.shaderLimit = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The limit is queried only with the extension present, as the name is otherwise unknown to
    // GL; 1 means no anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    // A driver reporting 96 units gives 32, and a failed query gives 1 instead of 0.
    const int units = std::clamp(GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxTexUnits = units;
    caps.maxTexImageUnits = units;
    caps.maxTexCoords = units;
    // Four is also the number of colour slots the device handles in a framebuffer key.
    caps.maxMRTs = std::min(GetInt(GL_MAX_COLOR_ATTACHMENTS), 4);
    gles.hasMRT = caps.maxMRTs > 1;
    caps.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInt(GL_MAX_RENDERBUFFER_SIZE);
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.npot = 2;
    caps.npotRT = 2;
    caps.hasBGRA8888 = Has("GL_APPLE_texture_format_BGRA8888") ||
                       Has("GL_EXT_texture_format_BGRA8888") ||
                       Has("GL_IMG_texture_format_BGRA8888");
    // The combined extension covers all three formats; without it each one is looked up under its
    // own extension names.
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.hasDXT1 = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.hasDXT3 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3") ||
                   Has("GL_ANGLE_texture_compression_dxt3");
    caps.hasDXT5 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5") ||
                   Has("GL_ANGLE_texture_compression_dxt5");
    caps.hasPVRTC = Has("GL_IMG_texture_compression_pvrtc");
    // ETC2 is mandatory in ES 3.0 and its RGB decoder also reads ETC1 data, so neither needs an
    // extension check.
    caps.hasETC1 = true;
    gles.hasETC2 = true;
    caps.hasATC = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    gles.hasASTC = Has("GL_KHR_texture_compression_astc_ldr");
    gles.hasTextureRG = true;
    gles.hasDepth24 = true;

    caps.hasRenderTextures = true;
    bool* rt = caps.supportsRenderTextureFormat;
    // Cleared first, so a format number that none of the lists below names stays unsupported.
    for (int i = 0; i < kRTFormatTableSize; ++i)
        rt[i] = false;
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        rt[format] = true;
    rt[kRTUnnamed10] = false;
    // The float extension brings all seven floating-point formats, the half-float ones included.
    // The half-float extension alone brings three and leaves the default HDR format off.
    if (Has("GL_EXT_color_buffer_float")) {
        for (int format :
             {kRTARGBHalf, kRTDefaultHDR, kRTARGBFloat, kRTRGFloat, kRTRGHalf, kRTRFloat, kRTRHalf})
            rt[format] = true;
    } else if (Has("GL_EXT_color_buffer_half_float")) {
        for (int format : {kRTARGBHalf, kRTRGHalf, kRTRHalf})
            rt[format] = true;
    }

    caps.hasPackedDepthStencil = true;
    caps.hasPackedDepthStencilFormat = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasTwoSidedStencil = true;
    caps.hasDepthTextures = true;
    caps.hasDepthRenderTextures = true;
    caps.has24BitDepth = true;
    caps.hasRenderToCubemap = true;
    caps.hasNativeShadowMaps = true;
    caps.hasHalfFloatVertex = true;
    caps.hasSRGBReadWrite = false;
    caps.hasMapBuffer = true;
    caps.hasMapBufferRange = true;
    caps.hasDiscardFramebuffer = true;

    gles.mapDynamicBuffers = !caps.isAdreno;
    gles.uniformBuffersForSkinning = !caps.isAdreno;
    gles.transformFeedbackSkinning = true;
    gles.maxUniformBlockSize = GetInt(GL_MAX_UNIFORM_BLOCK_SIZE);
    gles.maxVertexUniformComponents = GetInt(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    gles.isMaliEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
    // False in one case only: the Mali emulator without a program binary cache. It needs both
    // results from above, so it cannot move ahead of them.
    gles.shaderBinariesAllowed = caps.hasProgramBinaryCache || !gles.isMaliEmulator;

    // Texture formats natively supported (engine texture-format numbers).
    bool* tex = caps.supportsTextureFormat;
    tex[kTexFormatARGB4444] = false;
    tex[kTexFormatARGB32] = false;
    tex[kTexFormatDXT1] = caps.hasDXT1;
    tex[kTexFormatDXT3] = caps.hasDXT3;
    tex[kTexFormatDXT5] = caps.hasDXT5;
    tex[kTexFormatBGRA32] = caps.hasBGRA8888;
    // Relies on the PVRTC format numbers being consecutive between these two names.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        tex[format] = caps.hasPVRTC;
    tex[kTexFormatETC_RGB4] = true;
    tex[kTexFormatATC_RGB4] = caps.hasATC;
    tex[kTexFormatATC_RGBA8] = caps.hasATC;
}
