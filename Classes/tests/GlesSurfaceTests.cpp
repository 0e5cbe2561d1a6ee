// The OpenGL ES display surface on the headless context with the engine's OpenGL ES 2.0
// device: the buffers each configuration makes, a frame straight into the system framebuffer,
// the bilinear scaled copy of a target onto a 640x1136 system framebuffer checked pixel by
// pixel, and the multisample resolve.
#include "Classes/MovieScreen.h"
#include "Classes/Ondra/GlesHelper.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Boots a fresh engine world with the OpenGL ES 2.0 device for each test and holds the one surface
// that the helpers draw into. Tests fill `surface` themselves. TearDown destroys whatever buffers
// it names at the end, so a test that overwrites it has to destroy the old buffers first.
class GlesSurfaceTest : public ::testing::Test {
public:
    // The world is booted with the module list before the device is made from it. The renderer
    // check stops a test here if some other device was picked, because the tests call OpenGL ES
    // directly. TheScaledCopyDrawsAgainInAContextMadeAgain also calls this a second time by hand,
    // so it must work again after world.reset().
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        EngineLogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererGLES20);
    }
    // The surface's buffers go while the booted world is still there; resetting the world first
    // would leave their names to be deleted without their device. Tests that never create a buffer
    // come here with a default surface, which DestroyAllBuffers has to accept.
    void TearDown() override {
        DestroyAllBuffers(surface);
        world.reset();
    }
    // Fills in sizes and sample count only. No OpenGL ES object exists until CreateAllBuffers gets
    // the result, and the other fields keep their defaults. sw and sh are the screen's size, tw
    // and th the rendering size; when the two differ, a separate target is needed.
    OndraDisplaySurfaceGLES Surface(int sw, int sh, int tw, int th, int samples = 0) {
        OndraDisplaySurfaceGLES s;
        s.systemWidth = sw;
        s.systemHeight = sh;
        s.targetWidth = tw;
        s.targetHeight = th;
        s.msaaSamples = samples;
        return s;
    }
    // Draws one frame that is nothing but a clear. StartFrameRendering has to come first, since it
    // picks the framebuffer of the surface that the device's clear then lands in. The viewport
    // takes the target size, not the system size.
    void ClearThroughTheDevice(float r, float g, float b) {
        StartFrameRendering(surface);
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, surface.targetWidth, surface.targetHeight);
        const float color[4] = {r, g, b, 1.0f};
        device.Clear(7, color, 1.0f, 0);
        device.EndFrame();
    }

    std::unique_ptr<EngineWorld> world;
    OndraDisplaySurfaceGLES surface;
};

// With equal sizes and no samples there is nothing to copy or resolve, so the target and
// multisample names stay 0 and the engine gets no separate system colour or depth buffer.
TEST_F(GlesSurfaceTest, SameSizeWithoutMultisamplingRendersIntoTheSystemFramebuffer) {
    surface = Surface(16, 8, 16, 8);
    ASSERT_TRUE(CreateAllBuffers(surface, DetermineGlesSurfaceCaps(2)));
    EXPECT_NE(surface.systemFB, 0u);
    EXPECT_EQ(surface.targetFB, 0u);
    EXPECT_EQ(surface.msaaFB, 0u);
    EXPECT_EQ(surface.systemColorBuffer, nullptr);
    EXPECT_EQ(surface.systemDepthBuffer, nullptr);
    ClearThroughTheDevice(1.0f, 0.0f, 0.0f);
    PreparePresent(surface, DetermineGlesSurfaceCaps(2));
    const std::vector<uint8_t> pixels = PresentSurface(surface);
    // Four bytes for each pixel: 16 * 8 * 4 = 512. The size is asserted because an empty result
    // would pass the loop below without one comparison.
    ASSERT_EQ(pixels.size(), 16u * 8u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 255);
        EXPECT_EQ(pixels[i + 1], 0);
    }
}

// Depth takes the packed format only when 24 bits are asked for and the capability is there.
// Without the capability it is plain 24-bit depth, and a 16-bit request gives GL_DEPTH_COMPONENT16
// even with packed support, as the third case shows. Colour follows use32bitColor alone.
TEST_F(GlesSurfaceTest, FormatsFollowTheCapabilities) {
    struct Case {
        bool depth24, packed, color32;
        unsigned depthFormat, colorFormat;
    };
    const Case cases[] = {{true, true, true, GL_DEPTH24_STENCIL8_OES, GL_RGBA8_OES},
                          {true, false, true, GL_DEPTH_COMPONENT24_OES, GL_RGBA8_OES},
                          {false, true, false, GL_DEPTH_COMPONENT16, GL_RGB565}};
    for (const Case& c : cases) {
        // The buffers of the case before must go before `surface` is overwritten, or their names
        // would be lost. In the first round the surface is still the default one.
        DestroyAllBuffers(surface);
        surface = Surface(8, 8, 8, 8);
        surface.use24bitDepth = c.depth24;
        surface.use32bitColor = c.color32;
        // The capabilities are filled in by hand here, so the expected formats do not depend on
        // what the driver under the headless context offers.
        GlesSurfaceCaps caps;
        caps.packedDepthStencil = c.packed;
        ASSERT_TRUE(CreateAllBuffers(surface, caps));
        EXPECT_EQ(surface.depthFormat, c.depthFormat);
        EXPECT_EQ(surface.colorFormat, c.colorFormat);
    }
}

// Four samples are asked for, but CreateAllBuffers writes 0 back into msaaSamples, so the surface
// describes the buffers it really has and not the request.
TEST_F(GlesSurfaceTest, WithoutMultisampleSupportTheSampleCountIsZero) {
    surface = Surface(8, 8, 8, 8, 4);
    GlesSurfaceCaps caps; // ES 2 without the multisample extension
    ASSERT_TRUE(CreateAllBuffers(surface, caps));
    EXPECT_EQ(surface.msaaFB, 0u);
    EXPECT_EQ(surface.msaaSamples, 0);
}

// The texel value of the target pattern.
uint8_t Pattern(int x, int y, int channel) {
    // The sum wraps at 256. For x 31, y 63 and channel 2 it is 217 + 189 + 100 = 506, which gives
    // 250.
    return static_cast<uint8_t>((x * 7 + y * 3 + channel * 50) % 256);
}

