// The Metal display surface over the recording stand-in: what each configuration creates and
// registers, the frame's drawable, copy, present and commit, and the completed frame numbers.
#include "Classes/Ondra/MetalHelper.h"

#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "Utilities/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Builds a surface in the order the tests rely on: system buffers, target buffers, depth buffer,
// then registration with the engine. The sizes and the sample count must be set before the first
// of these calls, since they decide what gets created. A samples value of 0 gives single-sample
// textures.
OndraDisplaySurfaceMTL Make(int sw, int sh, int tw, int th, int samples) {
    OndraDisplaySurfaceMTL s;
    s.systemWidth = sw;
    s.systemHeight = sh;
    s.targetWidth = tw;
    s.targetHeight = th;
    s.msaaSamples = samples;
    CreateSystemBuffersMTL(s);
    CreateTargetBuffersMTL(s);
    CreateDepthBufferMTL(s);
    RegisterEngineSurfacesMTL(s);
    return s;
}

// Compares whole strings, so an expected call must match the recorded text exactly, label
// included. The recorder is global and keeps collecting, which is why each test begins by
// replacing it with a fresh one.
bool Has(const std::string& call) {
    const auto& calls = GetMetalRecorder().calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(MetalSurface, SameSizeRendersStraightIntoTheDrawable) {
    GetMetalRecorder() = MetalRecorder();
    OndraDisplaySurfaceMTL s = Make(750, 1334, 750, 1334, 0);
    // Equal sizes without multisampling need no texture in between: there is no separate target
    // and no system colour buffer, and the engine's colour buffer points at the drawable itself
    // once the display frame has started.
    EXPECT_FALSE(s.hasTarget);
    EXPECT_EQ(s.colorFormat, 80u);
    EXPECT_EQ(s.systemColorBuffer, nullptr);
    EXPECT_TRUE(Has("newTexture 750x1334 format 252 samples 1"));
    EXPECT_TRUE(Has("newTexture 750x1334 format 253 samples 1"));
    const uint32_t frame = StartFrameMTL(s);
    ASSERT_TRUE(StartDisplayFrameMTL(s));
    EXPECT_EQ(s.ondraColorBuffer->texture, &s.drawableTexture);
    PreparePresentMTL(s);
    PresentMTL(s);
    EndDisplayFrameMTL(s);
    EndFrameMTL();
    EXPECT_TRUE(Has("presentDrawable"));
    EXPECT_TRUE(Has("commit"));
    // Committing does not complete a frame. Its number is reported only when the recorder plays
    // the GPU finishing, so the list must be empty before that and hold exactly this frame after
    // it.
    EXPECT_TRUE(GetMetalRecorder().completedFrames.empty());
    GetMetalRecorder().FinishGPUWork(); // the GPU finished the frame
    EXPECT_EQ(GetMetalRecorder().completedFrames, std::vector<uint32_t>{frame});
    DestroyEngineSurfacesMTL(s);
}

TEST(MetalSurface, MultisamplingResolvesIntoTheDrawable) {
    GetMetalRecorder() = MetalRecorder();
    OndraDisplaySurfaceMTL s = Make(750, 1334, 750, 1334, 4);
    // The sizes are equal here too, but the four samples need a texture of their own. The engine
    // draws into targetAAColorRT and the drawable becomes the resolve destination, so no scaled
    // copy is involved.
    EXPECT_TRUE(s.hasAA);
    EXPECT_TRUE(Has("newTexture 750x1334 format 80 samples 4 label targetAAColorRT"));
    StartFrameMTL(s);
    ASSERT_TRUE(StartDisplayFrameMTL(s));
    EXPECT_EQ(s.ondraColorBuffer->texture, &s.targetAAColorRT);
    EXPECT_EQ(s.ondraColorBuffer->resolveOrStencil, &s.drawableTexture);
    EndFrameMTL();
    DestroyEngineSurfacesMTL(s);
}

TEST(MetalSurface, ASmallerTargetIsCopiedFlipped) {
    GetMetalRecorder() = MetalRecorder();
    OndraDisplaySurfaceMTL s = Make(640, 1136, 320, 568, 0);
    ASSERT_TRUE(s.hasTarget);
    ASSERT_NE(s.systemColorBuffer, nullptr);
    StartFrameMTL(s);
    ASSERT_TRUE(StartDisplayFrameMTL(s));
    // With a smaller target the drawable belongs to the system colour buffer, and the engine's
    // picture gets there only through the copy made by PreparePresentMTL.
    EXPECT_EQ(s.systemColorBuffer->texture, &s.drawableTexture);
    PreparePresentMTL(s);
    char expected[128];
    // The texel step is one over the target size, with the vertical one negative for the flip:
    // 1/320 prints as 0.003125 and -1/568 as -0.00176056. The match is on text, so the %g format
    // here has to agree with the recorder's.
    std::snprintf(expected, sizeof expected, "scaledCopy 320x568 -> 640x1136 texel (%g, %g)",
                  1.0 / 320, -1.0 / 568);
    EXPECT_TRUE(Has(expected));
    EndFrameMTL();
    DestroyEngineSurfacesMTL(s);
}

TEST(MetalSurface, WithoutADrawableNothingIsPresented) {
    GetMetalRecorder() = MetalRecorder();
    OndraDisplaySurfaceMTL s = Make(100, 100, 100, 100, 0);
    // Set after the buffers are made and before the display frame starts, because that start is
    // where the drawable is acquired. The present that follows the failed start must leave no
    // trace in the recorder.
    GetMetalRecorder().drawableAvailable = false;
    StartFrameMTL(s);
    EXPECT_FALSE(StartDisplayFrameMTL(s));
    PresentMTL(s);
    EndFrameMTL();
    EXPECT_FALSE(Has("presentDrawable"));
    DestroyEngineSurfacesMTL(s);
}

// Two displays in one frame: each acquires, presents and releases its own drawable, and one
// command buffer, committed once, carries them both.
TEST(MetalSurface, TwoDisplaysShareOneCommandBufferAFrame) {
    GetMetalRecorder() = MetalRecorder();
    OndraDisplaySurfaceMTL main = Make(750, 1334, 750, 1334, 0);
    // The two displays take different paths on purpose: main renders directly into its drawable,
    // while external scales 1280x720 up to 1920x1080 and so receives its drawable in the system
    // colour buffer.
    OndraDisplaySurfaceMTL external = Make(1920, 1080, 1280, 720, 0);
    // The frame is started once, through main, and ended once; only the display calls are repeated
    // for each surface.
    const uint32_t frame = StartFrameMTL(main);
    for (OndraDisplaySurfaceMTL* display : {&main, &external})
        ASSERT_TRUE(StartDisplayFrameMTL(*display));
    EXPECT_EQ(main.ondraColorBuffer->texture, &main.drawableTexture);
    EXPECT_EQ(external.systemColorBuffer->texture, &external.drawableTexture);
    for (OndraDisplaySurfaceMTL* display : {&main, &external}) {
        PreparePresentMTL(*display);
        PresentMTL(*display);
        EndDisplayFrameMTL(*display);
        // Ending a display's frame has to drop its drawable and the render buffer that referred to
        // it, even though the shared command buffer is not committed until EndFrameMTL.
        EXPECT_FALSE(display->hasDrawable);
        EXPECT_EQ(display->systemColorRB, nullptr);
    }
    EndFrameMTL();
    const auto& calls = GetMetalRecorder().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "commandBuffer"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "nextDrawable"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "presentDrawable"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "commit"), 1);
    GetMetalRecorder().FinishGPUWork();
    // Two presents still complete as one frame, so its number is reported once.
    EXPECT_EQ(GetMetalRecorder().completedFrames, std::vector<uint32_t>{frame});
    DestroyEngineSurfacesMTL(main);
    DestroyEngineSurfacesMTL(external);
}

