// Reading the current target back into images and grabbing it into render textures, on
// single-sample and multisampled targets.

#include "GLES20TestSupport.h"

#include "Textures/Image.h"

#include <cstring>

namespace {

// Paints two colours side by side that differ in all four channels, so a read that starts at a
// wrong column, swaps channels or loses alpha shows up in the comparison.
class ReadbackTest : public GLES20DeviceTest {
protected:
    // Left half (255, 128, 64, 255), right half (0, 255, 0, 128) on the bound framebuffer.
    static void PaintHalves() {
        gGL.glClearColor(1.0f, 128.0f / 255.0f, 64.0f / 255.0f, 1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
        gGL.glEnable(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so the second clear leaves the left half as it was. The
        // box and the clear colour stay changed afterwards; just the test is switched off again.
        gGL.glScissor(kSize / 2, 0, kSize / 2, kSize);
        gGL.glClearColor(0.0f, 1.0f, 0.0f, 128.0f / 255.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
        gGL.glDisable(GL_SCISSOR_TEST);
    }
    static std::array<int, 4> Expected(int x) {
        return x < kSize / 2 ? std::array<int, 4>{255, 128, 64, 255}
                             : std::array<int, 4>{0, 255, 0, 128};
    }
};

struct ReadbackCase {
    TextureFormat format;
    int imageWidth;
    int destX;
};

// The pixel of an image as RGBA, from the format's byte layout.
std::array<int, 4> ImagePixel(const Image& image, int x, int y) {
    const uint8_t* p = image.GetRowPtr(y) + x * GetBytesFromTextureFormat(image.GetFormat());
    switch (image.GetFormat()) {
    case kTexFormatAlpha8:
        // Channels the format does not store become -1 here and in InFormat, so they compare equal
        // and are never mistaken for a stored zero.
        return {-1, -1, -1, p[0]};
    case kTexFormatRGB24:
        return {p[0], p[1], p[2], -1};
    case kTexFormatRGBA32:
        return {p[0], p[1], p[2], p[3]};
    case kTexFormatARGB32:
        return {p[1], p[2], p[3], p[0]};
    case kTexFormatRGB565: {
        uint16_t v = 0;
        std::memcpy(&v, p, 2);
        return {(v >> 11) & 31, (v >> 5) & 63, v & 31, -1};
    }
    default:
        return {};
    }
}

// Converts an RGBA colour into what ImagePixel returns for the same format, so the two must change
// together. For RGB565 the low bits are cut off: (255, 128, 64) becomes (31, 32, 8) and (0, 255,
// 0) becomes (0, 63, 0).
std::array<int, 4> InFormat(TextureFormat format, std::array<int, 4> rgba) {
    switch (format) {
    case kTexFormatAlpha8:
        return {-1, -1, -1, rgba[3]};
    case kTexFormatRGB24:
        return {rgba[0], rgba[1], rgba[2], -1};
    case kTexFormatRGB565:
        return {rgba[0] >> 3, rgba[1] >> 2, rgba[2] >> 3, -1};
    default:
        return rgba;
    }
}

TEST_F(ReadbackTest, EachReadableFormatReadsTheRectangleAtTheDestination) {
    const ReadbackCase cases[] = {
        {kTexFormatRGBA32, kSize, 0},     // straight into the image
        {kTexFormatRGBA32, kSize + 8, 8}, // through the temporary buffer
        {kTexFormatARGB32, kSize, 0},     {kTexFormatRGB24, kSize, 0},
        {kTexFormatAlpha8, kSize + 3, 3}, {kTexFormatRGB565, kSize, 0},
    };
    // Target changes are applied late, so the framebuffer must be bound before PaintHalves clears
    // through GL directly. One painting serves all the cases, since reading leaves the target as
    // it is.
    device->BindPendingRenderTarget();
    PaintHalves();
    for (const ReadbackCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " dest x " << c.destX);
        Image image(c.imageWidth, 8, c.format);
        std::memset(image.GetImageData(), 0, size_t(image.GetRowBytes()) * 8u);
        // Rows 3 to 6 of the target land in rows 2 to 5 of the image. With destX 8, image column 8
        // holds target column 0, and columns 0 to 7 must keep the zeros written above.
        ASSERT_TRUE(device->ReadbackImage(image, 0, 3, kSize, 4, c.destX, 2));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < c.imageWidth; ++x) {
                const bool inside = y >= 2 && y < 6 && x >= c.destX && x < c.destX + kSize;
                if (inside)
                    EXPECT_EQ(ImagePixel(image, x, y), InFormat(c.format, Expected(x - c.destX)))
                        << x << "," << y;
                else
                    EXPECT_EQ(ImagePixel(image, x, y), InFormat(c.format, {0, 0, 0, 0}))
                        << x << "," << y;
            }
    }
}

TEST_F(ReadbackTest, UnreadableFormatsAndRectanglesOutsideTheImageAnswerFalse) {
    Image dxt(8, 8, kTexFormatDXT1);
    EXPECT_FALSE(device->ReadbackImage(dxt, 0, 0, 8, 8, 0, 0));
    Image rgba4(8, 8, kTexFormatRGBA4444);
    EXPECT_FALSE(device->ReadbackImage(rgba4, 0, 0, 8, 8, 0, 0));
    Image small(8, 8, kTexFormatRGBA32);
    // Column 1 plus a width of 8 ends at 9, one past the image. The next two calls fail on the
    // width alone and on a negative row.
    EXPECT_FALSE(device->ReadbackImage(small, 0, 0, 8, 8, 1, 0));
    EXPECT_FALSE(device->ReadbackImage(small, 0, 0, 9, 8, 0, 0));
    EXPECT_FALSE(device->ReadbackImage(small, 0, 0, 8, 8, 0, -1));
    ImageReference empty;
    EXPECT_FALSE(device->ReadbackImage(empty, 0, 0, 8, 8, 0, 0));
}

// APPLE resolve-style multisampling on the ES 3 context Mesa gives: the resolve is a blit
// from the read to the draw framebuffer.
struct AppleResolveFake {
    // The entry point has no argument that could carry a test object, so the count is a static
    // shared by the tests; returning a reference lets SetUp reset it.
    static int& Calls() {
        static int calls = 0;
        return calls;
    }
    static void GL_APIENTRY Resolve() {
        ++Calls();
        // By now the device must have bound the multisampled framebuffer for reading and the
        // destination for drawing. The two rectangles are equal, as ES 3 requires for a
        // multisampled source, and the literal 16 has to follow kSize.
        gGL.glBlitFramebuffer(0, 0, 16, 16, 0, 0, 16, 16, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
};

// Steers the device onto its APPLE resolve path by changing the global extension and capability
// tables, then leaves a painted multisampled target bound for the test. The tables are copied
// first and put back in TearDown.
class MultisampledReadbackTest : public ReadbackTest {
protected:
    void SetUp() override {
        ReadbackTest::SetUp();
        ASSERT_NE(gGL.glBlitFramebuffer, nullptr);
        saved = *gGLESExt;
        savedCaps = *gGLESCaps;
        gGLESExt->glRenderbufferStorageMultisample = gGL.glRenderbufferStorageMultisample;
        gGLESExt->glResolveMultisampleFramebufferAPPLE = &AppleResolveFake::Resolve;
        gGLESCaps->hasAppleMultisample = true;
        gGLESCaps->hasMultisampleRenderToTexture = false;
        gGraphicsCaps.hasMultiSample = true;
        gGraphicsCaps.maxSamples = 4;
        AppleResolveFake::Calls() = 0;
        color = device->CreateRenderColorSurface(0, kSize, kSize, 4, 0, 2, 0, 0);
        depth = device->CreateRenderDepthSurface(0, kSize, kSize, 4, 2, 2, 0);
        ASSERT_NE(color, nullptr);
        device->SetRenderTargets(1, &color, depth, 0, -1);
        device->BindPendingRenderTarget();
        PaintHalves();
    }
    void TearDown() override {
        // The screen becomes the target first, because destroying a surface that is still active
        // logs a warning. The surfaces go while the changed tables are still in force, and the
        // tables are restored after that.
        device->ActivateBackBuffer();
        device->BindPendingRenderTarget();
        device->DestroyRenderSurface(color);
        device->DestroyRenderSurface(depth);
        *gGLESExt = saved;
        *gGLESCaps = savedCaps;
        ReadbackTest::TearDown();
    }
    // The pixel of a colour surface's texture, read through a framebuffer of the test.
    static std::array<int, 4> TexturePixel(TextureID texture, int x, int y) {
        // The binding is saved and restored around the read, because the device does not see these
        // direct GL calls and would go on as if its own framebuffer were bound.
        GLint previous = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        gGL.glGenFramebuffers(1, &framebuffer);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   GfxDeviceGLES20::GLTextureName(texture), 0);
        const std::array<int, 4> pixel = BoundPixel(x, y);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        gGL.glDeleteFramebuffers(1, &framebuffer);
        return pixel;
    }

    GLESExtensionFunctions saved;
    GraphicsCapabilitiesGLES savedCaps;
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
};

TEST_F(MultisampledReadbackTest, ReadbackResolvesFirst) {
    // GL refuses glReadPixels on a multisampled framebuffer, so the test proves something only if
    // the target really has several samples.
    GLint samples = 0;
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    ASSERT_GT(samples, 1) << "the target is not multisampled";
    Image image(kSize, kSize, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    EXPECT_EQ(AppleResolveFake::Calls(), 1);
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(ImagePixel(image, x, 5), Expected(x)) << x;
    // The target is bound again and still multisampled.
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_GT(samples, 1);
}

TEST_F(MultisampledReadbackTest, WholeGrabsResolveStraightPartialOnesThroughATemporary) {
    const TextureID wholeTexture = device->CreateTextureID();
    RenderSurfaceHandle whole =
        device->CreateRenderColorSurface(wholeTexture, kSize, kSize, 1, 0, 2, 0, 0);
    device->GrabIntoRenderTexture(whole, nullptr, 0, 0, kSize, kSize);
    EXPECT_EQ(AppleResolveFake::Calls(), 1);
    EXPECT_EQ(TexturePixel(wholeTexture, 2, 2), Expected(2));
    EXPECT_EQ(TexturePixel(wholeTexture, 12, 2), Expected(12));

    const TextureID partTexture = device->CreateTextureID();
    RenderSurfaceHandle part = device->CreateRenderColorSurface(partTexture, 4, 4, 1, 0, 2, 0, 0);
    // With a kSize of 16, columns 6 to 9 straddle the seam: the first two come from the left half
    // and the last two from the right, so a wrong offset changes the colours.
    device->GrabIntoRenderTexture(part, nullptr, 6, 6, 4, 4);
    EXPECT_EQ(AppleResolveFake::Calls(), 2);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(TexturePixel(partTexture, x, 1), Expected(6 + x)) << x;
    device->DestroyRenderSurface(whole);
    device->DestroyRenderSurface(part);
}

// Records what the device discards (the software driver's discard would hide nothing).
struct DiscardFake {
    struct Call {
        GLenum target;
        std::vector<GLenum> attachments;
    };
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    static void GL_APIENTRY Discard(GLenum target, GLsizei count, const GLenum* attachments) {
        Calls().push_back({target, std::vector<GLenum>(attachments, attachments + count)});
    }
};

TEST_F(MultisampledReadbackTest, AResolveDiscardsTheSourceAndLeavesItsTargetBound) {
    // These two globals are not among the tables the fixture copies, so the test puts them back
    // itself at the end.
    const auto savedDiscard = gGlDiscardFramebufferEXT;
    const bool savedHasDiscard = gGraphicsCaps.hasDiscardFramebuffer;
    gGlDiscardFramebufferEXT = &DiscardFake::Discard;
    gGraphicsCaps.hasDiscardFramebuffer = true;
    DiscardFake::Calls().clear();
    GLint before = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    // With 0 here, the later comparison could not tell a rebound target from a plain return to
    // framebuffer 0.
    ASSERT_NE(before, 0);
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle destination =
        device->CreateRenderColorSurface(texture, kSize, kSize, 1, 0, 2, 0, 0);
    device->ResolveColorSurface(color, destination);
    EXPECT_EQ(AppleResolveFake::Calls(), 1);
    ASSERT_EQ(DiscardFake::Calls().size(), 1u);
    // The multisampled source sits on the read binding during the resolve, and its colour alone is
    // given up; naming the draw binding would throw away the result.
    EXPECT_EQ(DiscardFake::Calls()[0].target, GLenum(GL_READ_FRAMEBUFFER_APPLE));
    EXPECT_EQ(DiscardFake::Calls()[0].attachments, std::vector<GLenum>{GL_COLOR_ATTACHMENT0});
    GLint after = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(TexturePixel(texture, 2, 2), Expected(2));
    EXPECT_EQ(TexturePixel(texture, 12, 2), Expected(12));
    gGlDiscardFramebufferEXT = savedDiscard;
    gGraphicsCaps.hasDiscardFramebuffer = savedHasDiscard;
    device->DestroyRenderSurface(destination);
}

} // namespace
