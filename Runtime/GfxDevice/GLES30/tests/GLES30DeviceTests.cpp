// The OpenGL ES 3.0 device on Mesa's ES 3 context: immediate target binds, clears, frame
// ends, GPU skinning objects, and a drawn scene read back single-sample and 4x multisampled.

#include "GLES30TestSupport.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/DisplaySurfacesGLES30.h"
#include "GfxDevice/GLES30/GLES30Capabilities.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GLES30/UniformBuffersGLES30.h"
#include "GfxDevice/GLES30/VBOGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"
#include "Textures/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace {

// Gives each test a new device and a 16 x 16 off-screen display on a GL context that outlives
// both. Because of that, a test that changes GL state, the gGL function table or the capability
// globals has to put them back itself where the fixture does not.
class GLES30DeviceTest : public GLES30Test {
protected:
    // Width and height of the target. With identity matrices the centre of pixel x lies at (x +
    // 0.5) / 8 - 1 in clip space, so pixel 12 is at 0.5625 and pixel 3 at -0.5625.
    static constexpr int kSize = 16;

    // The order matters: capabilities are filled in before the device is constructed, and the
    // device is registered globally before the display is created, because Create takes no device
    // and yet hands its surfaces to the current one as the back buffer.
    void SetUp() override {
        GLES30Test::SetUp();
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        {
            EngineLogCapture quiet;
            InitGLES30Capabilities(gGraphicsCaps);
            // Set after the capability set-up, so that the set-up cannot turn it back on, and
            // before the device exists.
            gGraphicsCaps.hasProgramBinaryCache = false;
            device = new GfxDeviceGLES30();
        }
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        // A failed assertion here leaves SetUp early. GoogleTest then skips the test body but
        // still runs TearDown, which therefore has to cope with a display that was not created.
        ASSERT_TRUE(display.Create(kSize, kSize, true));
        device->SetViewport(0, 0, kSize, kSize);
        // With identity matrices, vertex coordinates in the tests are clip coordinates. The world
        // matrix is set last because setting the view matrix resets it.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
    }
    // Undoes SetUp in reverse: the display goes while the device is still registered, and both
    // global pointers are cleared before the delete so that they do not point at a freed device.
    void TearDown() override {
        display.Destroy();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        device = nullptr;
        ClearFixedFunctionCaches();
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLES30Test::TearDown();
    }
    // A triangle over the left half of the target split by the diagonal x = y (in the
    // bottom-left to top-right sense): covers pixels whose centre lies below y = x.
    void DrawLowerRightTriangle(float r, float g, float b) {
        // Covers the pixels with x greater than y: (12, 3) is inside and (3, 12) outside, the pair
        // many tests read. At z = 0 the triangle is written at window depth 0.5, since the default
        // depth range maps -1..1 to 0..1.
        device->ImmediateColor(r, g, b, 1.0f);
        // Mode 0 takes separate triangles; other tests here use 1 for a strip and 2 for quads.
        device->ImmediateBegin(0);
        device->ImmediateVertex(-1, -1, 0);
        device->ImmediateVertex(1, -1, 0);
        device->ImmediateVertex(1, 1, 0);
        device->ImmediateEnd();
    }
    // Reads one pixel of the active target, with y counted from the bottom. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value. The bytes are widened
    // to int so that a failed comparison prints numbers.
    std::array<int, 4> ReadPixel(int x, int y) {
        Image image(1, 1, kTexFormatRGBA32);
        EXPECT_TRUE(device->ReadbackImage(image, x, y, 1, 1, 0, 0));
        const uint8_t* p = image.GetImageData();
        return {p[0], p[1], p[2], p[3]};
    }

    // Owned by the fixture: created in SetUp, deleted in TearDown.
    GfxDeviceGLES30* device = nullptr;
    HeadlessDisplayGLES30 display;
};

TEST_F(GLES30DeviceTest, IsRendererElevenWithBackBufferSurfaces) {
    EXPECT_EQ(device->GetRenderer(), kGfxRendererGLES30);
    ASSERT_NE(device->GetBackBufferColorSurface(), nullptr);
    EXPECT_EQ(device->GetBackBufferColorSurface()->width, kSize);
    EXPECT_TRUE(device->GetBackBufferColorSurface()->backBuffer);
    // No render target has been set by the test yet, so slot 0 is null although the back buffer
    // does have a colour surface.
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), nullptr);
    EXPECT_EQ(device->GetDefaultRTFormat(), 0);
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), 2);
}

TEST_F(GLES30DeviceTest, TargetsBindAtOnceAndTheBackBufferOnlyOnChange) {
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    // The baseline is taken after SetUp, so any change counted while the display was made does not
    // matter.
    const int before = device->GetFrameStats().counterBlockA[kStatRenderTargetChanges];
    // The display already made the back buffer active, so asking for it twice must add nothing to
    // the counter.
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    EXPECT_EQ(device->GetFrameStats().counterBlockA[kStatRenderTargetChanges], before);

    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    device->SetRenderTargets(1, &color, depth, 0, -1);
    GLint bound = 0;
    // GL is asked straight after the call, with no draw between: a bind put off until the next
    // draw would still show the old framebuffer here.
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    ASSERT_NE(device->ActiveFramebuffer(), nullptr);
    EXPECT_EQ(GLuint(bound), device->ActiveFramebuffer()->name);
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), color);
    EXPECT_EQ(device->GetActiveRenderDepthSurface(), depth);
    // Repeating the same colour and depth is not a change. Over the whole sequence of four calls
    // the counter rises by one.
    device->SetRenderTargets(1, &color, depth, 0, -1);
    EXPECT_EQ(device->GetFrameStats().counterBlockA[kStatRenderTargetChanges], before + 1);

    // Destroying an attached surface returns to the back buffer.
    device->DestroyRenderSurface(color);
    // DestroyRenderSurface takes the handle by reference and clears it, so the caller cannot go on
    // using the surface.
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(device->ActiveFramebuffer(), nullptr);
    // The device's own record is not enough: GL must be back on the display's framebuffer too, or
    // the next draw would go to a framebuffer whose colour surface is gone.
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), display.Framebuffer());
    device->DestroyRenderSurface(depth);
}

