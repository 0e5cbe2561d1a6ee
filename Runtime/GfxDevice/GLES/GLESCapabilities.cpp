/*
 * Asks the GL driver what it supports and records the answers in the caller's GraphicsCapabilities
 * and the global gGraphicsCapsGLES. InitGLES20Capabilities drives the work: it resets the GLES
 * record, connects extension lookup, loads entry points, then settles multisampling, strings and
 * limits, single features and lastly render-texture formats. Most answers come from extension
 * names and integer queries, while many render-texture formats are tested by building a tiny
 * framebuffer. Later steps read flags stored by earlier ones, so the order of calls matters. A GL
 * context must be current on the calling thread throughout.
 */
#include "GfxDevice/GLES/GLESCapabilities.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESPlatformServices.h"
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace {

// Handed to SetGLExtensionStringSource as a callback. It yields null when the dispatch table has
// no glGetString or the driver returns no text.
const char* ExtensionTextFromDriver() {
    return gGL.glGetString != nullptr
               ? reinterpret_cast<const char*>(gGL.glGetString(GL_EXTENSIONS))
               : nullptr;
}

// A null from the driver becomes "<unknown>", because building a std::string from a null pointer
// is undefined.
std::string GLString(GLenum name) {
    const GLubyte* text = gGL.glGetString != nullptr ? gGL.glGetString(name) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : "<unknown>";
}

int GetInt(GLenum name) {
    // A query the driver rejects raises a GL error and leaves the output untouched, so starting
    // from zero makes an unknown limit read as 0.
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}

bool Has(const char* name) {
    return IsGLExtensionSupported(name);
}

// Rounds up by doubling from 1: 3000 gives 4096, 4096 stays 4096, and zero or a negative value
// gives 1. Stopping at 1 << 30 keeps the shift from overflowing a signed int, so larger inputs
// return less than was asked for.
int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Render-texture format numbers.
enum : int {
    // These values index supportsRenderTextureFormat, so kRTFormatTableSize has to stay above the
    // highest of them. The numbers skipped here, 7 to 10, are left false by
    // ProbeRenderTextureFormats.
    kRTARGB32 = 0,
    kRTDepth = 1,
    kRTARGBHalf = 2,
    kRTShadowMap = 3,
    kRTRGB565 = 4,
    kRTARGB4444 = 5,
    kRTARGB1555 = 6,
    kRTARGBFloat = 11,
    kRTRGFloat = 12,
    kRTRGHalf = 13,
    kRTRFloat = 14,
    kRTRHalf = 15,
    kRTR8 = 16,
};

// Chooses the multisampling entry points and the enum with which InitGLESStringsAndLimits later
// asks for the sample limit. It has to run first, since that function tests both maxSamplesEnum
// and hasMultiSample.
void InitMultisampling(GraphicsCapabilities& caps) {
    GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
    GLESExtensionFunctions& ext = *gGLESExt;
    gles.hasAppleMultisample = false;
    gles.hasMultisampleRenderToTexture = false;
    caps.maxSamplesEnum = 0;
    if (Has("GL_APPLE_framebuffer_multisample")) {
        ext.glRenderbufferStorageMultisample =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(
                LookupGLFunction("glRenderbufferStorageMultisampleAPPLE"));
        ext.glResolveMultisampleFramebufferAPPLE =
            reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
                LookupGLFunction("glResolveMultisampleFramebufferAPPLE"));
        // Storage and resolve are useful only as a pair, so a driver that lists the extension but
        // lacks one function gets neither, and the flag stays false.
        if (ext.glRenderbufferStorageMultisample != nullptr &&
            ext.glResolveMultisampleFramebufferAPPLE != nullptr) {
            gles.hasAppleMultisample = true;
            caps.maxSamplesEnum = 0x8D57;
        } else {
            ext.glRenderbufferStorageMultisample = nullptr;
            ext.glResolveMultisampleFramebufferAPPLE = nullptr;
        }
    }
    // When both names are listed the IMG variant wins. The choice also selects the function suffix
    // and the limit enum below, and these three must agree.
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (img || Has("GL_EXT_multisampled_render_to_texture")) {
        auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(
            LookupGLFunction(img ? "glRenderbufferStorageMultisampleIMG"
                                 : "glRenderbufferStorageMultisampleEXT"));
        auto texture = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(
            LookupGLFunction(img ? "glFramebufferTexture2DMultisampleIMG"
                                 : "glFramebufferTexture2DMultisampleEXT"));
        ext.glRenderbufferStorageMultisample = storage;
        ext.glFramebufferTexture2DMultisample = texture;
        if (storage != nullptr && texture != nullptr) {
            gles.hasMultisampleRenderToTexture = true;
            caps.maxSamplesEnum = img ? 0x9135 : 0x8D57;
        } else {
            ext.glRenderbufferStorageMultisample = nullptr;
            ext.glFramebufferTexture2DMultisample = nullptr;
        }
    }
    // Rendering through the render-to-texture extensions resolves the samples implicitly. The
    // Apple extension needs an explicit resolve call, so it counts as multisampling but not as
    // auto-resolve.
    caps.hasMultiSampleAutoResolve = gles.hasMultisampleRenderToTexture;
    caps.hasMultiSample = gles.hasMultisampleRenderToTexture || gles.hasAppleMultisample;
}