// The display drives the Metal device through the installed hooks: the device takes the
// display's size, device and queue; the frame start hands it the display's surfaces; its
// BeginFrame acquires the drawable it then renders into; its present presents; the frame end
// commits the device's command buffer, whose completion reaches the device's frame numbers.
TEST(MetalSurface, TheVideoTextureCacheGivesASeparateTargetAtScreenSize) {
    GetMetalRecorder() = MetalRecorder();
    // Filled in by hand instead of through Make, because useCVTextureCache must be set before the
    // buffers are created. At these equal sizes and without samples the surface would otherwise
    // have no target of its own.
    OndraDisplaySurfaceMTL s;
    s.systemWidth = s.targetWidth = 640;
    s.systemHeight = s.targetHeight = 1136;
    s.useCVTextureCache = true;
    CreateSystemBuffersMTL(s);
    CreateTargetBuffersMTL(s);
    CreateDepthBufferMTL(s);
    RegisterEngineSurfacesMTL(s);
    EXPECT_TRUE(s.hasTarget);
    EXPECT_TRUE(Has("pixelBuffer 640x1136"));
    EXPECT_TRUE(Has("newTexture 640x1136 format 80 samples 1 label targetColorRT"));
    ASSERT_NE(s.systemColorBuffer, nullptr);
    ASSERT_NE(s.systemDepthBuffer, nullptr);
    // Destroying the target buffers alone must release the texture cache and clear hasTarget; the
    // engine surfaces are still registered at this point and go last.
    DestroyTargetBuffersMTL(s);
    EXPECT_TRUE(Has("releaseTextureCache"));
    EXPECT_FALSE(s.hasTarget);
    DestroyEngineSurfacesMTL(s);
}