// The application layer's buffers: a texture is wrapped as a 2D surface without a GL call and
// outlives its surface; a renderbuffer is wrapped with its sample count; a surface made over
// an existing handle keeps its texture ID; the back buffer takes the surfaces' sizes.
TEST_F(GLES30DeviceTest, DisplaySurfacesWrapTheLayersBuffers) {
    // The test plays the application layer here: it creates the GL objects itself, keeps ownership
    // of their names and deletes them at the end.
    GLuint texture = 0;
    gGL.glGenTextures(1, &texture);
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, 8, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     nullptr);
    GLuint depthBuffer = 0;
    gGL.glGenRenderbuffers(1, &depthBuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 4);

    RenderSurfaceBase* color =
        CreateDisplayColorSurfaceGLES30(nullptr, texture, 0, 8, 4, false, 4, false);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(SurfaceFromHandle(color)->kind, kSurfaceKindTexture2D);
    EXPECT_EQ(SurfaceFromHandle(color)->format, GLenum(GL_RGB565));
    // The 4 passed after the flag does not show up here: a wrapped texture reports a single
    // sample.
    EXPECT_EQ(color->samples, 1);
    EXPECT_TRUE(color->colorSurface);
    EXPECT_FALSE(color->backBuffer);
    // The surface got a texture ID of its own, and that ID leads back to the layer's GL name.
    EXPECT_EQ(device->GetNativeTextureFromID(color->textureID),
              reinterpret_cast<void*>(uintptr_t(texture)));

    // The 32-bit flag leaves the depth format alone.
    RenderSurfaceBase* depth =
        CreateDisplayDepthSurfaceGLES30(nullptr, 0, depthBuffer, 8, 4, false, 1, true);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(SurfaceFromHandle(depth)->kind, kSurfaceKindRenderBuffer);
    EXPECT_EQ(SurfaceFromHandle(depth)->format, GLenum(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(static_cast<RenderBufferGLES30*>(SurfaceFromHandle(depth))->name, depthBuffer);
    EXPECT_TRUE(depth->backBuffer);
    EXPECT_FALSE(depth->colorSurface);

    // A recreated colour surface keeps the ID and takes the new buffer's format.
    const TextureID id = color->textureID;
    // The same texture is passed again, still allocated as RGB565. The format turns into RGBA8
    // because it is taken from the flag, not read back from GL, so the caller has to pass a flag
    // that matches its buffer.
    color = CreateDisplayColorSurfaceGLES30(color, texture, 0, 8, 4, true, 1, false);
    EXPECT_EQ(color->textureID, id);
    EXPECT_EQ(SurfaceFromHandle(color)->format, GLenum(GL_RGBA8));

    // From here the 8 x 4 surfaces replace the fixture's 16 x 16 ones as the back buffer, which is
    // why the sizes below are not kSize.
    SetBackBufferSurfacesGLES30(color, depth);
    ASSERT_NE(device->BackBufferFramebuffer(), nullptr);
    EXPECT_EQ(DisplayFramebufferGLES30(), device->BackBufferFramebuffer());
    EXPECT_EQ(device->GetBackBufferColorSurface()->width, 8);
    EXPECT_EQ(device->GetBackBufferColorSurface()->height, 4);
    EXPECT_EQ(device->GetBackBufferDepthSurface()->height, 4);

    // Letting go of the surfaces lets go of the back buffer that held them, and the layer's
    // texture stays its own.
    DestroyDisplayColorSurfaceGLES30(color);
    DestroyDisplayDepthSurfaceGLES30(depth);
    EXPECT_EQ(device->BackBufferFramebuffer(), nullptr);
    EXPECT_EQ(gGL.glIsTexture(texture), GL_TRUE);
    // A null surface is accepted and does nothing.
    DestroyDisplayColorSurfaceGLES30(nullptr);
    gGL.glDeleteTextures(1, &texture);
    gGL.glDeleteRenderbuffers(1, &depthBuffer);
    // The back buffer went away with the surfaces above, so the display is made again to leave the
    // device with one.
    display.Destroy();
    ASSERT_TRUE(display.Create(kSize, kSize, true));
}

// A lost context drops every cached framebuffer, the back buffer's among them: the device and
// the display binding let go of it, and binding the back buffer goes to the default framebuffer
// until the application layer hands its new surfaces over.
TEST_F(GLES30DeviceTest, ALostContextLetsGoOfTheBackBufferFramebuffer) {
    // Both records must start out set and equal; otherwise the null checks after the reset would
    // prove nothing.
    ASSERT_NE(device->BackBufferFramebuffer(), nullptr);
    ASSERT_EQ(DisplayFramebufferGLES30(), device->BackBufferFramebuffer());
    // The context itself stays alive in this test, so GL can still be queried afterwards.
    device->ResetDynamicResources();
    EXPECT_EQ(device->BackBufferFramebuffer(), nullptr);
    EXPECT_EQ(DisplayFramebufferGLES30(), nullptr);
    EXPECT_EQ(device->Framebuffers().FramebufferCount(), 0u);
    device->ActivateBackBufferFramebuffer();
    // Starts at -1 so that a query that wrote nothing could not be taken for framebuffer 0.
    GLint bound = -1;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // New surfaces from the layer give the device its back buffer again.
    display.Destroy();
    // Create hands new surfaces over, and the device's record and the display's name must agree
    // again.
    ASSERT_TRUE(display.Create(kSize, kSize, true));
    ASSERT_NE(device->BackBufferFramebuffer(), nullptr);
    EXPECT_EQ(device->BackBufferFramebuffer()->name, display.Framebuffer());
}

// A texture drawn with the screen's depth buffer: the display framebuffer's depth surface is
// attached in place of the screen's stand-in (which has nothing to attach).
TEST_F(GLES30DeviceTest, TextureWithTheScreensDepthGetsTheDisplayDepth) {
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(texture, kSize, kSize, 1, 0, 2, 0, 0);
    // This handle stands for the screen's depth and has no GL object behind it that could be
    // attached to another framebuffer.
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    device->SetRenderTargets(1, &color, backDepth, 0, -1);
    ASSERT_NE(device->ActiveFramebuffer(), nullptr);
    // Looks at what was attached, not at what was asked for: it must be neither the dummy kind nor
    // the handle passed in.
    const RenderSurfaceGLES30* depth = device->ActiveFramebuffer()->attachments.depth;
    ASSERT_NE(depth, nullptr);
    EXPECT_NE(depth->kind, kSurfaceKindDummy);
    EXPECT_NE(depth, SurfaceFromHandle(backDepth));
    // A missing or mismatched depth attachment would show up here as an incomplete framebuffer.
    EXPECT_EQ(gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    // The back buffer is made active again first, so the colour surface is no longer in use when
    // it is destroyed.
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->DestroyRenderSurface(color);
}

TEST_F(GLES30DeviceTest, DepthOnlyTargetsClearOnlyDepth) {
    const float red[4] = {1, 0, 0, 1};
    // The first argument is a set of bits: 1 clears colour, 2 depth and 4 stencil, so 7 clears all
    // three and 6 depth with stencil. Red is what has to survive the clear below.
    device->Clear(7, red, 1.0f, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, kSize, kSize, 1, 2, 2, 0);
    RenderSurfaceHandle none = nullptr;
    // A colour count of 1 with a null handle is how a depth-only target is asked for.
    device->SetRenderTargets(1, &none, depth, 0, -1);
    GLES3CallCounter::Get().calls.clear();
    const float green[4] = {0, 1, 0, 1};
    device->Clear(7, green, 0.5f, 0);
    GLint clearColor[4] = {};
    gGL.glGetIntegerv(GL_COLOR_CLEAR_VALUE, clearColor);
    float depthValue = 0;
    // The clear depth kept by GL shows that the depth part of the request went through although
    // the colour part had nowhere to go.
    gGL.glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthValue);
    EXPECT_EQ(depthValue, 0.5f);
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    // Still red: the green of the second clear did not reach the back buffer's colour.
    EXPECT_EQ(ReadPixel(4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES30DeviceTest, EndFrameInvalidatesTheBoundDepthOnlyWithNoFramebufferActive) {
    // The fixture's display makes the back-buffer framebuffer active.
    enum class Before { kNothing, kForgetState, kForgetStateThenBeginFrame, kRenderTexture };
    // EndFrame discards depth only when the device knows of no active framebuffer. InvalidateState
    // produces that state; a BeginFrame after it makes the back buffer active again, so the count
    // returns to 0.
    const struct {
        const char* name;
        Before before;
        int invalidations;
    } cases[] = {
        {"back-buffer framebuffer active", Before::kNothing, 0},
        {"nothing active since the state was forgotten", Before::kForgetState, 1},
        {"frame start makes the back buffer active", Before::kForgetStateThenBeginFrame, 0},
        {"render texture active", Before::kRenderTexture, 0},
    };
    for (const auto& c : cases) {
        RenderSurfaceHandle color = nullptr;
        if (c.before == Before::kForgetState || c.before == Before::kForgetStateThenBeginFrame)
            device->InvalidateState();
        if (c.before == Before::kForgetStateThenBeginFrame)
            device->BeginFrame();
        if (c.before == Before::kRenderTexture) {
            color = device->CreateRenderColorSurface(0, 8, 8, 1, 0, 2, 0, 0);
            device->SetRenderTargets(1, &color, nullptr, 0, -1);
        }
        // Cleared right before EndFrame, so that calls made while preparing the case are not
        // counted.
        GLES3CallCounter::Get().calls.clear();
        device->EndFrame();
        EXPECT_EQ(Calls("glInvalidateFramebuffer"), c.invalidations) << c.name;
        // The surface may still be the active target here; destroying it makes the device fall
        // back to the back buffer.
        if (color != nullptr)
            device->DestroyRenderSurface(color);
        // Each case then starts from an active back buffer, as the first one did.
        RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    }
}

TEST_F(GLES30DeviceTest, BackBufferTargetsAfterForgottenStateBindOnce) {
    // Once its state is forgotten, the device cannot assume the back buffer is bound. The first
    // call therefore counts as a change and the second does not, where a device with its state
    // intact would count neither.
    device->InvalidateState();
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    const int before = device->GetFrameStats().counterBlockA[kStatRenderTargetChanges];
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    EXPECT_EQ(device->GetFrameStats().counterBlockA[kStatRenderTargetChanges], before + 1);
}

TEST_F(GLES30DeviceTest, SetTextureWithoutAGLNameLeavesTheUnit) {
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    const TextureID texture = device->CreateTextureID();
    // Ties the ID to a GL name the test generated itself, so that the binding can be compared with
    // a known number.
    device->RegisterNativeTexture(texture, reinterpret_cast<void*>(uintptr_t(name)));
    device->SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
    // An ID with no GL texture behind it. Binding name 0 in its place would clear unit 0; the call
    // is expected to leave the earlier texture there.
    device->SetTexture(kShaderFragment, 0, 0, device->CreateTextureID(), 2, 0.0f);
    GLint bound = 0;
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), name);
    device->DeleteTexture(texture);
}

// The alpha-test extension Mesa lacks, recorded; its enable bit is swallowed.
struct AlphaTestCalls {
    // GL entry points are plain function pointers with no room for an object, so the record has to
    // be reachable from static functions.
    static AlphaTestCalls& Get() {
        static AlphaTestCalls calls;
        return calls;
    }
    // The arguments of each alpha function call, in the order they were made.
    std::vector<std::pair<GLenum, float>> functions;
    int enables = 0, disables = 0;
    static void GL_APIENTRY AlphaFunc(GLenum function, GLclampf reference) {
        Get().functions.emplace_back(function, reference);
    }
    static void GL_APIENTRY Enable(GLenum cap) {
        // This capability is not part of core OpenGL ES 3.0, so passing it on would raise
        // GL_INVALID_ENUM. It is counted here, and the others go to the real function.
        if (cap == 0x0BC0)
            ++Get().enables;
        else
            GLInjection::Get().real.glEnable(cap);
    }
    static void GL_APIENTRY Disable(GLenum cap) {
        if (cap == 0x0BC0)
            ++Get().disables;
        else
            GLInjection::Get().real.glDisable(cap);
    }
};

// Adds the number of names asked for, not the number of calls, and then generates them for real.
void GL_APIENTRY CountingGenTextures(GLsizei n, GLuint* out) {
    GLES3CallCounter::Get().calls["glGenTextures"] += n;
    GLInjection::Get().real.glGenTextures(n, out);
}

// Packs the four channels into one number, red 8, green 4, blue 2 and alpha 1: a full mask gives
// 15 and a closed one 0.
GLint ColorWriteMask() {
    GLboolean mask[4] = {};
    gGL.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return (mask[0] ? 8 : 0) | (mask[1] ? 4 : 0) | (mask[2] ? 2 : 0) | (mask[3] ? 1 : 0);
}

TEST_F(GLES30DeviceTest, BlendStateHasNoOpenGLES20Workarounds) {
    // Both capabilities are set to the values that would call for workarounds, so the old values
    // are kept here and restored at the end.
    const bool emulate = gGraphicsCapsGLES.emulateDisabledColorWrites;
    const bool minMax = gGraphicsCaps.hasBlendMinMax;
    gGraphicsCapsGLES.emulateDisabledColorWrites = true;
    gGraphicsCaps.hasBlendMinMax = false;

    // A mask of 0 stays 0 with blending off (no emulation by blending).
    GfxBlendState noColor;
    // Colour writes are off and everything else is left at its default.
    noColor.renderTargetWriteMask = 0;
    device->SetBlendState(device->CreateBlendState(noColor), 0.0f);
    EXPECT_EQ(ColorWriteMask(), 0);
    EXPECT_FALSE(gGL.glIsEnabled(GL_BLEND));

    // Min and max reach GL whatever the capability says.
    GfxBlendState minimum;
    // Both factors are 1 and the operation is 3, which must arrive as GL_MIN although
    // hasBlendMinMax says it is not available.
    minimum.srcBlend = minimum.srcBlendAlpha = 1;
    minimum.dstBlend = minimum.dstBlendAlpha = 1;
    minimum.blendOp = minimum.blendOpAlpha = 3;
    device->SetBlendState(device->CreateBlendState(minimum), 0.0f);
    GLint equation = 0;
    gGL.glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_MIN);
    EXPECT_TRUE(gGL.glIsEnabled(GL_BLEND));
    // The default write mask opens all four channels, so the mask of 0 from the previous state was
    // replaced.
    EXPECT_EQ(ColorWriteMask(), 15);

    // A null state changes nothing.
    device->SetBlendState(nullptr, 0.0f);
    EXPECT_TRUE(gGL.glIsEnabled(GL_BLEND));

    // On a depth-only target the mask is 0 whatever the state says.
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, kSize, kSize, 1, 2, 2, 0);
    RenderSurfaceHandle none = nullptr;
    device->SetRenderTargets(1, &none, depth, 0, -1);
    // The same default write mask gave 15 on the back buffer; here the missing colour attachment
    // forces it to 0.
    device->SetBlendState(device->CreateBlendState(GfxBlendState{}), 0.0f);
    EXPECT_EQ(ColorWriteMask(), 0);
    EXPECT_FALSE(gGL.glIsEnabled(GL_BLEND));
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(depth);

    gGraphicsCapsGLES.emulateDisabledColorWrites = emulate;
    gGraphicsCaps.hasBlendMinMax = minMax;
    // The context outlives the device: later tests draw with plain GL and its defaults.
    gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // These are the initial values GL defines for blending.
    gGL.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gGL.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gGL.glDisable(GL_BLEND);
}

