// The Metal device as call lists of the stand-in: creation, the frame cycle through the
// application layer's entry points, clears, targets, draw preparation with its caches,
// vertex buffers and rings, immediate mode, programs with fog variants, textures and
// samplers.
#include "MetalDeviceTestSupport.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "Testing/LogCapture.h"

#include <cstring>

namespace {

using GfxDeviceMetalTest = MetalDeviceTest;

TEST(GfxDeviceMetalCreation, WithoutMetalCreationGivesNone) {
    GetMetalRecorder() = MetalRecorder();
    GetMetalRecorder().metalAvailable = false;
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    GetMetalRecorder() = MetalRecorder();
}

TEST_F(GfxDeviceMetalTest, CreationFillsTheCapabilitiesAndTheSharedState) {
    EXPECT_EQ(metal->GetRenderer(), kGfxRendererMetal);
    EXPECT_FALSE(metal->UsesOpenGLTextureCoords());
    EXPECT_TRUE(metal->IsThreadable());
    EXPECT_EQ(metal->GetBufferedFrameLimit(), -1);
    EXPECT_EQ(metal->GetFramebufferDepthFormat(), 2);
    EXPECT_EQ(gGraphicsCaps.shaderLevel, 30);
    EXPECT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    EXPECT_EQ(gGraphicsCaps.maxMRTs, 4);
    EXPECT_EQ(gGraphicsCaps.vendorString, "Apple");
    EXPECT_EQ(gGraphicsCaps.rendererString, "Stand-in Metal GPU");
    EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[14]);
    EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[33]);
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[9]);
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[19]);
    EXPECT_FALSE(gGraphicsCaps.supportsRenderTextureFormat[7]);
    for (const void* c : GetMetalContext().classes)
        EXPECT_NE(c, nullptr);
    EXPECT_EQ(metal->GetNativeGfxDevice(), GetMetalContext().device.get());
    // The default vertex colour (16 bytes) and the fog buffer.
    EXPECT_EQ(Calls("newBufferWithBytes:length:options: 16 0").size(), 1u);
    EXPECT_EQ(Calls("newBufferWithLength:options: 32768 0").size(), 1u);
    // The back-buffer copies are the device's back-buffer surfaces.
    EXPECT_EQ(reinterpret_cast<RenderSurfaceMetal*>(metal->GetBackBufferColorSurface()),
              &GetMetalContext().backBufferColor);
}

TEST_F(GfxDeviceMetalTest, DeviceIsMadeForRenderer16ThroughTheCreatorSlot) {
    RegisterGfxDeviceMetal(true);
    GfxDevice* made = CreateRealGfxDevice(kGfxRendererMetal, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRenderer(), kGfxRendererMetal);
    delete made;
    RegisterGfxDeviceMetal(false);
}

TEST_F(GfxDeviceMetalTest, FrameStartSetsTheDisplayTargetsThroughTheDevice) {
    const int before = metal->RenderTargetChanges();
    StartFrame(1);
    EXPECT_EQ(metal->RenderTargetChanges(), before + 1);
    EXPECT_EQ(metal->CurrentFrame(), 1);
    EXPECT_EQ(s_FramesStarted, 1);
    // BeginFrame asks the application layer once per frame number.
    metal->BeginFrame();
    EXPECT_EQ(s_FramesStarted, 1);
    EXPECT_TRUE(metal->IsInsideFrame());
    EXPECT_EQ(metal->GetCurrentTargetWidth(), 64);
    EXPECT_EQ(metal->GetCurrentTargetHeight(), 32);
    int viewport[4];
    metal->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);

    // The same targets again: no pass ends, no state is invalidated.
    const int changes = metal->RenderTargetChanges();
    RenderSurfaceHandle colors[1] = {metal->GetActiveRenderColorSurface(0)};
    metal->SetRenderTargets(1, colors, metal->GetActiveRenderDepthSurface(), 0, 0);
    EXPECT_EQ(metal->RenderTargetChanges(), changes);

    metal->EndFrame();
    EXPECT_FALSE(metal->IsInsideFrame());
    const size_t mark = GetMetalRecorder().calls.size();
    metal->PresentFrame();
    EXPECT_EQ(s_Presents, 1);
    EXPECT_TRUE(Calls("endEncoding", mark).empty()); // no pass was open
}