// The target is exactly half the screen in both directions, so the copy doubles it. The same
// bilinear filter is worked out on the CPU from the texels and compared with what the copy drew.
TEST_F(GlesSurfaceTest, BilinearScaledCopyOntoA640By1136Screen) {
    constexpr int kSW = 640, kSH = 1136, kTW = 320, kTH = 568;
    surface = Surface(kSW, kSH, kTW, kTH);
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    ASSERT_TRUE(CreateAllBuffers(surface, caps));
    // A target smaller than the screen brings both a texture to render into and a system colour
    // buffer of its own for the engine, unlike the same-size case.
    ASSERT_NE(surface.targetColorRT, 0u);
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    // A smooth pattern in the target (what the engine would have rendered).
    std::vector<uint8_t> texels(size_t(kTW) * kTH * 4);
    // The pattern repeats every 32 texels across and every 64 down. Its jumps at those borders and
    // where the byte wraps are filtered too, so a copy off by a texel shows up clearly. Alpha is
    // 255 throughout.
    for (int y = 0; y < kTH; ++y)
        for (int x = 0; x < kTW; ++x)
            for (int c = 0; c < 4; ++c)
                texels[(size_t(y) * kTW + x) * 4 + c] = c == 3 ? 255 : Pattern(x % 32, y % 64, c);
    // The texels are written straight into the target's texture, with no frame rendered through
    // the device. This keeps the input exact, so a mismatch can only come from the copy or from
    // reading back.
    gGL.glBindTexture(GL_TEXTURE_2D, surface.targetColorRT);
    // The rows lie next to each other with no padding, 320 * 4 = 1280 bytes each.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTW, kTH, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    // PreparePresent fills the system framebuffer from the target, and PresentSurface then returns
    // its pixels, so the order of the two matters.
    PreparePresent(surface, caps);
    const std::vector<uint8_t> pixels = PresentSurface(surface);

    // Clamping matters at the borders. Pixel 0 samples at u = 0.5 * 0.5 - 0.5 = -0.25 and asks for
    // texel -1; pixel 639 samples at 319.25 and asks for texel 320. Both would read outside the
    // row otherwise.
    auto texel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, kTW - 1);
        y = std::clamp(y, 0, kTH - 1);
        return float(texels[(size_t(y) * kTW + x) * 4 + c]);
    };
    // Mismatches are counted and checked once at the end. The loops make 640 * 1136 * 3 = 2181120
    // comparisons, and an expectation for each could flood the output.
    int mismatches = 0;
    for (int y = 0; y < kSH; ++y)
        for (int x = 0; x < kSW; ++x) {
            // Bilinear sampling at the pixel centre, clamped at the edges.
            const float u = (x + 0.5f) * kTW / kSW - 0.5f, v = (y + 0.5f) * kTH / kSH - 0.5f;
            // floor is needed because a plain cast rounds towards zero. For u = -0.25 the cast
            // gives 0 and a weight of -0.25, while floor gives -1 and a weight of 0.75.
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const float fx = u - x0, fy = v - y0;
            for (int c = 0; c < 3; ++c) {
                // Mixes along x in both rows and then between the rows. Pixel 1 samples at u = 1.5
                // * 0.5 - 0.5 = 0.25, so in each row it takes 0.75 of texel 0 and 0.25 of texel 1.
                const float value =
                    (texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx) * (1 - fy) +
                    (texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx) * fy;
                const int got = pixels[(size_t(y) * kSW + x) * 4 + c];
                // One step of difference is allowed, since the filter's precision and rounding in
                // OpenGL ES need not match the float arithmetic here.
                if (std::abs(got - int(std::lround(value))) > 1)
                    ++mismatches;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

// The scaled copy's program belongs to the context it was made in: once the device and its
// context are made again, the copy still draws (before, it used the old context's program name).
TEST_F(GlesSurfaceTest, TheScaledCopyDrawsAgainInAContextMadeAgain) {
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    // One whole life of a scaled surface, 4x4 onto 8x8: create, draw, present, destroy. It gives
    // false when creation fails or a pixel is not pure red, and also for an empty result, which
    // would otherwise pass for a good one.
    auto presentsRed = [&] {
        surface = Surface(8, 8, 4, 4);
        if (!CreateAllBuffers(surface, caps))
            return false;
        ClearThroughTheDevice(1.0f, 0.0f, 0.0f);
        PreparePresent(surface, caps);
        const std::vector<uint8_t> pixels = PresentSurface(surface);
        // Destroyed inside the lambda, while the context that made the buffers is still current.
        // Their names would mean nothing in the next context.
        DestroyAllBuffers(surface);
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != 255 || pixels[i + 1] != 0 || pixels[i + 2] != 0)
                return false;
        return !pixels.empty();
    };
    ASSERT_TRUE(presentsRed());
    // The order matters: first the world goes, then the context, and then SetUp boots a new world
    // and device. The second world is the one TearDown resets.
    world.reset();
    HeadlessEGLContext::Get().Destroy();
    SetUp();
    EXPECT_TRUE(presentsRed());
}

// The sizes are equal here, so the samples alone bring in the extra framebuffer. The resolve needs
// the blit and the multisample storage, and the test is skipped when the context has no entry
// point for either of them.
TEST_F(GlesSurfaceTest, MultisampledFrameResolvesIntoTheSystemFramebuffer) {
    if (gGL.glBlitFramebuffer == nullptr || gGL.glRenderbufferStorageMultisample == nullptr)
        GTEST_SKIP() << "no OpenGL ES 3 entry points";
    surface = Surface(8, 8, 8, 8, 4);
    // The capabilities are asked for version 3 here, where the other tests use 2, because the
    // resolve goes through OpenGL ES 3 calls.
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(3);
    ASSERT_TRUE(CreateAllBuffers(surface, caps));
    ASSERT_NE(surface.msaaFB, 0u);
    // Multisampling makes the system colour buffer separate even at equal sizes, since the engine
    // then renders into the multisampled framebuffer instead.
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    ClearThroughTheDevice(0.0f, 0.0f, 1.0f);
    PreparePresent(surface, caps);
    const std::vector<uint8_t> pixels = PresentSurface(surface);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 0);
        EXPECT_EQ(pixels[i + 2], 255);
    }
}

