// The Metal device as call lists of the stand-in: creation, the frame cycle through the
// application layer's entry points, clears, targets, draw preparation with its caches,
// vertex buffers and rings, immediate mode, programs with fog variants, textures and
// samplers.
#include "MetalDeviceTestSupport.h"

#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Testing/LogCapture.h"

#include <cstring>
#include <functional>

namespace {

using GfxDeviceMetalTest = MetalDeviceTest;

TEST(GfxDeviceMetalCreation, WithoutMetalCreationGivesNone) {
    // The recorder is global and outlives a test, so it is reset before the flag is set and again
    // at the end. Without the second reset metalAvailable would stay false and creation would also
    // fail in tests that run later in the same process.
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
    // A clear done through a load action covers the whole attachment whatever the viewport is, so
    // this capability has to stay false.
    EXPECT_FALSE(gGraphicsCaps.clearHonoursViewport);
    EXPECT_EQ(gGraphicsCaps.rendererString, "Stand-in Metal GPU");
    // The indices are the engine's format numbers, the same ones the upload calls take: 14 and 33
    // are uploaded by the texture tests below, so they must be reported as supported here.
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
    // Registration fills the creator slot, which is global. The matching call with false at the
    // end empties it again so that later tests do not find this creator.
    RegisterGfxDeviceMetal(true);
    GfxDevice* made = CreateRealGfxDevice(kGfxRendererMetal, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRenderer(), kGfxRendererMetal);
    delete made;
    RegisterGfxDeviceMetal(false);
}

TEST_F(GfxDeviceMetalTest, FrameStartSetsTheDisplayTargetsThroughTheDevice) {
    // The counter is compared with its value before the frame rather than with a fixed number,
    // because target changes made while the fixture set up the device may already be counted.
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
    // The handles are read back from the device, so the call passes exactly what is already set.
    // An unchanged counter shows that SetRenderTargets compares the targets first; otherwise each
    // redundant call would end the pass and cost a new load and store.
    RenderSurfaceHandle colors[1] = {metal->GetActiveRenderColorSurface(0)};
    metal->SetRenderTargets(1, colors, metal->GetActiveRenderDepthSurface(), 0, 0);
    EXPECT_EQ(metal->RenderTargetChanges(), changes);

    metal->EndFrame();
    EXPECT_FALSE(metal->IsInsideFrame());
    // The mark is the length of the call list at this point. Calls with a mark looks only at what
    // was recorded after it, so encoders ended earlier in the test do not count.
    const size_t mark = GetMetalRecorder().calls.size();
    metal->PresentFrame();
    EXPECT_EQ(s_Presents, 1);
    EXPECT_TRUE(Calls("endEncoding", mark).empty()); // no pass was open
}

TEST_F(GfxDeviceMetalTest, ClearOfAPendingPassClearsThroughLoadActionsAndNeverLoadsTheDisplay) {
    StartFrame(1);
    const float red[4] = {1, 0, 0, 1};
    // After StartFrame the pass is only pending, so the clear can still choose its load actions.
    // In Metal load 2 is clear, 0 is don't care and store 1 is store. Colour and depth were asked
    // for and get 2; stencil was not and gets 0, not 1 (load), since old display contents are
    // never needed.
    metal->Clear(kMetalClearColor | kMetalClearDepth, red, 1.0f, 0);
    EXPECT_EQ(Calls("renderCommandEncoder"),
              std::vector<std::string>{"renderCommandEncoderWithDescriptor: color0 load 2 store 1 "
                                       "depth load 2 store 1 stencil load 0 store 1"});
    // Inside the open pass a clear draws (the quad clear) instead of starting a pass.
    metal->Clear(kMetalClearColor, red, 1.0f, 0);
    // The count is still the one from the first clear. A second encoder would mean that the open
    // pass had been ended and its attachments stored and set up again just to clear.
    EXPECT_EQ(Calls("renderCommandEncoder").size(), 1u);
}

TEST_F(GfxDeviceMetalTest, RenderSurfacesRegisterTheirTexturesAndGoWithoutDanglingTargets) {
    StartFrame(1);
    // The first argument is the texture ID under which the surface's texture is found. The sRGB
    // flag selects pixel format 81, the sRGB form of BGRA, and the sample count 4 carries over to
    // the texture.
    RenderSurfaceHandle color =
        metal->CreateRenderColorSurface(77, 16, 16, 4, 0, 2, 0, kMetalSurfaceSRGB);
    RenderSurfaceHandle depth = metal->CreateRenderDepthSurface(78, 16, 16, 4, 2, 2, 0);
    ASSERT_NE(metal->TextureForID(77), nullptr);
    EXPECT_EQ(metal->TextureForID(77)->pixelFormat, 81u);
    EXPECT_EQ(metal->TextureForID(77)->samples, 4);
    // Face 9 does not exist, as a cube has faces 0 to 5. The device limits the number to 5 instead
    // of handing Metal a slice out of range.
    metal->SetRenderTargets(1, &color, depth, 0, 9);
    EXPECT_EQ(GetMetalContext().targets.face, 5);

    // The resolve makes the destination show the resolve texture.
    RenderSurfaceHandle shown = metal->CreateRenderColorSurface(79, 16, 16, 1, 0, 2, 0, 64);
    // The source has four samples and cannot be sampled like an ordinary texture, so its
    // single-sample result lives in extraTexture. Resolving points ID 79 at that same object,
    // which the pointer comparison below checks; equal contents would not be enough.
    metal->ResolveColorSurface(color, shown);
    EXPECT_EQ(metal->TextureForID(79), reinterpret_cast<RenderSurfaceMetal*>(color)->extraTexture);
    metal->DiscardContents(color);
    EXPECT_EQ(reinterpret_cast<RenderSurfaceMetal*>(color)->loadFlag, 2);

    // This surface is still the active colour target. Destroying it has to clear three things: the
    // caller's handle, which is passed by reference, the texture registered under ID 77, and the
    // device's active target slot. Leaving the last one set would let the next pass use a freed
    // surface.
    metal->DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(metal->TextureForID(77), nullptr);
    EXPECT_EQ(metal->GetActiveRenderColorSurface(0), nullptr);
    metal->DestroyRenderSurface(depth);
    metal->DestroyRenderSurface(shown);
    // Back-buffer surfaces are kept.
    RenderSurfaceHandle back = metal->GetBackBufferColorSurface();
    // The handle of an ordinary surface becomes null here. The back buffer belongs to the device,
    // so the call leaves it and the handle as they are.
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
            // Rows are tightly packed at four bytes a pixel. With a width of 64, row 31 starts at
            // byte 31 * 64 * 4 = 7936, and its first byte, the blue one, is 31.
            uint8_t* p = &t.bytes[(size_t(r) * t.width + x) * 4];
            p[0] = uint8_t(r);
            p[3] = 255;
        }
    std::vector<uint8_t> rgba(4 * 2 * 2);
    ASSERT_TRUE(metal->CaptureScreenshot(0, 0, 2, 2, rgba.data()));
    // The image's first row is the engine's bottom row: the texture's last row (31).
    EXPECT_EQ(rgba[2], 31); // blue of BGRA moved to RGBA
    EXPECT_EQ(rgba[3], 255);
    // Each row of the two-pixel image takes 8 bytes, so index 8 + 2 is the blue of the first pixel
    // in the second row. It comes from texture row 30, one above the last, which shows that the
    // rows are flipped and not just offset.
    EXPECT_EQ(rgba[8 + 2], 30);
    // A new command buffer follows the read-back.
    EXPECT_NE(GetMetalContext().commandBuffer, nullptr);
}