TEST_F(GLES30DeviceTest, NativeAlphaTestKeepsNearZeroGreaterTests) {
    const bool native = gGraphicsCaps.hasNativeAlphaTest;
    const bool drop = gGraphicsCapsGLES.dropNearZeroAlphaTest;
    // The function pointer is saved along with the two flags, since it may be null on a driver
    // without the extension.
    auto* const alphaFunc = gGLESExt->glAlphaFuncQCOM;
    gGraphicsCaps.hasNativeAlphaTest = true;
    gGraphicsCapsGLES.dropNearZeroAlphaTest = true;
    gGLESExt->glAlphaFuncQCOM = &AlphaTestCalls::AlphaFunc;
    // Enable and disable are replaced as well, because the device switches the test on and off
    // through them.
    gGL.glEnable = &AlphaTestCalls::Enable;
    gGL.glDisable = &AlphaTestCalls::Disable;
    // The recorder is static, so counts from an earlier run in the same process are dropped.
    AlphaTestCalls::Get() = AlphaTestCalls();

    GfxBlendState greater;
    // Alpha test 5 must reach the driver as GL_GREATER.
    greater.alphaTest = 5;
    DeviceBlendState* state = device->CreateBlendState(greater);
    device->SetBlendState(state, 0.005f); // the OpenGL ES 2.0 device would drop this test
    device->SetBlendState(state, 0.005f); // unchanged: no call
    device->SetBlendState(state, 0.5f);
    // Three SetBlendState calls lead to two alpha function calls, with references 0.005 and 0.5;
    // the repeated one is filtered out.
    ASSERT_EQ(AlphaTestCalls::Get().functions.size(), 2u);
    EXPECT_EQ(AlphaTestCalls::Get().functions[0].first, GLenum(GL_GREATER));
    EXPECT_EQ(AlphaTestCalls::Get().functions[0].second, 0.005f);
    EXPECT_EQ(AlphaTestCalls::Get().functions[1].second, 0.5f);
    // Two and not one: both calls that changed the reference also enable the test, although it was
    // already on for the second.
    EXPECT_EQ(AlphaTestCalls::Get().enables, 2);
    EXPECT_EQ(device->State().alphaFunc, 5);
    // The default state has no alpha test, so this turns it off once.
    device->SetBlendState(device->CreateBlendState(GfxBlendState{}), 0.5f);
    EXPECT_EQ(AlphaTestCalls::Get().disables, 1);

    // The real functions go back before the body ends, since TearDown still makes GL calls through
    // the table.
    gGL.glEnable = GLInjection::Get().real.glEnable;
    gGL.glDisable = GLInjection::Get().real.glDisable;
    gGLESExt->glAlphaFuncQCOM = alphaFunc;
    gGraphicsCaps.hasNativeAlphaTest = native;
    gGraphicsCapsGLES.dropNearZeroAlphaTest = drop;
}

TEST_F(GLES30DeviceTest, TextureParamsLeaveTheTextureBoundAndCover3D) {
    struct Case {
        // As the rows show, dimension 2 is 2D, 3 is 3D and 4 a cube map. Filter 0 is nearest, 1
        // and 2 are linear, and wrap 0 repeats while 1 clamps.
        int dimension, filter, wrap;
        bool mips;
        GLenum target, binding;
        GLint min, mag, wrapMode;
    };
    // The filter depends on the mips as well: filter 2 gives GL_LINEAR_MIPMAP_LINEAR with mips and
    // falls back to GL_LINEAR without them, while filter 1 with mips gives
    // GL_LINEAR_MIPMAP_NEAREST.
    const Case cases[] = {
        {2, 0, 1, false, GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, GL_NEAREST, GL_NEAREST,
         GL_CLAMP_TO_EDGE},
        {2, 2, 0, true, GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
         GL_REPEAT},
        {2, 2, 0, false, GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, GL_LINEAR, GL_LINEAR, GL_REPEAT},
        {4, 1, 1, true, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BINDING_CUBE_MAP, GL_LINEAR_MIPMAP_NEAREST,
         GL_LINEAR, GL_CLAMP_TO_EDGE},
        {3, 1, 1, false, GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D, GL_LINEAR, GL_LINEAR,
         GL_CLAMP_TO_EDGE},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message, 411 for the cube map. The two
        // trilinear 2D rows both print 220, as mips are not part of it.
        SCOPED_TRACE(c.dimension * 100 + c.filter * 10 + c.wrap);
        const TextureID texture = device->CreateTextureID();
        // CreateTextureID alone makes no GL texture; setting the parameters does, which is why the
        // name is checked after this call.
        device->SetTextureParams(texture, c.dimension, c.filter, c.wrap, 1, c.mips, 0);
        const GLuint name = GfxDeviceGLES30::GLTextureName(texture);
        ASSERT_NE(name, 0u);
        GLint bound = 0, active = 0;
        // The binding query below reads the active unit, so that unit has to be known first.
        gGL.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE0);
        gGL.glGetIntegerv(c.binding, &bound);
        EXPECT_EQ(GLuint(bound), name); // no re-bind of texture 0 afterwards
        GLint value = 0;
        gGL.glGetTexParameteriv(c.target, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.min);
        gGL.glGetTexParameteriv(c.target, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, c.mag);
        gGL.glGetTexParameteriv(c.target, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, c.wrapMode);
        gGL.glGetTexParameteriv(c.target, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, c.wrapMode);
        // The third wrap axis is checked for the 3D texture alone.
        if (c.dimension == 3) {
            gGL.glGetTexParameteriv(c.target, GL_TEXTURE_WRAP_R, &value);
            EXPECT_EQ(value, c.wrapMode);
        }
        device->DeleteTexture(texture);
    }
}

TEST_F(GLES30DeviceTest, DeleteTextureResetsUnitsAndHoldsANameOnTheMaliEmulator) {
    // Counts the names generated, so that one made inside DeleteTexture can be seen.
    gGL.glGenTextures = &CountingGenTextures;
    for (bool emulator : {false, true}) {
        SCOPED_TRACE(emulator);
        gGraphicsCapsGLES.isMaliEmulator = emulator;
        const TextureID texture = device->CreateTextureID();
        device->SetTextureParams(texture, 2, 1, 0, 1, false, 0);
        const GLuint name = GfxDeviceGLES30::GLTextureName(texture);
        // Binds to unit 1. Unit 0 holds the same texture already, because SetTextureParams leaves
        // its texture bound there, so two units have to be reset by the delete.
        device->SetTexture(kShaderFragment, 1, 1, texture, 2, 0.0f);
        ASSERT_EQ(device->State().units[0].texture, name);
        ASSERT_EQ(device->State().units[1].texture, name);
        GLES3CallCounter::Get().calls.clear();
        device->DeleteTexture(texture);
        // True with the emulator flag too. Even if the freed number is handed out again by
        // glGenTextures, GL does not call a name a texture until it has been bound.
        EXPECT_FALSE(gGL.glIsTexture(name));
        // If a unit kept the old name, a later texture given the same number would look already
        // bound and its bind would be skipped.
        EXPECT_EQ(device->State().units[0].texture, 0u);
        EXPECT_EQ(device->State().units[1].texture, 0u);
        EXPECT_EQ(GfxDeviceGLES30::GLTextureName(texture), 0u);
        EXPECT_EQ(Calls("glGenTextures"), emulator ? 1 : 0);
        device->DeleteTexture(texture); // no GL name any more: nothing
        EXPECT_EQ(Calls("glGenTextures"), emulator ? 1 : 0);
    }
    // Both the flag and the function pointer are globals, so they are put back for the tests that
    // follow.
    gGraphicsCapsGLES.isMaliEmulator = false;
    gGL.glGenTextures = GLInjection::Get().real.glGenTextures;
}