// What a recreation rebuilds for each change, from a 640x1136 surface drawn straight into its
// system framebuffer (or, where marked, through a 320x568 target).
TEST(SurfaceRebuild, EachChangeRebuildsOnlyWhatItMust) {
    // The buffer names 1 to 7 are invented. This test has no fixture and so no context, which
    // works because DecideSurfaceRebuild only compares fields and touches no buffer.
    OndraDisplaySurfaceGLES base;
    base.systemWidth = base.targetWidth = 640;
    base.systemHeight = base.targetHeight = 1136;
    base.systemFB = 1;
    base.systemColorRB = 2;
    base.depthRB = 3;
    // Each variant starts as a copy of `base` and changes just what sets it apart, so a default
    // changed in `base` carries over to all of them.
    OndraDisplaySurfaceGLES scaled = base;
    scaled.targetWidth = 320;
    scaled.targetHeight = 568;
    scaled.targetFB = 4;
    scaled.targetColorRT = 5;
    OndraDisplaySurfaceGLES multisampled = base;
    multisampled.msaaSamples = 4;
    multisampled.msaaFB = 6;
    multisampled.msaaColorRB = 7;
    OndraDisplaySurfaceGLES noSystem = base;
    // The sizes still match the screen, so only the zero names can tell that the buffers have to
    // be made.
    noSystem.systemFB = noSystem.systemColorRB = noSystem.depthRB = 0;

    // The surface is a pointer, so many cases share the four surfaces above, which outlive the
    // table.
    struct Case {
        const char* change;
        const OndraDisplaySurfaceGLES* surface;
        int screenW, screenH;
        RenderingSurfaceParams params;
        bool msaaSupported;
        SurfaceRebuild expected; // system, target, depth, engine surfaces
    };
    // Builds a request in which a rendering size of 0 stands for the screen's size: 0 by 0 on a
    // 640x1136 screen asks for the same as 640 by 1136, and neither rebuilds anything. The other
    // defaults agree with what `base` already has.
    const auto params = [](int w, int h, int samples = 0, bool color32 = true, bool depth24 = true,
                           bool cache = false) {
        RenderingSurfaceParams p;
        p.msaaSampleCount = samples;
        p.renderW = w;
        p.renderH = h;
        p.use32bitColor = color32;
        p.use24bitDepth = depth24;
        p.useCVTextureCache = cache;
        return p;
    };
    // The system buffers go when the screen size or colour format changes, or when they are
    // missing. Depth goes with its own format, the rendering size and the sample count. With
    // 16-bit colour it is kept if there is a separate target but rebuilt without one. The engine's
    // surfaces are renewed whenever one of the others is.
    const Case cases[] = {
        {"nothing", &base, 640, 1136, params(0, 0), true, {false, false, false, false}},
        {"same size asked",
         &base,
         640,
         1136,
         params(640, 1136),
         true,
         {false, false, false, false}},
        {"screen turned", &base, 1136, 640, params(0, 0), true, {true, true, true, true}},
        {"smaller rendering", &base, 640, 1136, params(320, 568), true, {false, true, true, true}},
        {"width only", &base, 640, 1136, params(320, 0), true, {false, true, true, true}},
        {"back to the screen", &scaled, 640, 1136, params(0, 0), true, {false, true, true, true}},
        {"scaled, same", &scaled, 640, 1136, params(320, 568), true, {false, false, false, false}},
        {"16-bit depth",
         &base,
         640,
         1136,
         params(0, 0, 0, true, false),
         true,
         {false, false, true, true}},
        {"16-bit colour", &base, 640, 1136, params(0, 0, 0, false), true, {true, true, true, true}},
        {"16-bit colour, scaled",
         &scaled,
         640,
         1136,
         params(320, 568, 0, false),
         true,
         {true, true, false, true}},
        {"multisampling on", &base, 640, 1136, params(0, 0, 4), true, {false, true, true, true}},
        {"multisampling unsupported",
         &base,
         640,
         1136,
         params(0, 0, 4),
         false,
         {false, false, false, false}},
        {"multisampling off",
         &multisampled,
         640,
         1136,
         params(0, 0, 0),
         true,
         {false, true, true, true}},
        {"multisampled, same",
         &multisampled,
         640,
         1136,
         params(0, 0, 4),
         true,
         {false, false, false, false}},
        {"texture cache",
         &base,
         640,
         1136,
         params(0, 0, 0, true, true, true),
         true,
         {false, true, false, true}},
        {"system buffer missing",
         &noSystem,
         640,
         1136,
         params(0, 0),
         true,
         {true, false, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideSurfaceRebuild(*c.surface, c.screenW, c.screenH, c.params, c.msaaSupported),
                  c.expected)
            << c.change;
}

// The depth renderbuffer attached to the framebuffer the engine renders into.
unsigned AttachedDepth(const OndraDisplaySurfaceGLES& s) {
    // The same precedence as for rendering: the multisampled framebuffer if there is one, then the
    // target, then the system framebuffer.
    const unsigned framebuffer =
        s.msaaFB != 0 ? s.msaaFB : (s.targetFB != 0 ? s.targetFB : s.systemFB);
    // The framebuffer stays bound on return. The test below goes on with presentsColor after each
    // use, and that begins with StartFrameRendering.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Starts at 0 so that a query that fails, or finds nothing attached, reads as no depth buffer.
    GLint name = 0;
    gGL.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return unsigned(name);
}

// Recreations on the device: the buffers decided on are rebuilt, the others keep their names,
// a kept depth buffer is attached to a new target, and every state renders and presents.
TEST_F(GlesSurfaceTest, RecreationKeepsTheBuffersThatDoNotChange) {
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    RenderingSurfaceParams params;
    // The fixture's surface has no buffers yet, so the first recreation reports and makes
    // everything. The request leaves the rendering size at its default, which means the screen's
    // 16x8.
    EXPECT_EQ(RecreateSurface(surface, 16, 8, params, caps),
              (SurfaceRebuild{true, true, true, true}));
    ASSERT_NE(surface.systemFB, 0u);
    // Draws and presents one colour and compares each pixel exactly. Only components of 0 and 1
    // are passed, which become 0 and 255 in 16-bit colour as well. A value in between would be
    // rounded in RGB565 and fail.
    const auto presentsColor = [&](float r, float g, float b) {
        ClearThroughTheDevice(r, g, b);
        PreparePresent(surface, caps);
        const std::vector<uint8_t> pixels = PresentSurface(surface);
        EXPECT_EQ(pixels.size(), size_t(surface.systemWidth) * surface.systemHeight * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != uint8_t(r * 255) || pixels[i + 1] != uint8_t(g * 255) ||
                pixels[i + 2] != uint8_t(b * 255))
                return false;
        return true;
    };
    EXPECT_TRUE(presentsColor(1, 0, 0));

    // A copy of the names for later comparison, not a second owner: only `surface` is ever
    // destroyed.
    const OndraDisplaySurfaceGLES first = surface;
    // The same request again decides on nothing, and a default SurfaceRebuild has all four flags
    // false. The engine's own colour surface has to stay the same object too.
    EXPECT_EQ(RecreateSurface(surface, 16, 8, params, caps), SurfaceRebuild{});
    EXPECT_EQ(surface.systemFB, first.systemFB);
    EXPECT_EQ(surface.depthRB, first.depthRB);
    EXPECT_EQ(surface.ondraColorBuffer, first.ondraColorBuffer);

    // A 16-bit depth buffer: only the depth goes.
    params.use24bitDepth = false;
    EXPECT_EQ(RecreateSurface(surface, 16, 8, params, caps),
              (SurfaceRebuild{false, false, true, true}));
    EXPECT_EQ(surface.systemFB, first.systemFB);
    EXPECT_EQ(surface.systemColorRB, first.systemColorRB);
    EXPECT_EQ(surface.depthFormat, unsigned(GL_DEPTH_COMPONENT16));
    // There is no target at this point, so the new depth buffer must be found on the system
    // framebuffer that was kept.
    EXPECT_EQ(AttachedDepth(surface), surface.depthRB);
    EXPECT_TRUE(presentsColor(0, 1, 0));

    // A smaller rendering size: a target and its depth, the system framebuffer stays.
    params.renderW = 8;
    params.renderH = 4;
    // 8x4 on a 16x8 screen needs a target of its own. The depth buffer has to match the target's
    // size, so it is rebuilt and attached there.
    EXPECT_EQ(RecreateSurface(surface, 16, 8, params, caps),
              (SurfaceRebuild{false, true, true, true}));
    EXPECT_EQ(surface.systemFB, first.systemFB);
    ASSERT_NE(surface.targetFB, 0u);
    EXPECT_EQ(AttachedDepth(surface), surface.depthRB);
    EXPECT_NE(surface.systemColorBuffer, nullptr);
    EXPECT_TRUE(presentsColor(0, 0, 1));

    // 16-bit colour: system and target anew, the depth buffer kept and moved to the new target.
    const unsigned keptDepth = surface.depthRB;
    params.use32bitColor = false;
    // Depth does not depend on the colour format. The new target framebuffer starts without
    // attachments, though, so the kept depth buffer has to be attached again or rendering would
    // have no depth.
    EXPECT_EQ(RecreateSurface(surface, 16, 8, params, caps),
              (SurfaceRebuild{true, true, false, true}));
    EXPECT_EQ(surface.colorFormat, unsigned(GL_RGB565));
    EXPECT_EQ(surface.depthRB, keptDepth);
    EXPECT_EQ(AttachedDepth(surface), keptDepth);
    EXPECT_TRUE(presentsColor(1, 0, 0));

    // The screen turns: everything, at the new size.
    EXPECT_EQ(RecreateSurface(surface, 8, 16, params, caps),
              (SurfaceRebuild{true, true, true, true}));
    // The rendering size asked for is still 8x4, so the target keeps its width of 8 while the
    // screen goes from 16x8 to 8x16.
    EXPECT_EQ(surface.systemWidth, 8);
    EXPECT_EQ(surface.targetWidth, 8);
    EXPECT_TRUE(presentsColor(0, 1, 0));
}

} // namespace

#include "Classes/Ondra/CVTextureCache.h"
#include "Classes/OndraPlayerControl.h"

namespace {

TEST_F(GlesSurfaceTest, PixelBuffersBecomeTexturesAndFlushUploadsChanges) {
    // The cache is only made while its flag is set, so the flags are computed for a system that
    // has it before anything is created.
    ComputeSystemVersionFlags("8.1");
    VideoTextureCache* cache = OndraCreateVideoTextureCache();
    ASSERT_NE(cache, nullptr);
    // A missing cache or a missing buffer gives no texture instead of a crash.
    EXPECT_EQ(OndraCreateTextureFromPixelBuffer(nullptr, nullptr, 1, 1), nullptr);
    EXPECT_EQ(OndraCreateTextureFromPixelBuffer(cache, nullptr, 1, 1), nullptr);
    PixelBuffer* buffer = nullptr;
    // Makes the texture and its buffer together, the buffer coming back through the last argument.
    // The two are released separately at the end, before the cache they came from.
    CacheTexture* texture = OndraCreateTextureWithPixelBuffer(cache, 4, 2, &buffer);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(buffer, nullptr);
    // Read the texture back through a framebuffer.
    auto readBack = [&] {
        // A texture cannot be read directly in OpenGL ES, so it is attached to a temporary
        // framebuffer. That framebuffer is unbound and deleted again to leave no state behind for
        // the next call.
        GLuint fb = 0;
        gGL.glGenFramebuffers(1, &fb);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, fb);
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   OndraGetGLTextureFromCacheTexture(texture), 0);
        std::vector<uint8_t> pixels(4 * 2 * 4);
        gGL.glReadPixels(0, 0, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gGL.glDeleteFramebuffers(1, &fb);
        return pixels;
    };
    // Blue, green, red, alpha in the buffer: red 200, green 100, blue 50.
    for (size_t i = 0; i < buffer->bgra.size(); i += 4) {
        // The buffer holds 50, 100, 200 in byte order and the read-back asks for RGBA, so the
        // expected order below is 200, 100, 50. Equal values would hide a swap of red and blue.
        buffer->bgra[i] = 50;
        buffer->bgra[i + 1] = 100;
        buffer->bgra[i + 2] = 200;
        buffer->bgra[i + 3] = 255;
    }
    // Writing the bytes does not reach the texture by itself. The mark tells the flush that this
    // buffer has to be uploaded.
    buffer->changed = true;
    OndraFlushVideoTextureCache(cache);
    std::vector<uint8_t> pixels = readBack();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 200);
        EXPECT_EQ(pixels[i + 1], 100);
        EXPECT_EQ(pixels[i + 2], 50);
    }
    EXPECT_FALSE(OndraIsCacheTextureFlipped(texture));
    OndraReleaseCacheTexture(texture);
    OndraReleasePixelBuffer(buffer);
    OndraReleaseVideoTextureCache(cache);
}