TEST_F(GfxDeviceMetalTest, GrabWithoutAnOpenPassDoesNothingAndWithOneCopiesByBlit) {
    StartFrame(1);
    RenderSurfaceHandle grab = metal->CreateRenderColorSurface(90, 8, 8, 1, 0, 2, 0, 0);
    const size_t mark = GetMetalRecorder().calls.size();
    // StartFrame leaves the pass pending with no encoder open, so nothing has been drawn that
    // could be copied. The same call succeeds below once the clear has opened the pass.
    metal->GrabIntoRenderTexture(grab, nullptr, 0, 0, 8, 8);
    EXPECT_TRUE(Calls("blitCommandEncoder", mark).empty());
    const float black[4] = {0, 0, 0, 1};
    metal->Clear(kMetalClearColor, black, 1.0f, 0);
    metal->GrabIntoRenderTexture(grab, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(Calls("copyFromTexture", mark),
              std::vector<std::string>{"copyFromTexture 0 0 8x8 to 0 0"});
    // Metal allows one open encoder per command buffer, so the blit has to end the render pass.
    // The state goes back to pending, and the next draw or clear opens a new pass on the same
    // targets.
    EXPECT_EQ(GetMetalContext().encoderState, kMetalPassPending);
    metal->DestroyRenderSurface(grab);
}

} // namespace