TEST_F(GLES30DeviceTest, TextureStageDoublesTextureTimesConstantInGlslEs300) {
    // A 2 x 2 texture, bottom row first, point-sampled: one texel per quarter of the target.
    const uint8_t texels[16] = {200, 40,  100, 255, 60,  120, 20,  128,
                                10,  250, 90,  64,  128, 128, 128, 100};
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, 2, texels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    FastPropertyName mainTex, tint;
    mainTex.Init("_StageTex30");
    tint.Init("_StageTint30");
    // The stage refers to its texture and its constant by name only; the sheet supplies the values
    // behind both names.
    PropertySheet sheet;
    TexEnv env;
    env.textureID = texture;
    env.dimension = kTexDim2D;
    sheet.SetTexEnv(mainTex.index, env);
    // Worked through for the first texel: (200, 40, 100, 255) times this colour is (100, 10, 75,
    // 127.5), and doubled it is (200, 20, 150, 255).
    const float color[4] = {0.5f, 0.25f, 0.75f, 0.5f};
    sheet.SetVector(tint.index, color);

    // combine texture * constant Double: scale 2, operand A texture, modulate, B constant.
    TextureStageDesc stage;
    // The stage finds its texture through this name index, so it must be the one put in the sheet
    // above.
    stage.textureName = mainTex.index;
    stage.colorCombiner = stage.alphaCombiner = 0x02010102u;
    stage.constantColor.name = tint.index;
    stage.hasConstantColor = true;
    TextureCombinersHandle handle = device->CreateTextureCombiners(1, &stage, &sheet, true, false);
    ASSERT_NE(handle.object, nullptr);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    device->SetTextureCombiners(handle, &sheet);
    device->ImmediateColor(1, 1, 1, 1);
    device->ImmediateBegin(2);
    // The corners serve as texture coordinates directly and, scaled by 2 and shifted by -1, as
    // clip positions. Texel (0, 0) therefore covers the lower left quarter.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        device->ImmediateTexCoordAll(c[0], c[1], 0);
        device->ImmediateVertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
    }
    device->ImmediateEnd();
    // One pixel from each quarter, in the order of the texels: lower left, lower right, upper
    // left, upper right. All are well away from the borders at 8, so point sampling has no doubt
    // about the texel.
    const int at[4][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
    for (int q = 0; q < 4; ++q) {
        const std::array<int, 4> got = ReadPixel(at[q][0], at[q][1]);
        for (int c = 0; c < 4; ++c) {
            // The reference works in 0..1 and clamps as the target does. A difference of one step
            // is allowed for rounding in the shader and the target.
            const float value = std::min(texels[q * 4 + c] / 255.0f * color[c] * 2.0f, 1.0f);
            EXPECT_NEAR(got[size_t(c)], int(std::lround(value * 255)), 1)
                << "quarter " << q << " channel " << c;
        }
    }
    device->DeleteTextureCombiners(handle);
    TextureUnitList none;
    device->SetTexturesThreadable(none, nullptr, nullptr);
    device->DeleteTexture(texture);
}

TEST_F(GLES30DeviceTest, SkinningObjectsComeFromTheDevice) {
    GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    EngineLogCapture log;
    // Null sources are accepted: the object simply has nothing to skin yet.
    device->UpdateSkinSourceData(info, nullptr, nullptr, false);
    // No bone poses yet, so no program: the device says the GPU did not skin it.
    EXPECT_FALSE(device->SkinOnGPU(info, true));
    // A missing object gives the same answer as one without a program, so the caller can handle
    // both by skinning on the CPU.
    EXPECT_FALSE(device->SkinOnGPU(nullptr, true));
    device->DeleteGPUSkinningInfo(info);
}

// A skinning pass binds its own program, bone texture and bone block behind the device's
// records; the device's next program, texture and uniform-block binds must still reach GL.
TEST_F(GLES30DeviceTest, SkinningPassesLeaveTheDevicesBindingsTrue) {
    struct Case {
        int components;
        bool blocks;
        TFMethodKind expected;
    };
    // The second object has nine bones. Even as 3 x 4 matrices they need 9 x 12 = 108 components:
    // 1,024 hold them as plain uniforms, 64 do not, and then a uniform block is used if permitted,
    // or else a texture.
    const Case cases[] = {
        {1024, true, kTFMethodUniform},
        {64, true, kTFMethodUniformBuffer},
        {64, false, kTFMethodTexture},
    };
    // The whole structure is copied, since the cases overwrite three of its members.
    const GraphicsCapabilitiesGLES saved = gGraphicsCapsGLES;
    const int kVertices = 3;
    const float vertices[kVertices * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // One bone index per vertex, matching SetBonesPerVertex(1) below: vertex 1 follows bone 1 and
    // the other two follow bone 0.
    const int32_t influences[kVertices] = {0, 1, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> poses;
    for (int b = 0; b < 2; ++b)
        poses.insert(poses.end(), identity, identity + 16);
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    const TextureID texture = device->CreateTextureID();
    device->RegisterNativeTexture(texture, reinterpret_cast<void*>(uintptr_t(name)));
    UniformBuffersGLES30& blocks = device->UniformBuffers();
    // A block that belongs to no program here. It exists to give the device a uniform buffer
    // binding that a skinning pass could disturb.
    blocks.AddBuffer(4321, 64);
    const int block = blocks.FindBuffer(4321, 64, 0);
    ASSERT_GE(block, 0);
    for (const Case& c : cases) {
        gGraphicsCapsGLES.maxVertexUniformComponents = c.components;
        gGraphicsCapsGLES.uniformBuffersForSkinning = c.blocks;
        gGraphicsCapsGLES.maxUniformBlockSize = 65536;
        // Two objects of other bone counts: two programs; only the second is skinned.
        GPUSkinningInfo* other = device->CreateGPUSkinningInfo();
        GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
        ASSERT_NE(info, nullptr);
        // The buffer comes from the pool, and the unique_ptr holds it for the length of the case,
        // so a failed assertion that leaves the test early still frees it.
        std::unique_ptr<DataBufferGLES30> destination(
            GetDataBufferPoolGLES30().Acquire(kVertices * 12, kDataBufferTransformFeedback));
        destination->EnsureStorage(kVertices * 12);
        for (GPUSkinningInfo* each : {other, info}) {
            auto* skinning = static_cast<TransformFeedbackSkinningInfo*>(each);
            skinning->SetVertexCount(kVertices);
            // Mask 1 is the position alone, so a vertex is three floats and the stride 12 bytes;
            // three vertices fill the 36 bytes of the destination.
            skinning->SetChannelMask(1u);
            skinning->SetStride(12);
            skinning->SetBonesPerVertex(1);
            skinning->SetDestination(destination.get(), 12);
            device->UpdateSkinSourceData(each, vertices, influences, true);
        }
        // The bone poses decide the method and with it the program, which is why the name can be
        // asked for after this call.
        device->UpdateSkinBonePoses(other, 2, poses.data());
        const GLuint otherProgram =
            static_cast<TransformFeedbackSkinningInfo*>(other)->ProgramName();
        ASSERT_NE(otherProgram, 0u);
        // Program, block and texture are bound through the device here, so that its records name
        // them before the pass replaces the GL bindings.
        UseGLProgram(otherProgram);
        blocks.Upload();
        device->SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);

        // Nine zero matrices: the number of bones is what matters, as the skinned positions are
        // not looked at.
        device->UpdateSkinBonePoses(info, 9, std::vector<float>(16 * 9, 0.0f).data());
        EXPECT_EQ(static_cast<TransformFeedbackSkinningInfo*>(info)->Method()->Kind(), c.expected);
        EXPECT_TRUE(device->SkinOnGPU(info, true)) << "method " << c.expected;

        // The same three binds as before the pass. If a record still claimed its object was bound,
        // the call would be skipped as a repeat and GL would keep what the pass had left.
        UseGLProgram(otherProgram);
        GLint current = 0;
        // GL itself is asked, because the device's record is the thing under test.
        gGL.glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(GLuint(current), otherProgram) << "method " << c.expected;
        device->SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
        GLint bound = 0;
        gGL.glActiveTexture(GL_TEXTURE0);
        gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), name) << "method " << c.expected;
        blocks.Upload();
        // A bind at an indexed point also sets the general binding, which the pass left at 0.
        GLint uniformBuffer = 0;
        // Reads the general binding: it holds the block's buffer only if Upload really bound it
        // again.
        gGL.glGetIntegerv(GL_UNIFORM_BUFFER_BINDING, &uniformBuffer);
        EXPECT_EQ(GLuint(uniformBuffer), blocks.GLName(block)) << "method " << c.expected;

        device->DeleteGPUSkinningInfo(info);
        device->DeleteGPUSkinningInfo(other);
        // Ownership moves from the unique_ptr back to the pool, after both objects that point at
        // the buffer are gone.
        GetDataBufferPoolGLES30().Release(destination.release());
    }
    // The next line changes the program directly in GL, so the record is dropped to keep the two
    // from disagreeing.
    InvalidateGLProgramBinding();
    gGL.glUseProgram(0);
    // Comes after program 0 was made current: GL puts off deleting a program for as long as it is
    // in use.
    ReleaseTransformFeedbackPrograms();
    gGraphicsCapsGLES = saved;
    device->DeleteTexture(texture);
}

TEST_F(GLES30DeviceTest, SingleSampleSceneReadsBack) {
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    // Green of 0.5 is 127.5 in eight bits, exactly between two steps; the expected value is 127.
    DrawLowerRightTriangle(1.0f, 0.5f, 0.0f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Edge function of (1,-1)->(1,1)->(-1,-1) at the pixel centre: inside when the
            // centre lies strictly below the diagonal.
            const bool inside = float(y) + 0.5f < float(x) + 0.5f;
            // For example, (12, 3) is orange and (3, 12) keeps the black of the clear.
            const std::array<int, 4> expected =
                inside ? std::array<int, 4>{255, 127, 0, 255} : std::array<int, 4>{0, 0, 0, 255};
            if (x == y)
                continue; // on the edge: the fill rule decides
            EXPECT_EQ(ReadPixel(x, y), expected) << x << "," << y;
        }
    // Read into an image: straight into its rows (whole rows at x 0) or through the temporary
    // buffer (at an x offset); either way only the destination's pixels change.
    struct Case {
        int imageWidth, destX;
    };
    // The first image is exactly as wide as the target. The second is 20 pixels wide and takes the
    // 16 pixels from column 4 on, which leaves four pixels at the left that must stay as they
    // were.
    for (const Case c : {Case{kSize, 0}, Case{kSize + 4, 4}}) {
        Image image(c.imageWidth, 3, kTexFormatRGBA32);
        // A pattern that occurs in neither colour of the scene, so a stray write to any byte
        // shows.
        std::memset(image.GetImageData(), 0x55, size_t(image.GetRowBytes()) * 3);
        // Row 0 of the target goes to row 1 of three, leaving a guard row on either side.
        ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kSize, 1, c.destX, 1));
        // The last pixel written, target pixel (15, 0), which is inside the triangle. In the wider
        // image it starts at byte (4 + 15) * 4 = 76.
        const uint8_t* p = image.GetRowPtr(1) + (c.destX + 15) * 4;
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}),
                  (std::array<int, 4>{255, 127, 0, 255}))
            << c.destX;
        for (int row : {0, 2})
            for (int i = 0; i < image.GetRowBytes(); ++i)
                ASSERT_EQ(image.GetRowPtr(row)[i], 0x55) << c.destX << " row " << row;
        for (int i = 0; i < c.destX * 4; ++i)
            ASSERT_EQ(image.GetRowPtr(1)[i], 0x55) << c.destX;
    }
}

