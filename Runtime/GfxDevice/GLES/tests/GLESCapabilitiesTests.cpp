// The OpenGL ES 2.0 capability set-up on Mesa's software driver, and with driver strings,
// limits and entry points injected through the dispatch table.

#include "GLESTestSupport.h"

#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"

#include <cstdlib>
#include <string>

namespace {

// Runs InitGLES20Capabilities against the driver or against injected answers, and checks the
// global records it fills. InitWith carries data from GLInjection's maps, through the replaced
// glGetString, glGetIntegerv and loader of gGL, into gGraphicsCaps, gGLESCaps and gGLESExt, which
// the tests then read. The maps are cleared only by the next set-up, so a test fills them before
// InitWith, and what it injected earlier still holds in its later calls. The fixture resets
// gGraphicsCaps before and after each test because the record outlives them.
class GLESCapabilitiesTest : public GLESTest {
protected:
    void SetUp() override {
        GLESTest::SetUp();
        gGraphicsCaps.ResetToDefaults();
    }
    void TearDown() override {
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLESTest::TearDown();
    }
    // Runs the set-up with the given extension text (and the injection installed).
    void InitWith(const std::string& extensions) {
        // Only the extension text is replaced here. Other injected values stay, and gGraphicsCaps
        // is not reset, so a flag expected to turn false in a later call relies on the set-up
        // overwriting it.
        GLInjection::Get().strings[GL_EXTENSIONS] = extensions;
        GLInjection::Get().Install();
        EngineLogCapture quiet;
        InitGLES20Capabilities(gGraphicsCaps);
    }
};

// The tests use only its address, as a non-null entry point they can recognise. Its signature
// differs from the functions it stands for, so calling it through the extension table would be
// undefined behaviour.
void GL_APIENTRY FakeVoid() {}

// The first three words are dropped and the rest is returned with its spaces: "OpenGL ES 3.2 Mesa
// 22.3.6" loses "OpenGL", "ES" and "3.2" and gives "Mesa 22.3.6". Text that does not fit the
// pattern gives "n/a", never an empty string.
TEST(GLESDriverVersionTest, ParsesTheWordsAfterTheVersion) {
    const struct {
        const char* version;
        const char* driver;
    } cases[] = {
        {"OpenGL ES 2.0 IMGSGX543-124.1", "IMGSGX543-124.1"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES-CM 1.1 driver x", "driver x"}, // the second word: first two letters
        {"OpenGL ES 2.0", "n/a"},                  // three words only
        {"OpenGL ES two driver", "n/a"},           // third word without a digit
        {"WebGL ES 2.0 driver", "n/a"},
        {"", "n/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGLESDriverVersion(c.version), c.driver) << c.version;
}

// Nothing is injected here, so the expectations describe Mesa's llvmpipe and would not hold on
// another driver.
TEST_F(GLESCapabilitiesTest, MesaFillsTheRecord) {
    {
        EngineLogCapture quiet;
        InitGLES20Capabilities(gGraphicsCaps);
    }
    const GraphicsCapabilities& caps = gGraphicsCaps;
    EXPECT_NE(caps.rendererString.find("llvmpipe"), std::string::npos) << caps.rendererString;
    EXPECT_EQ(caps.versionString.compare(0, 10, "OpenGL ES "), 0);
    EXPECT_NE(caps.driverVersionString, "n/a");
    EXPECT_TRUE(caps.isPowerVR); // forced on every device
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.shaderLimit, 4);
    EXPECT_GE(caps.maxVertexAttributes, 11);
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GE(caps.maxTexUnits, 8);
    // 32 is the ceiling of the clamp that InjectedStringsAndClamps reaches with a reported 48.
    EXPECT_LE(caps.maxTexUnits, 32);
    EXPECT_EQ(caps.halfFloatType, GL_HALF_FLOAT_OES);
    EXPECT_TRUE(caps.hasRenderTextures);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]); // RGB565 renders on Mesa
    EXPECT_FALSE(caps.supportsTextureFormat[5]);      // ARGB32 is always converted
    EXPECT_FALSE(caps.hasUniformBuffers);
    // The null test comes first so that a set-up which left no record fails the expectation
    // instead of crashing.
    EXPECT_TRUE(gGLESCaps != nullptr && gGLESCaps->clearOnFirstUse);
    // Mesa's extension text, as read through the table, answers whole words only.
    const char* extensions = reinterpret_cast<const char*>(gGL.glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    EXPECT_TRUE(FindWholeWord(extensions, "GL_OES_packed_depth_stencil"));
    // This is a prefix of the extension found above, and the next name is a tail of it. A plain
    // substring search would accept both.
    EXPECT_FALSE(FindWholeWord(extensions, "GL_OES_packed_depth"));
    EXPECT_FALSE(FindWholeWord(extensions, "OES_packed_depth_stencil"));
    EXPECT_EQ(caps.hasPackedDepthStencil, true);
    EXPECT_EQ(caps.hasTwoSidedStencil, caps.hasPackedDepthStencil);
    // A true OpenGL ES 2.0 (MESA_GLES_VERSION_OVERRIDE=2.0) and Mesa's 3.x answer alike.
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    // The null test must come first, as building a std::string from a null pointer is undefined.
    // With the variable unset or different, the version is not checked further.
    if (override != nullptr && std::string(override) == "2.0") {
        EXPECT_EQ(caps.versionString.compare(0, 13, "OpenGL ES 2.0"), 0) << caps.versionString;
    }
}

TEST_F(GLESCapabilitiesTest, InjectedStringsAndClamps) {
    GLInjection& inject = GLInjection::Get();
    inject.strings[GL_RENDERER] = "Adreno (TM) 320";
    inject.strings[GL_VERSION] = "OpenGL ES 2.0 V@14.0 AU@ (CL@)";
    // A reported limit of 0 is raised to 1, for the texture units and the texture coordinates
    // alike.
    inject.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 0;
    InitWith("GL_OES_packed_depth_stencil GL_OES_texture_npot");
    EXPECT_EQ(gGraphicsCaps.maxTexUnits, 1);
    EXPECT_EQ(gGraphicsCaps.maxTexCoords, 1);
    EXPECT_TRUE(gGraphicsCaps.isAdreno);
    EXPECT_TRUE(gGraphicsCaps.highPrecisionFragmentDefault);
    EXPECT_FALSE(gGraphicsCaps.hasStencilInDepthTexture); // Adreno without depth cube maps
    EXPECT_TRUE(gGLESCaps->finishBeforeFirstUpload);
    EXPECT_EQ(gGraphicsCaps.driverVersionString, "V@14.0 AU@ (CL@)");
    EXPECT_EQ(gGraphicsCaps.npot, 2);

    // These limits lie above the ceilings: 48 units become 32 and 8 draw buffers become 4. The
    // Adreno renderer and version strings from above are still injected.
    inject.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 48;
    inject.integers[GL_MAX_DRAW_BUFFERS_NV] = 8;
    // The loader looks in entryPoints before it asks the driver, so the function is found whether
    // or not Mesa has it.
    inject.entryPoints["glDrawBuffersNV"] = reinterpret_cast<void*>(&FakeVoid);
    InitWith("GL_NV_draw_buffers GL_NV_fbo_color_attachments");
    EXPECT_EQ(gGraphicsCaps.maxTexUnits, 32);
    EXPECT_EQ(gGraphicsCaps.maxMRTs, 4);
    EXPECT_EQ(gGraphicsCaps.npot, 1);
    // Extension text and entry point stay the same, so only the limit changes: 0 draw buffers are
    // raised to 1.
    inject.integers[GL_MAX_DRAW_BUFFERS_NV] = 0;
    InitWith("GL_NV_draw_buffers GL_NV_fbo_color_attachments");
    EXPECT_EQ(gGraphicsCaps.maxMRTs, 1);
}

TEST_F(GLESCapabilitiesTest, ImgRenderToTextureWinsOverExt) {
    GLInjection& inject = GLInjection::Get();
    void* fake = reinterpret_cast<void*>(&FakeVoid);
    for (const char* name :
         {"glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG",
          "glRenderbufferStorageMultisampleEXT", "glFramebufferTexture2DMultisampleEXT",
          "glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE"})
        inject.entryPoints[name] = fake;
    // The two limits differ so that maxSamples shows which one was read: 4 for the IMG extension,
    // 2 for the EXT one.
    inject.integers[0x9135] = 4;
    inject.integers[0x8D57] = 2;
    InitWith("GL_IMG_multisampled_render_to_texture GL_EXT_multisampled_render_to_texture "
             "GL_APPLE_framebuffer_multisample");
    EXPECT_EQ(gGraphicsCaps.maxSamplesEnum, 0x9135);
    EXPECT_EQ(gGraphicsCaps.maxSamples, 4);
    EXPECT_TRUE(gGLESCaps->hasAppleMultisample);
    EXPECT_TRUE(gGLESCaps->hasMultisampleRenderToTexture);
    EXPECT_TRUE(gGraphicsCaps.hasMultiSample);
    EXPECT_EQ(reinterpret_cast<void*>(gGLESExt->glResolveMultisampleFramebufferAPPLE), fake);

    // All six entry points are still injected, so the extension text alone moves the choice to EXT
    // and drops the APPLE path.
    InitWith("GL_EXT_multisampled_render_to_texture");
    EXPECT_EQ(gGraphicsCaps.maxSamplesEnum, 0x8D57);
    EXPECT_EQ(gGraphicsCaps.maxSamples, 2);
    EXPECT_FALSE(gGLESCaps->hasAppleMultisample);

    // Both steps are needed. Hiding alone would leave the fake, which the loader finds first, and
    // erasing alone would let the loader ask the driver.
    inject.entryPoints.erase("glFramebufferTexture2DMultisampleEXT");
    inject.hiddenEntryPoints.insert("glFramebufferTexture2DMultisampleEXT");
    InitWith("GL_EXT_multisampled_render_to_texture");
    EXPECT_FALSE(gGraphicsCaps.hasMultiSample);
    // The EXT storage function can still be found, but one function of the pair is no use alone,
    // so its pointer is expected to be null too.
    EXPECT_EQ(gGLESExt->glRenderbufferStorageMultisample, nullptr);
}

TEST_F(GLESCapabilitiesTest, DebugEntryPointFallbacks) {
    GLInjection& inject = GLInjection::Get();
    void* fake = reinterpret_cast<void*>(&FakeVoid);
    // Hiding all four names keeps the driver's own functions out of the result. The plain names
    // injected below are still found, because entryPoints is searched before the hidden set.
    for (const char* name : {"glDebugMessageControlKHR", "glDebugMessageCallbackKHR",
                             "glDebugMessageControl", "glDebugMessageCallback"})
        inject.hiddenEntryPoints.insert(name);
    inject.entryPoints["glDebugMessageControl"] = fake;
    inject.entryPoints["glDebugMessageCallback"] = fake;
    InitWith("GL_KHR_debug");
    EXPECT_EQ(reinterpret_cast<void*>(gGLESExt->glDebugMessageControl), fake);
    EXPECT_TRUE(gGraphicsCaps.hasKHRDebug);

    // Only one KHR name: it is kept, the plain names are not tried, no KHR debug.
    inject.entryPoints["glDebugMessageControlKHR"] = fake;
    InitWith("GL_KHR_debug");
    EXPECT_EQ(reinterpret_cast<void*>(gGLESExt->glDebugMessageControl), fake);
    // Both control names give the same fake, so the check above cannot tell them apart. The null
    // callback does: its plain name is still injected and would have been found had it been tried.
    EXPECT_EQ(gGLESExt->glDebugMessageCallback, nullptr);
    EXPECT_FALSE(gGraphicsCaps.hasKHRDebug);
}

TEST_F(GLESCapabilitiesTest, ExtensionTableDecidesFormats) {
    const struct {
        const char* extensions;
        // Each flag is compared with one index of supportsTextureFormat: dxt1 with 10, dxt5 with
        // 12, pvrtc with 32, etc1 with 34, atc with 36 and bgra with 14.
        bool dxt1, dxt5, pvrtc, etc1, atc, bgra;
    } cases[] = {
        {"", false, false, false, false, false, false},
        {"GL_EXT_texture_compression_s3tc", true, true, false, false, false, false},
        {"GL_EXT_texture_compression_dxt1", true, false, false, false, false, false},
        {"GL_IMG_texture_compression_pvrtc GL_OES_compressed_ETC1_RGB8_texture", false, false, true,
         true, false, false},
        {"GL_ATI_texture_compression_atitc GL_IMG_texture_format_BGRA8888", false, false, false,
         false, true, true},
    };
    for (const auto& c : cases) {
        // The rows share one record, so they also show that old support is withdrawn: index 12 is
        // true after the s3tc row and must be false after the dxt1 row.
        InitWith(c.extensions);
        EXPECT_EQ(gGraphicsCaps.hasDXT1, c.dxt1) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[10], c.dxt1) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[12], c.dxt5) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[32], c.pvrtc) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[34], c.etc1) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[36], c.atc) << c.extensions;
        EXPECT_EQ(gGraphicsCaps.supportsTextureFormat[14], c.bgra) << c.extensions;
        EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[0]);
        EXPECT_FALSE(gGraphicsCaps.supportsRenderTextureFormat[16]); // R8 needs texture_rg
    }
}