namespace {

using MetalTextureTest = MetalDeviceTest;

TEST_F(MetalTextureTest, UploadSkipsOnlyLevelsOfAtLeastEightTexels) {
    // 32 x 32 RGBA32 with six levels; skip 3 would leave 4 x 4, so only two are skipped.
    std::vector<uint8_t> data(32 * 32 * 4 * 2, 7);
    metal->UploadTexture2D(5, 2, data.data(), int(data.size()), 32, 32, 4, 6, 0, 3, 0, 0);
    MetalTextureRef t = metal->TextureForID(5);
    ASSERT_NE(t, nullptr);
    // Two skipped levels turn 32 into 8 and leave four of the six levels: 8, 4, 2 and 1. Each is
    // uploaded by one replaceRegion call.
    EXPECT_EQ(t->width, 8);
    EXPECT_EQ(t->mipmapLevelCount, 4);
    EXPECT_EQ(Calls("replaceRegion").size(), 4u);
    EXPECT_EQ(t->bytes[0], 7);
}

TEST_F(MetalTextureTest, ReuploadingWithAnotherSizeOrFormatMakesANewTexture) {
    std::vector<uint8_t> data(16 * 16 * 4, 1);
    metal->UploadTexture2D(6, 2, data.data(), int(data.size()), 16, 16, 4, 1, 0, 0, 0, 0);
    const MetalTextureRef first = metal->TextureForID(6);
    metal->UploadTexture2D(6, 2, data.data(), int(data.size()), 16, 16, 4, 1, 0, 0, 0, 0);
    EXPECT_EQ(metal->TextureForID(6), first); // same size and format: written in place
    metal->UploadTexture2D(6, 2, data.data(), int(data.size()), 8, 8, 4, 1, 0, 0, 0, 0);
    EXPECT_NE(metal->TextureForID(6), first);
    EXPECT_EQ(metal->TextureForID(6)->width, 8);
    // The size stays 8 x 8 and only the format and the sRGB argument differ from the call before,
    // so this step covers the format half of the comparison.
    metal->UploadTexture2D(6, 2, data.data(), int(data.size()), 8, 8, 14, 1, 0, 0, 0, 1);
    EXPECT_EQ(metal->TextureForID(6)->pixelFormat, 81u); // BGRA sRGB
    // RGB24 is converted to RGBA before the upload.
    metal->UploadTexture2D(7, 2, data.data(), int(data.size()), 4, 4, 3, 1, 0, 0, 0, 0);
    EXPECT_EQ(metal->TextureForID(7)->pixelFormat, 70u);
    // The recorded call ends with its row pitch. Four pixels at four bytes give 16; unconverted
    // RGB24 rows would give 12.
    EXPECT_EQ(Calls("replaceRegion").back().substr(Calls("replaceRegion").back().rfind(' ') + 1),
              "16");
    // Formats without a Metal equivalent make no texture.
    metal->UploadTexture2D(8, 2, data.data(), int(data.size()), 4, 4, 10, 1, 0, 0, 0, 0);
    EXPECT_EQ(metal->TextureForID(8), nullptr);
}

TEST_F(MetalTextureTest, PvrtcCubeUploadsOnlyLevelsDownToSixteen) {
    std::vector<uint8_t> data(64 * 64 * 6, 0);
    // Each face starts 4096 bytes after the previous one. Seven levels are offered, but only 64,
    // 32 and 16 are kept, so the texture must also be created with three levels; otherwise it
    // would have levels that are never filled.
    metal->UploadTextureCube(9, data.data(), int(data.size()), int(data.size() / 6), 64, 33, 7, 0,
                             0);
    MetalTextureRef t = metal->TextureForID(9);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, 5);
    EXPECT_EQ(t->mipmapLevelCount, 3);
    EXPECT_EQ(Calls("replaceRegion").size(), 18u); // 3 levels x 6 faces
    // Metal expects a row pitch of 0 for PVRTC data, because its blocks are not stored in rows.
    EXPECT_NE(Calls("replaceRegion").back().find("rowBytes 0"), std::string::npos);
}