TEST_F(GLES30DeviceTest, MultisampledSceneResolvesOnReadback) {
    ASSERT_GE(gGraphicsCaps.maxSamples, 4);
    RenderSurfaceHandle color = device->CreateRenderColorSurface(0, kSize, kSize, 4, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, kSize, kSize, 4, 2, 2, 0);
    device->SetRenderTargets(1, &color, depth, 0, -1);
    GLint samples = 0;
    // A driver may give more samples than asked for, and the coverage levels below hold for
    // exactly four.
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    ASSERT_EQ(samples, 4);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    DrawLowerRightTriangle(1.0f, 1.0f, 1.0f);
    // Taken before the first read, so the buffer made by that read shows as one more.
    const size_t resolveBuffers = device->Framebuffers().ResolveBufferCount();
    // A flat colour inside and outside is exact; a pixel on the diagonal is one of the
    // 4-sample coverage levels.
    EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(3, 12), (std::array<int, 4>{0, 0, 0, 255}));
    const std::array<int, 4> edge = ReadPixel(7, 7);
    // Coverage by 0 to 4 of the 4 samples gives 0, 63.75, 127.5, 191.25 and 255. The half may
    // round either way, hence both 127 and 128.
    const std::set<int> levels = {0, 64, 127, 128, 191, 255};
    EXPECT_TRUE(levels.count(edge[0]) == 1) << edge[0];
    // The resolve buffer is made once and reused.
    EXPECT_EQ(device->Framebuffers().ResolveBufferCount(), resolveBuffers + 1);
    // A second read of the same target has to find the existing resolve buffer.
    ReadPixel(1, 1);
    EXPECT_EQ(device->Framebuffers().ResolveBufferCount(), resolveBuffers + 1);

    // A grab of part of the multisampled target into a texture.
    const TextureID texture = device->CreateTextureID();
    // Four by four and single-sample, the size of the area grabbed below.
    RenderSurfaceHandle grab = device->CreateRenderColorSurface(texture, 4, 4, 1, 0, 2, 0, 0);
    // The area covers x 10 to 13 and y 1 to 4. Its smallest x is greater than its largest y, so it
    // lies wholly inside the white triangle and no edge pixel blurs the result.
    device->GrabIntoRenderTexture(grab, nullptr, 10, 1, 4, 4);
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    // ReadPixel reads the active target, so the texture has to be bound before it can be checked.
    device->SetRenderTargets(1, &grab, nullptr, 0, -1);
    EXPECT_EQ(ReadPixel(1, 1), (std::array<int, 4>{255, 255, 255, 255}));
    // The back buffer becomes active before the surfaces are destroyed, so none of them is still
    // attached.
    device->SetRenderTargets(1, &backColor, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(grab);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES30DeviceTest, FixedFunctionMatricesGoThroughUniformBlocks) {
    // No block exists yet: the fixture has set matrices but drawn nothing.
    EXPECT_EQ(device->UniformBuffers().Count(), 0);
    // A projection that halves x: the triangle then covers only the middle of the target.
    const float projection[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetProjectionMatrix(projection);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    DrawLowerRightTriangle(1.0f, 1.0f, 1.0f);
    // The draw brought in the fixed-function program, and its block came with it.
    ASSERT_EQ(device->UniformBuffers().Count(), 1);
    // std140: the model-view-projection matrix is the block's first 64 bytes.
    float mvp[16];
    // View and world are identity, so the product must equal the projection exactly, without
    // rounding.
    std::memcpy(mvp, device->UniformBuffers().Contents(0).data(), sizeof(mvp));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mvp[i], projection[i]) << i;
    // The draw uploaded the block: a block still marked dirty would mean that GL had drawn with
    // old contents.
    EXPECT_FALSE(device->UniformBuffers().IsDirty(0));
    EXPECT_EQ(device->UniformBuffers().Binding(0), 0);
    // x in [-0.5, 0.5]: pixel 12 (centre 0.5625) is outside, pixel 11 (0.4375) right of
    // the diagonal inside.
    EXPECT_EQ(ReadPixel(12, 1), (std::array<int, 4>{0, 0, 0, 255}));
    // Undoing the halving, 0.4375 becomes 0.875 in the triangle's own x, well to the right of its
    // y of -0.8125.
    EXPECT_EQ(ReadPixel(11, 1), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(GLES30DeviceTest, ProgramBlocksTakeMaterialValuesAndBuiltIns) {
    // One text holds both stages, chosen by the VERTEX and FRAGMENT defines. The block sits
    // outside them and so is declared in both, and it mixes a matrix from the device with a value
    // from the material.
    const char* text = "!!GLES3\n#version 300 es\n"
                       "layout(std140) uniform Material {\n"
                       "    highp mat4 glstate_matrix_mvp;\n"
                       "    mediump vec4 _Tint;\n"
                       "};\n"
                       "#ifdef VERTEX\n"
                       "in highp vec4 _glesVertex;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "out mediump vec4 color;\n"
                       "void main() { color = _Tint; }\n"
                       "#endif\n";
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromText(text, output));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    // Called before the constant buffers and the size of the value stream are read.
    output.params->MakeReady();
    ASSERT_EQ(output.params->GetConstantBuffers().size(), 1u);
    const ConstantBufferParameters& block = output.params->GetConstantBuffers()[0];
    // By the std140 rules a mat4 takes 64 bytes and a vec4 another 16, starting at offset 64.
    EXPECT_EQ(block.size, 80);
    // Creating the program is enough to register its block; nothing has been drawn yet.
    ASSERT_EQ(device->UniformBuffers().Count(), 1);
    // The tint travels in the value stream, the matrix is the device's.
    ASSERT_EQ(output.params->GetValuesSize(), 16);
    // Four floats, the 16 bytes that the value stream was just checked to hold.
    const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* values[kShaderTypeCount] = {};
    // Only the vertex slot is filled, since the one program object carries both stages.
    programs[kShaderVertex] = program.get();
    params[kShaderVertex] = output.params;
    values[kShaderVertex] = reinterpret_cast<const uint8_t*>(tint);
    device->SetShadersThreadable(*output.channelAssigns, programs, params, values);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    DrawLowerRightTriangle(1.0f, 1.0f, 1.0f);
    const std::vector<uint8_t>& contents = device->UniformBuffers().Contents(0);
    float stored[4];
    // The tint follows the 64-byte matrix in the block's contents.
    std::memcpy(stored, contents.data() + 64, sizeof(stored));
    EXPECT_EQ(stored[1], 0.4f);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, so the values reached the shader unchanged.
    EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{51, 102, 153, 255}));
    EXPECT_EQ(ReadPixel(3, 12), (std::array<int, 4>{0, 0, 0, 255}));
    GpuProgram* none[kShaderTypeCount] = {};
    // Taken out of use before the program is destroyed, so the device does not hold on to a
    // deleted object.
    device->SetShadersThreadable(*output.channelAssigns, none, params, values);
    program.reset();
}

TEST_F(GLES30DeviceTest, ImmediateBatchesUseClientMemoryBelow2048Bytes) {
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    device->ImmediateColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Four vertices (1,648 bytes) as one quad over the left half: client memory.
    device->ImmediateBegin(2);
    device->ImmediateVertex(-1, -1, 0);
    device->ImmediateVertex(0, -1, 0);
    device->ImmediateVertex(0, 1, 0);
    device->ImmediateVertex(-1, 1, 0);
    device->ImmediateEnd();
    // Buffer 0 means the vertices were read from client memory. At 412 bytes a vertex, four stay
    // below 2,048 bytes and five go over it.
    EXPECT_EQ(device->LastImmediateBuffer(), 0u);
    EXPECT_EQ(ReadPixel(3, 8), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(12, 8), (std::array<int, 4>{0, 0, 0, 255}));
    // Five vertices (2,060 bytes), a strip over the right half: a pooled buffer.
    device->ImmediateColor(0.0f, 0.0f, 1.0f, 1.0f);
    // Five vertices of a strip make three triangles. The first two fill the lower right quarter;
    // the third covers half of the upper right one.
    device->ImmediateBegin(1);
    device->ImmediateVertex(0, -1, 0);
    device->ImmediateVertex(1, -1, 0);
    device->ImmediateVertex(0, 0, 0);
    device->ImmediateVertex(1, 0, 0);
    device->ImmediateVertex(0, 1, 0);
    device->ImmediateEnd();
    EXPECT_NE(device->LastImmediateBuffer(), 0u);
    EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{0, 0, 255, 255}));
    // Centre (0.1875, 0.5625): the sum of 0.75 is below 1, so it lies inside the strip's last
    // triangle, which ends at the line x + y = 1. Pixel (12, 12) would be outside.
    EXPECT_EQ(ReadPixel(9, 12), (std::array<int, 4>{0, 0, 255, 255}));
    // The buffer went back to the pool, held until two frame ends pass.
    EXPECT_GE(GetDataBufferPoolGLES30().PendingCount(), 1u);
    EngineLogCapture log;
    // Unit 8 is one past the last valid unit, 7. The call is refused with one logged message.
    device->ImmediateTexCoord(8, 1, 1, 1);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 1);
}

