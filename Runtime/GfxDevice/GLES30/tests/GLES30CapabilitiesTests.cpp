// The OpenGL ES 3.0 capability set-up on Mesa, and with injected renderer strings.

#include "GLES30TestSupport.h"

#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES30/GLES30Capabilities.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"

namespace {

// The fixture runs the real capability set-up against whatever strings the GL injection hands out.
// Results land in the globals gGraphicsCaps and gGraphicsCapsGLES, which outlive a test, so
// TearDown resets the first and drops the extension string source before the base class finishes.
class GLES30CapabilitiesTest : public GLES30Test {
protected:
    void TearDown() override {
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLES30Test::TearDown();
    }
    // May run several times in one test: the reset keeps a value found for an earlier renderer
    // from passing as one found for this renderer. The returned reference is the global itself, so
    // it shows the latest run.
    GraphicsCapabilities& Init() {
        GLInjection::Get().Install();
        gGraphicsCaps.ResetToDefaults();
        EngineLogCapture quiet;
        InitGLES30Capabilities(gGraphicsCaps);
        return gGraphicsCaps;
    }
};

TEST_F(GLES30CapabilitiesTest, MesaReportsTheOpenGLES30Set) {
    const GraphicsCapabilities& caps = Init();
    const GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_LE(caps.maxVertexAttributes, 11);
    EXPECT_EQ(caps.halfFloatType, GL_HALF_FLOAT);
    EXPECT_TRUE(caps.hasMultiSample);
    EXPECT_GE(caps.maxSamples, 4);
    EXPECT_TRUE(caps.hasUniformBuffers);
    EXPECT_TRUE(caps.highPrecisionFragmentDefault);
    EXPECT_EQ(caps.maxMRTs, 4);
    EXPECT_EQ(caps.npot, 2);
    EXPECT_TRUE(caps.hasETC1);
    EXPECT_TRUE(gles.hasETC2);
    EXPECT_FALSE(caps.hasSRGBReadWrite);
    EXPECT_TRUE(caps.hasPackedDepthStencil && caps.hasDepthTextures && caps.hasNativeShadowMaps);
    EXPECT_GE(gles.maxUniformBlockSize, 16384);
    EXPECT_GE(gles.maxVertexUniformComponents, 1024);
    EXPECT_TRUE(gles.transformFeedbackSkinning);
    EXPECT_TRUE(gles.mapDynamicBuffers);
    EXPECT_TRUE(gles.uniformBuffersForSkinning);
    EXPECT_FALSE(gles.isMaliEmulator);
    EXPECT_TRUE(gles.shaderBinariesAllowed);
    // Render-texture formats: the always-on set, never 10, the float set with Mesa's
    // GL_EXT_color_buffer_float.
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        EXPECT_TRUE(caps.supportsRenderTextureFormat[format]) << format;
    EXPECT_FALSE(caps.supportsRenderTextureFormat[10]);
    // The expectation follows the driver: the seven float formats must be supported when the
    // extension is listed and unsupported when it is not, so the test holds either way.
    const bool floats = IsGLExtensionSupported("GL_EXT_color_buffer_float");
    for (int format : {2, 9, 11, 12, 13, 14, 15})
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], floats) << format;
    // The ES 3 entry points are reachable through the extension table.
    EXPECT_NE(gGLESExt->glMapBufferRange, nullptr);
    EXPECT_NE(gGLESExt->glRenderbufferStorageMultisample, nullptr);
    EXPECT_NE(gGLESExt->glGenQueries, nullptr);
}

TEST_F(GLES30CapabilitiesTest, RendererStringsSwitchTheGPUSpecificValues) {
    struct Case {
        const char* renderer;
        const char* extensions;
        bool map;
        bool emulator;
        // The number grades the float support expected: 0 means formats 2, 11 and 13 are off, 1
        // turns on 2 and 13, and 2 turns on 11 as well.
        int halfOnly; // 1: only the half-float render-texture formats
    };
    const Case cases[] = {
        {"Adreno (TM) 530", "GL_EXT_color_buffer_half_float", false, false, 1},
        {"Mali OpenGL ES Emulator", "", true, true, 0},
        {"PowerVR Rogue", "GL_EXT_color_buffer_float", true, false, 2},
    };
    for (const Case& c : cases) {
        // The strings have to be in place before Init, which sets the capabilities from them. The
        // empty extension list of the second case leaves formats 2, 11 and 13 off.
        GLInjection::Get().strings[GL_RENDERER] = c.renderer;
        GLInjection::Get().strings[GL_EXTENSIONS] = c.extensions;
        const GraphicsCapabilities& caps = Init();
        const GraphicsCapabilitiesGLES& gles = gGraphicsCapsGLES;
        EXPECT_EQ(gles.mapDynamicBuffers, c.map) << c.renderer;
        EXPECT_EQ(gles.uniformBuffersForSkinning, c.map) << c.renderer;
        EXPECT_EQ(gles.isMaliEmulator, c.emulator) << c.renderer;
        EXPECT_EQ(caps.supportsRenderTextureFormat[2], c.halfOnly != 0) << c.renderer;
        EXPECT_EQ(caps.supportsRenderTextureFormat[13], c.halfOnly != 0) << c.renderer;
        EXPECT_EQ(caps.supportsRenderTextureFormat[11], c.halfOnly == 2) << c.renderer;
        // No case lists an anisotropic-filter extension, so the level stays at 1.
        EXPECT_FALSE(caps.hasAnisoFilter);
        EXPECT_EQ(caps.maxAnisoLevel, 1);
    }
}

} // namespace
