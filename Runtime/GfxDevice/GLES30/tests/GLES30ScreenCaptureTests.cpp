// Screenshots and grabs on Mesa: formats that cannot be read are refused, multisampled
// targets resolve into one cached single-sample buffer, grabs copy or blit as the formats
// allow; results checked by pixels.

#include "GLES30TestSupport.h"

#include "GfxDevice/GLES30/RenderSurfacesGLES30.h"
#include "GfxDevice/GLES30/ScreenCaptureGLES30.h"
#include "Testing/LogCapture.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Exercises reading pixels back and copying the screen into textures, judging each path by which
// GL calls were made and by the resulting colours. The capture source names where pixels come
// from: an active cached framebuffer, or the display framebuffer when none is active. Tests choose
// one, clear it to a known colour, run the capture or grab, then look at the call counts and
// sample pixels. Clearing acts on whatever is bound, so the helpers that make a target also leave
// it bound. Surfaces belong to the fixture and must outlive the cache entries that refer to them.
class GLES30ScreenCaptureTest : public GLES30Test {
protected:
    static constexpr int kSize = 16;

    void TearDown() override {
        // Binds framebuffer 0 first, so that nothing deleted below is still in use. The cache is
        // emptied before the surfaces its keys point to.
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        cache.Clear();
        surfaces.clear();
        if (display != 0)
            gGL.glDeleteFramebuffers(1, &display);
        if (displayColor != 0)
            gGL.glDeleteRenderbuffers(1, &displayColor);
        GLES30Test::TearDown();
    }
    // A display framebuffer standing for the back buffer.
    void MakeDisplay(GLenum format, int samples) {
        gGL.glGenRenderbuffers(1, &displayColor);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, displayColor);
        if (samples > 1)
            gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, kSize, kSize);
        else
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, format, kSize, kSize);
        gGL.glGenFramebuffers(1, &display);
        // Stays bound on return, so a following ClearTo fills the display.
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, display);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      displayColor);
        ASSERT_EQ(gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // source.active remains null at this point, which makes this framebuffer the one captures
        // read from.
        source.displayFramebuffer = display;
    }
    template <class T, class... A> T* Make(A&&... args) {
        auto surface = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = surface.get();
        surfaces.push_back(std::move(surface));
        return raw;
    }
    // Binds the framebuffer as well as returning it; tests rely on that when they call ClearTo
    // straight afterwards.
    FramebufferGLES30* Target(RenderSurfaceGLES30* color) {
        FramebufferAttachmentsGLES30 key;
        key.colorCount = 1;
        key.colors[0] = color;
        FramebufferGLES30* framebuffer = cache.GetFramebuffer(key);
        cache.BindFramebuffer(framebuffer);
        return framebuffer;
    }
    static void ClearTo(float r, float g, float b, float a) {
        gGL.glClearColor(r, g, b, a);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
    }
    // One pixel of a single-sample surface.
    std::array<int, 4> SurfacePixel(RenderSurfaceGLES30* surface, int x, int y) {
        // The binding is saved and put back, so looking at a pixel does not change what the next
        // step draws to or reads from.
        GLint previous = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        cache.BindFramebuffer(Target(surface));
        uint8_t p[4] = {};
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // glReadPixels fails on a multisampled framebuffer, which is why only single-sample
        // surfaces may be passed in.
        gGL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return {p[0], p[1], p[2], p[3]};
    }

    SurfaceTestDevice device;
    FramebufferCacheGLES30 cache;
    std::vector<std::unique_ptr<RenderSurfaceGLES30>> surfaces;
    // Keeps a pointer to the cache declared above and begins with no active framebuffer and no
    // display.
    CaptureSourceGLES30 source{&cache, nullptr, 0};
    GLuint display = 0, displayColor = 0;
};