// The cache needs the extension, at least one binary format and a renderer that is not refused.
// Each negative case below takes away one of these and keeps the others.
TEST_F(GLESCapabilitiesTest, ProgramBinaryCacheDecision) {
    GLInjection& inject = GLInjection::Get();
    void* fake = reinterpret_cast<void*>(&FakeVoid);
    inject.entryPoints["glGetProgramBinaryOES"] = fake;
    inject.entryPoints["glProgramBinaryOES"] = fake;
    inject.integers[GL_NUM_PROGRAM_BINARY_FORMATS_OES] = 1;
    InitWith("GL_OES_get_program_binary");
    EXPECT_TRUE(gGraphicsCaps.hasProgramBinaryCache);
    InitWith("");
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryCache);
    inject.strings[GL_RENDERER] = "Vivante GC1000";
    InitWith("GL_OES_get_program_binary");
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryCache);
    inject.strings[GL_RENDERER] = "Immersion.16";
    InitWith("GL_OES_get_program_binary");
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryCache);
    // Erasing the entry brings back the driver's own renderer string, so the format count of 0 is
    // the only reason left for the cache to be off.
    inject.strings.erase(GL_RENDERER);
    inject.integers[GL_NUM_PROGRAM_BINARY_FORMATS_OES] = 0;
    InitWith("GL_OES_get_program_binary");
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryCache);
}

