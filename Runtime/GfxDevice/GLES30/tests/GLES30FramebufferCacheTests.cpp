// Render surfaces and the framebuffer cache on Mesa: one framebuffer per attachment set,
// forgetting exactly a destroyed surface's framebuffers, invalidation once per mark,
// depth-stencil at both attachment points, resolve buffers, the format tables.

#include "GLES30TestSupport.h"

#include "GfxDevice/GLES30/RenderSurfacesGLES30.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Testing/LogCapture.h"

#include <memory>
#include <vector>

namespace {

// Checks how render surfaces become GL framebuffers, by counting GL calls and by asking GL about
// its own state. The fixture owns the surfaces, while the cache sees them only as raw pointers
// inside attachment keys, so a surface must be forgotten by the cache, or the cache cleared,
// before it is destroyed. A typical test makes surfaces, builds a key, gets a framebuffer for it,
// binds it and then queries the bound object. Marks set in a surface's pending bits are consumed
// at bind time. The last tests cover the format tables and storage allocation.
class GLES30FramebufferCacheTest : public GLES30Test {
protected:
    // The order matters: the cache lets go of its framebuffers while the surfaces they refer to
    // still exist, then the surfaces release their GL objects, and the base class ends last
    // because all of this needs GL.
    void TearDown() override {
        cache.Clear();
        surfaces.clear();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLES30Test::TearDown();
    }
    // The vector keeps ownership and the caller gets a borrowed pointer, valid until TearDown or
    // until the element is erased.
    template <class T, class... A> T* Make(A&&... args) {
        auto surface = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = surface.get();
        surfaces.push_back(std::move(surface));
        return raw;
    }
    RenderTexture2DGLES30* Color2D(int size = 4) {
        // The final false makes the surface allocate storage for the texture; true would only wrap
        // a texture that already exists.
        return Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), GL_RGBA8, size, size,
                                           false);
    }
    RenderBufferGLES30* DepthBuffer(uint32_t format, int size = 4) {
        return Make<RenderBufferGLES30>(format, size, size, 1, 0u);
    }
    // A null colour gives colorCount 0, which describes a depth-only key. Tests that need two
    // colours raise colorCount and fill colors[1] themselves.
    static FramebufferAttachmentsGLES30 Key(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth,
                                            int face = -1) {
        FramebufferAttachmentsGLES30 key;
        key.colorCount = color != nullptr ? 1 : 0;
        key.colors[0] = color;
        key.depth = depth;
        key.face = face;
        return key;
    }
    static GLint Attached(GLenum attachment, GLenum what) {
        // Starts at -1 so that a query GL rejects is not mistaken for GL_NONE, which is 0. The
        // answer concerns the framebuffer bound now, so callers bind first.
        GLint value = -1;
        gGL.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &value);
        return value;
    }
    static GLenum Status() { return gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER); }

    // Declared before the surfaces and therefore destroyed after them: a texture surface hands its
    // texture back to this device when it dies.
    SurfaceTestDevice device;
    FramebufferCacheGLES30 cache;
    std::vector<std::unique_ptr<RenderSurfaceGLES30>> surfaces;
};

TEST_F(GLES30FramebufferCacheTest, SameAttachmentsShareOneFramebufferAndAFaceChangeMakesAnother) {
    RenderTexture2DGLES30* color = Color2D();
    RenderBufferGLES30* depth = DepthBuffer(GL_DEPTH24_STENCIL8);
    FramebufferGLES30* first = cache.GetFramebuffer(Key(color, depth));
    FramebufferGLES30* again = cache.GetFramebuffer(Key(color, depth));
    // Pointer equality shows a cache hit, and the count of one glGenFramebuffers call shows that
    // nothing was made and dropped on the way.
    EXPECT_EQ(first, again);
    EXPECT_EQ(Calls("glGenFramebuffers"), 1);
    cache.BindFramebuffer(first);
    EXPECT_EQ(Status(), GLenum(GL_FRAMEBUFFER_COMPLETE));

    // A cube texture: face 0 and face 3 are two framebuffers.
    auto* cube = Make<RenderTextureCubeGLES30>(device, device.CreateTextureID(), GL_RGBA8, 4, 4);
    FramebufferGLES30* face0 = cache.GetFramebuffer(Key(cube, nullptr, 0));
    FramebufferGLES30* face3 = cache.GetFramebuffer(Key(cube, nullptr, 3));
    EXPECT_NE(face0, face3);
    // One framebuffer for the 2D colour and depth pair plus one for each of the two cube faces.
    EXPECT_EQ(Calls("glGenFramebuffers"), 3);
    cache.BindFramebuffer(face3);
    // Cube faces are ordered +X, -X, +Y, -Y, +Z, -Z, so face 3 is -Y.
    EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE),
              GLint(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y));
    // Faces beyond 5 clamp to -Z.
    cache.BindFramebuffer(cache.GetFramebuffer(Key(cube, nullptr, 9)));
    EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE),
              GLint(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z));
    // Making a framebuffer leaves the binding as it was.
    GLint bound = -1;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    cache.GetFramebuffer(Key(Color2D(), nullptr));
    // A different start value from the one above, so two failed queries cannot pass as equal.
    GLint after = -2;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(bound, after);
}