TEST_F(GLES30ScreenCaptureTest, UnreadableFormatsAreRefusedAndSingleSampleReadsDirectly) {
    auto* half = Make<RenderBufferGLES30>(GL_RGBA16F, kSize, kSize, 1, 0u);
    source.active = Target(half);
    // Room for 4 x 4 pixels of four bytes each, the size of both captures below.
    std::vector<uint8_t> pixels(4 * 4 * 4);
    {
        EngineLogCapture log;
        // A half-float target cannot be delivered as bytes, so the capture returns false and logs
        // the reason.
        EXPECT_FALSE(CaptureScreenshotGLES30(source, 0, 0, 4, 4, pixels.data()));
        EXPECT_EQ(log.Count("Active FBO is not compatible with screenshots"), 1);
    }
    auto* color = Make<RenderBufferGLES30>(GL_RGBA8, kSize, kSize, 1, 0u);
    source.active = Target(color);
    ClearTo(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(CaptureScreenshotGLES30(source, 2, 3, 4, 4, pixels.data()));
    // A single-sample target needs no resolve, so no blit may happen.
    EXPECT_EQ(Calls("glBlitFramebuffer"), 0);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(GLES30ScreenCaptureTest, AMultisampledCaptureResolvesIntoOneCachedBufferExactly) {
    auto* msaa = Make<RenderBufferGLES30>(GL_RGBA8, kSize, kSize, 4, 0u);
    source.active = Target(msaa);
    // These values fall on whole bytes (0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153), so the
    // comparison below can be exact.
    ClearTo(0.2f, 0.4f, 0.6f, 1.0f);
    // Counted after the multisampled buffer was made, so the difference shows only what the
    // captures allocate.
    const int before = Calls("glGenRenderbuffers");
    std::vector<uint8_t> pixels(size_t(5 * 3 * 4), 0);
    ASSERT_TRUE(CaptureScreenshotGLES30(source, 2, 4, 5, 3, pixels.data()));
    EXPECT_EQ(Calls("glBlitFramebuffer"), 1);
    EXPECT_EQ(Calls("glGenRenderbuffers"), before + 1);
    EXPECT_EQ(cache.ResolveBufferCount(), 1u);
    // A resolved flat colour is exact.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i + 0], 51);
        EXPECT_EQ(pixels[i + 1], 102);
        EXPECT_EQ(pixels[i + 2], 153);
        EXPECT_EQ(pixels[i + 3], 255);
    }
    // A 2 x 2 rectangle after the 5 x 3 one still uses the same resolve buffer, so the buffer does
    // not depend on the size of the captured area.
    ASSERT_TRUE(CaptureScreenshotGLES30(source, 0, 0, 2, 2, pixels.data()));
    EXPECT_EQ(Calls("glGenRenderbuffers"), before + 1);
    EXPECT_EQ(cache.ResolveBufferCount(), 1u);
    // The active framebuffer stays bound.
    GLint bound = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The resolve has to bind other framebuffers, and the capture must undo that before it
    // returns.
    EXPECT_EQ(GLuint(bound), source.active->name);
}

TEST_F(GLES30ScreenCaptureTest, AMultisampledBackBufferResolvesBeforeReading) {
    MakeDisplay(GL_RGBA8, 4);
    ClearTo(0.0f, 1.0f, 0.0f, 1.0f);
    // The function takes no argument; the display framebuffer that MakeDisplay left bound is what
    // it reports on.
    EXPECT_EQ(BackBufferFormatGLES30(), uint32_t(GL_RGBA8));
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    ASSERT_TRUE(CaptureScreenshotGLES30(source, 1, 1, 4, 4, pixels.data()));
    EXPECT_EQ(Calls("glBlitFramebuffer"), 1);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
}

TEST_F(GLES30ScreenCaptureTest, GrabsCopyOrBlitAsTheFormatsAllow) {
    struct Case {
        GLenum backBuffer;
        GLenum destination;
        bool copy;
    };
    // glCopyTexSubImage2D needs a source with every component the destination has. Going from
    // GL_RGB565 to GL_RGBA8 would lack alpha and has to blit, while the reverse only drops alpha
    // and can copy.
    const Case cases[] = {
        {GL_RGB565, GL_RGBA8, false}, // the source lacks alpha
        {GL_RGBA8, GL_RGB565, true},
        {GL_RGBA8, GL_RGBA8, true},
    };
    for (const Case& c : cases) {
        MakeDisplay(c.backBuffer, 1);
        ClearTo(1.0f, 1.0f, 0.0f, 1.0f);
        auto* destination = Make<RenderTexture2DGLES30>(device, device.CreateTextureID(),
                                                        c.destination, 8, 8, false);
        // Cleared after the setup, so the counts below belong to the grab alone.
        GLES3CallCounter::Get().calls.clear();
        GrabIntoRenderTextureGLES30(device, source, destination, 2, 2, 8, 8);
        EXPECT_EQ(Calls("glCopyTexSubImage2D"), c.copy ? 1 : 0) << std::hex << c.backBuffer;
        EXPECT_EQ(Calls("glBlitFramebuffer"), c.copy ? 0 : 1) << std::hex << c.backBuffer;
        const std::array<int, 4> p = SurfacePixel(destination, 3, 3);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 255);
        EXPECT_EQ(p[2], 0);
        gGL.glDeleteFramebuffers(1, &display);
        gGL.glDeleteRenderbuffers(1, &displayColor);
        // Zeroed so that TearDown does not delete the names again; the next case makes a new
        // display.
        display = displayColor = 0;
    }
    // With a framebuffer active a grab always blits.
    auto* from = Make<RenderBufferGLES30>(GL_RGBA8, kSize, kSize, 1, 0u);
    // From here the active framebuffer takes the display's place as the source. The formats match,
    // as in the last case above that copied, yet this grab blits.
    source.active = Target(from);
    ClearTo(0.0f, 0.0f, 1.0f, 1.0f);
    auto* destination =
        Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), GL_RGBA8, 8, 8, false);
    GLES3CallCounter::Get().calls.clear();
    GrabIntoRenderTextureGLES30(device, source, destination, 0, 0, 8, 8);
    EXPECT_EQ(Calls("glBlitFramebuffer"), 1);
    // The far corner of the 8 x 8 destination, which shows that the grab reached its last pixel.
    EXPECT_EQ(SurfacePixel(destination, 7, 7)[2], 255);
}

