/*
 * Checks render textures from description to release, by comparing their state, log messages and
 * memory totals with the calls the recording device saw. The first tests cover creation and its
 * refusals; later ones cover selecting, resolving, discarding, releasing and serializing a target,
 * and the matrix stack comes last. Active target, grab count and total memory are static, shared
 * by all textures, so several tests measure a change from a starting value. Recorded calls and
 * captured logs are cleared before a step whenever earlier ones would blur the count.
 */
#include "Core/Math/Matrix4x4.h"
#include "RenderTextures/MatrixStack.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Shaders/Shader.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include "RenderTextureTestWorld.h"

#include <cstring>
#include <functional>

namespace {

class RenderTextureTest : public RenderTextureWorldTest {};

// One creation request and its outcome. caps adjusts the capabilities after they have been reset,
// and the final size is listed separately because Create may shrink the texture.
struct CreateCase {
    const char* name;
    std::function<void()> caps;
    int width, height, format, depth, dimension, antiAliasing;
    bool ok;
    const char* message; // nullptr: none
    int finalWidth, finalHeight;
};

} // namespace

TEST_F(RenderTextureTest, CreateValidatesRequestsAgainstCapabilities) {
    // Sizes over the limit are halved only when they are powers of two: 2048 x 2048 with a limit
    // of 1024 becomes 1024 x 1024, while 2000 x 1000 is refused and keeps its size. Dimension 4
    // asks for a cube and 2 for a flat texture. Each refusal must leave width and height as
    // requested.
    const CreateCase cases[] = {
        {"halved to the limit", [] { gGraphicsCaps.maxRenderTextureSize = 1024; }, 2048, 2048, 0, 2,
         2, 1, true, nullptr, 1024, 1024},
        {"too large and not a power of two", [] { gGraphicsCaps.maxRenderTextureSize = 1024; },
         2000, 1000, 0, 2, 2, 1, false, "RenderTexture.Create failed: requested size is too large.",
         2000, 1000},
        {"limit below 4", [] { gGraphicsCaps.maxRenderTextureSize = 2; }, 64, 64, 0, 2, 2, 1, false,
         "RenderTexture.Create failed: maxRenderTextureSize is too small", 64, 64},
        {"empty", [] {}, 0, 16, 0, 2, 2, 1, false,
         "RenderTexture.Create failed: width & height must be larger than 0", 0, 16},
        {"cube not square", [] {}, 300, 200, 0, 2, 4, 1, false,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height",
         300, 200},
        {"depth cube", [] {}, 64, 64, 1, 2, 4, 1, false,
         "RenderTexture.Create failed: cubemap not supported.", 64, 64},
        {"cube without cube targets", [] { gGraphicsCaps.hasRenderToCubemap = false; }, 64, 64, 0,
         2, 4, 1, false, "RenderTexture.Create failed: cubemap not supported.", 64, 64},
        {"format unsupported", [] { gGraphicsCaps.supportsRenderTextureFormat[2] = false; }, 64, 64,
         2, 2, 2, 1, false, "RenderTexture.Create failed: format unsupported.", 64, 64},
        {"npot without support", [] { gGraphicsCaps.npotRT = 0; }, 100, 64, 0, 2, 2, 1, false,
         "RenderTexture.Create failed: non-power-of-two sizes not supported.", 100, 64},
        {"plain", [] {}, 100, 60, 0, 2, 2, 1, true, nullptr, 100, 60},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps one case's capabilities out of the next. The calls
        // balance: this TearDown ends the world made by the framework or the previous pass, and
        // the framework's own TearDown ends the last one.
        TearDown();
        SetUp();
        c.caps();
        // Capture starts after the boot, so only messages from making and creating the texture are
        // counted.
        EngineLogCapture logs;
        RenderTexture* t = MakeTexture(c.width, c.height, c.format, c.depth);
        // MakeTexture has already woken the texture, which turns a width of 0 into 1. Setting the
        // size again puts the 0 back, so that the empty case really reaches Create with it.
        t->SetWidth(c.width);
        t->SetHeight(c.height);
        t->SetDimension(c.dimension);
        EXPECT_EQ(t->Create(), c.ok);
        EXPECT_EQ(t->IsCreated(), c.ok);
        // A refusal must log its message exactly once, and a success nothing at all. The streamed
        // Logs()[0] is evaluated only if the expectation fails, when there is an entry to read.
        if (c.message != nullptr)
            EXPECT_EQ(logs.CountExact(c.message), 1);
        else
            EXPECT_TRUE(logs.Logs().empty()) << logs.Logs()[0].message;
        EXPECT_EQ(t->GetWidth(), c.finalWidth);
        EXPECT_EQ(t->GetHeight(), c.finalHeight);
    }
}