// The cache follows its own availability flag: with it cleared, nothing is made, whatever the
// other legacy flags say.
TEST_F(GlesSurfaceTest, WithoutTheVideoTextureCacheFlagNothingIsMade) {
    // The cache, buffer and texture are made while the flag is still set. The refusals further
    // down are then due to the flag and not to a missing object.
    ComputeSystemVersionFlags("8.1");
    VideoTextureCache* cache = OndraCreateVideoTextureCache();
    ASSERT_NE(cache, nullptr);
    PixelBuffer* buffer = OndraCreatePixelBuffer(2, 2, nullptr);
    CacheTexture* texture = OndraCreateTextureFromPixelBuffer(cache, buffer, 2, 2);
    ASSERT_NE(texture, nullptr);
    // A reference to the shared flags, so the changes below apply to the whole program until the
    // flags are computed again at the end.
    SystemVersionFlags& flags = GetSystemVersionFlags();
    flags.videoTextureCache = false;
    EXPECT_FALSE(OndraCanUseVideoTextureCache());
    EXPECT_EQ(OndraCreateVideoTextureCache(), nullptr);
    EXPECT_EQ(OndraCreateTextureFromPixelBuffer(cache, buffer, 2, 2), nullptr);
    // A texture made earlier gives name 0 as long as the flag is cleared, and its real name again
    // once the flag is back.
    EXPECT_EQ(OndraGetGLTextureFromCacheTexture(texture), 0u);
    EXPECT_EQ(OndraCreatePixelBuffer(2, 2, nullptr), nullptr);
    // The out argument starts as a real buffer so that a refused call which still wrote to it,
    // even a null, would be noticed.
    PixelBuffer* untouched = buffer;
    EXPECT_EQ(OndraCreateTextureWithPixelBuffer(cache, 2, 2, &untouched), nullptr);
    EXPECT_EQ(untouched, buffer);
    // Nothing is uploaded either: the changed buffer stays marked for the next flush.
    buffer->changed = true;
    OndraFlushVideoTextureCache(cache);
    EXPECT_TRUE(buffer->changed);
    flags.videoTextureCache = true;
    // Clears a different flag while the cache's own is set, to show that the cache does not depend
    // on it.
    flags.systemFontTable = false;
    EXPECT_TRUE(OndraCanUseVideoTextureCache());
    EXPECT_NE(OndraGetGLTextureFromCacheTexture(texture), 0u);
    // Puts the flags back to the computed state before the objects are released and later tests
    // run.
    ComputeSystemVersionFlags("8.1");
    OndraReleaseCacheTexture(texture);
    OndraReleasePixelBuffer(buffer);
    OndraReleaseVideoTextureCache(cache);
}

} // namespace

#include "Camera/CameraFake.h"
#include "Classes/Ondra/CameraCapture.h"