// Fills the table partly from flags and partly by real framebuffer tests. The caller must already
// have set hasDepthTextures, hasNativeShadowMaps and halfFloatType.
void ProbeRenderTextureFormats(GraphicsCapabilities& caps) {
    bool* rt = caps.supportsRenderTextureFormat;
    // Clearing first means that a format whose extensions are missing, and which is therefore not
    // probed below, reads as unsupported.
    for (int i = 0; i < kRTFormatTableSize; ++i)
        rt[i] = false;
    const bool textureRG = Has("GL_EXT_texture_rg");
    // These four entries are not probed: ARGB32 is taken as given, and the others follow extension
    // flags.
    rt[kRTARGB32] = true;
    rt[kRTR8] = textureRG;
    rt[kRTDepth] = caps.hasDepthTextures;
    rt[kRTShadowMap] = caps.hasNativeShadowMaps;

    // The caller's bindings are saved here because the probes need their own framebuffer and
    // renderbuffer bound. Both are put back before the function ends.
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gGL.glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    RenderTextureProbeSet probe;
    gGL.glGenFramebuffers(1, &probe.framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, probe.framebuffer);
    gGL.glGenRenderbuffers(1, &probe.depthBuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, probe.depthBuffer);
    // The depth buffer is 8 by 8 like the probe texture, because OpenGL ES 2.0 treats a
    // framebuffer with attachments of different sizes as incomplete.
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gGL.glGenTextures(1, &probe.texture);

    rt[kRTRGB565] = ProbeRenderTextureFormat(probe, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    rt[kRTARGB4444] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    rt[kRTARGB1555] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    // Two permissions are needed: one extension lets a texture hold float data, the other lets
    // such a texture be rendered to. The one- and two-channel variants also depend on
    // GL_EXT_texture_rg.
    if (Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float")) {
        rt[kRTARGBFloat] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_FLOAT);
        if (textureRG) {
            rt[kRTRFloat] = ProbeRenderTextureFormat(probe, GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
            rt[kRTRGFloat] = ProbeRenderTextureFormat(probe, GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        }
    }
    if (Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float")) {
        // The half-float type token comes from caps rather than a literal, so
        // InitGLES20Capabilities must assign halfFloatType before it calls this function.
        const int half = caps.halfFloatType;
        rt[kRTARGBHalf] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, half);
        if (textureRG) {
            rt[kRTRHalf] = ProbeRenderTextureFormat(probe, GL_RED_EXT, GL_RED_EXT, half);
            rt[kRTRGHalf] = ProbeRenderTextureFormat(probe, GL_RG_EXT, GL_RG_EXT, half);
        }
    }

    // Attachments are removed while the probe framebuffer is still bound, since these calls act on
    // the current binding. The saved bindings return before each object is deleted.
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    gGL.glDeleteFramebuffers(1, &probe.framebuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previousRenderbuffer));
    gGL.glDeleteRenderbuffers(1, &probe.depthBuffer);
    gGL.glDeleteTextures(1, &probe.texture);
    // A format the driver refuses leaves an error flag behind; it is an answer, not a fault.
    DrainGLErrors();
}

} // namespace