// Two streams: positions (12 bytes) in stream 0, colours (4 bytes) in stream 1.
VertexBufferData TwoStreamMesh(std::vector<uint8_t>& storage, const std::vector<float>& positions,
                               uint32_t color) {
    // Positions are packed as three floats to a vertex.
    const int count = int(positions.size() / 3);
    // Sixteen bytes a vertex: 12 for the position and 4 for the colour. Three vertices give 36
    // bytes of positions followed by 12 of colours.
    storage.assign(size_t(count) * 16, 0);
    std::memcpy(storage.data(), positions.data(), positions.size() * 4);
    for (int i = 0; i < count; ++i)
        std::memcpy(storage.data() + count * 12 + i * 4, &color, 4);
    VertexBufferData data;
    // The four numbers are stream, offset in the stream, format and component count. Format 0 is
    // float, and format 2 in the next line is unsigned byte.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{1, 0, 2, 4};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = 1u << kShaderChannelColor;
    data.streams[1].offset = uint32_t(count * 12);
    data.streams[1].stride = 4;
    // Points into the caller's storage and does not own it, so that vector must stay alive and
    // unchanged in size until the data has been handed to the VBO.
    data.buffer = storage.data();
    data.bufferSize = int(storage.size());
    data.vertexCount = count;
    return data;
}

ChannelAssigns PositionAndColor() {
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}

// A skinning state whose destination is a mesh's vertex buffer writes that buffer's stream 0
// (its transform-feedback buffer, asked for at the pass); a buffer whose stream 0 is not laid
// out as the skinned outputs is refused, and the mesh is skinned on the CPU.
TEST_F(GLES30DeviceTest, ASkinningPassWritesTheMeshVertexBuffersFirstStream) {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t influences[3] = {0, 0, 0};
    // A translation by (1, 2, 3); with column-major storage it sits in elements 12 to 14.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(TwoStreamMesh(storage, positions, 0xFF0000FFu));
    GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    info->SetVertexCount(3);
    info->SetChannelMask(1u);
    info->SetStride(12);
    info->SetBonesPerVertex(1);
    // The destination is the mesh, not a buffer: which buffer is written is settled when the pass
    // runs. The mesh has to outlive this object.
    info->SetDestVBO(vbo);
    device->UpdateSkinSourceData(info, positions.data(), influences, true);
    device->UpdateSkinBonePoses(info, 1, moved);
    EXPECT_TRUE(device->SkinOnGPU(info, true));
    // Asked for after the pass, because the pass may have given the stream another buffer. The
    // cast is needed because mapping changes the buffer object while the accessor returns it as
    // const.
    auto* written =
        const_cast<DataBufferGLES30*>(static_cast<GLES3VBO*>(vbo)->CurrentStreamBuffer(0));
    ASSERT_NE(written, nullptr);
    std::vector<float> got(9, 0.0f);
    // Three vertices of 12 bytes. If the mapping fails, the zeros in the result make the
    // comparison below fail.
    if (const void* p = written->Map(0, 36, GL_MAP_READ_BIT)) {
        std::memcpy(got.data(), p, 36);
        written->Unmap();
    }
    // Each input position moved by (1, 2, 3): the second vertex (1, 0, 0), for instance, becomes
    // (2, 2, 3).
    EXPECT_EQ(got, (std::vector<float>{1, 2, 3, 2, 2, 3, 1, 3, 3}));

    // Position and normal into a position-only stream: refused.
    GPUSkinningInfo* wide = device->CreateGPUSkinningInfo();
    wide->SetVertexCount(3);
    // Two channels of three floats need a stride of 24, while stream 0 of the mesh holds positions
    // alone with a stride of 12.
    wide->SetChannelMask(1u | 2u);
    wide->SetStride(24);
    wide->SetBonesPerVertex(1);
    wide->SetDestVBO(vbo);
    const std::vector<float> withNormals(18, 0.0f);
    device->UpdateSkinSourceData(wide, withNormals.data(), influences, true);
    device->UpdateSkinBonePoses(wide, 1, moved);
    EngineLogCapture log;
    // The refusal comes at the pass, not when the destination is set, and the result tells the
    // caller to skin on the CPU.
    EXPECT_FALSE(device->SkinOnGPU(wide, true));
    EXPECT_EQ(log.Count("destination does not match"), 1);
    // Both skinning objects refer to the mesh, so they are deleted before it.
    device->DeleteGPUSkinningInfo(wide);
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(vbo);
}

TEST_F(GLES30DeviceTest, MeshQuadsDrawAsTrianglesFromTwoStreams) {
    const float black[4] = {0, 0, 0, 1};
    device->Clear(7, black, 1.0f, 0);
    // Two quads: the left half and the right half of the lower half.
    const std::vector<float> positions = {-1, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0,
                                          0,  -1, 0, 1, -1, 0, 1, 0, 0, 0,  0, 0};
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    // On a little-endian machine this colour is stored as the bytes FF 00 00 FF, opaque red.
    vbo->UpdateVertexData(TwoStreamMesh(storage, positions, 0xFF0000FFu));
    const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    vbo->UpdateIndexData(IndexBufferData{indices, 8});
    const int before = device->GetFrameStats().drawCalls;
    // Eight indices in topology 2 are two quads. GL ES has no quads, so they are turned into
    // triangles, yet they must still count as a single draw call.
    vbo->DrawVBO(PositionAndColor(), 0, 8, 2, 0, 8);
    EXPECT_EQ(device->GetFrameStats().drawCalls, before + 1);
    EXPECT_EQ(ReadPixel(3, 3), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(8, 12), (std::array<int, 4>{0, 0, 0, 255}));
    auto* gles = static_cast<GLES3VBO*>(vbo);
    EXPECT_NE(gles->CurrentStreamBuffer(0), gles->CurrentStreamBuffer(1));
    // At least 96 bytes of positions, 32 of colours and 16 for the eight 16-bit indices, 144 in
    // all.
    EXPECT_GE(gles->GetSourceDataSize(), 8 * 12 + 8 * 4 + 16);
    // New indices while the old buffer is in flight: another buffer.
    vbo->DrawVBO(PositionAndColor(), 0, 6, 0, 0, 8);
    // The draw just above used this buffer, so GL may still be reading from it when the new
    // indices arrive.
    const DataBufferGLES30* old = gles->IndexBuffer();
    vbo->UpdateIndexData(IndexBufferData{indices, 4});
    EXPECT_NE(gles->IndexBuffer(), old);
    device->DeleteVBO(vbo);
}

struct AttributePointers {
    // Keyed by attribute location and static, because the replaced GL function has no object to
    // store into. A later call for the same location overwrites the earlier one.
    static std::map<GLuint, GLboolean>& Normalized() {
        static std::map<GLuint, GLboolean> normalized;
        return normalized;
    }
    static void GL_APIENTRY Pointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                    GLsizei stride, const void* pointer) {
        Normalized()[index] = normalized;
        GLInjection::Get().real.glVertexAttribPointer(index, size, type, normalized, stride,
                                                      pointer);
    }
};

TEST_F(GLES30DeviceTest, ByteChannelsAreNormalisedExceptThePosition) {
    // Per vertex: position as 4 signed bytes, texture coordinates as 4 unsigned bytes, a float
    // normal: the two byte channels off the position are normalised, the position is not.
    struct Vertex {
        // The bytes -1 and 1 are clip corners only when read as plain numbers: normalised, 1 would
        // become 1/127 and the triangle would shrink to almost nothing.
        int8_t position[4];
        uint8_t uv[4];
        float normal[3];
    } vertices[3] = {{{-1, -1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1}},
                     {{1, -1, 0, 1}, {255, 0, 0, 0}, {0, 0, 1}},
                     {{1, 1, 0, 1}, {255, 255, 0, 0}, {0, 0, 1}}};
    VertexBufferData data;
    // The offsets follow the struct: position at 0, texture coordinates at 4, normal at 8, 20
    // bytes in all. Format 3 is signed byte, 2 unsigned byte and 0 float.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 3, 4};
    data.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 4, 2, 4};
    data.channels[kShaderChannelNormal] = ChannelInfo{0, 8, 0, 3};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0) |
                                  (1u << kShaderChannelNormal);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = int(sizeof(vertices));
    data.vertexCount = 3;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(data);
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices, 3});
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);    // location 0
    channels.Bind(kShaderChannelNormal, 3);    // location 2
    channels.Bind(kShaderChannelTexCoord0, 5); // location 3
    AttributePointers::Normalized().clear();
    // Put in place for the draw alone, which is where the attribute pointers are set.
    gGL.glVertexAttribPointer = &AttributePointers::Pointer;
    vbo->DrawVBO(channels, 0, 3, 0, 0, 3);
    gGL.glVertexAttribPointer = GLInjection::Get().real.glVertexAttribPointer;
    // The whole map is compared, so an attribute set at a further location would fail the test as
    // well.
    const std::map<GLuint, GLboolean> expected = {{0, GL_FALSE}, {2, GL_FALSE}, {3, GL_TRUE}};
    EXPECT_EQ(AttributePointers::Normalized(), expected);
    device->DeleteVBO(vbo);
}

TEST_F(GLES30DeviceTest, MappedStreamsRotateOverThreeBuffers) {
    ASSERT_TRUE(gGLESCaps->mapDynamicBuffers);
    const std::vector<float> positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0};
    std::vector<uint8_t> storage;
    VBO* vbo = device->CreateVBO();
    // Stream 0 is given mode 2 before its first data arrives; the colour stream keeps the default
    // mode.
    vbo->SetVertexStreamMode(0, 2);
    vbo->UpdateVertexData(TwoStreamMesh(storage, positions, 0xFFFFFFFFu));
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices, 3});
    auto* gles = static_cast<GLES3VBO*>(vbo);
    // One round of map, write, unmap and draw, returning the buffer it used. The draw is part of
    // it because a buffer has to be in use by GL before there is a reason to move on to another.
    const auto mapDraw = [&]() {
        VertexStreamData stream;
        EXPECT_TRUE(vbo->MapVertexStream(stream, 0));
        EXPECT_EQ(stream.stride, 12);
        EXPECT_EQ(stream.vertexCount, 3);
        // Mapping may return another buffer with unknown contents, so the positions are written in
        // full on every round.
        std::memcpy(stream.buffer, positions.data(), 36);
        vbo->UnmapVertexStream(0);
        vbo->DrawVBO(PositionAndColor(), 0, 3, 0, 0, 3);
        return gles->CurrentStreamBuffer(0);
    };
    const DataBufferGLES30* first = mapDraw();
    // In the same frame, so the first buffer is still waiting for GL and must not be written
    // again.
    const DataBufferGLES30* second = mapDraw();
    EXPECT_NE(first, second);
    device->EndFrame();
    const DataBufferGLES30* third = mapDraw();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    device->EndFrame();
    // Two frames have ended since the first buffer was drawn, and the rotation comes back to it
    // instead of making a fourth.
    EXPECT_EQ(mapDraw(), first);
    device->DeleteVBO(vbo);
}