TEST_F(RenderTextureTest, CreatePassesSurfaceIDsAndOptions) {
    // With depth textures available the depth buffer can be sampled, which is why it gets a
    // texture ID of its own below.
    gGraphicsCaps.hasDepthTextures = true;
    // The total covers all render textures, so the test compares against this starting value and
    // not against zero.
    const int64_t before = RenderTexture::GetTotalMemory();
    RenderTexture* t = MakeTexture(64, 64, 0, 2);
    t->SetGenerateMips(true);
    ASSERT_TRUE(t->Create());
    ASSERT_EQ(device.created.size(), 2u);
    EXPECT_TRUE(device.created[0].color);
    EXPECT_EQ(device.created[0].texture, t->GetTextureID());
    // Compared as a whole, not masked: no other option bit may be set on the colour surface.
    EXPECT_EQ(device.created[0].flags, kSurfaceOptionGenerateMips);
    EXPECT_FALSE(device.created[1].color);
    // The depth buffer is sampled as a texture under the second ID.
    EXPECT_EQ(device.created[1].texture, t->GetSecondaryTextureID());
    EXPECT_TRUE(t->IsDepthTextureInUse());
    // Colour and depth count 4 bytes a pixel each: 64 * 64 * 4 = 16384, twice, gives 32768. Mip
    // levels add nothing, because SetMipMap was not called.
    EXPECT_EQ(t->GetRegisteredMemory(), 64 * 64 * 4 + 64 * 64 * 4);
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before + t->GetRegisteredMemory());
    t->Release();
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before);
    EXPECT_FALSE(t->IsCreated());
}

// A render texture made by a script constructor hands its mark to both device surfaces.
TEST_F(RenderTextureTest, ScriptCreatedTargetsMarkBothSurfaces) {
    for (const bool fromScript : {false, true}) {
        // Both passes use the same device, so the log is emptied to make the count of two belong
        // to this texture alone.
        device.created.clear();
        RenderTexture* t = MakeTexture(64, 64, 0, 2);
        t->SetGenerateMips(false);
        t->SetCreatedFromScript(fromScript);
        ASSERT_TRUE(t->Create());
        ASSERT_EQ(device.created.size(), 2u);
        for (const auto& surface : device.created)
            EXPECT_EQ((surface.flags & kSurfaceOptionCreatedFromScript) != 0, fromScript)
                << surface.color;
        t->Release();
    }
}

TEST_F(RenderTextureTest, AntiAliasedTargetGetsAResolveSurface) {
    // Multisampling without automatic resolve is the combination that needs a separate
    // single-sample surface: three surfaces are requested in place of two.
    gGraphicsCaps.hasMultiSample = true;
    gGraphicsCaps.hasMultiSampleAutoResolve = false;
    RenderTexture* t = MakeTexture(32, 32);
    t->SetAntiAliasing(4);
    ASSERT_TRUE(t->Create());
    ASSERT_EQ(device.created.size(), 3u);
    EXPECT_EQ(device.created[0].texture, 0); // multisampled colour: no texture
    EXPECT_EQ(device.created[0].samples, 4);
    EXPECT_EQ(device.created[1].texture, t->GetTextureID()); // resolve surface
    EXPECT_EQ(device.created[1].samples, 1);
    EXPECT_NE(t->GetResolveSurfaceHandle(), nullptr);
    // Colour and depth take 32 * 32 * 4 = 4096 bytes each, and four samples make 8192 * 4 = 32768.
    // The resolve surface is not part of this figure.
    EXPECT_EQ(t->GetRuntimeMemorySize(), std::size_t((32 * 32 * 4 + 32 * 32 * 4) * 4));
}