TEST_F(MetalTextureTest, UploadedTexturesEnterTheMemoryStatisticsUntilDeleted) {
    std::vector<uint8_t> data(16 * 16 * 4 * 6 * 2, 3);
    struct Case {
        const char* what;
        TextureID id;
        int expected;
    };
    // 2D RGBA32 16 x 16: 1024 bytes; with levels a third more; RGB24 counts as its RGBA
    // upload; a cube six faces; a 3D texture its depth.
    metal->UploadTexture2D(30, 2, data.data(), int(data.size()), 16, 16, 4, 1, 0, 0, 0, 0);
    metal->UploadTexture2D(31, 2, data.data(), int(data.size()), 16, 16, 4, 5, 0, 0, 0, 0);
    metal->UploadTexture2D(32, 2, data.data(), int(data.size()), 16, 16, 3, 1, 0, 0, 0, 0);
    metal->UploadTextureCube(33, data.data(), int(data.size()), 16 * 16 * 4, 16, 4, 1, 0, 0);
    metal->UploadTexture3D(34, data.data(), int(data.size()), 8, 8, 4, 4, 1, 0);
    // The figure with levels is an estimate: 1361 is 1024 * 1.33 cut to a whole number, while the
    // five levels really add up to 1364. RGB24 would be 768 bytes as given but is counted as the
    // 1024 it takes after conversion.
    const Case cases[] = {
        {"2D", 30, 1024},       {"2D with levels", 31, 1361}, {"converted", 32, 1024},
        {"cube", 33, 6 * 1024}, {"3D", 34, 4 * 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetExternalAllocationSize(MetalTextureMemoryKey(c.id)), c.expected) << c.what;
        metal->DeleteTexture(c.id);
        // -1 means that the key has no entry at all. A result of 0 would mean the entry was left
        // behind with an empty size.
        EXPECT_EQ(GetExternalAllocationSize(MetalTextureMemoryKey(c.id)), -1) << c.what;
    }
}

TEST_F(MetalTextureTest, EachDepthSliceOfA3DTextureGoesToItsOwnDepth) {
    std::vector<uint8_t> data(8 * 8 * 4 * 4 * 2, 5);
    metal->UploadTexture3D(35, data.data(), int(data.size()), 8, 8, 4, 4, 2, 0);
    // Level 0 has four slices, level 1 two.
    std::vector<std::string> depths;
    // Only the text from the level up to the row pitch is kept. In Metal the depth of a 3D texture
    // is addressed by the region's z origin, while slice is for array layers and cube faces, so
    // slice has to stay 0 and z has to count up.
    for (const std::string& call : Calls("replaceRegion"))
        depths.push_back(
            call.substr(call.find(" level "), call.find(" rowBytes") - call.find(" level ")));
    EXPECT_EQ(depths, (std::vector<std::string>{" level 0 slice 0 z 0", " level 0 slice 0 z 1",
                                                " level 0 slice 0 z 2", " level 0 slice 0 z 3",
                                                " level 1 slice 0 z 0", " level 1 slice 0 z 1"}));
    metal->DeleteTexture(35);
}