// Run with MESA_SHADER_CACHE_DISABLE=true (a CTest entry does): the driver offers no binary
// formats and the cache stays off.
TEST_F(GLESCapabilitiesTest, MesaWithoutShaderCacheHasNoBinaryCache) {
    const char* disabled = std::getenv("MESA_SHADER_CACHE_DISABLE");
    if (disabled == nullptr || std::string(disabled) != "true")
        GTEST_SKIP() << "needs MESA_SHADER_CACHE_DISABLE=true";
    EngineLogCapture quiet;
    InitGLES20Capabilities(gGraphicsCaps);
    // Starting at -1 tells a real answer of 0 from a query that wrote nothing.
    GLint formats = -1;
    gGL.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    EXPECT_EQ(formats, 0);
    EXPECT_FALSE(gGraphicsCaps.hasProgramBinaryCache);
}

TEST_F(GLESCapabilitiesTest, NullStringsBecomeUnknown) {
    GLInjection& inject = GLInjection::Get();
    inject.Install();
    // This has to follow Install, which sets glGetString itself. The extension query still gets an
    // empty text, while every other string is null.
    gGL.glGetString = [](GLenum name) -> const GLubyte* {
        return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>("") : nullptr;
    };
    EngineLogCapture log;
    InitGLES20Capabilities(gGraphicsCaps);
    EXPECT_EQ(gGraphicsCaps.rendererString, "<unknown>");
    EXPECT_EQ(gGraphicsCaps.driverVersionString, "n/a");
}

} // namespace