// Discarding names the surfaces that exist: colour and resolve for the colour, the depth
// surface for the depth; for no texture, the back buffer's two surfaces.
TEST_F(RenderTextureTest, DiscardContentsNamesTheTargetsSurfaces) {
    // Same setup as for a resolve surface, so that the colour part has two handles to name and not
    // one.
    gGraphicsCaps.hasMultiSample = true;
    gGraphicsCaps.hasMultiSampleAutoResolve = false;
    RenderTexture* t = MakeTexture(32, 32);
    t->SetAntiAliasing(4);
    ASSERT_TRUE(t->Create());
    const RenderSurfaceHandle color = t->GetColorSurfaceHandle();
    const RenderSurfaceHandle resolve = t->GetResolveSurfaceHandle();
    const RenderSurfaceHandle depth = t->GetDepthSurfaceHandle();
    const RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    const RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
    struct Case {
        const char* name;
        RenderTexture* texture;
        bool color, depth;
        // Compared as a vector, so the order counts too: colour, then resolve, then depth.
        std::vector<RenderSurfaceHandle> want;
    };
    const std::vector<Case> cases = {
        {"texture, both", t, true, true, {color, resolve, depth}},
        {"texture, colour", t, true, false, {color, resolve}},
        {"texture, depth", t, false, true, {depth}},
        {"back buffer, both", nullptr, true, true, {backColor, backDepth}},
        {"back buffer, depth", nullptr, false, true, {backDepth}},
    };
    for (const Case& c : cases) {
        device.discarded.clear();
        RenderTexture::DiscardContents(c.texture, c.color, c.depth);
        EXPECT_EQ(device.discarded, c.want) << c.name;
    }
    device.discarded.clear();
    t->DiscardContents(); // a created texture: everything
    EXPECT_EQ(device.discarded, (std::vector<RenderSurfaceHandle>{color, resolve, depth}));
}

TEST_F(RenderTextureTest, DepthTextureWithoutDepthBufferGetsSixteenBits) {
    gGraphicsCaps.hasDepthTextures = true;
    EngineLogCapture logs;
    // A depth-format texture asked for with depth format 0 has nothing to store its contents in,
    // so Create raises the depth format itself and logs that it did.
    RenderTexture* t = MakeTexture(64, 64, kRTFormatDepth, 0);
    ASSERT_TRUE(t->Create());
    EXPECT_EQ(logs.Count("requested without a depth buffer. Changing to a 16 bit depth buffer."),
              1);
    EXPECT_EQ(t->GetDepthFormat(), kDepthFormat16);
    // The roles swap for a depth texture: the colour surface is flagged as having no texture, and
    // the depth surface takes the main texture ID, where an ordinary target would use the
    // secondary one.
    EXPECT_EQ(device.created[0].flags & kSurfaceOptionNoTexture, kSurfaceOptionNoTexture);
    EXPECT_EQ(device.created[1].texture, t->GetTextureID());
}

TEST_F(RenderTextureTest, FailedSurfaceCreationLeavesNothing) {
    // Only colour surfaces fail; a depth request would still succeed. Create must therefore end
    // with no registered memory and not report itself created, whatever part of the work was done.
    device.failColor = true;
    const int64_t before = RenderTexture::GetTotalMemory();
    EngineLogCapture logs;
    RenderTexture* t = MakeTexture(64, 64);
    EXPECT_FALSE(t->Create());
    // Counted before EnsureCreated is called, so the single message belongs to the first attempt.
    EXPECT_EQ(logs.CountExact("RenderTexture.Create failed"), 1);
    EXPECT_FALSE(t->IsCreated());
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before);
    EXPECT_EQ(RenderTexture::EnsureCreated(t), nullptr);
}

