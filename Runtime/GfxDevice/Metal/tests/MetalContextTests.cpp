// The Metal context as call lists: frame start, lazy render passes with their load and
// store actions, targets, surfaces, mip generation and read-back.
#include "MetalTestSupport.h"

#include <thread>

namespace {

// The pass tests set targets, begin a pass and end it, then compare the calls the recorder took
// down, as text. Choosing targets only leaves a pass pending; MetalBeginRenderPass creates the
// encoder and MetalEndRenderEncoder closes it. All tests work on the one global context and
// recorder, so a check on part of a test notes the call count first and looks only at later calls.
// Surfaces a test creates are deleted by it once the encoder using them has closed.
const float kBlack[4] = {0, 0, 0, 1};

// Stands for the screen: a colour surface and a depth surface whose stencil is a separate texture
// in extraTexture. The descriptor is reused, so the three textures differ only in pixel format.
struct Display {
    RenderSurfaceMetal color, depth;
    Display(MetalDevice& device, int width, int height) {
        MetalTextureDescriptor d;
        d.width = width;
        d.height = height;
        d.pixelFormat = kMTLPixelFormatBGRA8Unorm;
        color.texture = device.newTextureWithDescriptor(d);
        color.width = width;
        color.height = height;
        color.isColor = 1;
        color.isBackBuffer = 1;
        d.pixelFormat = kMTLPixelFormatDepth32Float;
        depth.texture = device.newTextureWithDescriptor(d);
        d.pixelFormat = kMTLPixelFormatStencil8;
        depth.extraTexture = device.newTextureWithDescriptor(d);
        depth.width = width;
        depth.height = height;
        depth.isBackBuffer = 1;
    }
};

using MetalContextTest = MetalTest;

TEST_F(MetalContextTest, FramePassBeginsLazilyAndNeverLoadsTheDisplay) {
    Display display(*device, 320, 200);
    MetalBeginFrameWithDrawable(&display.color, &display.depth, 1);
    MetalContext& c = GetMetalContext();
    EXPECT_EQ(c.currentFrame.load(), 1);
    EXPECT_EQ(c.encoderState, kMetalPassPending);
    ASSERT_NE(c.commandBuffer, nullptr);
    // The targets point at the context's own back-buffer records, not at the surfaces passed in,
    // so a comparison with the display's surfaces by address would fail.
    EXPECT_EQ(c.targets.color[0], &c.backBufferColor);
    EXPECT_EQ(c.targets.depth, &c.backBufferDepth);
    EXPECT_TRUE(Calls("renderCommandEncoder").empty()); // nothing drawn yet: no pass

    MetalBeginRenderPass(0, kBlack, 1.0f, 0);
    // In Metal's enumerations load 0 is don't-care, 1 load and 2 clear; store 0 is don't-care, 1
    // store and 2 multisample resolve. Clear flags 0 give an ordinary surface load 1, but the
    // first pass of a frame gives the display load 0 on all three planes.
    EXPECT_EQ(Calls("renderCommandEncoder"),
              std::vector<std::string>{"renderCommandEncoderWithDescriptor: color0 load 0 store 1 "
                                       "depth load 0 store 1 stencil load 0 store 1"});
    EXPECT_EQ(Calls("setViewport:"), std::vector<std::string>{"setViewport: 0 0 320 200 0 1"});
    EXPECT_EQ(Calls("setScissorRect:"), std::vector<std::string>{"setScissorRect: 0 0 320 200"});
    EXPECT_EQ(c.encoderState, kMetalEncoding);

    MetalEndRenderEncoder();
    EXPECT_EQ(c.encoderState, kMetalNoTargets);
    EXPECT_EQ(c.targets.color[0], nullptr);
    MetalCommandBufferRef buffer = MetalTakeCommandBuffer();
    ASSERT_NE(buffer, nullptr);
    // Taking the buffer hands it to the caller and empties the context, so a second take returns
    // null and callers have to check.
    EXPECT_EQ(c.commandBuffer, nullptr);
    EXPECT_EQ(MetalTakeCommandBuffer(), nullptr);

    // The completion handler runs on another thread some frames later.
    buffer->addCompletedHandler([] { MetalFrameCompleted(1); });
    // Metal accepts completion handlers only before commit, so these two steps cannot be swapped.
    // The join below makes sure the handler has reported frame 1 before the result is read.
    buffer->commit();
    std::thread gpu([] { GetMetalRecorder().FinishGPUWork(); });
    gpu.join();
    EXPECT_EQ(c.lastCompletedFrame.load(), 1);
}

// Load actions for each clear-flag combination: cleared planes clear, the rest load, or are
// don't-care when their contents were discarded.
TEST_F(MetalContextTest, ClearFlagsChooseTheLoadActionsOfThePendingPass) {
    // The flags are bits: 1 clears colour, 2 depth and 4 stencil, so 7 clears all three. A clear
    // wins over a discard: flags 1 with discarded set gives colour load 2, while depth and stencil
    // drop from 1 to 0.
    struct Case {
        uint32_t flags;
        bool discarded;
        const char* pass;
    } cases[] = {
        {0, false, "color0 load 1 store 1 depth load 1 store 1 stencil load 1 store 1"},
        {1, false, "color0 load 2 store 1 depth load 1 store 1 stencil load 1 store 1"},
        {2, false, "color0 load 1 store 1 depth load 2 store 1 stencil load 1 store 1"},
        {4, false, "color0 load 1 store 1 depth load 1 store 1 stencil load 2 store 1"},
        {7, false, "color0 load 2 store 1 depth load 2 store 1 stencil load 2 store 1"},
        {1, true, "color0 load 2 store 1 depth load 0 store 1 stencil load 0 store 1"},
        {2, true, "color0 load 0 store 1 depth load 2 store 1 stencil load 0 store 1"},
    };
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(7, 64, 32, 1, 2, 0, 0);
    RenderSurfaceMetal* depth = CreateDepthSurfaceMetal(8, 64, 32, 1, 2, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pass);
        GetMetalContext().targets = MetalRenderTargets(); // force a change
        MetalRenderTargets targets;
        ASSERT_TRUE(MetalTargetsDiffer(1, &color, depth, 0, 0, targets));
        MetalSetRenderPassTargets(targets);
        // The single loadFlag of the depth surface covers both its depth and its stencil plane.
        if (k.discarded)
            color->loadFlag = depth->loadFlag = 2;
        const size_t from = GetMetalRecorder().calls.size();
        MetalBeginRenderPass(k.flags, kBlack, 1.0f, 0);
        EXPECT_EQ(
            Calls("renderCommandEncoder", from),
            std::vector<std::string>{std::string("renderCommandEncoderWithDescriptor: ") + k.pass});
        EXPECT_EQ(color->loadFlag, 0); // the flags last one pass
        EXPECT_EQ(depth->loadFlag, 0);
        MetalEndRenderEncoder();
    }
    delete color;
    delete depth;
}