TEST_F(GfxDeviceMetalTest, ClearOfAPendingPassClearsThroughLoadActionsAndNeverLoadsTheDisplay) {
    StartFrame(1);
    const float red[4] = {1, 0, 0, 1};
    metal->Clear(kMetalClearColor | kMetalClearDepth, red, 1.0f, 0);
    EXPECT_EQ(Calls("renderCommandEncoder"),
              std::vector<std::string>{"renderCommandEncoderWithDescriptor: color0 load 2 store 1 "
                                       "depth load 2 store 1 stencil load 0 store 1"});
    // Inside the open pass a clear draws (the quad clear) instead of starting a pass.
    metal->Clear(kMetalClearColor, red, 1.0f, 0);
    EXPECT_EQ(Calls("renderCommandEncoder").size(), 1u);
}

TEST_F(GfxDeviceMetalTest, RenderSurfacesRegisterTheirTexturesAndGoWithoutDanglingTargets) {
    StartFrame(1);
    RenderSurfaceHandle color =
        metal->CreateRenderColorSurface(77, 16, 16, 4, 0, 2, 0, kMetalSurfaceSRGB);
    RenderSurfaceHandle depth = metal->CreateRenderDepthSurface(78, 16, 16, 4, 2, 2, 0);
    ASSERT_NE(metal->TextureForID(77), nullptr);
    EXPECT_EQ(metal->TextureForID(77)->pixelFormat, 81u);
    EXPECT_EQ(metal->TextureForID(77)->samples, 4);
    metal->SetRenderTargets(1, &color, depth, 0, 9);
    EXPECT_EQ(GetMetalContext().targets.face, 5);

    // The resolve makes the destination show the resolve texture.
    RenderSurfaceHandle shown = metal->CreateRenderColorSurface(79, 16, 16, 1, 0, 2, 0, 64);
    metal->ResolveColorSurface(color, shown);
    EXPECT_EQ(metal->TextureForID(79),
              reinterpret_cast<RenderSurfaceMetal*>(color)->extraTexture);
    metal->DiscardContents(color);
    EXPECT_EQ(reinterpret_cast<RenderSurfaceMetal*>(color)->loadFlag, 2);

    metal->DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(metal->TextureForID(77), nullptr);
    EXPECT_EQ(metal->GetActiveRenderColorSurface(0), nullptr);
    metal->DestroyRenderSurface(depth);
    metal->DestroyRenderSurface(shown);
    // Back-buffer surfaces are kept.
    RenderSurfaceHandle back = metal->GetBackBufferColorSurface();
    metal->DestroyRenderSurface(back);
    EXPECT_NE(back, nullptr);
}

TEST_F(GfxDeviceMetalTest, ScreenshotReadsTheBottomRowsFirstAsRGBA) {
    StartFrame(1);
    // Fill the display: row r (texture order, top first) holds BGRA (r, 0, 0, 255).
    MetalTexture& t = *GetMetalContext().backBufferColor.texture;
    t.bytes.assign(size_t(t.width) * t.height * 4, 0);
    for (int r = 0; r < t.height; ++r)
        for (int x = 0; x < t.width; ++x) {
            uint8_t* p = &t.bytes[(size_t(r) * t.width + x) * 4];
            p[0] = uint8_t(r);
            p[3] = 255;
        }
    std::vector<uint8_t> rgba(4 * 2 * 2);
    ASSERT_TRUE(metal->CaptureScreenshot(0, 0, 2, 2, rgba.data()));
    // The image's first row is the engine's bottom row: the texture's last row (31).
    EXPECT_EQ(rgba[2], 31); // blue of BGRA moved to RGBA
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[8 + 2], 30);
    // A new command buffer follows the read-back.
    EXPECT_NE(GetMetalContext().commandBuffer, nullptr);
}

TEST_F(GfxDeviceMetalTest, GrabWithoutAnOpenPassDoesNothingAndWithOneCopiesByBlit) {
    StartFrame(1);
    RenderSurfaceHandle grab = metal->CreateRenderColorSurface(90, 8, 8, 1, 0, 2, 0, 0);
    const size_t mark = GetMetalRecorder().calls.size();
    metal->GrabIntoRenderTexture(grab, nullptr, 0, 0, 8, 8);
    EXPECT_TRUE(Calls("blitCommandEncoder", mark).empty());
    const float black[4] = {0, 0, 0, 1};
    metal->Clear(kMetalClearColor, black, 1.0f, 0);
    metal->GrabIntoRenderTexture(grab, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(Calls("copyFromTexture", mark), std::vector<std::string>{"copyFromTexture 0 0 8x8 to 0 0"});
    EXPECT_EQ(GetMetalContext().encoderState, kMetalPassPending);
    metal->DestroyRenderSurface(grab);
}

} // namespace