std::string ParseGLESDriverVersion(const std::string& version) {
    std::istringstream in(version);
    std::vector<std::string> words;
    std::string word;
    while (in >> word && words.size() < 3)
        words.push_back(word);
    // Only the first two characters of the second word are compared, so "ES-CM" passes as well as
    // "ES". Extracted words are not empty, which makes reading words[2][0] valid, and the cast
    // keeps isdigit away from negative char values.
    if (words.size() < 3 || words[0] != "OpenGL" || words[1].compare(0, 2, "ES") != 0 ||
        !std::isdigit(static_cast<unsigned char>(words[2][0])))
        return "n/a";
    // Everything after the third word, from its first non-blank character.
    size_t position = 0;
    for (int i = 0; i < 3; ++i) {
        position = version.find_first_not_of(" \t", position);
        position = version.find_first_of(" \t", position);
    }
    if (position == std::string::npos)
        return "n/a";
    position = version.find_first_not_of(" \t", position);
    if (position == std::string::npos)
        return "n/a";
    return version.substr(position);
}

// Allocates an 8 by 8 texture of the given format without data, attaches it with the shared depth
// buffer and asks whether the framebuffer is complete. The probe framebuffer must already be
// bound. The attachments stay in place for the next probe to replace, and the active unit's 2D
// texture binding is zero on return.
bool ProbeRenderTextureFormat(const RenderTextureProbeSet& probe, int internalFormat, int format,
                              int type) {
    gGL.glBindTexture(GL_TEXTURE_2D, probe.texture);
    // The default minification filter expects mipmaps, and this texture has only level 0. Nearest
    // filtering also avoids relying on linear filtering of float formats, which is a separate
    // extension.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, GLenum(format), GLenum(type),
                     nullptr);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe.texture,
                               0);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  probe.depthBuffer);
    const bool complete = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