TEST_F(MetalContextTest, SameTargetsTwiceChangeNothingAndFacesAreClamped) {
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(1, 16, 16, 1, 4, 0, 0);
    MetalRenderTargets targets;
    // Cube faces run from 0 to 5, so 7 becomes 5. Clamping comes before the comparison: 9 equals
    // the current face and changes nothing, while -2 becomes 0 and does.
    ASSERT_TRUE(MetalTargetsDiffer(1, &color, nullptr, 0, 7, targets));
    EXPECT_EQ(targets.face, 5);
    MetalSetRenderPassTargets(targets);
    MetalBeginRenderPass(0, kBlack, 1, 0);
    EXPECT_FALSE(MetalTargetsDiffer(1, &color, nullptr, 0, 9, targets)); // 9 is 5 too
    EXPECT_EQ(GetMetalContext().encoderState, kMetalEncoding);
    EXPECT_TRUE(MetalTargetsDiffer(1, &color, nullptr, 0, -2, targets));
    EXPECT_EQ(targets.face, 0);
    // MetalTargetsDiffer only compares and fills its output; even after a true result the pass
    // stays open until MetalSetRenderPassTargets is called.
    EXPECT_EQ(GetMetalRecorder().Count("endEncoding"), 0);
    // A new value ends the open pass and sizes viewport and scissor by the mip level.
    ASSERT_TRUE(MetalTargetsDiffer(1, &color, nullptr, 2, 0, targets));
    MetalSetRenderPassTargets(targets);
    EXPECT_EQ(GetMetalRecorder().Count("endEncoding"), 1);
    // Mip level 2 of a 16 x 16 surface is 16 >> 2 = 4 pixels on a side. Index 2 is the viewport's
    // width and index 3 the scissor's height.
    EXPECT_EQ(GetMetalContext().viewport[2], 4);
    EXPECT_EQ(GetMetalContext().scissor[3], 4);
    delete color;
}