TEST_F(MetalTextureTest, SamplersAreSharedAndUnknownTexturesBindNothing) {
    StartFrame(1);
    std::vector<uint8_t> data(4 * 4 * 4, 1);
    metal->UploadTexture2D(11, 2, data.data(), int(data.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    metal->UploadTexture2D(12, 2, data.data(), int(data.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    // Both textures get the same parameters, so they lead to the same sampler description. Two
    // binds with two textures must therefore create one sampler object.
    metal->SetTextureParams(11, 2, 1, 1, 0, false, 0);
    metal->SetTextureParams(12, 2, 1, 1, 0, false, 0);
    metal->SetTexture(kShaderFragment, 0, 0, 11, 2, 0);
    metal->SetTexture(kShaderFragment, 1, 1, 12, 2, 0);
    EXPECT_EQ(metal->SamplerCount(), 1u);
    EXPECT_EQ(Calls("newSamplerState").size(), 1u);
    EXPECT_EQ(Calls("newSamplerState").front(), "newSamplerState Sampler_flt1_wrap1");
    EXPECT_EQ(Calls("setFragmentTexture:atIndex:").size(), 2u);
    // The same texture again is not sent again; an unknown one binds nothing and is retried.
    metal->SetTexture(kShaderFragment, 0, 0, 11, 2, 0);
    EXPECT_EQ(Calls("setFragmentTexture:atIndex:").size(), 2u);
    // The failed bind must not be remembered as the unit's current texture. If it were, the
    // identical call after the upload below would be dropped as redundant and the unit would stay
    // empty.
    metal->SetTexture(kShaderFragment, 2, 2, 999, 2, 0);
    EXPECT_EQ(Calls("setFragmentTexture:atIndex:").size(), 2u);
    metal->UploadTexture2D(999, 2, data.data(), int(data.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    metal->SetTexture(kShaderFragment, 2, 2, 999, 2, 0);
    EXPECT_EQ(Calls("setFragmentTexture:atIndex:").size(), 3u);
    // Vertex-stage binds go to the vertex functions.
    metal->SetTexture(kShaderVertex, 0, 0, 11, 2, 0);
    EXPECT_EQ(Calls("setVertexTexture:atIndex:").size(), 1u);
    metal->DeleteTexture(11);
    EXPECT_EQ(metal->TextureForID(11), nullptr);
    // A native texture of the application layer, and the placeholder.
    MetalTexture native;
    native.width = native.height = 2;
    // The device hands back this very pointer, and the object lives on the test's stack. It is
    // unregistered before the test ends, so the device holds no pointer to it when the fixture is
    // torn down.
    metal->RegisterNativeTexture(20, &native);
    EXPECT_EQ(metal->GetNativeTexturePointer(20), &native);
    metal->UnregisterNativeTexture(20);
    EXPECT_EQ(metal->GetNativeTexturePointer(20), nullptr);
    metal->MetalSetPlaceholderTexture(21);
    EXPECT_EQ(metal->TextureForID(21)->width, 4);
    EXPECT_EQ(metal->RecordForID(21)->filter, 1);
    // Registering no native texture binds the placeholder too.
    metal->RegisterNativeTexture(22, nullptr);
    EXPECT_EQ(metal->TextureForID(22)->width, 4);
}

TEST_F(MetalTextureTest, AReplacedTextureIsBoundAgainUnderTheSameID) {
    StartFrame(1);
    std::vector<uint8_t> data(8 * 8 * 4, 1);
    metal->UploadTexture2D(40, 2, data.data(), int(data.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    metal->SetTexture(kShaderFragment, 0, 0, 40, 2, 0);
    ASSERT_EQ(Calls("setFragmentTexture:atIndex:").size(), 1u);
    // Each way the ID's texture object changes: the next bind sends the new one.
    MetalTexture native;
    native.width = native.height = 2;
    // The cases run in order and build on each other: the third one removes the native texture
    // that the second one registered. This also takes the local object out of the device before it
    // goes out of scope.
    const struct {
        const char* what;
        std::function<void()> replace;
    } cases[] = {
        {"re-upload of another size",
         [&] {
             metal->UploadTexture2D(40, 2, data.data(), int(data.size()), 8, 8, 4, 1, 0, 0, 0, 0);
         }},
        {"native texture registered over it", [&] { metal->RegisterNativeTexture(40, &native); }},
        {"unregistered, then uploaded again",
         [&] {
             metal->UnregisterNativeTexture(40);
             metal->UploadTexture2D(40, 2, data.data(), int(data.size()), 4, 4, 4, 1, 0, 0, 0, 0);
         }},
    };
    size_t binds = 1;
    for (const auto& c : cases) {
        c.replace();
        // Stage, unit and ID are the same as in the previous bind, and only the texture object
        // behind the ID is new. A check that compared IDs alone would skip the call and leave the
        // old texture bound. The counter starts at 1 for the bind above and reaches 4.
        metal->SetTexture(kShaderFragment, 0, 0, 40, 2, 0);
        EXPECT_EQ(Calls("setFragmentTexture:atIndex:").size(), ++binds) << c.what;
    }
    metal->DeleteTexture(40);
}

TEST(MetalVertexDescriptors, MissingChannelsReadTheDefaultColourStream) {
    // This test does not use the device fixture, so it resets the recorder itself. The count of
    // created state objects below depends on starting from zero.
    GetMetalRecorder() = MetalRecorder();
    MetalDevice device;
    MetalVertexDescriptorCache cache;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2); // the mesh has no colours
    // Zeroed entries have dimension 0, which marks a channel as missing from the mesh. Only the
    // position is filled in, with three floats at offset 0, so the bound colour has to come from
    // the default stream.
    ChannelInfo info[kShaderChannelCount] = {};
    info[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    const MetalVertexDescriptorEntry* entry =
        cache.MetalVertexDescriptorFor(device, channels, info, 12, 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->readsDefaultColor);
    // Metal's formats 30 and 31 are three and four floats. The default colour sits in buffer 5 as
    // one 16-byte value; step 0 is the constant step function, which requires rate 0, so each
    // vertex reads the same colour.
    EXPECT_EQ(entry->descriptor->description,
              "attr0 format 30 offset 0 buffer 1; attr1 format 31 offset 0 buffer 5; "
              "layout1 stride 12 step 1 rate 1; layout5 stride 16 step 0 rate 0; ");
    EXPECT_EQ(cache.MetalVertexDescriptorFor(device, channels, info, 12, 0, 0), entry); // cached
    EXPECT_EQ(GetMetalRecorder().stateObjectsCreated, 1);
    // A unit generating coordinates from the normal reads the normal channel.
    ChannelAssigns generated;
    generated.Bind(kShaderChannelVertex, 1);
    info[kShaderChannelNormal] = ChannelInfo{0, 12, 0, 3};
    // The channel bindings hold only the position, so the normal in attr1 gets there through the
    // last argument, which is 0 in the calls above. The stride is 24: 12 bytes of position and 12
    // of normal.
    const MetalVertexDescriptorEntry* texGen =
        cache.MetalVertexDescriptorFor(device, generated, info, 24, 0, 1);
    EXPECT_FALSE(texGen->readsDefaultColor);
    EXPECT_EQ(texGen->descriptor->description,
              "attr0 format 30 offset 0 buffer 1; attr1 format 30 offset 12 buffer 1; "
              "layout1 stride 24 step 1 rate 1; ");
    // Immediate mode: position, colour, two coordinates and the tangent default.
    const uint32_t mask =
        1u << kShaderChannelVertex | 1u << kShaderChannelColor | 1u << kShaderChannelTangent;
    // The immediate vertex has a fixed layout of 76 bytes whichever channels are used. Colour is
    // four normalised bytes (format 9) at 24, and the coordinate sets follow at 28 and 40, 12
    // bytes apart. It has no tangent, so the tangent in the mask reads the default stream.
    const MetalVertexDescriptorEntry* immediate =
        cache.MetalImmediateVertexDescriptorFor(device, 2, mask, 0, 0);
    EXPECT_TRUE(immediate->readsDefaultColor);
    EXPECT_EQ(immediate->descriptor->description,
              "attr0 format 30 offset 0 buffer 1; attr1 format 9 offset 24 buffer 1; "
              "attr2 format 30 offset 28 buffer 1; attr3 format 30 offset 40 buffer 1; "
              "attr4 format 31 offset 0 buffer 5; layout1 stride 76 step 1 rate 1; "
              "layout5 stride 16 step 0 rate 0; ");
    EXPECT_EQ(MetalVertexFormat(1, 2), 25);
    EXPECT_EQ(MetalVertexFormat(3, 4), 3);
    // 0 is Metal's invalid vertex format and is the answer for a type and size without an entry.
    // The two calls above give 25, two halves, and 3, four unsigned bytes.
    EXPECT_EQ(MetalVertexFormat(1, 1), 0);
}

} // namespace