TEST_F(GLES30FramebufferCacheTest, ForgettingASurfaceDeletesExactlyItsFramebuffers) {
    RenderTexture2DGLES30* a = Color2D();
    RenderTexture2DGLES30* b = Color2D();
    RenderBufferGLES30* depth = DepthBuffer(GL_DEPTH24_STENCIL8);
    // Only the GL names are kept, because the cache's framebuffer objects must not be touched once
    // their surface is forgotten.
    const GLuint withA = cache.GetFramebuffer(Key(a, depth))->name;
    const GLuint withAOnly = cache.GetFramebuffer(Key(a, nullptr))->name;
    const GLuint withB = cache.GetFramebuffer(Key(b, depth))->name;
    EXPECT_EQ(cache.FramebufferCount(), 3u);
    // Surface a is in two of the three keys, so two framebuffers go and the one built from b and
    // the shared depth stays.
    cache.ForgetSurface(a);
    EXPECT_FALSE(gGL.glIsFramebuffer(withA));
    EXPECT_FALSE(gGL.glIsFramebuffer(withAOnly));
    EXPECT_TRUE(gGL.glIsFramebuffer(withB));
    EXPECT_EQ(cache.FramebufferCount(), 1u);
    // A surface is matched at the depth attachment as well as at the colour ones.
    cache.ForgetSurface(depth);
    EXPECT_FALSE(gGL.glIsFramebuffer(withB));
    EXPECT_EQ(cache.FramebufferCount(), 0u);
    // A texture surface hands its texture back to the device when destroyed.
    const int before = device.deleted;
    // The first element is a, the first surface made. The cache has already forgotten it, so no
    // key still points to it.
    surfaces.erase(surfaces.begin());
    EXPECT_EQ(device.deleted, before + 1);
}

TEST_F(GLES30FramebufferCacheTest, AMarkedSurfaceIsInvalidatedOnceAtItsAttachment) {
    RenderTexture2DGLES30* c0 = Color2D();
    RenderTexture2DGLES30* c1 = Color2D();
    RenderBufferGLES30* depth = DepthBuffer(GL_DEPTH24_STENCIL8);
    FramebufferAttachmentsGLES30 key = Key(c0, depth);
    key.colorCount = 2;
    key.colors[1] = c1;
    FramebufferGLES30* framebuffer = cache.GetFramebuffer(key);
    // Only the second colour is marked; the first colour and the depth must keep their contents
    // through the bind.
    c1->pending |= kSurfaceInvalidateOnBind;
    cache.BindFramebuffer(framebuffer);
    EXPECT_EQ(Calls("glInvalidateFramebuffer"), 1);
    EXPECT_EQ(c1->pending & kSurfaceInvalidateOnBind, 0u);
    GLint drawBuffer1 = 0;
    gGL.glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer1);
    EXPECT_EQ(drawBuffer1, GLint(GL_COLOR_ATTACHMENT1));
    // Binding the same framebuffer again finds the mark already cleared, so the call count stays
    // at 1.
    cache.BindFramebuffer(framebuffer);
    EXPECT_EQ(Calls("glInvalidateFramebuffer"), 1);
    // The depth surface's mark invalidates depth and stencil; a dummy never does.
    depth->pending |= kSurfaceInvalidateOnBind;
    cache.BindFramebuffer(framebuffer);
    EXPECT_EQ(Calls("glInvalidateFramebuffer"), 2);
    auto* dummy = Make<DummyRenderSurfaceGLES30>(4, 4);
    dummy->pending |= kSurfaceInvalidateOnBind;
    // Neither c0 nor the dummy leads to a call here: c0 carries no mark, and the dummy has no GL
    // storage to invalidate.
    cache.BindFramebuffer(cache.GetFramebuffer(Key(c0, dummy)));
    EXPECT_EQ(Calls("glInvalidateFramebuffer"), 2);
}