TEST_F(RenderTextureTest, SettersRefuseChangesOnceCreated) {
    EngineLogCapture logs;
    RenderTexture* t = MakeTexture(64, 64);
    t->SetAntiAliasing(3);
    EXPECT_EQ(logs.CountExact("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
    // The default format is resolved as it is set and reads back as the device's own choice, while
    // the HDR default below reads back unchanged.
    t->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(t->GetColorFormat(), device.defaultRT);
    t->SetColorFormat(kRTFormatDefaultHDR);
    EXPECT_EQ(t->GetColorFormat(), kRTFormatDefaultHDR);
    // Back to a concrete format before creating.
    t->SetColorFormat(0);
    ASSERT_TRUE(t->Create());
    logs.Clear();
    t->SetWidth(32);
    t->SetAntiAliasing(1); // unchanged: nothing said
    // An invalid sample count is reported as invalid even on a created texture; the check on the
    // value comes first. Together with the refused width and depth changes this makes exactly
    // three messages, which shows that setting the unchanged value 1 was silent.
    t->SetAntiAliasing(3);
    t->SetDepthFormat(0);
    EXPECT_EQ(t->GetWidth(), 64);
    EXPECT_EQ(t->GetDepthFormat(), 2);
    EXPECT_EQ(logs.CountExact("Resizing of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(logs.CountExact("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
    EXPECT_EQ(logs.CountExact("Setting depth of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(logs.Logs().size(), 3u);
    struct Bits {
        int bits, format;
    };
    // Bits round up to the next format: 0 and below give 0, 1 to 16 give 1, and 17 to 24 give 2.
    // The cases sit on both sides of each border.
    for (Bits b : {Bits{0, 0}, Bits{-3, 0}, Bits{1, 1}, Bits{16, 1}, Bits{17, 2}, Bits{24, 2}})
        EXPECT_EQ(RenderTexture::DepthFormatFromBits(b.bits), b.format) << b.bits;
}

TEST_F(RenderTextureTest, AwakeFromLoadClampsTheDescription) {
    RenderTexture* t = MakeTexture(0, 100);
    EXPECT_EQ(t->GetWidth(), 1);
    // 100 is not a power of two, so waking forces the wrap mode to clamp; at 128 it stays on
    // repeat. The vertical texel size is 1 / height.
    RenderTexture* u = MakeTexture(100, 100);
    EXPECT_EQ(u->GetSettings().m_WrapMode, kTexWrapClamp);
    RenderTexture* v = MakeTexture(128, 128);
    EXPECT_EQ(v->GetSettings().m_WrapMode, kTexWrapRepeat);
    EXPECT_FLOAT_EQ(v->GetTexelSizeY(), 1.0f / 128);
}

TEST_F(RenderTextureTest, SetActiveSelectsTargetsViewportAndProjection) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 320, 200));
    RenderTexture* t = MakeTexture(64, 32);
    // Selecting a target creates it on demand: nothing called Create before. Mip 3 of a 64 x 32
    // texture would give an 8 x 4 viewport, but without mips the level falls back to 0 and the
    // viewport is the full size.
    EXPECT_TRUE(RenderTexture::SetActive(t, 3, -1, 0));
    EXPECT_EQ(RenderTexture::GetActive(), t);
    EXPECT_TRUE(t->IsCreated());
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64); // no mips: level 0
    EXPECT_EQ(viewport[3], 32);
    // The same target again changes nothing.
    device.SetViewport(1, 2, 3, 4);
    // The viewport set just above is a marker. Asking for level 0 after level 3 counts as the same
    // target, since both end at level 0, so the call returns false and leaves the marker alone.
    EXPECT_FALSE(RenderTexture::SetActive(t, 0, -1, 0));
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[0], 1);
    // The back buffer at mip 0 and the window's viewport.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr, 3, -1, 0));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    device.GetViewport(viewport);
    // These are the window's dimensions set at the start, so the viewport comes from the render
    // manager and not from the texture left behind.
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
    EXPECT_FALSE(device.GetInvertProjectionMatrix());
}

TEST_F(RenderTextureTest, LeavingAnAntiAliasedTargetResolvesIt) {
    gGraphicsCaps.hasMultiSample = true;
    RenderTexture* t = MakeTexture(32, 32);
    t->SetAntiAliasing(2);
    RenderTexture::SetActive(t);
    // Drops the calls made while selecting the texture, so the one resolve counted next comes from
    // leaving it.
    device.ClearCalls();
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(device.Count("ResolveColorSurface"), 1);
    // Flag 2 resolves even when the texture stays bound.
    RenderTexture::SetActive(t);
    device.ClearCalls();
    // The texture is already bound and stays so. No target is left here, which means the resolve
    // can only come from the flag.
    RenderTexture::SetActive(t, 0, -1, kRTFlagExplicitResolve);
    EXPECT_EQ(device.Count("ResolveColorSurface"), 1);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTargetFallsBackToTheBackBuffer) {
    RenderTexture* t = MakeTexture(32, 32);
    RenderTexture::SetActive(t);
    EngineLogCapture logs;
    // Releasing a bound target is allowed but logged. The back buffer takes its place, and the
    // active count of 1 shows that it counts as one target although GetActive returns null.
    t->Release();
    EXPECT_EQ(logs.CountExact("Releasing render texture that is set to be RenderTexture.active!"),
              1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(RenderTexture::GetActiveCount(), 1);
}

TEST_F(RenderTextureTest, ReleaseAllDropsEverySurface) {
    RenderTexture* a = MakeTexture(32, 32);
    RenderTexture* b = MakeTexture(16, 16);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    // One texture is bound and the other is not, so both paths are covered. The objects themselves
    // survive ReleaseAll and can still be queried; only their surfaces go.
    RenderTexture::SetActive(a);
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// A device reset rebuilds every shader for the new device, so one switched away as
// unsupported can run again, and render textures give up their surfaces.
TEST_F(RenderTextureTest, DeviceReloadRebuildsShadersAndReleasesTextures) {
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(shader->SetScript("Shader \"Reset\" { SubShader { Pass { } } }"));
    // Queuing and processing together switch the shader to unsupported. The assertion after them
    // matters: without it, finding the shader supported after the reload would prove nothing.
    Shader::QueuePendingUnsupported(shader);
    Shader::ProcessPendingUnsupported();
    ASSERT_FALSE(shader->IsSupported());
    RenderTexture* target = MakeTexture(32, 32);
    ASSERT_TRUE(target->Create());

    auto* picture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
    ASSERT_TRUE(picture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    // The texture has to keep its pixels in memory, because after the reset they are the only
    // source for a new upload.
    picture->SetIsReadable(true);
    picture->Apply(false, false);
    // Apply may already have uploaded the picture. Clearing here ties the delete and the upload
    // checked below to the reload.
    device.ClearCalls();

    device.ReloadGraphicsResources(7);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Reset");
    EXPECT_FALSE(target->IsCreated());
    // The picture's pixels are on the new device again.
    EXPECT_FALSE(device.CallsNamed("DeleteTexture").empty());
    EXPECT_FALSE(device.CallsNamed("UploadTexture2D").empty());
}

TEST_F(RenderTextureTest, VerticalTexelSizeFollowsTheDeviceFlip) {
    // Without OpenGL texture coordinates the vertical texel size turns negative. The call is made
    // twice to show that the sign is set from the device and not toggled, and passing true gives
    // the positive value back. With OpenGL coordinates, false gives a positive size as well.
    device.SetUsesOpenGLTextureCoords(false);
    RenderTexture* t = MakeTexture(256, 256);
    t->CorrectVerticalTexelSize(false);
    EXPECT_FLOAT_EQ(t->GetTexelSizeY(), -1.0f / 256);
    t->CorrectVerticalTexelSize(false);
    EXPECT_FLOAT_EQ(t->GetTexelSizeY(), -1.0f / 256);
    t->CorrectVerticalTexelSize(true);
    EXPECT_FLOAT_EQ(t->GetTexelSizeY(), 1.0f / 256);
    device.SetUsesOpenGLTextureCoords(true);
    t->CorrectVerticalTexelSize(false);
    EXPECT_FLOAT_EQ(t->GetTexelSizeY(), 1.0f / 256);
}

TEST_F(RenderTextureTest, GrabPixelsClipsToTheTexture) {
    RenderTexture* t = MakeTexture(64, 64);
    const int before = RenderTexture::GetGrabCount();
    // Horizontally the request spans -10 to 90 and is cut to 0 to 64; vertically 0 to 50 already
    // fits. The device therefore receives 0, 0, 64, 50.
    t->GrabPixels(-10, 0, 100, 50);
    const std::vector<RecordedGfxCall> grabs = device.CallsNamed("GrabIntoRenderTexture");
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ(grabs[0].arguments, "0, 0, 64, 50");
    EXPECT_EQ(RenderTexture::GetGrabCount(), before + 1);
}

TEST_F(RenderTextureTest, MemoryEstimate) {
    // Colour and depth at 4 bytes a pixel: 262144 + 262144 = 524288. The next case has no depth
    // and six cube faces, 16384 * 6 = 98304. Mips add a third, rounded down: 16384 + 5461 = 21845.
    EXPECT_EQ(RenderTexture::EstimateMemorySize(256, 256, 1, 0, 2, 2, false), 524288);
    EXPECT_EQ(RenderTexture::EstimateMemorySize(64, 64, 1, 0, 0, 4, false), 64 * 64 * 4 * 6);
    EXPECT_EQ(RenderTexture::EstimateMemorySize(64, 64, 1, 0, 0, 2, true),
              64 * 64 * 4 + 64 * 64 * 4 / 3);
    RenderTexture* t = MakeTexture(256, 256);
    t->SetAntiAliasing(4);
    // Four samples multiply the whole estimate: 524288 * 4 = 2097152.
    EXPECT_EQ(t->GetRuntimeMemorySize(), 2097152u);
}

TEST_F(RenderTextureTest, SerializedFieldsRoundTrip) {
    // Each value differs from what the receiving texture starts with, so a field that was skipped
    // on either side would show up as a mismatch.
    RenderTexture* t = MakeTexture(128, 64, 2, 1);
    t->SetAntiAliasing(2);
    t->SetMipMap(true);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        t->TransferWrite(write);
        // Has to come before bytes is read or measured, as it finishes what the cached writer
        // still holds.
        write.GetCachedWriter().CompleteWriting();
    }
    // Starts at 1 x 1 with the helper's default formats; the values checked below must come from
    // the stream.
    RenderTexture* u = MakeTexture(1, 1);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        u->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(u->GetWidth(), 128);
    EXPECT_EQ(u->GetHeight(), 64);
    EXPECT_EQ(u->GetColorFormat(), 2);
    EXPECT_EQ(u->GetDepthFormat(), 1);
    EXPECT_EQ(u->GetAntiAliasing(), 2);
    EXPECT_TRUE(u->GetMipMap());
    // Name (4-byte length + 0 bytes), five ints, three bools padded, four settings.
    EXPECT_EQ(bytes.size(), 4u + 20u + 4u + 16u);
}

// --- matrix stack ---

TEST(MatrixStack, PushPopAndLimits) {
    EngineLogCapture logs;
    MatrixStack stack;
    // Popping an empty stack logs a message and does no harm: the top still reads as the identity.
    stack.Pop();
    EXPECT_EQ(logs.CountExact("Matrix stack empty"), 1);
    EXPECT_FLOAT_EQ(stack.GetTop().m_Data[0], 1.0f);
    Matrix4x4f m[16];
    for (int i = 0; i < 16; ++i) {
        m[i].SetIdentity();
        // Tags each matrix with its number, 1 to 16, in one element, so that the pops can tell
        // which one is on top.
        m[i].m_Data[12] = float(i + 1);
        stack.Push(m[i]);
    }
    // Reaching the limit is logged once, on sixteen pushes, yet the depth is 16 and the last
    // matrix is kept: the first pop uncovers number 15, not 14.
    EXPECT_EQ(logs.CountExact("Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);
    for (int i = 14; i >= 0; --i) {
        stack.Pop();
        EXPECT_FLOAT_EQ(stack.GetTop().m_Data[12], float(i + 1));
    }
    // The loop leaves matrix 1 alone on the stack. Popping that last one is reported as empty too.
    stack.Pop();
    EXPECT_EQ(logs.CountExact("Matrix stack empty"), 2);
}

TEST_F(RenderTextureTest, GLPushAndPopRestoreTheDeviceMatrices) {
    // The three matrices differ in both scale and translation, so restoring one into another's
    // place would be noticed.
    float a[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    float b[16] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    float c[16] = {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1};
    device.SetWorldMatrix(a);
    device.SetViewMatrix(b);
    device.SetProjectionMatrix(c);
    GLPushMatrix(device);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Overwrites all three, so that the originals can only come back through the pop.
    device.SetWorldMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetProjectionMatrix(identity);
    GLPopMatrix(device);
    // Compared byte by byte: the values must return exactly, with no rounding on the way.
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix(), a, sizeof(a)), 0);
    EXPECT_EQ(std::memcmp(device.GetViewMatrix(), b, sizeof(b)), 0);
    EXPECT_EQ(std::memcmp(device.GetProjectionMatrix(), c, sizeof(c)), 0);
}