TEST_F(MetalContextTest, MultisampleColorAlwaysResolvesAndItsDepthIsNotStored) {
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(1, 32, 32, 4, 2, 0, 0);
    RenderSurfaceMetal* depth = CreateDepthSurfaceMetal(2, 32, 32, 4, 1, 0);
    // With 4 samples a colour surface owns two textures: the multisampled one (type 4) and, in
    // extraTexture, the single-sampled 2D one (type 2) that the pass resolves into.
    ASSERT_NE(color->extraTexture, nullptr);
    EXPECT_EQ(color->texture->type, 4);
    EXPECT_EQ(color->extraTexture->type, 2);
    EXPECT_EQ(color->extraTexture->samples, 1);
    EXPECT_EQ(depth->extraTexture, nullptr); // depth format 1 has no stencil
    color->storeFlag = 1;                    // contents may be dropped: still resolves
    MetalRenderTargets targets;
    MetalTargetsDiffer(1, &color, depth, 0, 0, targets);
    MetalSetRenderPassTargets(targets);
    MetalBeginRenderPass(0, kBlack, 1, 0);
    // Store 2 resolves the samples into extraTexture, while depth store 0 lets the depth samples
    // go when the pass ends. No stencil entry appears because this surface has no stencil texture.
    EXPECT_EQ(Calls("renderCommandEncoder"),
              std::vector<std::string>{"renderCommandEncoderWithDescriptor: color0 load 1 store 2 "
                                       "resolve depth load 1 store 0"});
    MetalEndRenderEncoder();
    delete color;
    delete depth;
}

TEST_F(MetalContextTest, EndingThePassGeneratesMipsOnlyWhenAsked) {
    RenderSurfaceMetal* plain = CreateColorSurfaceMetal(1, 64, 64, 1, 2, 0, kMetalSurfaceHasMips);
    RenderSurfaceMetal* mipped = CreateColorSurfaceMetal(
        2, 64, 64, 1, 2, 0, kMetalSurfaceHasMips | kMetalSurfaceGenerateMips);
    // 64 halves down to 1 in seven levels: 64, 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(mipped->texture->mipmapLevelCount, 7);
    for (RenderSurfaceMetal* s : {plain, mipped}) {
        MetalRenderTargets targets;
        MetalTargetsDiffer(1, &s, nullptr, 0, 0, targets);
        MetalSetRenderPassTargets(targets);
        MetalBeginRenderPass(0, kBlack, 1, 0);
        MetalEndRenderEncoder();
    }
    EXPECT_EQ(GetMetalRecorder().Count("generateMipmapsForTexture:"), 1);
    EXPECT_EQ(GetMetalRecorder().Count("blitCommandEncoder"), 1);
    MetalEndRenderEncoder(); // no pass open: nothing happens
    // Two render encoders and the one blit encoder that made the mips give three; the extra
    // MetalEndRenderEncoder call adds none.
    EXPECT_EQ(GetMetalRecorder().Count("endEncoding"), 3);
    delete plain;
    delete mipped;
}