TEST(MetalSurface, APendingScreenShotIsTakenAtPresentOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        GetMetalRecorder() = MetalRecorder();
        OndraDisplaySurfaceMTL s = Make(750, 1334, 750, 1334, 0);
        s.allowScreenshot = allowed;
        StartFrameMTL(s);
        ASSERT_TRUE(StartDisplayFrameMTL(s));
        // Queued inside a started frame, so that PreparePresentMTL is the first call that could
        // take it.
        QueueScreenshot("/tmp/metal-surface-unused.png", 1);
        PreparePresentMTL(s);
        // Taken (the request consumed, whatever the capture gave) only when allowed.
        EXPECT_EQ(HasPendingScreenshot(), !allowed);
        CaptureScreenshot(); // consumes a request left pending
        // The capture thread is waited for before the surface is torn down and the next pass
        // replaces the recorder.
        WaitForScreenCaptureThread();
        EndDisplayFrameMTL(s);
        EndFrameMTL();
        GetMetalRecorder().FinishGPUWork();
        DestroyEngineSurfacesMTL(s);
    }
}

TEST(MetalSurface, TheDisplayDrivesTheMetalDeviceThroughItsHooks) {
    GetMetalRecorder() = MetalRecorder();
    ResetMetalContext();
    // The capabilities are global and other tests read them, so whatever the device writes there
    // is undone at the end.
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    OndraDisplaySurfaceMTL s = Make(320, 480, 320, 480, 0);
    // The hooks go in before the device is created, because the device gets its Metal device,
    // queue and size through them.
    InstallMetalApplicationHooksMTL(s);
    std::unique_ptr<GfxDevice> device(CreateGfxDeviceMetal());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), 16);

    const uint32_t frame = StartFrameMTL(s);
    EXPECT_EQ(GetMetalContext().currentFrame.load(), int32_t(frame));
    // This test never calls StartDisplayFrameMTL itself; the nextDrawable call has to come from
    // the device's BeginFrame by way of the hook.
    device->BeginFrame();
    EXPECT_TRUE(Has("nextDrawable"));
    // The device renders into the drawable the frame acquired.
    EXPECT_EQ(GetMetalContext().backBufferColor.texture.get(), &s.drawableTexture);
    EXPECT_EQ(device->GetCurrentTargetWidth(), 320);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(1 | 2 | 4, black, 1.0f, 0);
    EXPECT_EQ(std::count_if(GetMetalRecorder().calls.begin(), GetMetalRecorder().calls.end(),
                            [](const std::string& c) {
                                // rfind with position 0 can match only at the start, so this is a
                                // prefix test: the rest of the encoder's description may vary.
                                // Exactly one encoder may open this way.
                                return c.rfind("renderCommandEncoderWithDescriptor: color0 load 2",
                                               0) == 0;
                            }),
              1);
    device->EndFrame();
    device->PresentFrame();
    EXPECT_TRUE(Has("presentDrawable"));
    EndDisplayFrameMTL(s);
    EndFrameMTL();
    EXPECT_EQ(GetMetalContext().commandBuffer, nullptr); // committed by the frame end
    GetMetalRecorder().FinishGPUWork();
    EXPECT_EQ(GetMetalContext().lastCompletedFrame.load(), int32_t(frame));
    EXPECT_EQ(GetMetalRecorder().violations, std::vector<std::string>{});

    // The device goes first, while the hooks, the context and the surfaces it used still exist;
    // the surfaces go last.
    device.reset();
    UninstallMetalApplicationHooksMTL();
    ResetMetalContext();
    DestroyEngineSurfacesMTL(s);
    // The assignment through the base class copies only the plain data part, so the four strings
    // are restored one by one.
    static_cast<GraphicsCapabilitiesData&>(gGraphicsCaps) = savedCaps;
    gGraphicsCaps.rendererString = savedCaps.rendererString;
    gGraphicsCaps.vendorString = savedCaps.vendorString;
    gGraphicsCaps.versionString = savedCaps.versionString;
    gGraphicsCaps.fixedVersionString = savedCaps.fixedVersionString;
}

} // namespace