TEST_F(GLES30DeviceTest, DynamicChunksUseClientMemoryOrMappedBuffers) {
    ASSERT_TRUE(gGLESCaps->mapDynamicBuffers);
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device->GetDynamicVBO());
    // Position and normal: 24 bytes a vertex.
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    ASSERT_EQ(GetStrideForChannels(mask), 24);
    const float black[4] = {0, 0, 0, 1};
    struct Case {
        uint32_t vertices;
        bool mapped;
    } cases[] = {{10, false} /* 240 bytes */, {100, true} /* 2,400, rounded to 2,432 */};
    ChannelAssigns channels;
    // Only the position is bound. The normal takes up room in each vertex but is not drawn with,
    // and the colour comes from SetColor.
    channels.Bind(kShaderChannelVertex, 1);
    const float yellow[4] = {1, 1, 0, 1};
    device->SetColor(yellow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertices);
        device->Clear(7, black, 1.0f, 0);
        void* vertices = nullptr;
        void* indices = nullptr;
        // The chunk hands out memory for writing, and the test may not depend on whether that is
        // client memory or a mapped buffer.
        ASSERT_TRUE(
            dynamic.GetChunk(mask, c.vertices, 3, kDrawIndexedTriangles, &vertices, &indices));
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        auto* v = static_cast<float*>(vertices);
        // The memory may hold old bytes, so the normals and the unused vertices are zeroed.
        std::memset(v, 0, size_t(c.vertices) * 24);
        const float corners[3][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
        // Six floats make up a vertex, so corner i starts at float 6 * i.
        for (int i = 0; i < 3; ++i)
            std::memcpy(v + 6 * i, corners[i], 12);
        const uint16_t triangle[3] = {0, 1, 2};
        std::memcpy(indices, triangle, sizeof(triangle));
        // States how much was really written and ends the writing; the pointers must not be used
        // afterwards, and the draw has to come later.
        dynamic.ReleaseChunk(c.vertices, 3);
        // Buffer 0 stands for client memory: 240 bytes stay there, 2,400 go through a mapped
        // buffer.
        EXPECT_EQ(dynamic.ChunkVertexBuffer() != 0, c.mapped);
        dynamic.DrawChunk(channels);
        EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{255, 255, 0, 255}));
        EXPECT_EQ(ReadPixel(3, 12), (std::array<int, 4>{0, 0, 0, 255}));
    }
    // Lines and points count their primitives from the indices.
    const struct {
        int mode;
        int primitives;
    } counts[] = {{kDrawIndexedLines, 5}, {kDrawIndexedPoints, 10}};
    // The same ten indices are five lines of two indices each, or ten points.
    for (const auto& c : counts) {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(mask, 10, 10, c.mode, &vertices, &indices));
        std::memset(vertices, 0, 240);
        uint16_t list[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::memcpy(indices, list, sizeof(list));
        dynamic.ReleaseChunk(10, 10);
        // The counter runs on over the frame, so the difference is what is compared.
        const int before = device->GetFrameStats().primitives;
        dynamic.DrawChunk(channels);
        EXPECT_EQ(device->GetFrameStats().primitives - before, c.primitives) << c.mode;
    }
}

void* GL_APIENTRY RefusedMapping(GLenum, GLintptr, GLsizeiptr, GLbitfield) {
    // Null is what glMapBufferRange returns when it fails, so the caller takes its real failure
    // path.
    return nullptr;
}