// A cached framebuffer that wraps GL name 0 is the default framebuffer: it draws to GL_BACK (the
// only draw buffer it takes) and invalidates by the default framebuffer's names.
TEST_F(GLES30FramebufferCacheTest, TheDefaultFramebufferDrawsToTheBackBuffer) {
    RenderTexture2DGLES30* color = Color2D();
    RenderBufferGLES30* depth = DepthBuffer(GL_DEPTH24_STENCIL8);
    // The second argument supplies an existing GL name, so the cache wraps it and generates none.
    FramebufferGLES30* framebuffer = cache.GetFramebuffer(Key(color, depth), 0);
    ASSERT_EQ(framebuffer->name, 0u);
    EXPECT_EQ(Calls("glGenFramebuffers"), 0);
    color->pending |= kSurfaceInvalidateOnBind;
    depth->pending |= kSurfaceInvalidateOnBind;
    cache.BindFramebuffer(framebuffer);
    // Two marked surfaces still cost a single call, since one invalidation takes a list of
    // attachments.
    EXPECT_EQ(Calls("glInvalidateFramebuffer"), 1);
    EXPECT_EQ(color->pending & kSurfaceInvalidateOnBind, 0u);
    EXPECT_EQ(depth->pending & kSurfaceInvalidateOnBind, 0u);
    GLint bound = -1;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // GL rejects colour attachment names on framebuffer 0, both as draw buffers and for
    // invalidation, so using the wrong set of names would show up as an error here.
    EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES30FramebufferCacheTest, DepthStencilFormatsAttachAtBothPoints) {
    // stencil tells whether the format packs stencil bits, and so whether the stencil attachment
    // point must be filled.
    struct Case {
        uint32_t format;
        bool stencil;
    };
    const Case cases[] = {{GL_DEPTH24_STENCIL8, true},
                          {GL_DEPTH32F_STENCIL8, true},
                          {GL_DEPTH_COMPONENT24, false},
                          {GL_DEPTH_COMPONENT16, false}};
    for (const Case& c : cases) {
        RenderTexture2DGLES30* color = Color2D();
        RenderBufferGLES30* buffer = DepthBuffer(c.format);
        auto* texture =
            Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), c.format, 4, 4, false);
        // Each format is tried as a renderbuffer and as a texture, eight combinations in all. The
        // casts give both list elements the same base pointer type.
        for (RenderSurfaceGLES30* depth : {static_cast<RenderSurfaceGLES30*>(buffer),
                                           static_cast<RenderSurfaceGLES30*>(texture)}) {
            cache.BindFramebuffer(cache.GetFramebuffer(Key(color, depth)));
            EXPECT_EQ(Status(), GLenum(GL_FRAMEBUFFER_COMPLETE)) << std::hex << c.format;
            EXPECT_NE(Attached(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE),
                      GLint(GL_NONE));
            // Checked in both directions: a packed format must appear at the stencil point, and a
            // depth-only format must leave it empty.
            EXPECT_EQ(Attached(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) !=
                          GLint(GL_NONE),
                      c.stencil)
                << std::hex << c.format;
        }
    }
}