TEST_F(MetalContextTest, RenderSurfaceFormatsAndPlaceholders) {
    // Only bit 4 of the flags is used here, as the sRGB choice: format 0 gives 80 without it and
    // 81 with it, format 7 gives 70 and 71. Formats 1 and 21 give 0, Metal's invalid pixel format.
    struct Case {
        int format;
        uint32_t flags;
        unsigned metal;
    } cases[] = {{0, 0, 80},  {0, 4, 81},  {7, 4, 71},  {7, 0, 70}, {2, 4, 115},
                 {16, 4, 11}, {19, 0, 53}, {20, 4, 81}, {9, 0, 92}, {1, 0, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(MetalRenderTextureFormat(k.format, (k.flags & 4) != 0), k.metal)
            << "format " << k.format;
    }
    EXPECT_EQ(MetalRenderTextureFormat(21, false), 0u);
    RenderSurfaceMetal* cube = CreateColorSurfaceMetal(3, 32, 32, 1, 4, 0, 0);
    EXPECT_EQ(cube->texture->type, 5);
    // The last argument, 64, yields a surface object without a texture. Sample counts are brought
    // into range: 9 becomes 4 here, and 0 becomes 1 for the depth surface below.
    RenderSurfaceMetal* placeholder = CreateColorSurfaceMetal(4, 32, 32, 9, 2, 0, 64);
    EXPECT_EQ(placeholder->texture, nullptr);
    EXPECT_EQ(placeholder->samples, 4);
    RenderSurfaceMetal* depthStencil = CreateDepthSurfaceMetal(5, 32, 32, 0, 2, 0);
    EXPECT_EQ(depthStencil->samples, 1);
    EXPECT_EQ(depthStencil->texture->pixelFormat, 252u);
    EXPECT_EQ(depthStencil->extraTexture->pixelFormat, 253u);
    RenderSurfaceMetal* none = CreateDepthSurfaceMetal(6, 32, 32, 1, 0, 0);
    EXPECT_EQ(none->texture, nullptr);
    for (auto* s : {cube, placeholder, depthStencil, none})
        delete s;
}

TEST_F(MetalContextTest, ReadbackAtYZeroReadsTheBottomRows) {
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(1, 4, 4, 1, 2, 7, 0); // RGBA8
    color->texture->bytes.resize(4 * 4 * 4);
    // Each 16-byte row (4 pixels of 4 bytes) is filled with its own row number, so one byte tells
    // which row was read.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 16; ++i)
            color->texture->bytes[row * 16 + i] = uint8_t(row);
    MetalRenderTargets targets;
    MetalTargetsDiffer(1, &color, nullptr, 0, 0, targets);
    MetalSetRenderPassTargets(targets);
    MetalEnsureCommandBuffer();
    MetalBeginRenderPass(0, kBlack, 1, 0);
    std::vector<uint8_t> pixels;
    // The engine counts rows from the bottom and Metal from the top, so y 0 with height 1 is
    // texture row 4 - 0 - 1 = 3.
    EXPECT_EQ(MetalReadbackPixels(color, 0, 0, 4, 1, pixels), 4);
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(pixels[0], 3); // texture row 3 is the engine's row 0
    EXPECT_EQ(Calls("getBytes"),
              std::vector<std::string>{"getBytes:bytesPerRow:fromRegion:mipmapLevel: 0 3 4x1"});
    EXPECT_EQ(GetMetalRecorder().Count("waitUntilCompleted"), 1);
    // Reading back has to close the pass and wait for the GPU, but unlike MetalEndRenderEncoder it
    // keeps the targets, so drawing can go on without setting them again.
    EXPECT_EQ(GetMetalContext().encoderState, kMetalPassPending);  // same targets, loaded next
    // x 2 plus width 4 reaches 6 on a surface 4 pixels wide; the request is refused, not trimmed.
    EXPECT_EQ(MetalReadbackPixels(color, 2, 0, 4, 1, pixels), -1); // outside the surface
    delete color;
}

TEST_F(MetalContextTest, ViewportAndScissorAreStoredWhilePendingAndSentWhileEncoding) {
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(1, 64, 64, 1, 2, 0, 0);
    MetalRenderTargets targets;
    MetalTargetsDiffer(1, &color, nullptr, 0, 0, targets);
    MetalSetRenderPassTargets(targets);
    // These calls have to follow MetalSetRenderPassTargets, which sets viewport and scissor to the
    // size of the new target.
    MetalSetViewport(1, 2, 30, 40);
    MetalSetScissor(3, 4, 10, 20);
    EXPECT_TRUE(Calls("setViewport:").empty()); // pending: the new pass receives them
    MetalBeginRenderPass(0, kBlack, 1, 0);
    EXPECT_EQ(Calls("setViewport:"), std::vector<std::string>{"setViewport: 1 2 30 40 0 1"});
    EXPECT_EQ(Calls("setScissorRect:"), std::vector<std::string>{"setScissorRect: 3 4 10 20"});
    const size_t from = GetMetalRecorder().calls.size();
    MetalSetViewport(0, 0, 8, 8); // encoding: sent at once
    MetalSetScissor(0, 0, 4, 4);
    EXPECT_EQ(Calls("set", from),
              (std::vector<std::string>{"setViewport: 0 0 8 8 0 1", "setScissorRect: 0 0 4 4"}));
    MetalEndRenderEncoder();
    delete color;
}

TEST_F(MetalContextTest, TheFourteenClassesAreFoundByNameOrNoneWithoutMetal) {
    MetalContext& c = GetMetalContext();
    EXPECT_TRUE(LookUpMetalClasses(c));
    for (const void* cls : c.classes)
        EXPECT_NE(cls, nullptr);
    // With Metal switched off in the recorder, the lookup reports failure and the default device
    // is null, the two signs by which a caller can tell.
    GetMetalRecorder().metalAvailable = false;
    EXPECT_FALSE(LookUpMetalClasses(c));
    EXPECT_EQ(MetalCreateSystemDefaultDevice(), nullptr);
}

} // namespace