void InitGLESStringsAndLimits(GraphicsCapabilities& caps) {
    GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
    caps.rendererString = GLString(GL_RENDERER);
    caps.vendorString = GLString(GL_VENDOR);
    caps.versionString = GLString(GL_VERSION);
    caps.fixedVersionString = caps.versionString;
    caps.driverVersionString = ParseGLESDriverVersion(caps.versionString);
    // The figure is an estimate from system memory, not a driver query: 3000 MB rounds up to 4096
    // and is reported as 1024.
    caps.videoMemoryMB = NextPowerOfTwo(GfxPlatformServicesSlot().Get().GetSystemMemoryMB()) / 4;
    caps.maxVertexAttributes = GetInt(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryingVectors = GetInt(GL_MAX_VARYING_VECTORS);
    caps.maxVertexTextureUnits = GetInt(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    // Zero means that InitMultisampling found no usable extension. The enum then gets a default,
    // but the limit is queried only when multisampling is available, and maxSamples otherwise
    // keeps its earlier value.
    if (caps.maxSamplesEnum == 0)
        caps.maxSamplesEnum = 0x8D57;
    if (caps.hasMultiSample)
        caps.maxSamples = GetInt(GLenum(caps.maxSamplesEnum));
    const std::string& renderer = caps.rendererString;
    caps.isPowerVR = renderer.find("PowerVR") != std::string::npos;
    caps.isMali = renderer.find("Mali") != std::string::npos;
    caps.isAdreno = renderer.find("Adreno") != std::string::npos;
    caps.isTegra = renderer.find("Tegra") != std::string::npos;
    caps.isIntel = renderer.find("Intel") != std::string::npos;
    // Every device of the platform is treated as PowerVR.
    caps.isPowerVR = true;
    gles.clearOnFirstUse = true;
    const GLESExtensionFunctions& ext = *gGLESExt;
    // A listed extension counts only if its functions were also found, so code that tests the flag
    // may call the pointers.
    caps.hasDebugMarkers = Has("GL_EXT_debug_marker") && ext.glPushGroupMarkerEXT != nullptr &&
                           ext.glPopGroupMarkerEXT != nullptr;
    caps.hasNativeAlphaTest = Has("GL_QCOM_alpha_test") && ext.glAlphaFuncQCOM != nullptr;
    caps.hasKHRDebug = Has("GL_KHR_debug") && ext.glDebugMessageControl != nullptr &&
                       ext.glDebugMessageCallback != nullptr;
    gles.emulateDisabledColorWrites = false;
    gles.respecifyWholeBuffers = false;
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    const char* extensions = ExtensionTextFromDriver();
    if (extensions != nullptr)
        PrintLongText(extensions);
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
    // The pointer refers to the global record, so fields that InitGLES20Capabilities fills in
    // after this call are visible through it too.
    gGLESCaps = &gles;
}

void InitGLES20Capabilities(GraphicsCapabilities& caps) {
    GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
    // Wipes results of an earlier initialisation, so anything written to the GLES record must come
    // after this line. The caps argument is not reset.
    gles = GraphicsCapabilitiesGLES();
    // Extension presence is read from the driver through the dispatch table.
    SetGLExtensionStringSource(&ExtensionTextFromDriver);
    LoadGLESExtensionFunctions();
    InitMultisampling(caps);
    InitGLESStringsAndLimits(caps);
    caps.halfFloatType = GL_HALF_FLOAT_OES;
    // The short circuit means the binary cache is initialised only on drivers that list the
    // extension, and the flag is true only if that initialisation also succeeds.
    caps.hasProgramBinaryCache =
        Has("GL_OES_get_program_binary") && InitializeProgramBinaryCache(caps);
    caps.hasUniformBuffers = false;
    caps.highPrecisionFragmentDefault = caps.isTegra || caps.isAdreno;

    caps.shaderLevel = 30;
    caps.shaderLimit = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The limit is queried only when the extension exists, because the enum is unknown to other
    // drivers. A value of 1 means no anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    // One combined limit serves all three fields. Clamping keeps it usable: a driver reporting 96
    // units yields 32, and a failed query that reads 0 yields 1.
    const int units = std::clamp(GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxTexUnits = units;
    caps.maxTexImageUnits = units;
    caps.maxTexCoords = units;
    caps.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInt(GL_MAX_RENDERBUFFER_SIZE);
    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    const bool npot = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two");
    // Without either extension the level is 1, not 0, and OpenGL ES 2.0 itself still allows such
    // textures with clamped addressing and no mipmaps.
    caps.npot = npot ? 2 : 1;
    caps.npotRT = caps.npot;
    caps.hasBGRA8888 = Has("GL_APPLE_texture_format_BGRA8888") ||
                       Has("GL_EXT_texture_format_BGRA8888") ||
                       Has("GL_IMG_texture_format_BGRA8888");
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.hasDXT1 = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.hasDXT3 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3") ||
                   Has("GL_ANGLE_texture_compression_dxt3");
    caps.hasDXT5 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5") ||
                   Has("GL_ANGLE_texture_compression_dxt5");
    caps.hasPVRTC = Has("GL_IMG_texture_compression_pvrtc");
    caps.hasETC1 = Has("GL_OES_compressed_ETC1_RGB8_texture");
    caps.hasATC = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    caps.hasRenderTextures = true;
    caps.hasPackedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    caps.hasStencilInDepthTexture = caps.hasPackedDepthStencil;
    // This must stay between the packed-depth-stencil assignment and hasDepthRenderTextures, which
    // reads the flag. An Adreno driver without the cube-map extension therefore loses depth render
    // textures as well.
    if (caps.isAdreno && !Has("GL_OES_depth_texture_cube_map"))
        caps.hasStencilInDepthTexture = false;
    caps.hasDepthTextures = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasDepthRenderTextures = caps.hasStencilInDepthTexture && caps.hasDepthTextures;
    caps.has24BitDepth = Has("GL_OES_depth24");
    gles.hasDepth24 = caps.has24BitDepth;
    caps.hasNativeShadowMaps = Has("GL_EXT_shadow_samplers");
    caps.hasHalfFloatVertex = Has("GL_OES_vertex_half_float");
    caps.hasSRGBReadWrite = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    caps.hasNonLinearDepth = Has("GL_NV_depth_nonlinear");
    const GLESExtensionFunctions& ext = *gGLESExt;
    caps.hasMapBuffer =
        Has("GL_OES_mapbuffer") && gGlMapBufferOES != nullptr && ext.glUnmapBuffer != nullptr;
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && ext.glMapBufferRange != nullptr &&
                             ext.glUnmapBuffer != nullptr;
    gles.hasMRT = Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") &&
                  gGlDrawBuffersNV != nullptr;
    // Without the NV extensions the count is 1, for the single colour target. With them, a driver
    // reporting 8 is held to 4.
    caps.maxMRTs = gles.hasMRT ? std::clamp(GetInt(GL_MAX_DRAW_BUFFERS_NV), 1, 4) : 1;
    caps.hasDiscardFramebuffer =
        Has("GL_EXT_discard_framebuffer") && gGlDiscardFramebufferEXT != nullptr;
    caps.hasHalfFloatLinear = Has("GL_OES_texture_half_float_linear");
    gles.fullColorMaskForMSAABlend =
        GLESPlatformServicesSlot().Get().GetDeviceGeneration() == 10 &&
        GLESPlatformServicesSlot().Get().IsSystemVersionInRange("4.3", "5.0");
    // InitGLESStringsAndLimits sets isPowerVR for every renderer, so this flag and the next come
    // out true whatever the renderer string says.
    gles.dropNearZeroAlphaTest = caps.isPowerVR || caps.isAdreno;
    gles.smallDynamicDataInClientMemory = (caps.isPowerVR || caps.isAdreno) ? true : caps.isMali;
    gles.indexDataFromClientMemory = true;
    // The renderer match alone is not enough: an Adreno driver whose version string begins "OpenGL
    // ES 3" does not get this flag.
    gles.finishBeforeFirstUpload =
        caps.isAdreno && caps.versionString.find("OpenGL ES 2") != std::string::npos;
    gles.isMaliSecond = caps.isMali;
    gles.singleMappedDynamicBuffers = false;
    gles.buffersForAllVertexData = false;
    gles.hasTextureRG = Has("GL_EXT_texture_rg");

    // Texture formats natively supported (engine texture-format numbers).
    bool* tex = caps.supportsTextureFormat;
    // Unlike the render-texture table, this one is not cleared first. Entries that are not
    // assigned here keep whatever value they had on entry.
    tex[2] = false; // ARGB4444
    tex[5] = false; // ARGB32
    tex[8] = false;
    tex[9] = false;
    tex[10] = caps.hasDXT1;
    tex[11] = caps.hasDXT3;
    tex[12] = caps.hasDXT5;
    tex[14] = caps.hasBGRA8888;
    for (int format = 30; format <= 33; ++format)
        tex[format] = caps.hasPVRTC;
    tex[34] = caps.hasETC1;
    tex[35] = caps.hasATC;
    tex[36] = caps.hasATC;
    // Runs last because it reads the depth-texture, shadow-map and half-float values stored above.
    ProbeRenderTextureFormats(caps);
}