TEST_F(GLES30FramebufferCacheTest, ResolveFramebuffersReuseTheirBuffers) {
    FramebufferGLES30* first = cache.GetResolveFramebuffer(GL_RGBA8, GL_DEPTH24_STENCIL8, 4, 4);
    FramebufferGLES30* second = cache.GetResolveFramebuffer(GL_RGBA8, GL_DEPTH24_STENCIL8, 4, 4);
    EXPECT_EQ(first, second);
    // One colour and one depth-stencil buffer, shared by both requests.
    EXPECT_EQ(cache.ResolveBufferCount(), 2u);
    // A depth format of 0 asks for no depth buffer, so only one buffer is added and the total
    // becomes 3.
    cache.GetResolveFramebuffer(GL_RGBA8, 0, 8, 8);
    EXPECT_EQ(cache.ResolveBufferCount(), 3u);
    cache.BindFramebuffer(first);
    EXPECT_EQ(Status(), GLenum(GL_FRAMEBUFFER_COMPLETE));
    GLint samples = -1;
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    // Resolve buffers have to be single-sample, and GL reports that as 0, not 1.
    EXPECT_EQ(samples, 0);
    // Multisampled renderbuffers and cube renderbuffers.
    auto* msaa = Make<RenderBufferGLES30>(GL_RGBA8, 4, 4, 4, 0u);
    cache.BindFramebuffer(cache.GetFramebuffer(Key(msaa, nullptr)));
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    auto* cube = Make<RenderBufferCubeGLES30>(GL_RGBA8, 4, 4, 1);
    // A cube renderbuffer keeps a separate buffer per face, and the key's face picks the one that
    // is attached.
    cache.BindFramebuffer(cache.GetFramebuffer(Key(cube, nullptr, 2)));
    EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
              GLint(cube->faces[2]->name));
}

// The display's framebuffer belongs to the application layer, which deletes and remakes it on a
// resize (GL then hands out the same name again): forgetting the old display surfaces must not
// delete it, nor may the cache's end.
TEST_F(GLES30FramebufferCacheTest, AWrappedFramebufferNameStaysItsMakers) {
    GLuint display = 0;
    gGL.glGenFramebuffers(1, &display);
    // glGenFramebuffers only reserves a name; glIsFramebuffer says yes only after the first bind,
    // and the checks below rely on that.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, display);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    RenderBufferGLES30* color = Make<RenderBufferGLES30>(GL_RGBA8, 4, 4, 1, 0u);
    RenderBufferGLES30* depth = DepthBuffer(GL_DEPTH24_STENCIL8);
    FramebufferGLES30* wrapped = cache.GetFramebuffer(Key(color, depth), int64_t(display));
    EXPECT_EQ(wrapped->name, display);
    // Same colour but no depth, so this is another key, and this time the cache generates the name
    // itself.
    const GLuint own = cache.GetFramebuffer(Key(color, nullptr))->name;
    cache.ForgetSurface(color);
    // Both entries contain the colour surface and leave the cache, yet only the framebuffer the
    // cache generated is deleted in GL.
    EXPECT_EQ(cache.FramebufferCount(), 0u);
    EXPECT_TRUE(gGL.glIsFramebuffer(display));
    EXPECT_FALSE(gGL.glIsFramebuffer(own));

    RenderBufferGLES30* next = Make<RenderBufferGLES30>(GL_RGBA8, 4, 4, 1, 0u);
    // Wraps the same name again under a new surface, as after a resize, to show that Clear
    // respects the ownership as well.
    cache.GetFramebuffer(Key(next, depth), int64_t(display));
    cache.Clear();
    EXPECT_TRUE(gGL.glIsFramebuffer(display));
    // The test generated this name, so the test deletes it.
    gGL.glDeleteFramebuffers(1, &display);
}

TEST_F(GLES30FramebufferCacheTest, DiscardAllAfterALostContextDeletesNothing) {
    RenderTexture2DGLES30* color = Color2D();
    const GLuint name = cache.GetFramebuffer(Key(color, nullptr))->name;
    cache.GetResolveFramebuffer(GL_RGBA8, 0, 4, 4);
    // Drops the bookkeeping without any GL deletion: after a real context loss the old names are
    // void, or may belong to new objects. The context is still alive here, which is why the check
    // below can see that the framebuffer survived.
    cache.DiscardAll();
    EXPECT_EQ(cache.FramebufferCount(), 0u);
    EXPECT_EQ(cache.ResolveBufferCount(), 0u);
    EXPECT_TRUE(gGL.glIsFramebuffer(name));
    // The cache no longer knows this name, so nothing else would delete it.
    gGL.glDeleteFramebuffers(1, &name);
}

TEST_F(GLES30FramebufferCacheTest, AnIncompleteFramebufferIsLoggedAndCached) {
    RenderTexture2DGLES30* small = Color2D(4);
    auto* other = Make<RenderBufferGLES30>(GL_RGBA8, 4, 4, 4, 0u); // sample counts differ
    FramebufferAttachmentsGLES30 key = Key(small, nullptr);
    key.colorCount = 2;
    key.colors[1] = other;
    // Capturing has to start before GetFramebuffer, because completeness is checked when the
    // framebuffer is made and not when it is bound.
    EngineLogCapture log;
    FramebufferGLES30* framebuffer = cache.GetFramebuffer(key);
    // The framebuffer is returned and kept although it is incomplete, so a non-null result says
    // nothing about whether it can be drawn to.
    EXPECT_NE(framebuffer, nullptr);
    EXPECT_EQ(log.Count("Framebuffer is not complete: "), 1);
    EXPECT_EQ(cache.FramebufferCount(), 1u);
}