TEST_F(GLES30ScreenCaptureTest, MultisampledGrabsResolveOnlyWhenTheyMust) {
    struct Case {
        int x;
        GLenum destination;
        int blits; // 1: direct, 2: resolve first
    };
    // A multisampled blit in OpenGL ES 3.0 needs equal formats and identical source and
    // destination rectangles. Grabbing from (0,0) into GL_RGBA8 meets both. Starting at (4,4)
    // shifts the rectangle and GL_RGB565 changes the format, so each of those resolves first and
    // then blits again.
    const Case cases[] = {{0, GL_RGBA8, 1}, {4, GL_RGBA8, 2}, {0, GL_RGB565, 2}};
    auto* msaa = Make<RenderBufferGLES30>(GL_RGBA8, kSize, kSize, 4, 0u);
    for (const Case& c : cases) {
        // Binds the multisampled target again, so that the clear goes there whatever the previous
        // case left bound.
        source.active = Target(msaa);
        ClearTo(1.0f, 0.0f, 1.0f, 1.0f);
        auto* destination = Make<RenderTexture2DGLES30>(device, device.CreateTextureID(),
                                                        c.destination, 8, 8, false);
        GLES3CallCounter::Get().calls.clear();
        // c.x serves as both the x and the y offset.
        GrabIntoRenderTextureGLES30(device, source, destination, c.x, c.x, 8, 8);
        EXPECT_EQ(Calls("glBlitFramebuffer"), c.blits) << c.x << " " << std::hex << c.destination;
        const std::array<int, 4> p = SurfacePixel(destination, 1, 1);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 255);
    }
}

TEST_F(GLES30ScreenCaptureTest, MultisampledAndIntegerMismatchedGrabsAreRefused) {
    auto* color = Make<RenderBufferGLES30>(GL_RGBA8, kSize, kSize, 1, 0u);
    source.active = Target(color);
    auto* msaaDestination = Make<RenderBufferGLES30>(GL_RGBA8, 8, 8, 4, 0u);
    auto* integerDestination =
        Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), GL_RGBA32I, 8, 8, false);
    EngineLogCapture log;
    GrabIntoRenderTextureGLES30(device, source, msaaDestination, 0, 0, 8, 8);
    GrabIntoRenderTextureGLES30(device, source, integerDestination, 0, 0, 8, 8);
    // A null destination is ignored without either of the messages counted below.
    GrabIntoRenderTextureGLES30(device, source, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(log.Count("Grabbing to MSAA RenderSurfaces is not supported"), 1);
    EXPECT_EQ(log.Count("Conversion between integer and non-integer"), 1);
    // A refusal has to come before any GL work, so neither way of copying may have been called.
    EXPECT_EQ(Calls("glBlitFramebuffer") + Calls("glCopyTexSubImage2D"), 0);
}

TEST(GLES30CaptureFormats, ScreenshotFormatList) {
    for (GLenum format :
         std::initializer_list<GLenum>{GL_RGB8, GL_RGBA4, GL_RGB5_A1, GL_RGBA8, GL_RGB10_A2, GL_R8,
                                       GL_RG8, GL_SRGB8, GL_SRGB8_ALPHA8, GL_RGB565})
        EXPECT_TRUE(IsScreenshotFormatGLES30(format)) << std::hex << format;
    // Float, packed-float and integer formats are refused, and so is 0, which stands for no known
    // format.
    for (GLenum format : std::initializer_list<GLenum>{GL_RGBA16F, GL_RGBA32F, GL_RGBA32I,
                                                       GL_R11F_G11F_B10F, GLenum(0)})
        EXPECT_FALSE(IsScreenshotFormatGLES30(format)) << std::hex << format;
}

} // namespace