// A chunk whose buffers the driver will not map is written in CPU memory and uploaded at its
// release, so it still draws (and its refused buffers go back to the pool).
TEST_F(GLES30DeviceTest, DynamicChunkWhoseMappingIsRefusedUploadsItsBytes) {
    ASSERT_TRUE(gGLESCaps->mapDynamicBuffers);
    auto& dynamic = static_cast<DynamicGLES3VBO&>(device->GetDynamicVBO());
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    const float black[4] = {0, 0, 0, 1};
    const float yellow[4] = {1, 1, 0, 1};
    device->SetColor(yellow);
    device->Clear(7, black, 1.0f, 0);
    // Replaced around GetChunk alone, the call in which the mapping is tried.
    gGL.glMapBufferRange = &RefusedMapping;
    void* vertices = nullptr;
    void* indices = nullptr;
    // 100 vertices of 24 bytes and 600 indices: both above the 1,024 bytes that map.
    const bool got = dynamic.GetChunk(mask, 100, 600, kDrawIndexedTriangles, &vertices, &indices);
    // Restored before the assertions: a failed ASSERT returns at once and would otherwise leave
    // the refusing function in the table for later tests.
    gGL.glMapBufferRange = GLInjection::Get().real.glMapBufferRange;
    ASSERT_TRUE(got);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    std::memset(vertices, 0, 100 * 24);
    // Index 0 throughout. After the first three are filled in, the other 597 form triangles with
    // no area, so the picture shows one triangle.
    std::memset(indices, 0, 600 * 2);
    auto* v = static_cast<float*>(vertices);
    const float corners[3][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    for (int i = 0; i < 3; ++i)
        std::memcpy(v + 6 * i, corners[i], 12);
    const uint16_t triangle[3] = {0, 1, 2};
    std::memcpy(indices, triangle, sizeof(triangle));
    dynamic.ReleaseChunk(100, 600);
    // A real buffer, although none could be mapped: the bytes written in CPU memory were uploaded
    // into it.
    EXPECT_NE(dynamic.ChunkVertexBuffer(), 0u);
    dynamic.DrawChunk(channels);
    EXPECT_EQ(ReadPixel(12, 3), (std::array<int, 4>{255, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(3, 12), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(GLES30DeviceTest, DisabledComparisonIsNever) {
    GfxDepthState depth;
    // Compare function 0 means disabled and becomes GL_NEVER. Code that wants no depth test
    // therefore cannot rely on the compare function alone to let pixels through.
    depth.depthFunc = 0;
    EXPECT_EQ(device->CreateDepthState(depth)->depthFunc, unsigned(GL_NEVER));
    depth.depthFunc = 4;
    EXPECT_EQ(device->CreateDepthState(depth)->depthFunc, unsigned(GL_LEQUAL));
    GfxStencilState stencil;
    // The two faces are converted separately: 0 on the front gives GL_NEVER while 8 on the back
    // gives GL_ALWAYS.
    stencil.stencilFuncFront = 0;
    stencil.stencilFuncBack = 8;
    const DeviceStencilState* made = device->CreateStencilState(stencil);
    EXPECT_EQ(made->funcFront, unsigned(GL_NEVER));
    EXPECT_EQ(made->funcBack, unsigned(GL_ALWAYS));
}

TEST_F(GLES30DeviceTest, ViewportAndScissorReachGLAtOnce) {
    device->BeginFrame();
    device->SetViewport(1, 2, 8, 9);
    device->SetScissorRect(3, 4, 5, 6);
    GLint viewport[4] = {}, scissor[4] = {};
    // No draw comes between the setters and the queries, so values held back until a draw would
    // fail here.
    gGL.glGetIntegerv(GL_VIEWPORT, viewport);
    gGL.glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ((std::array<int, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<int, 4>{1, 2, 8, 9}));
    EXPECT_EQ((std::array<int, 4>{scissor[0], scissor[1], scissor[2], scissor[3]}),
              (std::array<int, 4>{3, 4, 5, 6}));
    // Left on, the scissor would clip what is drawn or cleared afterwards.
    device->DisableScissor();
    device->EndFrame();
}

} // namespace

// Setting the view matrix starts the world matrix over from the identity: a world matrix left
// by the last object (here one moving everything off the target) no longer applies to what is
// drawn in the new view.
TEST_F(GLES30DeviceTest, SettingTheViewResetsTheWorldMatrix) {
    // Moves x by 10, so the triangle lies between 9 and 11, far outside the visible range of -1 to
    // 1.
    const float away[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float black[4] = {0, 0, 0, 1};
    device->SetWorldMatrix(away);
    device->Clear(7, black, 1.0f, 0);
    DrawLowerRightTriangle(1.0f, 1.0f, 1.0f);
    // The control half of the test: it shows that the matrix does move the triangle away. Without
    // it, the white pixel at the end would prove little.
    EXPECT_EQ(ReadPixel(12, 1), (std::array<int, 4>{0, 0, 0, 255}));
    device->SetWorldMatrix(away);
    // The view already was the identity. The reset has to happen on the call itself, not only when
    // the value changes.
    device->SetViewMatrix(identity);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(device->GetWorldMatrix()[i], identity[i]) << i;
        // The product of world and view has to follow too, or a shader using it would still see
        // the old object.
        EXPECT_EQ(device->GetWorldViewMatrix()[i], identity[i]) << i;
    }
    DrawLowerRightTriangle(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ReadPixel(12, 1), (std::array<int, 4>{255, 255, 255, 255}));
}

namespace {

// Depth states by compare function (0 disabled, 2 less, 4 less or equal, 8 always) and write.
const DeviceDepthState* DepthStateOf(GfxDeviceGLES30& device, int function, bool write) {
    GfxDepthState state;
    state.depthFunc = uint8_t(function);
    state.depthWrite = write ? 1 : 0;
    return device.CreateDepthState(state);
}

// A quad over the whole target at clip depth z.
void DrawFullQuad(GfxDeviceGLES30& device, float z, float r, float g, float b) {
    // With the default depth range, clip depth z ends up as z * 0.5 + 0.5 in the buffer: 0 gives
    // 0.5, 0.5 gives 0.75 and 0.9 gives 0.95.
    device.ImmediateColor(r, g, b, 1.0f);
    device.ImmediateBegin(2);
    device.ImmediateVertex(-1, -1, z);
    device.ImmediateVertex(1, -1, z);
    device.ImmediateVertex(1, 1, z);
    device.ImmediateVertex(-1, 1, z);
    device.ImmediateEnd();
}

// The context outlives the device: later tests draw with plain GL and its defaults.
void RestoreDepthAndStencilDefaults() {
    // The values are the initial ones GL defines.
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthFunc(GL_LESS);
    gGL.glDepthMask(GL_TRUE);
    gGL.glDisable(GL_STENCIL_TEST);
    gGL.glStencilFunc(GL_ALWAYS, 0, 0xFF);
    gGL.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace

// A draw that writes no depth runs without the depth test exactly when the test could not fail
// it: "always", or "less or equal" while every depth pixel holds 1 from a clear of the whole
// buffer and nothing wrote depth since.
TEST_F(GLES30DeviceTest, DepthTestIsLeftOutOnlyWhereItCannotFail) {
    const float black[4] = {0, 0, 0, 1};
    // What happens between the clear and the draw under test. Each of the last three takes away
    // the certainty that the whole buffer still holds 1.
    enum class Since { kNothing, kDepthWritten, kStateInvalidated, kScissoredClear };
    struct Case {
        const char* name;
        float clearDepth;
        Since since;
        int function;
        bool write;
        bool testOn;
    } const cases[] = {
        {"less or equal over a cleared buffer", 1.0f, Since::kNothing, 4, false, false},
        {"always", 0.5f, Since::kNothing, 8, false, false},
        {"always, writing", 1.0f, Since::kNothing, 8, true, true},
        {"less (fails at the far plane)", 1.0f, Since::kNothing, 2, false, true},
        {"less or equal, cleared nearer", 0.5f, Since::kNothing, 4, false, true},
        {"less or equal, writing", 1.0f, Since::kNothing, 4, true, true},
        {"less or equal after a depth write", 1.0f, Since::kDepthWritten, 4, false, true},
        {"less or equal after outside GL use", 1.0f, Since::kStateInvalidated, 4, false, true},
        {"less or equal after a part cleared", 1.0f, Since::kScissoredClear, 4, false, true},
    };
    for (const Case& c : cases) {
        device->BeginFrame();
        // A whole-buffer clear gives the device a known depth to reason from. With 0.5 it is known
        // but useless for "less or equal", as depths beyond 0.5 fail.
        device->Clear(7, black, c.clearDepth, 0);
        if (c.since == Since::kDepthWritten) {
            // The triangle leaves 0.5 in part of the buffer, so the buffer no longer holds one
            // value.
            device->SetDepthState(DepthStateOf(*device, 4, true));
            DrawLowerRightTriangle(0, 1, 0);
        } else if (c.since == Since::kStateInvalidated) {
            device->InvalidateState(); // GL used behind the device's back
        } else if (c.since == Since::kScissoredClear) {
            // Depth is dirtied first, since a clear of a buffer that already holds 1 would change
            // nothing. The clear then covers the left half, and the right half keeps the
            // triangle's 0.5.
            device->SetDepthState(DepthStateOf(*device, 4, true));
            DrawLowerRightTriangle(0, 1, 0);
            device->SetScissorRect(0, 0, kSize / 2, kSize);
            device->Clear(6, black, 1.0f, 0);
            device->DisableScissor();
        }
        device->SetDepthState(DepthStateOf(*device, c.function, c.write));
        DrawFullQuad(*device, 0.0f, 1, 0, 0);
        // Read from the call counter, which notes whether the depth test was on when GL was last
        // told to draw.
        EXPECT_EQ(GLES3CallCounter::Get().depthTestAtLastDraw, c.testOn) << c.name;
        device->EndFrame();
    }
    RestoreDepthAndStencilDefaults();
}

// What the left-out test must not change: a panel behind drawn depth stays hidden, one in front
// of a cleared buffer shows everywhere.
TEST_F(GLES30DeviceTest, PanelsWithoutDepthWritesKeepTheirPicture) {
    const float black[4] = {0, 0, 0, 1};
    device->BeginFrame();
    device->Clear(7, black, 1.0f, 0);
    device->SetDepthState(DepthStateOf(*device, 4, false));
    // At depth 0.95 against a buffer full of 1 every pixel passes, so leaving the test out changes
    // nothing. No depth is written, so the buffer still holds 1.
    DrawFullQuad(*device, 0.9f, 0, 0, 1);
    EXPECT_FALSE(GLES3CallCounter::Get().depthTestAtLastDraw);
    device->SetDepthState(DepthStateOf(*device, 4, true));
    DrawLowerRightTriangle(0, 1, 0); // at depth 0.5
    EXPECT_TRUE(GLES3CallCounter::Get().depthTestAtLastDraw);
    device->SetDepthState(DepthStateOf(*device, 4, false));
    // Depth 0.75 fails against the triangle's 0.5 but passes against the 1 around it, so here the
    // test must run.
    DrawFullQuad(*device, 0.5f, 1, 0, 0); // behind the triangle: only around it
    EXPECT_TRUE(GLES3CallCounter::Get().depthTestAtLastDraw);
    EXPECT_EQ(ReadPixel(12, 1), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(1, 12), (std::array<int, 4>{255, 0, 0, 255}));
    device->EndFrame();
    RestoreDepthAndStencilDefaults();
}

// A depth or stencil clear of a buffer that already holds that value everywhere reaches no GL
// clear; any other keeps its call and what it clears.
TEST_F(GLES30DeviceTest, RepeatedDepthClearsAreDroppedUntilSomethingWrites) {
    const float black[4] = {0, 0, 0, 1};
    device->BeginFrame();
    device->Clear(7, black, 1.0f, 0);
    // The first clear is left out of the count; from here on the number is a running total.
    GLES3CallCounter::Get().calls.clear();
    device->Clear(6, black, 1.0f, 0);
    device->SetScissorRect(2, 2, 4, 4);
    // A scissored clear can be dropped as well, because the area inside the rectangle already
    // holds the value.
    device->Clear(6, black, 1.0f, 0);
    device->DisableScissor();
    EXPECT_EQ(Calls("glClear"), 0);
    device->Clear(7, black, 1.0f, 0); // the colour still clears
    EXPECT_EQ(Calls("glClear"), 1);
    device->Clear(2, black, 0.5f, 0); // another value
    EXPECT_EQ(Calls("glClear"), 2);
    // Back to 1 needs a call of its own, since the buffer now holds 0.5.
    device->Clear(2, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 3);

    // Depth written since: the clear must happen, so that what is behind the old depth shows.
    device->SetDepthState(DepthStateOf(*device, 4, true));
    DrawLowerRightTriangle(0, 1, 0);
    device->Clear(6, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 4);
    // The clear just made restored the certainty, so its repetition is dropped again.
    device->Clear(6, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 4);

    // Stencil written since: only the stencil part is left to clear.
    GfxStencilState replace;
    replace.stencilEnable = 1;
    replace.stencilPassOpFront = replace.stencilPassOpBack = 2; // replace
    // Reference 1 replaces the stencil value wherever the triangle passes, so the stencil no
    // longer holds 0 everywhere.
    device->SetStencilState(device->CreateStencilState(replace), 1);
    // Compare function 0 without writes leaves depth alone, so that the next draw changes the
    // stencil and nothing else in this buffer.
    device->SetDepthState(DepthStateOf(*device, 0, false));
    DrawLowerRightTriangle(0, 1, 0);
    // Depth is still 1 everywhere and stencil is not asked for, so the total stays at 4.
    device->Clear(2, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 4);
    // Depth and stencil are asked for, and the changed stencil makes one call necessary. The clear
    // of stencil alone that follows is then dropped.
    device->Clear(6, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 5);
    device->Clear(4, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 5);

    device->SetDepthState(DepthStateOf(*device, 4, false));
    // Depth 0.75 lies behind the first triangle's 0.5. Pixel (12, 1) turns red only if that older
    // depth was really cleared.
    DrawFullQuad(*device, 0.5f, 1, 0, 0);
    EXPECT_EQ(ReadPixel(12, 1), (std::array<int, 4>{255, 0, 0, 255}));
    device->EndFrame();
    RestoreDepthAndStencilDefaults();
}

// A render texture's depth buffer is followed on its own; a cleared texture depth leaves the
// screen's unknown, and the other way round.
TEST_F(GLES30DeviceTest, EachDepthBufferKeepsItsOwnClear) {
    const float black[4] = {0, 0, 0, 1};
    device->BeginFrame();
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(texture, kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, kSize, kSize, 1, 2, 2, 0);
    RenderSurfaceHandle backColor = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    device->SetRenderTargets(1, &color, depth, 0, -1);
    GLES3CallCounter::Get().calls.clear();
    device->Clear(6, black, 1.0f, 0);
    device->Clear(6, black, 1.0f, 0);
    // A new depth buffer has unknown contents, so its first clear goes through and the second is
    // dropped.
    EXPECT_EQ(Calls("glClear"), 1);
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->SetDepthState(DepthStateOf(*device, 4, true));
    // Dirties the screen's depth while the texture's depth, cleared earlier, is not bound.
    DrawLowerRightTriangle(0, 1, 0);
    device->Clear(6, black, 1.0f, 0);
    EXPECT_EQ(Calls("glClear"), 2);
    device->SetRenderTargets(1, &color, depth, 0, -1);
    device->Clear(6, black, 1.0f, 0);
    // The total stays at 2: the texture's depth is still known to hold 1. One record shared by
    // both buffers could not tell this from the state the screen was left in.
    EXPECT_EQ(Calls("glClear"), 2);
    // Both surfaces are taken out of use before they are destroyed.
    device->SetRenderTargets(1, &backColor, backDepth, 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    device->EndFrame();
    RestoreDepthAndStencilDefaults();
}