TEST(GLES30FormatTables, RenderTextureAndDepthFormats) {
    // The position in the array is the format number passed to GLColorFormatGLES30. A 0, as at 1
    // and 3, means that the number has no colour format.
    const uint32_t colors[20] = {GL_RGBA8, 0,          GL_RGBA16F, 0,           GL_RGB565,
                                 GL_RGBA4, GL_RGB5_A1, GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F,
                                 GL_RGBA8, GL_RGBA32F, GL_RG32F,   GL_RG16F,    GL_R32F,
                                 GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I};
    // The Khronos values themselves.
    EXPECT_EQ(GL_RGBA8, 0x8058);
    EXPECT_EQ(GL_R11F_G11F_B10F, 0x8C3A);
    EXPECT_EQ(GL_DEPTH24_STENCIL8, 0x88F0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(GLColorFormatGLES30(i), colors[i]) << i;
    // Numbers outside the table, above or below, fall back to GL_RGBA8 and not to 0.
    EXPECT_EQ(GLColorFormatGLES30(25), uint32_t(GL_RGBA8));
    EXPECT_EQ(GLColorFormatGLES30(-1), uint32_t(GL_RGBA8));
    // With false the result includes stencil: 0 gives stencil alone, while 1 and 2 both give
    // 24-bit depth with stencil. With true there is no stencil: 0 gives nothing, 1 gives 16 bits
    // and 2 gives 24.
    EXPECT_EQ(GLDepthFormatGLES30(0, false), uint32_t(GL_STENCIL_INDEX8));
    EXPECT_EQ(GLDepthFormatGLES30(1, false), uint32_t(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(GLDepthFormatGLES30(2, false), uint32_t(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(GLDepthFormatGLES30(0, true), 0u);
    EXPECT_EQ(GLDepthFormatGLES30(1, true), uint32_t(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(GLDepthFormatGLES30(2, true), uint32_t(GL_DEPTH_COMPONENT24));
    EXPECT_EQ(GLDepthFormatGLES30(3, false), 0u);
    // An unknown internal format is reported by a zero transfer format, which callers can test
    // for.
    EXPECT_EQ(GLTransferFormatGLES30(0x1234).format, 0u);
}

TEST_F(GLES30FramebufferCacheTest, EveryStorageFormatAllocatesWithoutAGLError) {
    const uint32_t formats[] = {GL_R8,
                                GL_RG8,
                                GL_RGB8,
                                GL_RGBA8,
                                GL_SRGB8,
                                GL_SRGB8_ALPHA8,
                                GL_R8_SNORM,
                                GL_RGBA8_SNORM,
                                GL_RGB565,
                                GL_RGBA4,
                                GL_RGB5_A1,
                                GL_RGB10_A2,
                                GL_RGB10_A2UI,
                                GL_R11F_G11F_B10F,
                                GL_RGB9_E5,
                                GL_R16F,
                                GL_RGBA16F,
                                GL_RG32F,
                                GL_RGBA32F,
                                GL_R8I,
                                GL_RGBA8UI,
                                GL_RG16I,
                                GL_RGB16UI,
                                GL_R32I,
                                GL_RGBA32UI,
                                GL_DEPTH_COMPONENT16,
                                GL_DEPTH_COMPONENT24,
                                GL_DEPTH_COMPONENT32F,
                                GL_DEPTH24_STENCIL8,
                                GL_DEPTH32F_STENCIL8};
    for (uint32_t format : formats) {
        Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), format, 2, 2, false);
        // Errors are drained after every allocation, so a failure is reported against the format
        // that caused it and does not carry over to the next.
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR)) << std::hex << format;
    }
    // A wrapping surface makes no GL call.
    const int before = Calls("glBufferData");
    Make<RenderTexture2DGLES30>(device, device.CreateTextureID(), GL_RGBA8, 2, 2, true);
    EXPECT_EQ(Calls("glBufferData"), before);
}

} // namespace