namespace {

// The closest preset wins: for 600, 640 is 40 away and 352 is 248 away, while 496 is 144 from
// both. The frame rate lists hold the minima and the maxima, so {1, 31} and {30, 60} mean 1 to 30
// and 31 to 60. A rate of 45 lies in the second, and 100 is nearest to it.
TEST(CameraCapture, PresetsAndFrameRates) {
    const std::vector<int> all = {352, 640, 1280, 1920};
    EXPECT_EQ(PickPresetWidth(600, all), 640);
    EXPECT_EQ(PickPresetWidth(496, all), 352); // a tie keeps the smaller
    EXPECT_EQ(PickPresetWidth(4000, all), 1920);
    EXPECT_EQ(PickPresetWidth(1280, {352, 640}), 640);
    EXPECT_EQ(PickFrameRateRange(45, {1, 31}, {30, 60}), 1);
    EXPECT_EQ(PickFrameRateRange(100, {1, 31}, {30, 60}), 1);
    EXPECT_EQ(PickFrameRateRange(15, {1, 1}, {30, 60}), 0); // the first of equals
    EXPECT_EQ(GetCaptureAuthorization(7), 2);
}

TEST_F(GlesSurfaceTest, CameraFramesBecomeTexturesAndReadBackBottomFirst) {
    ComputeSystemVersionFlags("8.1");
    auto& camera = Tarnwick::Platform::GetCameraFake();
    camera.devices = {{"Back Camera", false, {{1, 30}}, {352, 640}},
                      {"Front Camera", true, {{1, 30}}, {352, 640}}};
    std::vector<std::string> names;
    // The list comes through a plain function pointer, so the lambda cannot capture and the vector
    // travels as the untyped data argument.
    OndraListCaptureDevices(
        [](void* data, const char* name, bool front) {
            static_cast<std::vector<std::string>*>(data)->push_back(std::string(name) +
                                                                    (front ? " front" : ""));
        },
        &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Back Camera", "Front Camera front"}));

    int userData = 0;
    std::vector<uintptr_t> ready;
    // The callback refers to locals of this test and is stored outside it, so it has to be cleared
    // again before the test returns.
    SetWebCamFrameReady([&](uintptr_t texture, void* data) {
        EXPECT_EQ(data, &userData);
        ready.push_back(texture);
    });
    // Index 1 is the front camera. The width of 600 picks the 640 preset, and the rate of 24 lies
    // within 1 to 30, whose shortest frame duration is 1/30.
    CameraCaptureController* capture = OndraOpenCameraCapture(1, 600, 480, 24, &userData);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(CameraCapturePresetWidth(capture), 640);
    EXPECT_DOUBLE_EQ(CameraCaptureFrameDurations(capture).deviceMin, 1.0 / 30);
    Tarnwick::Platform::CameraFrame frame;
    frame.width = 2;
    frame.height = 2;
    // Two rows of two pixels, top row first: 1 and 2 above, 3 and 4 below.
    frame.bgra = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    EXPECT_FALSE(camera.DeliverFrame(frame)); // not running yet
    OndraResumeCameraCapture(capture);
    ASSERT_TRUE(camera.DeliverFrame(frame));
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_NE(ready[0], 0u);
    unsigned w = 0, h = 0;
    OndraCameraCaptureSize(capture, w, h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    std::vector<uint8_t> copy(16);
    ASSERT_TRUE(OndraCameraCaptureReadToMemory(capture, copy.data(), 2, 2));
    // One row is 2 * 4 = 8 bytes, so byte 0 begins the bottom row with its 3 and byte 8 the top
    // row with its 1.
    EXPECT_EQ(copy[0], 3); // the bottom row first
    EXPECT_EQ(copy[8], 1);
    EngineLogCapture quiet;
    // A size other than the frame's is refused. `copy` has 16 bytes while 4x4 would need 64, so
    // the refusal must come before anything is written.
    EXPECT_FALSE(OndraCameraCaptureReadToMemory(capture, copy.data(), 4, 4));
    EXPECT_EQ(OndraCameraCaptureVideoRotationDeg(capture), 90); // portrait
    OndraPauseCameraCapture(capture);
    EXPECT_FALSE(camera.DeliverFrame(frame));
    OndraCloseCameraCapture(capture);
    SetWebCamFrameReady(nullptr);
    // A denied status stops the opening itself, with no controller to close. The status is put
    // back on the fake afterwards, as it is shared between tests.
    camera.videoStatus = 2; // denied
    EXPECT_EQ(OndraOpenCameraCapture(0, 640, 480, 30, nullptr), nullptr);
    camera.videoStatus = 3;
}

// The camera fake as a test found it, back at the end.
struct CameraFakeScope {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the saved copies below read through this reference.
    Tarnwick::Platform::CameraFake& camera = Tarnwick::Platform::GetCameraFake();
    std::vector<Tarnwick::Platform::CameraDevice> devices = camera.devices;
    int videoStatus = camera.videoStatus, audioStatus = camera.audioStatus;
    bool hasQuery = camera.hasAuthorizationQuery;
    // Runs also when a failed assertion leaves the test early, so the shared fake does not pass
    // changed devices or statuses on to the next test.
    ~CameraFakeScope() {
        camera.devices = devices;
        camera.videoStatus = videoStatus;
        camera.audioStatus = audioStatus;
        camera.hasAuthorizationQuery = hasQuery;
    }
};

TEST(CameraCapture, AuthorizationFromThePlatformStatus) {
    CameraFakeScope scope;
    // The expected result is 1 for authorised, 0 for not determined and 2 for refused. Kind 1
    // looks at the video status and kind 2 at the audio status. Without the query the statuses do
    // not count, but an unknown kind is refused all the same.
    struct Case {
        bool hasQuery;
        int videoStatus, audioStatus, kind, expected;
    };
    const Case cases[] = {
        {true, 3, 0, 1, 1},  // authorised
        {true, 0, 3, 1, 0},  // not determined
        {true, 1, 3, 1, 2},  // restricted
        {true, 2, 3, 1, 2},  // denied
        {true, 2, 3, 2, 1},  // audio asked apart from video
        {true, 3, 0, 2, 0},  // audio not determined
        {false, 2, 2, 1, 1}, // a system without the query
        {false, 3, 3, 7, 2}, // an unknown media kind
    };
    for (const Case& c : cases) {
        scope.camera.hasAuthorizationQuery = c.hasQuery;
        scope.camera.videoStatus = c.videoStatus;
        scope.camera.audioStatus = c.audioStatus;
        EXPECT_EQ(GetCaptureAuthorization(c.kind), c.expected)
            << "query " << c.hasQuery << " status " << c.videoStatus << "/" << c.audioStatus
            << " kind " << c.kind;
    }
    // Not yet decided still opens: the platform asks the user when the session starts.
    scope.camera.hasAuthorizationQuery = true;
    scope.camera.videoStatus = 0;
    scope.camera.devices = {{"Back Camera", false}};
    EngineLogCapture quiet;
    CameraCaptureController* capture = OndraOpenCameraCapture(0, 640, 480, 30, nullptr);
    EXPECT_NE(capture, nullptr);
    OndraCloseCameraCapture(capture);
}

TEST(CameraCapture, OpeningSetsTheFrameRateOfTheClosestRangeOrTheOutput) {
    CameraFakeScope scope;
    using Tarnwick::Platform::CameraDevice;
    // deviceMin is one over the highest rate of the chosen range and deviceMax one over its
    // lowest, so 2 to 60 gives 1/60 and 1/2. The rate asked for only picks the range: 24 within 1
    // to 30 still gives 1/30. Without a format or a range the output gets one over the rate
    // instead, and a rate of 0 counts as 1.
    struct Case {
        const char* what;
        std::vector<Tarnwick::Platform::FrameRateRange> ranges;
        bool hasActiveFormat, lockable;
        int fps;
        CaptureFrameDurations expected;
        const char* reported;
    };
    const Case cases[] = {
        {"60 against 2-30 and 2-60",
         {{2, 30}, {2, 60}},
         true,
         true,
         60,
         {1.0 / 60, 1.0 / 2, 0},
         nullptr},
        {"60 against 2-30 only", {{2, 30}}, true, true, 60, {1.0 / 30, 1.0 / 2, 0}, nullptr},
        {"24 inside 1-30", {{1, 30}}, true, true, 24, {1.0 / 30, 1.0, 0}, nullptr},
        {"no active format", {{1, 30}}, false, true, 24, {0, 0, 1.0 / 24}, nullptr},
        {"no ranges", {}, true, true, 24, {0, 0, 1.0 / 24}, "Cannot pick frame rate range"},
        {"rate 0 without a format", {}, false, true, 0, {0, 0, 1.0}, nullptr},
        {"device not lockable", {{2, 60}}, true, false, 60, {0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        CameraDevice device{"Back Camera", false, c.ranges};
        device.hasActiveFormat = c.hasActiveFormat;
        device.lockable = c.lockable;
        // Each case replaces the device list with its own single camera, so index 0 below is
        // always the device under test.
        scope.camera.devices = {device};
        // A capture for each case, started before opening, so the counts below hold only what this
        // opening logged.
        EngineLogCapture log;
        CameraCaptureController* capture = OndraOpenCameraCapture(0, 640, 480, c.fps, nullptr);
        ASSERT_NE(capture, nullptr) << c.what;
        const CaptureFrameDurations got = CameraCaptureFrameDurations(capture);
        EXPECT_DOUBLE_EQ(got.deviceMin, c.expected.deviceMin) << c.what;
        EXPECT_DOUBLE_EQ(got.deviceMax, c.expected.deviceMax) << c.what;
        EXPECT_DOUBLE_EQ(got.outputMin, c.expected.outputMin) << c.what;
        int reports = 0;
        for (const auto& line : log.Console())
            reports += line.text.find("Assertion failure") != std::string::npos;
        // Exactly one report is wanted when a message is expected and none otherwise. A device
        // that cannot be locked sets no duration and reports nothing.
        EXPECT_EQ(reports, c.reported != nullptr ? 1 : 0) << c.what;
        if (c.reported != nullptr) {
            int named = 0;
            for (const auto& line : log.Console())
                named += line.text.find(c.reported) != std::string::npos;
            // The report must also name its cause, once, so an assertion about something else does
            // not count as the expected one.
            EXPECT_EQ(named, 1) << c.what;
        }
        OndraCloseCameraCapture(capture);
    }
}

TEST(CameraCapture, NoUsablePresetOpensAtHighQualityAndNoInputRefuses) {
    CameraFakeScope scope;
    // The last list, the preset widths, is empty. The frame rate range is valid, so the missing
    // preset is the only thing left to report.
    scope.camera.devices = {{"Back Camera", false, {{1, 30}}, {}}};
    {
        EngineLogCapture log;
        CameraCaptureController* capture = OndraOpenCameraCapture(0, 640, 480, 30, nullptr);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(CameraCapturePresetWidth(capture), kCapturePresetHigh);
        int reports = 0;
        for (const auto& line : log.Console())
            reports += line.text.find("Cannot pick capture preset") != std::string::npos;
        EXPECT_EQ(reports, 1);
        OndraCloseCameraCapture(capture);
    }
    // The presets are filled in now, which leaves the unavailable input as the reason for the null
    // result.
    scope.camera.devices[0].presetWidths = {352, 640, 1280, 1920};
    scope.camera.devices[0].inputAvailable = false;
    EXPECT_EQ(OndraOpenCameraCapture(0, 640, 480, 30, nullptr), nullptr);
}

// Without a cache each frame is uploaded into one of two textures in turn, so the frame just
// handed out is not overwritten by the next one. The third frame comes back to the first texture.
TEST_F(GlesSurfaceTest, CameraFramesWithoutTheCacheAlternateBetweenTwoFilteredTextures) {
    CMVideoSampling sampling;
    InitVideoSampling(sampling, false);
    ASSERT_EQ(sampling.cvTextureCache, nullptr);
    ASSERT_NE(sampling.glTex[0], 0u);
    ASSERT_NE(sampling.glTex[1], 0u);
    PixelBuffer frame;
    frame.width = frame.height = 2;
    // 2 * 2 * 4 = 16 bytes, just what the size needs.
    frame.bgra.assign(16, 200);
    EngineLogCapture log;
    int w = 0, h = 0;
    const uintptr_t first = SampleVideoBuffer(sampling, frame, w, h);
    const uintptr_t second = SampleVideoBuffer(sampling, frame, w, h);
    const uintptr_t third = SampleVideoBuffer(sampling, frame, w, h);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(third, first);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Both textures need the settings. The OpenGL ES default for minifying uses mipmaps, and a
    // texture with only its base level would then sample as black.
    for (uintptr_t texture : {first, second}) {
        gGL.glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    }
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    for (const auto& line : log.Console())
        EXPECT_EQ(line.text.find("OpenGLES error"), std::string::npos) << line.text;
    // A call that fails is reported with its place, and the sampling carries on.
    PixelBuffer broken;
    // OpenGL ES answers a negative width with GL_INVALID_VALUE, which is the 0x0501 looked for
    // below.
    broken.width = -1;
    broken.height = 2;
    log.Clear();
    EXPECT_NE(SampleVideoBuffer(sampling, broken, w, h), 0u);
    int reported = 0;
    // A find result of 0 means that the line starts with this text; a match further in does not
    // count.
    for (const auto& line : log.Console())
        reported += line.text.find("OpenGLES error 0x0501 in CameraCapture.cpp:") == 0;
    EXPECT_EQ(reported, 1);
    ReleaseVideoSampling(sampling);
    // Releasing also clears the names and the kept buffer, so the structure does not go on naming
    // deleted textures.
    EXPECT_EQ(sampling.glTex[0], 0u);
    EXPECT_EQ(sampling.glTex[1], 0u);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
}

// A frame with fewer bytes than its size needs is a missing frame on both paths: no texture, no
// kept pixels to read back, and the next whole frame is sampled as usual.
TEST_F(GlesSurfaceTest, AFrameShorterThanItsSizeIsAMissingFrame) {
    ComputeSystemVersionFlags("8.1");
    PixelBuffer whole;
    whole.width = whole.height = 2;
    whole.bgra.assign(16, 90);
    PixelBuffer shortFrame = whole;
    // 64x2 needs 64 * 2 * 4 = 512 bytes, but the copy still holds only 16.
    shortFrame.width = 64;
    for (bool useCache : {false, true}) {
        SCOPED_TRACE(useCache ? "cache" : "upload");
        CMVideoSampling sampling;
        InitVideoSampling(sampling, useCache);
        int w = 0, h = 0;
        ASSERT_NE(SampleVideoBuffer(sampling, whole, w, h), 0u);
        EXPECT_EQ(SampleVideoBuffer(sampling, shortFrame, w, h), 0u);
        // The size is reported even though there is no texture, so a caller has to go by the
        // returned 0 and not by the width.
        EXPECT_EQ(w, 64);
        EXPECT_EQ(sampling.cvImageBuffer, nullptr);
        EXPECT_EQ(sampling.cvTextureCacheTexture, nullptr);
        EXPECT_NE(SampleVideoBuffer(sampling, whole, w, h), 0u);
        ASSERT_NE(sampling.cvImageBuffer, nullptr);
        // The whole frame after the short one must be kept again with its own bytes, which shows
        // that the short frame left nothing behind on either path.
        EXPECT_EQ(sampling.cvImageBuffer->bgra, whole.bgra);
        ReleaseVideoSampling(sampling);
    }
    // Through a capture: the short frame reaches the webcam texture as none and cannot be read.
    CameraFakeScope restore;
    auto& camera = restore.camera;
    camera.devices = {{"Back Camera", false, {{1, 30}}, {352, 640}}};
    std::vector<uintptr_t> ready;
    // Refers to the local `ready`, so it is cleared at the end of the test like the capture it
    // belongs to.
    SetWebCamFrameReady([&](uintptr_t texture, void*) { ready.push_back(texture); });
    CameraCaptureController* capture = OndraOpenCameraCapture(0, 352, 288, 30, nullptr);
    ASSERT_NE(capture, nullptr);
    OndraResumeCameraCapture(capture);
    Tarnwick::Platform::CameraFrame frame;
    frame.width = 64;
    frame.height = 2;
    frame.bgra.assign(16, 7);
    ASSERT_TRUE(camera.DeliverFrame(frame));
    // The callback still runs for the short frame, exactly once and with texture 0.
    EXPECT_EQ(ready, (std::vector<uintptr_t>{0}));
    // Large enough for 64x2, so the read is refused for want of a frame and not because of the
    // size passed.
    std::vector<uint8_t> copy(64 * 2 * 4);
    EngineLogCapture quiet;
    EXPECT_FALSE(OndraCameraCaptureReadToMemory(capture, copy.data(), 64, 2));
    OndraCloseCameraCapture(capture);
    SetWebCamFrameReady(nullptr);
}

} // namespace

#include "Classes/VideoPlayer.h"
#include "Host/MainRunLoop.h"
#include "LocalWebServer.h"
#include "Media/MediaFile.h"
#include "Media/testing/TestMovies.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Counts the calls instead of noting that they happened, so a delegate told twice is caught.
class Ready : public VideoPlayerDelegate {
public:
    int ready = 0, finished = 0;
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
};

// Runs until nothing is pending, including work queued by the work just run. Loading a video
// finishes here. With the clock held, a player that is still playing short of its end keeps its
// end watch queued and this would not return, so pause, unload or pass the end first.
void RunTheMainLoop() {
    while (Tarnwick::Platform::GetMainRunLoop().RunPending() != 0) {
    }
}

TEST_F(GlesSurfaceTest, AVideoPlaysIntoTexturesInStepWithThePlayerClock) {
    namespace fs = std::filesystem;
    using Tarnwick::Platform::SetMediaTimeForTesting;
    ComputeSystemVersionFlags("8.1");
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("video-player-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path movie = folder / "movie.mp4";
    // Two seconds at two frames a second: frames at 0, 0.5, 1 and 1.5 s.
    if (!Tarnwick::Platform::Testing::MakeTestMovie(movie.string(), 16, 8, 2, 2))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    std::ofstream(folder / "broken.mp4") << "no movie at all";
    // From here the media clock stands still and moves only when it is set, so which frame is due
    // does not depend on how fast the test runs.
    SetMediaTimeForTesting(100.0);

    Ready delegate;
    VideoPlayer player;
    player.delegate = &delegate;
    // Loading only starts here. The result says the request was taken, and the player becomes
    // ready when the main loop has run.
    ASSERT_TRUE(player.LoadVideo("file://" + movie.string()));
    EXPECT_FALSE(player.ReadyToPlay());
    RunTheMainLoop();
    ASSERT_TRUE(player.ReadyToPlay());
    EXPECT_EQ(delegate.ready, 1);
    EXPECT_NEAR(player.DurationSeconds(), 2.0f, 0.01f);
    EXPECT_EQ(player.VideoWidth(), 16);
    EXPECT_EQ(player.CurFrameTexture(), 0u); // before playing to a texture
    ASSERT_TRUE(player.PlayToTexture());
    EXPECT_TRUE(player.IsPlaying());
    // 0.25 s after playing began, so the frame at 0 is due. At 100.75 it is the one at 0.5 s.
    SetMediaTimeForTesting(100.25);
    const uintptr_t first = player.CurFrameTexture();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(player.CurFrameTexture(), first); // the same time: the same texture
    SetMediaTimeForTesting(100.75);
    EXPECT_NE(player.CurFrameTexture(), 0u);
    // The player's time comes out as a whole second, 3.0 for 2.7, which lies beyond the two-second
    // movie.
    player.SeekTo(2.7f);
    EXPECT_DOUBLE_EQ(player.CurrentTime(), 3.0);
    EXPECT_EQ(player.CurFrameTexture(), 0u); // past the last frame
    // The clock passed the item's end: the player stops and the delegate is told, once.
    RunTheMainLoop();
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_FALSE(player.IsPlaying());
    // Runs the loop once more to show that the end is not announced again.
    RunTheMainLoop();
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(player.SetAudioVolume(0.5f));
    player.UnloadPlayer();
    EXPECT_FALSE(player.ReadyToPlay());
    // With the item unloaded there is nothing to set the volume on, and the call says so.
    EXPECT_FALSE(player.SetAudioVolume(0.5f));

    // Started only now, so the line count at the end covers just the remote, broken and destroyed
    // players.
    EngineLogCapture log;
    LocalWebServer* server = TestWebServer();
    // The web server may be missing. The remote part is then skipped and the expected number of
    // log lines drops from two to one.
    if (server != nullptr) {
        fs::copy_file(movie, server->root / "html" / "movie.mp4",
                      fs::copy_options::overwrite_existing);
        VideoPlayer remote;
        remote.LoadVideo(server->Url("/movie.mp4"));
        RunTheMainLoop();
        ASSERT_TRUE(remote.ReadyToPlay()); // streamed: playable to a view
        ASSERT_TRUE(remote.PlayToTexture());
        SetMediaTimeForTesting(101.0);
        EXPECT_EQ(remote.CurFrameTexture(), 0u); // no reader for a non-file URL
        remote.UnloadPlayer();
    }
    VideoPlayer failing;
    failing.LoadVideo("file://" + (folder / "broken.mp4").string());
    RunTheMainLoop();
    EXPECT_FALSE(failing.ReadyToPlay());
    {
        // A player destroyed before its asset loaded is never touched by the load.
        VideoPlayer gone;
        // The load is still waiting in the main loop when the player goes out of scope. The loop
        // runs only after that.
        gone.LoadVideo("file://" + movie.string());
    }
    RunTheMainLoop();
    std::vector<std::string> lines;
    for (const CapturedConsoleLine& line : log.Console())
        lines.push_back(line.text);
    // One line from the remote video when there is a server and one from the broken file. The
    // destroyed player must add none.
    ASSERT_EQ(lines.size(), server != nullptr ? 2u : 1u);
    if (server != nullptr) {
        EXPECT_EQ(lines[0], "[prepareReader]Error: non-file url. no video to texture.\n");
    }
    // rfind with position 0 can only match at the very start, so this checks how the line begins.
    EXPECT_EQ(lines.back().rfind("[prepareAsset]Error: ", 0), 0u);
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// A second video replaces the first and is announced as ready in its turn; one that cannot be
// played is reported and leaves the item played before in place, still playable to a texture.
TEST_F(GlesSurfaceTest, ASecondVideoReplacesTheFirstAndAFailedOneLeavesItInPlace) {
    namespace fs = std::filesystem;
    using Tarnwick::Platform::SetMediaTimeForTesting;
    const fs::path folder =
        fs::temp_directory_path() / ("video-reload-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path first = folder / "first.mp4";
    const fs::path second = folder / "second.mp4";
    // The second movie differs in size and length, 32x16 and 3 s against 16x8 and 2 s, so width
    // and duration tell which of the two is loaded.
    if (!Tarnwick::Platform::Testing::MakeTestMovie(first.string(), 16, 8, 2, 2) ||
        !Tarnwick::Platform::Testing::MakeTestMovie(second.string(), 32, 16, 2, 3))
        GTEST_SKIP() << "ffmpeg could not make the test movies";
    std::ofstream(folder / "broken.mp4") << "no movie at all";
    SetMediaTimeForTesting(50.0);
    EngineLogCapture log;

    Ready delegate;
    VideoPlayer player;
    player.delegate = &delegate;
    ASSERT_TRUE(player.LoadVideo("file://" + first.string()));
    RunTheMainLoop();
    ASSERT_EQ(delegate.ready, 1);

    // The call succeeds even for a file that is no movie. The failure only comes out in the main
    // loop, so the ready count staying at 1 is what shows it.
    ASSERT_TRUE(player.LoadVideo("file://" + (folder / "broken.mp4").string()));
    RunTheMainLoop();
    EXPECT_EQ(delegate.ready, 1);
    EXPECT_TRUE(player.ReadyToPlay());
    EXPECT_EQ(player.VideoWidth(), 16);
    ASSERT_TRUE(player.PlayToTexture());
    SetMediaTimeForTesting(50.25);
    EXPECT_NE(player.CurFrameTexture(), 0u) << "the first video's frames";
    // Paused, so the end watch stops and the main loop runs dry under the held clock.
    player.Pause();

    ASSERT_TRUE(player.LoadVideo("file://" + second.string()));
    RunTheMainLoop();
    EXPECT_EQ(delegate.ready, 2);
    // The width and duration change only after the main loop has run, together with the second
    // ready call.
    EXPECT_EQ(player.VideoWidth(), 32);
    EXPECT_NEAR(player.DurationSeconds(), 3.0f, 0.01f);
    ASSERT_TRUE(player.PlayToTexture());
    SetMediaTimeForTesting(50.6);
    EXPECT_NE(player.CurFrameTexture(), 0u);
    EXPECT_EQ(player.VideoWidth(), 32) << "the frame sampled is the second video's";
    // Paused again for the same reason as above: the loop on the next line would not run dry while
    // the end watch is active.
    player.Pause();
    RunTheMainLoop();

    // A single line for the whole test: the broken file is reported once, and both good videos
    // load and play without a message.
    ASSERT_EQ(log.Console().size(), 1u);
    EXPECT_EQ(log.Console()[0].text.rfind("[prepareAsset]Error: ", 0), 0u);
    player.UnloadPlayer();
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(MoviePlacement, EachScalingModePlacesTheFrame) {
    struct Case {
        int mode, movieWidth, movieHeight, width, height;
        MovieFrameRect rect;
    };
    // A 16x8 movie on 64x64 can grow 4 times across and 8 times down. Fit takes the smaller,
    // giving 64x32 with (64 - 32) / 2 = 16 above and below. Fill takes the larger, giving 128x64
    // and x = (64 - 128) / 2 = -32. A zero movie or screen size gives an empty rectangle, with no
    // division by it.
    const Case cases[] = {
        {0, 16, 8, 64, 32, {24, 12, 16, 8}},   // natural size, centred
        {1, 16, 8, 64, 64, {0, 16, 64, 32}},   // fit: bars above and below
        {1, 16, 8, 64, 16, {16, 0, 32, 16}},   // fit: bars at the sides
        {2, 16, 8, 64, 64, {-32, 0, 128, 64}}, // fill: cropped at the sides
        {3, 16, 8, 64, 64, {0, 0, 64, 64}},    // stretch
        {7, 16, 8, 64, 64, {0, 16, 64, 32}},   // unknown: fit
        {1, 0, 8, 64, 64, {0, 0, 0, 0}},       // no movie
        {1, 16, 8, 0, 64, {0, 0, 0, 0}},       // no screen
    };
    for (const Case& c : cases) {
        const MovieFrameRect r =
            PlaceMovieFrame(c.mode, c.movieWidth, c.movieHeight, c.width, c.height);
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.mode;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.mode;
        EXPECT_FLOAT_EQ(r.width, c.rect.width) << c.mode;
        EXPECT_FLOAT_EQ(r.height, c.rect.height) << c.mode;
    }
}

// The movie's frame over the surface: the background colour around it, its quadrants the right
// way up and in their own colours (the decoder's bytes are BGRA).
TEST_F(GlesSurfaceTest, AMovieFrameIsDrawnFittedOverItsBackground) {
    // Fitting the 8x4 movie into 32x8 doubles it to 16x8, which covers x 8 to 23 and leaves a bar
    // of 8 pixels on each side.
    surface = Surface(32, 8, 32, 8);
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    ASSERT_TRUE(CreateAllBuffers(surface, caps));
    Tarnwick::Platform::VideoFrame frame;
    frame.width = 8;
    frame.height = 4;
    frame.bgra.resize(8 * 4 * 4);
    // Top left red, top right green, bottom left blue, bottom right white.
    const uint8_t quadrants[4][4] = {
        {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
    // The quadrant comes from whole-number division: x 5 and y 3 give (3 / 2) * 2 + 5 / 4 = 3, the
    // white one. Row 0 is the top of the movie.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
                frame.bgra[(size_t(y) * 8 + x) * 4 + c] = quadrants[(y / 2) * 2 + x / 4][c];
    const float background[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    DrawMovieScreenOnSurface(surface, &frame, background, 1);
    PreparePresent(surface, caps);
    std::vector<uint8_t> pixels = PresentSurface(surface);
    ASSERT_EQ(pixels.size(), 32u * 8u * 4u);
    // Read back bottom row first: y counts from the bottom.
    auto rgb = [&](int x, int y) {
        // `pixels` is captured by reference, so after the second presentation the lambda reads the
        // new frame without being made again.
        const size_t i = (size_t(y) * 32 + x) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(rgb(2, 4), (std::vector<int>{255, 0, 255}));  // the bar left of the movie
    EXPECT_EQ(rgb(29, 4), (std::vector<int>{255, 0, 255})); // and right of it
    // The points lie inside their quadrants, away from the seams at x 16 and y 4 where filtering
    // mixes neighbouring colours.
    EXPECT_EQ(rgb(11, 6), (std::vector<int>{255, 0, 0}));   // top left
    EXPECT_EQ(rgb(20, 6), (std::vector<int>{0, 255, 0}));   // top right
    EXPECT_EQ(rgb(11, 1), (std::vector<int>{0, 0, 255}));   // bottom left
    EXPECT_EQ(rgb(20, 1), (std::vector<int>{255, 255, 255}));
    // Before its first frame the movie shows its background alone.
    DrawMovieScreenOnSurface(surface, nullptr, background, 1);
    PreparePresent(surface, caps);
    pixels = PresentSurface(surface);
    EXPECT_EQ(rgb(16, 4), (std::vector<int>{255, 0, 255}));
}

// A player plays into its view: the view's rectangle shows the frame due by the player's clock
// (the first black, the third at the grey of 120), the rest of the framebuffer is left as it was.
TEST_F(GlesSurfaceTest, AVideoPlayersViewDrawsTheFrameDueByItsClock) {
    namespace fs = std::filesystem;
    using Tarnwick::Platform::SetMediaTimeForTesting;
    // A folder name of its own, different from those of the other video tests in the same process.
    const fs::path folder = fs::temp_directory_path() / ("video-view-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path movie = folder / "movie.mp4";
    if (!Tarnwick::Platform::Testing::MakeTestMovie(movie.string(), 16, 8, 2, 2))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    // Held at 20.0 before playing starts, so the movie's time is the clock minus 20.
    SetMediaTimeForTesting(20.0);
    surface = Surface(32, 16, 32, 16);
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    ASSERT_TRUE(CreateAllBuffers(surface, caps));
    VideoPlayer player;
    VideoPlayerView view;
    ASSERT_TRUE(player.LoadVideo("file://" + movie.string()));
    RunTheMainLoop();
    ASSERT_TRUE(player.PlayToView(view));
    // Covers x 8 to 23 and y 4 to 11 of the 32x16 surface, leaving a border on all four sides to
    // check for stray drawing.
    const MovieFrameRect rect{8, 4, 16, 8};
    const float background[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    // The background has to be drawn first, since it clears the whole surface and would wipe out
    // the view. The view is then drawn into the framebuffer left bound, and the result is
    // presented.
    auto draw = [&] {
        DrawMovieScreenOnSurface(surface, nullptr, background, 1); // binds and clears it
        EXPECT_TRUE(DrawVideoPlayerView(view, rect, 32, 16));
        PreparePresent(surface, caps);
        return PresentSurface(surface);
    };
    auto rgb = [](const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (size_t(y) * 32 + x) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    std::vector<uint8_t> pixels = draw();
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    EXPECT_EQ(rgb(pixels, 16, 8), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(pixels, 4, 8), (std::vector<int>{255, 0, 255}));   // outside the view
    EXPECT_EQ(rgb(pixels, 16, 14), (std::vector<int>{255, 0, 255})); // above it
    // 1.1 s into the movie, between the third frame at 1.0 s and the fourth at 1.5 s.
    SetMediaTimeForTesting(21.1);
    pixels = draw();
    // A tolerance of 6 is allowed because the movie has been through video encoding and colour
    // conversion, which do not keep exact values.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(rgb(pixels, 16, 8)[c], 120, 6);
    player.UnloadPlayer();
    // The view outlives the player's item. Once that is unloaded, drawing returns false instead of
    // showing the last frame.
    EXPECT_FALSE(DrawVideoPlayerView(view, rect, 32, 16)); // nothing left to show
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
