// The client and the worker it steps: creation, thread ownership, frame pacing, fences,
// blocking operations, the capability read-back, display lists and vertex-buffer proxies.

#include "ThreadedTestSupport.h"

#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Threaded/ClientGPUSkinningInfo.h"
#include "GfxDevice/Threaded/ThreadedDisplayList.h"
#include "GfxDevice/Threaded/ThreadedVertexBuffers.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Adds nothing to its base and only gives these tests their suite name; the client and the
// recording real device they work on come with RecordingClientTest.
class ClientTest : public RecordingClientTest {};

TEST_F(ClientTest, CreationHandsTheDeviceOverThroughOneOwnershipPair) {
    // The worker gives the device up for the client's ThreadableHook, then takes it back.
    const std::vector<std::string> expected = {"Release", "Acquire", "Release", "Acquire"};
    EXPECT_EQ(real->calls, expected);
    // The last command the worker replayed is the one by which the client handed the device back,
    // so creation ends with the worker as owner and the client serializing.
    EXPECT_EQ(GfxDeviceWorker::LastGfxCommand(), int(DeviceCmd_ReleaseThreadOwnership));
    EXPECT_TRUE(client->IsThreaded());
    EXPECT_TRUE(client->IsSerializing());
    EXPECT_EQ(client->GetRenderer(), kGfxRendererGLES20);
    EXPECT_EQ(GetGfxThreadingMode(), 1);
}

// Ownership is counted: only the outermost acquire and the matching last release write a command.
// Each is a bare 4-byte ID, so the position moves by 4 at the first acquire, stays there through
// the inner pair and reaches 8 at the end.
TEST_F(ClientTest, NestedOwnershipSendsOneCommandPair) {
    real->calls.clear();
    const uint32_t start = WriterPosition();
    client->AcquireThreadOwnership();
    EXPECT_FALSE(client->IsSerializing());
    client->AcquireThreadOwnership();
    EXPECT_EQ(WriterPosition() - start, 4u);
    // Serialized operations go straight to the real device meanwhile.
    client->SetViewport(0, 0, 2, 2);
    EXPECT_EQ(WriterPosition() - start, 4u);
    client->ReleaseThreadOwnership();
    EXPECT_EQ(WriterPosition() - start, 4u);
    // One acquire is still open after the inner release, so calls must keep going directly to the
    // real device; serializing resumes only with the second release.
    EXPECT_FALSE(client->IsSerializing());
    client->ReleaseThreadOwnership();
    EXPECT_EQ(WriterPosition() - start, 8u);
    EXPECT_TRUE(client->IsSerializing());
    // Each change of owner shows as a pair, one side letting go before the other takes hold.
    // SetViewport sits between the pairs, which proves that it ran while the client's thread held
    // the device.
    const std::vector<std::string> expected = {"Release", "Acquire", "SetViewport", "Release",
                                               "Acquire"};
    EXPECT_EQ(real->calls, expected);
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_AcquireThreadOwnership);
    EXPECT_EQ(at.I32(), DeviceCmd_ReleaseThreadOwnership);
}

TEST_F(ClientTest, BeginFrameWaitsOnceForTheFirstOfTwoPresents) {
    real->calls.clear();
    client->PresentFrame();
    client->PresentFrame();
    EXPECT_TRUE(real->calls.empty()); // nothing replayed yet
    client->BeginFrame(); // waits for the first present's signal: the worker runs up to it
    EXPECT_EQ(real->calls, std::vector<std::string>{"Present"});
    client->Publish();
    Step();
    // The list is not cleared after the wait, so the first Present is the one replayed inside
    // BeginFrame; the step adds the second present and then the frame's own command.
    const std::vector<std::string> expected = {"Present", "Present", "BeginFrame"};
    EXPECT_EQ(real->calls, expected);
    client->PresentFrame(); // the next present asks for a signal again
    // Steps back over the last two words the present wrote; the first of them is the request for a
    // signal.
    StreamCursor at(Ring(), WriterPosition() - 8);
    EXPECT_EQ(at.I32(), 1);
    client->BeginFrame();
    Step();
}

// Fence numbers start at 1 and grow by one, so the completed count of 0 means that none has been
// reached. Inserting a fence does not run the worker; waiting for one does.
TEST_F(ClientTest, FencesCountInOrderAndANewerOneIsRefused) {
    EXPECT_EQ(client->GetNextCPUFence(), 1u);
    const uint32_t first = client->InsertCPUFence();
    const uint32_t second = client->InsertCPUFence();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(client->GetWorker()->GetCompletedFences(), 0u);
    client->WaitOnCPUFence(first);
    // At least, not exactly: a wait promises that the worker has reached this fence, and it may
    // have gone further.
    EXPECT_GE(client->GetWorker()->GetCompletedFences(), first);
    EngineLogCapture log;
    // Fence 3 was never inserted, so no command in the ring would ever complete it. The wait must
    // refuse it with a message instead of blocking.
    client->WaitOnCPUFence(second + 1);
    EXPECT_EQ(log.Count("CPU fence is invalid or very old!"), 1);
    client->WaitOnCPUFence(second);
    EXPECT_EQ(client->GetWorker()->GetCompletedFences(), 2u);
}

TEST_F(ClientTest, FencesPastTheCounterWrapAroundAreWaitedForInOrder) {
    // Starts two short of the wrap, so the three fences become 0xFFFFFFFF, 0 and 1, and the next
    // number is 2.
    client->StartFencesAt(0xFFFFFFFEu);
    const uint32_t last = client->InsertCPUFence();
    const uint32_t wrapped = client->InsertCPUFence();
    const uint32_t after = client->InsertCPUFence();
    EXPECT_EQ(last, 0xFFFFFFFFu);
    EXPECT_EQ(wrapped, 0u);
    EXPECT_EQ(after, 1u);
    EXPECT_EQ(client->GetNextCPUFence(), 2u);
    // The fence before the wrap is newer than the completed count: it is waited for.
    client->WaitOnCPUFence(last);
    EXPECT_EQ(client->GetWorker()->GetCompletedFences(), 0xFFFFFFFFu);
    // The fence after the wrap is newer than the one before it, not "very old".
    EngineLogCapture log;
    // A plain less-than would take 1 for older than 0xFFFFFFFF. Counted modulo 2^32 it lies 2
    // ahead, so it has to be waited for like any newer fence.
    client->WaitOnCPUFence(after);
    EXPECT_EQ(client->GetWorker()->GetCompletedFences(), 1u);
    EXPECT_EQ(log.Count("CPU fence is invalid or very old!"), 0);
    // Waiting again for an older fence returns at once; one never inserted is refused.
    client->WaitOnCPUFence(last);
    client->WaitOnCPUFence(after + 1);
    // The same capture read 0 above, so the single message belongs to the fence that was never
    // inserted; the repeated wait for an old one stays silent.
    EXPECT_EQ(log.Count("CPU fence is invalid or very old!"), 1);
}

TEST_F(ClientTest, MirrorsAnswerWithoutTheWorker) {
    const float view[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    // The order matters: setting the view resets the world matrix. The translation by 5 is
    // therefore gone below, the world matrix reads as identity and the world-view product equals
    // the view alone.
    client->SetWorldMatrix(world);
    client->SetViewMatrix(view);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(client->GetWorldMatrix(), identity, 64), 0);
    EXPECT_EQ(std::memcmp(client->GetWorldViewMatrix(), view, 64), 0);
    EXPECT_FALSE(client->IsScissorEnabled()); // unknown until set
    client->SetScissorRect(1, 2, 3, 4);
    EXPECT_TRUE(client->IsScissorEnabled());
    client->DisableScissor();
    EXPECT_FALSE(client->IsScissorEnabled());
    // The two calls differ in the unit and in the third argument, 3 against 0. Only the unit given
    // 3 reports that it needs positions, and neither setting asks for normals.
    client->SetTextureTransform(3, 2, 3, true, identity);
    client->SetTextureTransform(0, 2, 0, true, identity);
    EXPECT_TRUE(client->IsPositionRequiredForTexGenUnit(3));
    EXPECT_FALSE(client->IsPositionRequiredForTexGenUnit(0));
    EXPECT_FALSE(client->IsNormalRequiredForTexGen());
    // The worker replays these calls only from here on, so the answers checked above came from the
    // client's own copies.
    client->Publish();
    Step();
}

// Programs prepared on the client's thread read the client's built-in light values, so they
// follow the light calls as the real device's do.
TEST_F(ClientTest, LightCallsKeepTheClientsBuiltInValues) {
    // Takes the device as a parameter so that the same reading can be made from the client's
    // values and, after the step, from the real device's.
    auto colorOf = [](GfxDevice& device, int light) {
        return device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0 + light);
    };
    // The view moves everything 10 along x: the point light below lands at x 11.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    client->SetViewMatrix(view);
    GfxVertexLight light{};
    light.position = Vector4f(0, 0, 1, 0);
    light.type = kLightTypeDirectional;
    // Light i gets a red of i + 1, so a colour found in the wrong slot shows at once: slot 4 must
    // read 5.
    for (int i = 0; i < kMaxSupportedVertexLights; ++i) {
        light.color = Vector4f(float(i + 1), 0.5f, 0.25f, 1.0f);
        client->SetLight(i, light);
    }
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    client->SetAmbient(ambient);
    // Switches off light 5 and those above it. Light 4 keeps its colour, while 5 and 7 read 0 in
    // the table below.
    client->DisableLights(5);
    const uint32_t before = WriterPosition();
    light.color = Vector4f(9, 9, 9, 9);
    client->SetLight(8, light); // beyond the eight lights: ignored, nothing written
    client->SetLight(-1, light);
    EXPECT_EQ(WriterPosition(), before);
    client->Publish();
    Step();

    struct Case {
        int light;
        float red;
    };
    // Covers the first light, the last one left on, the first one switched off and the last of
    // all, the places where an off-by-one would show.
    for (const Case& c : {Case{0, 1.0f}, Case{4, 5.0f}, Case{5, 0.0f}, Case{7, 0.0f}}) {
        SCOPED_TRACE(c.light);
        EXPECT_EQ(colorOf(*client, c.light).x, c.red);
    }
    EXPECT_EQ(colorOf(*real, 4).x, 5.0f); // the worker replayed the lights as well
    EXPECT_EQ(colorOf(*client, 4).y, 0.5f);
    EXPECT_EQ(colorOf(*client, 5).w, 0.0f);
    const Vector4f& mirrored =
        client->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient);
    EXPECT_EQ(mirrored.x, 0.1f);
    EXPECT_EQ(mirrored.w, 0.4f);
    // A directional light points against its direction in view space.
    EXPECT_EQ(client->GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 2).z,
              -1.0f);

    light.type = 0;
    // A w of 1 makes this a position, so the view's translation applies: x becomes 1 + 10 = 11
    // while y stays 2. The directional lights above have w 0 and are not moved.
    light.position = Vector4f(1, 2, 3, 1);
    client->SetLight(3, light);
    const Vector4f& placed =
        client->GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 3);
    EXPECT_EQ(placed.x, 11.0f);
    EXPECT_EQ(placed.y, 2.0f);
    EXPECT_EQ(placed.w, 1.0f);
    client->Publish();
    Step();
}

// A surface that was drawn to and then leaves the set of targets must be marked, while one that
// stays bound must not.
TEST_F(ClientTest, TargetChangesMarkUsedSurfacesStored) {
    RenderSurfaceHandle colors[4];
    for (auto& color : colors)
        color = client->CreateRenderColorSurface(0, 8, 8, 1, 0, 2, 0, 0);
    client->BeginFrameStats();
    client->SetRenderTargets(4, colors, nullptr, 0, -1);
    // Counts as the use of the four bound surfaces. The next call binds only the first two, so
    // surfaces 2 and 3 go to usage 3 and surface 0 remains at 2.
    client->BeforeDrawCall(false);
    client->SetRenderTargets(2, colors, nullptr, 0, -1);
    EXPECT_EQ(ToClientSurface(colors[0])->usage, 2);
    EXPECT_EQ(ToClientSurface(colors[2])->usage, 3);
    EXPECT_EQ(ToClientSurface(colors[3])->usage, 3);
    // Slots beyond the new count are emptied and do not keep the surface of the earlier call.
    EXPECT_EQ(client->GetActiveRenderColorSurface(2), nullptr);
    client->EndFrameStats();
    // A 4 by 4 depth surface against an 8 by 8 colour surface, so that the mismatch is reported,
    // and reported once.
    RenderSurfaceHandle depth = client->CreateRenderDepthSurface(0, 4, 4, 1, 2, 2, 0);
    EngineLogCapture log;
    client->SetRenderTargets(1, colors, depth, 0, -1);
    EXPECT_EQ(log.Count("Dimensions of color surface does not match dimensions of depth surface"),
              1);
    for (auto& color : colors)
        client->DestroyRenderSurface(color);
    client->DestroyRenderSurface(depth);
    Step();
}

TEST_F(ClientTest, FrameResetClearsTheClientsOwnStatisticsOnly) {
    // Held by reference, so the checks after the reset read the client's live record and not a
    // copy taken before it.
    GfxDeviceStats& stats = client->GetFrameStats();
    stats.drawCalls = 5;
    stats.batches = 2;
    // Elements 0 and 4 are both filled, so a reset that cleared only the start of the block would
    // be noticed.
    stats.counterBlockB[0] = 3;
    stats.counterBlockB[4] = 7;
    stats.frameTime = 2.5f;
    const uint32_t start = WriterPosition();
    client->ResetFrameStats();
    EXPECT_EQ(stats.counterBlockB[0], 0);
    EXPECT_EQ(stats.counterBlockB[4], 0);
    EXPECT_EQ(stats.frameTime, 0.0f); // a frame's time never carries the earlier frames'
    EXPECT_EQ(stats.drawCalls, 5);    // the worker's, until the next SynchronizeStats
    EXPECT_EQ(stats.batches, 2);
    // The reset also goes to the worker as a command, since the draw counters left alone here are
    // the worker's to clear.
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_ResetFrameStats);
    client->Publish();
    Step();
}

// The main thread takes the worker's draw counters and times from the last publication; its
// renderers' counter block B and its own frame time stay as they are.
TEST_F(ClientTest, SynchronizedStatisticsKeepTheClientsOwnCounters) {
    GfxDeviceStats& realStats = real->GetFrameStats();
    realStats.counterBlockA[1] = 11;
    realStats.drawCalls = 4;
    realStats.batchedVertices = 96;
    realStats.extraTime = 123;
    // Set in the worker's record only to be ignored: if the client took over these two fields, 55
    // and 9.0 would turn up in the checks at the end.
    realStats.counterBlockB[2] = 55;
    realStats.frameTime = 9.0f;
    realStats.clientFrameTime = 0.25f;
    client->SynchronizeStats(); // the worker publishes its record
    client->Publish();
    Step();

    // The first synchronization only asks for a publication. The client's own values are written
    // between the two calls, so that the second, which takes the numbers over, has the chance to
    // overwrite them.
    GfxDeviceStats& stats = client->GetFrameStats();
    stats.counterBlockB[2] = 3;
    stats.frameTime = 1.5f;
    client->SynchronizeStats(); // takes the publication
    client->Publish();
    Step();
    EXPECT_EQ(stats.counterBlockA[1], 11);
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(stats.batchedVertices, 96);
    EXPECT_EQ(stats.extraTime, 123u);
    // Despite its name this time comes from the worker's publication, unlike frameTime, which
    // stays the client's own.
    EXPECT_EQ(stats.clientFrameTime, 0.25f);
    EXPECT_EQ(stats.counterBlockB[2], 3);
    EXPECT_EQ(stats.frameTime, 1.5f);
}

TEST_F(ClientTest, DefaultFormatsOfAStandInDeviceAreTheBaseOnes) {
    // A real device of renderer 8 that is not the OpenGL ES 2.0 device probes nothing.
    RenderSurfaceHandle color = client->CreateRenderColorSurface(0, 8, 8, 1, 0, 2, 5, 0);
    client->SetRenderTargets(1, &color, nullptr, 0, -1);
    EXPECT_EQ(client->GetDefaultRTFormat(), 0);
    // The capability table is global and shared with the other tests, so the entry is saved here
    // and put back at the end.
    const bool halfSupported = gGraphicsCaps.supportsRenderTextureFormat[2];
    gGraphicsCaps.supportsRenderTextureFormat[2] = false;
    // The HDR format depends on support for format 2: without it the answer falls back to 0, the
    // ordinary default, and with it the answer is 2.
    EXPECT_EQ(client->GetDefaultHDRRTFormat(), 0);
    gGraphicsCaps.supportsRenderTextureFormat[2] = true;
    EXPECT_EQ(client->GetDefaultHDRRTFormat(), 2);
    gGraphicsCaps.supportsRenderTextureFormat[2] = halfSupported;
    client->DestroyRenderSurface(color);
    Step();
}

// Only a cube stage on a device without cube maps is refused. A 2D stage passes without them, and
// a cube stage passes with them.
TEST_F(ClientTest, CombinersRefuseACubeStageOnADeviceWithoutCubeMaps) {
    // The stage's texture is looked up in the given sheet, else in the global one.
    FastPropertyName stageTex;
    stageTex.Init("_ClientCombinerStageTex");
    struct Case {
        int dimension;
        bool hasCubeMaps;
        bool globalSheet;
        bool made;
    };
    // The first three rows find the texture in the given sheet and the last three find it in the
    // global one; one row of each half is the refused case.
    const Case cases[] = {
        {kTexDim2D, false, false, true},    {kTexDimCube, true, false, true},
        {kTexDimCube, false, false, false}, {kTexDim2D, false, true, true},
        {kTexDimCube, true, true, true},    {kTexDimCube, false, true, false},
    };
    const bool hadCubeMaps = gGraphicsCaps.hasCubeMaps;
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "dimension " << row.dimension << " cube maps "
                                        << row.hasCubeMaps << " global " << row.globalSheet);
        gGraphicsCaps.hasCubeMaps = row.hasCubeMaps;
        TexEnv env;
        env.textureID = 5;
        env.dimension = row.dimension;
        PropertySheet material;
        // For a global row the material stays empty and a null sheet is passed to the call, so the
        // texture can only be found through the global lookup.
        PropertySheet& holder = row.globalSheet ? PropertySheet::Global() : material;
        holder.SetTexEnv(stageTex.index, env);
        TextureStageDesc stage;
        stage.textureName = stageTex.index;
        const uint32_t start = WriterPosition();
        TextureCombinersHandle handle = client->CreateTextureCombiners(
            1, &stage, row.globalSheet ? nullptr : &material, false, false);
        EXPECT_EQ(handle.object != nullptr, row.made);
        if (!row.made)
            EXPECT_EQ(WriterPosition(), start); // nothing is written for a refusal
        // Runs for the refused rows as well, so deleting an empty handle has to be harmless to the
        // stream.
        client->DeleteTextureCombiners(handle);
        client->Publish();
        Step();
    }
    // Both changes outlive the test unless undone: the capability flag gets its old value, and the
    // global property, last left as a cube texture, becomes a plain 2D one.
    gGraphicsCaps.hasCubeMaps = hadCubeMaps;
    TexEnv plain;
    plain.dimension = kTexDim2D;
    PropertySheet::Global().SetTexEnv(stageTex.index, plain);
}

// Asking for a threaded client without a thread leaves nobody to run the worker, so creation gives
// null and a message instead of a client that would wait forever.
TEST_F(ClientTest, AWorkerlessThreadIsRefusedWithoutACallerThatStepsIt) {
    EngineLogCapture log;
    EXPECT_EQ(CreateClientGfxDevice(kGfxRendererGLES20, kGfxClientThreaded | kGfxClientNoThread),
              nullptr);
    EXPECT_EQ(log.Count("needs a caller that steps the worker"), 1);
}

TEST_F(ClientTest, DirectBitGivesTheRealDeviceAndLogsNothing) {
    EngineLogCapture log;
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, kGfxClientDirect);
    ASSERT_NE(device, nullptr);
    // The cast gives null because the device is the real one itself, with no client around it; the
    // test owns it and deletes it.
    EXPECT_EQ(dynamic_cast<GfxDeviceClient*>(device), nullptr);
    EXPECT_TRUE(log.Logs().empty());
    delete device;
}

TEST_F(ClientTest, ExtendedOperationsKeepTheStreamInStepAndRefuseLongLists) {
    // Seventeen IDs, one more than the limit of 16. The refusal must come before the first word is
    // written, or the reader would meet a command without its data.
    const int ids[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    intptr_t cells[17] = {};
    {
        EngineLogCapture log;
        const uint32_t start = WriterPosition();
        client->ExtendedOperation9(17, ids, cells);
        EXPECT_EQ(WriterPosition(), start);
        EXPECT_EQ(log.Count("at most 16 entries"), 1);
    }
    client->ExtendedOperation9(2, ids, cells);
    ASSERT_NE(cells[0], 0);
    // Ten bytes are not a whole number of 4-byte words, so writer and reader have to agree on how
    // the stream goes on after them.
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    intptr_t handle = client->ExtendedOperation7(bytes, 10);
    const int a[2] = {1, 2}, b[2] = {3, 4}, c[2] = {5, 6};
    client->ExtendedOperation13(2, cells, 10, bytes, a, b, c);
    const int pairs[4] = {1, 2, 3, 4}, singles[1] = {5}, triples[3] = {6, 7, 8};
    // The counts are in groups, not integers: 2 pairs take 4 values, 1 single takes 1 and 1 triple
    // takes 3. The third list is empty and passes a null array.
    client->ExtendedOperation14(2, pairs, 1, singles, 0, nullptr, 1, triples);
    client->ExtendedOperation15(handle, 1, 2, 3);
    // Takes the handle by reference and clears it, so the caller is not left with a freed one.
    client->ExtendedOperation8(handle);
    EXPECT_EQ(handle, 0);
    client->ExtendedOperation10(2, cells);
    EXPECT_EQ(cells[0], 0); // the freed cells leave no handle behind
    EXPECT_EQ(cells[1], 0);
    // Acts as a marker behind the extended commands: if one of them were read a word short or
    // long, this viewport would not arrive as 3.
    client->SetViewport(0, 0, 3, 3);
    client->Publish();
    Step();
    int viewport[4];
    real->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 3); // everything before was read in step
}

TEST_F(ClientTest, SkinningPassRunsOnTheWorkersRealDevice) {
    VBO* target = client->CreateVBO();
    // The worker has to make the real buffer first, since the skinning command finds its target
    // through the cell.
    client->Publish();
    Step();
    real->calls.clear();
    SkinMeshInfo skin;
    skin.vertexCount = 7;
    client->BeginSkinning(1);
    // The answer comes before the worker has run, so true means that the pass was accepted and not
    // that it has finished.
    EXPECT_TRUE(client->SkinMesh(skin, target));
    client->EndSkinning();
    client->Publish();
    Step();
    const std::vector<std::string> expected = {"BeginSkinning:1", "SkinMesh:7", "EndSkinning"};
    EXPECT_EQ(real->calls, expected);
    // The real device must be given the buffer from the cell and not the client's proxy, which it
    // could not skin into.
    EXPECT_EQ(real->skinnedInto, static_cast<ThreadedVBO*>(target)->GetCell()->real);
    EXPECT_NE(real->skinnedInto, nullptr);
    client->DeleteVBO(target);
    Step();
}

TEST_F(ClientTest, GPUSkinningGoesThroughTheClientsProxyToTheRealState) {
    EXPECT_EQ(client->CreateGPUSkinningInfo(), nullptr); // none stays none
    // The recording device offers no skinning state until this is set, which lets one test cover
    // both the refusal and the proxy.
    real->offersGPUSkinning = true;
    GPUSkinningInfo* info = client->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    auto* state =
        static_cast<RecordingSkinningInfo*>(static_cast<ClientGPUSkinningInfo*>(info)->real);
    // The caller gets a wrapper whose real member points at the device's state, so the two
    // addresses must differ.
    ASSERT_NE(static_cast<GPUSkinningInfo*>(state), info);
    // The layout goes to the real state; the destination stays the client's proxy.
    VBO* vbo = client->CreateVBO();
    info->SetVertexCount(30);
    info->SetChannelMask(3);
    info->SetStride(24);
    info->SetDestVBO(vbo);
    info->SetBonesPerVertex(2);
    // No step comes between the setters and these checks: the layout has reached the real state by
    // the time each setter returns.
    EXPECT_EQ(state->GetVertexCount(), 30);
    EXPECT_EQ(state->GetChannelMask(), 3u);
    EXPECT_EQ(state->GetStride(), 24);
    EXPECT_EQ(state->GetBonesPerVertex(), 2);
    EXPECT_EQ(state->GetDestVBO(), nullptr);
    EXPECT_EQ(info->GetVertexCount(), 30);
    EXPECT_EQ(info->GetDestVBO(), vbo);
    Step(); // the worker makes the real vertex buffer
    real->calls.clear();

    // The source arrays have been read when the call returns, also while recording.
    const float vertices[3] = {1, 2, 3};
    const float influences[2] = {4, 5};
    client->BeginRecording();
    client->UpdateSkinSourceData(info, vertices, influences, true);
    EXPECT_EQ(real->calls, std::vector<std::string>{"UpdateSkinSourceData"});
    // Compares addresses, not values: the real state was handed the caller's own arrays, so the
    // work on them has to be over before the call returns.
    EXPECT_EQ(state->vertices, vertices);
    EXPECT_EQ(state->influences, influences);
    EXPECT_TRUE(state->dirty);
    ThreadedDisplayList* list = nullptr;
    EXPECT_TRUE(client->EndRecording(&list));
    // Drops the caller's reference while the call made by EndRecording may still wait in the ring;
    // the reference that goes with that call keeps the list alive until the worker is done.
    list->Release();
    client->Publish();
    Step();
    real->calls.clear();

    // Two bones of 16 floats each. Different values in each place would show a transposed or
    // shortened copy.
    float poses[32];
    for (int i = 0; i < 32; ++i)
        poses[i] = float(i);
    client->UpdateSkinBonePoses(info, 2, poses);
    // DeviceCmd_SkinOnGPU: the real state, the destination's cell, then one unaligned byte.
    const uint32_t start = WriterPosition();
    EXPECT_TRUE(client->SkinOnGPU(info, true));
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_SkinOnGPU);
    EXPECT_EQ(at.Ptr(), static_cast<const void*>(static_cast<GPUSkinningInfo*>(state)));
    EXPECT_EQ(at.Ptr(), static_cast<ThreadedVBO*>(vbo)->GetCell());
    EXPECT_EQ(at.Byte(), 1);
    // The cursor and the writer meet right after the single byte, so no padding follows it and the
    // next command may begin at an unaligned place.
    EXPECT_EQ(WriterPosition(), at.offset);
    Step();
    EXPECT_EQ(state->poses, std::vector<float>(poses, poses + 32));
    EXPECT_EQ(state->skinnedInto, static_cast<ThreadedVBO*>(vbo)->GetCell()->real);
    EXPECT_NE(state->skinnedInto, nullptr);
    EXPECT_TRUE(state->last);

    // A layout change waits for the passes already written, which read the old layout; the
    // same value again writes nothing.
    const size_t callsBefore = real->calls.size();
    // A value no pass could record, so the 30 found below proves that the pass ran and read the
    // layout at that moment.
    state->vertexCountAtSkin = -1;
    EXPECT_TRUE(client->SkinOnGPU(info, false));
    // No step is called here: the setter itself has to drive the worker until the waiting pass is
    // done. The pass sees 30 vertices and only then does the state change to 50.
    info->SetVertexCount(50);
    ASSERT_EQ(real->calls.size(), callsBefore + 1);
    EXPECT_EQ(real->calls.back(), "SkinOnGPU");
    EXPECT_EQ(state->vertexCountAtSkin, 30);
    EXPECT_EQ(state->GetVertexCount(), 50);
    const uint32_t beforeSameValue = WriterPosition();
    info->SetVertexCount(50);
    info->SetChannelMask(3);
    info->SetStride(24);
    info->SetBonesPerVertex(2);
    EXPECT_EQ(WriterPosition(), beforeSameValue);

    client->DeleteGPUSkinningInfo(info);
    Step();
    // Counted from the last clear: one pose update, two passes and the deletion, in the order they
    // were written.
    const std::vector<std::string> expected = {"UpdateSkinBonePoses", "SkinOnGPU", "SkinOnGPU",
                                               "DeleteGPUSkinningInfo"};
    EXPECT_EQ(real->calls, expected);
    client->DeleteVBO(vbo);
    Step();
}

TEST(UnthreadedClientTest, GPUSkinningForwardsWithTheDirectBufferAndTheRealAnswer) {
    // The creator is registered for the whole process, so the end of the test has to take it out
    // again.
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateCountingDevice);
    auto* client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererGLES20, 0));
    ASSERT_NE(client, nullptr);
    ReplayCountingDevice* real = CountingDevice();
    SetGfxDevice(client);
    real->offersGPUSkinning = true;
    GPUSkinningInfo* info = client->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    auto* state =
        static_cast<RecordingSkinningInfo*>(static_cast<ClientGPUSkinningInfo*>(info)->real);
    VBO* vbo = client->CreateVBO();
    info->SetDestVBO(vbo);
    real->calls.clear();
    // Here there is no stream in between, so the real device's own answer must come back, false as
    // well as true. The serializing client above returns true before the pass has run.
    for (bool answer : {true, false}) {
        real->skinOnGPUAnswer = answer;
        EXPECT_EQ(client->SkinOnGPU(info, false), answer);
        // The destination is the proxy's direct buffer, as an unthreaded client has made it at
        // once.
        EXPECT_EQ(state->skinnedInto, static_cast<ThreadedVBO*>(vbo)->GetDirectVBO());
    }
    const float poses[16] = {1};
    client->UpdateSkinBonePoses(info, 1, poses);
    EXPECT_EQ(state->poses.size(), 16u);
    client->DeleteGPUSkinningInfo(info);
    const std::vector<std::string> expected = {"SkinOnGPU", "SkinOnGPU", "UpdateSkinBonePoses",
                                               "DeleteGPUSkinningInfo"};
    EXPECT_EQ(real->calls, expected);
    client->DeleteVBO(vbo);
    // The order counts: the current-device pointer is cleared before the client it names is
    // deleted, and the creator and the real-device pointer go last so that the next test starts
    // with neither.
    SetGfxDevice(nullptr);
    delete client;
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    SetRealGfxDevice(nullptr);
}

// ---- Display lists ----

TEST_F(ClientTest, DisplayListReplaysItsCommandsAtEveryCall) {
    real->calls.clear();
    client->BeginRecording();
    client->SetViewport(0, 0, 4, 4);
    const float color[4] = {1, 0, 0, 1};
    client->Clear(1, color, 1.0f, 0);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    ASSERT_NE(list, nullptr);
    // Recorded commands end on a whole 4-byte word.
    EXPECT_EQ(list->GetCommands().size() % 4, 0u);
    // EndRecording calls the list once: a call command and the list's address, no patches.
    const uint32_t start = WriterPosition();
    list->Call();
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_CallDisplayList);
    uint64_t address;
    std::memcpy(&address, Ring().GetBuffer() + at.offset, 8);
    EXPECT_EQ(address, uint64_t(reinterpret_cast<uintptr_t>(list)));
    // Four bytes of command ID and eight of address. A list without patch points adds nothing
    // more, however many commands it holds.
    EXPECT_EQ(WriterPosition(), start + 12);
    client->Publish();
    Step();
    // The pair appears twice: once for the call that EndRecording makes and once for the explicit
    // one.
    const std::vector<std::string> expected = {"SetViewport", "Clear", "SetViewport", "Clear"};
    EXPECT_EQ(real->calls, expected);
    // A call waiting in the ring holds a reference of its own, so the count is back to the
    // caller's 1 only after the worker has replayed both.
    EXPECT_EQ(list->GetRefCount(), 1); // the worker dropped its references
    list->Release();
}

TEST_F(ClientTest, PatchedColourFollowsTheGlobalPropertyAtEachCall) {
    FastPropertyName name;
    name.Init("_ThreadedListColor");
    const float first[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float second[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    PropertySheet::Global().SetVector(name.index, first);
    VectorPropertyRef ref;
    ref.name = name.index;
    PropertySheet material; // empty: the value comes from the global sheet
    client->BeginRecording();
    client->RecordSetColor(ref, &material);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    // The colour was recorded as a patch point and not as a fixed value, which is what allows the
    // later change to reach the list.
    ASSERT_EQ(list->GetPatches().vectorPatches.size(), 1u);
    client->Publish();
    Step();
    EXPECT_EQ(std::memcmp(real->lastColor, first, 16), 0);
    // Changed after the recording and after its first replay. The list's own bytes still hold the
    // first colour, so the second can only come from values sent with the call.
    PropertySheet::Global().SetVector(name.index, second);
    // The call carries the list and the patch's current value (16 bytes).
    const uint32_t start = WriterPosition();
    list->Call();
    EXPECT_EQ(WriterPosition() - start, 4u + 8u + 16u);
    client->Publish();
    Step();
    EXPECT_EQ(std::memcmp(real->lastColor, second, 16), 0);
    list->Release();
}

TEST(UnthreadedClientTest, ForwardsAtOnceAndReplaysListsOnTheCallingThread) {
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateCountingDevice);
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, 0);
    ASSERT_NE(device, nullptr);
    auto* client = static_cast<GfxDeviceClient*>(device);
    ReplayCountingDevice* real = CountingDevice();
    SetGfxDevice(client);
    EXPECT_FALSE(client->IsSerializing());
    // The worker object exists without a thread; it is what replays lists on the caller's thread.
    EXPECT_FALSE(client->GetWorker()->HasThread());
    real->calls.clear();
    client->SetViewport(0, 0, 5, 5); // forwarded at once
    EXPECT_EQ(real->calls, std::vector<std::string>{"SetViewport"});
    client->BeginRecording();
    // Recording turns serializing on even without a thread, because the commands have to go into
    // the recording instead of to the device. EndRecording turns it off again.
    EXPECT_TRUE(client->IsSerializing());
    client->SetViewport(0, 0, 6, 6);
    EXPECT_EQ(real->calls.size(), 1u); // recorded, not run
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    EXPECT_FALSE(client->IsSerializing());
    EXPECT_EQ(real->calls.size(), 2u); // EndRecording's call replayed it before returning
    list->Call();
    EXPECT_EQ(real->calls.size(), 3u);
    // The replay is over when Call returns, so no reference is left behind and the release below
    // frees the list.
    EXPECT_EQ(list->GetRefCount(), 1);
    list->Release();
    SetGfxDevice(nullptr);
    delete client;
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    SetRealGfxDevice(nullptr);
}

TEST_F(ClientTest, RecordingThatUploadsIsNotKept) {
    client->BeginRecording();
    const uint8_t pixels[16] = {};
    client->UploadTexture2D(2, 2, pixels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    // Starts as a non-null dummy, so the null found afterwards proves that EndRecording cleared it
    // and did not just leave it alone.
    ThreadedDisplayList* list = reinterpret_cast<ThreadedDisplayList*>(1);
    EXPECT_FALSE(client->EndRecording(&list));
    EXPECT_EQ(list, nullptr);
    client->Publish();
    Step();
    EXPECT_EQ(real->uploadedTexture, 2); // it still ran once
}

TEST_F(ClientTest, CallsThatWaitForTheWorkerAreRefusedWhileRecording) {
    // Each answer would come from a worker that does not read the recording stream: the call
    // gives its failure value at once, writes nothing and the recording is not kept.
    struct Case {
        const char* call;
        // Calls that return nothing are followed by a comma and true, so for them the row only
        // checks that they come back at all.
        std::function<bool(GfxDeviceClient&)> run; // true: the failure value came back
    };
    uint8_t pixels[16] = {};
    ImageReference* image = reinterpret_cast<ImageReference*>(pixels);
    const Case cases[] = {
        {"FinishRendering", [](GfxDeviceClient& c) { return c.FinishRendering(), true; }},
        {"CaptureScreenshot",
         [&](GfxDeviceClient& c) { return !c.CaptureScreenshot(0, 0, 2, 2, pixels); }},
        {"ReadbackImage",
         [&](GfxDeviceClient& c) { return !c.ReadbackImage(*image, 0, 0, 2, 2, 0, 0); }},
        {"SynchronousHook", [](GfxDeviceClient& c) { return c.SynchronousHook(7), true; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.call);
        real->calls.clear();
        EngineLogCapture log;
        client->BeginRecording();
        // Measured on the stream in use during recording, not on the ring, since that is where a
        // wrongly written command would end up.
        const uint32_t recorded = client->GetCurrentStream().GetDataSize();
        EXPECT_TRUE(row.run(*client));
        EXPECT_EQ(client->GetCurrentStream().GetDataSize(), recorded);
        ThreadedDisplayList* list = reinterpret_cast<ThreadedDisplayList*>(1);
        EXPECT_FALSE(client->EndRecording(&list));
        EXPECT_EQ(list, nullptr);
        client->Publish();
        Step();
        // A wait on the recording would have found nothing to step (the form a hang takes
        // here), and the list's one run would have reached the real device.
        EXPECT_EQ(log.Count("never written"), 0);
        EXPECT_TRUE(real->calls.empty());
    }
    // Outside a recording each still reaches the real device and gives its answer.
    real->calls.clear();
    // No step is needed between these calls: each one waits for its own answer and gets the worker
    // to run up to it.
    client->FinishRendering();
    EXPECT_TRUE(client->CaptureScreenshot(0, 0, 2, 2, pixels));
    EXPECT_TRUE(client->ReadbackImage(*image, 0, 0, 2, 2, 0, 0));
    client->SynchronousHook(7);
    const std::vector<std::string> expected = {"FinishRendering", "CaptureScreenshot",
                                               "ReadbackImage", "SynchronousHook"};
    EXPECT_EQ(real->calls, expected);
}

TEST_F(ClientTest, FogMirrorFollowsTheListsLastFogCommand) {
    GfxFogParams fog;
    fog.mode = 2;
    client->EnableFog(fog);
    client->BeginRecording();
    client->DisableFog();
    ThreadedDisplayList* disabling = nullptr;
    ASSERT_TRUE(client->EndRecording(&disabling));
    client->BeginRecording();
    client->SetViewport(0, 0, 1, 1);
    ThreadedDisplayList* untouched = nullptr;
    ASSERT_TRUE(client->EndRecording(&untouched));
    // Needed again because EndRecording has already called the disabling list once and so set the
    // mirror to 0. From 2, the two calls below can be told apart.
    client->EnableFog(fog);
    // A list without a fog command must leave the mirror alone, while the next one must set it to
    // what its last fog command did, both before the worker has run.
    untouched->Call();
    EXPECT_EQ(client->GetFogParams().mode, 2);
    disabling->Call();
    EXPECT_EQ(client->GetFogParams().mode, 0);
    client->Publish();
    Step();
    disabling->Release();
    untouched->Release();
}

TEST_F(ClientTest, NestedListsReplayInnerThenOuterAndRefuseAFifthLevel) {
    real->calls.clear();
    std::vector<ThreadedDisplayList*> lists;
    // Each list calls the one made before it, so the depths run 1, 2, 3, 4. The fifth would need
    // five replay levels and is refused.
    for (int level = 0; level < 5; ++level) {
        client->BeginRecording();
        // The viewport size names the list that set it, so the size left at the end tells which
        // list ran last.
        client->SetViewport(0, 0, level + 1, level + 1);
        EngineLogCapture log;
        if (!lists.empty())
            lists.back()->Call();
        ThreadedDisplayList* list = nullptr;
        const bool kept = client->EndRecording(&list);
        if (level < 4) {
            ASSERT_TRUE(kept) << level;
            EXPECT_EQ(list->GetDepth(), level + 1);
            lists.push_back(list);
        } else {
            EXPECT_FALSE(kept);
            EXPECT_EQ(log.Count("display lists nested too deeply"), 1);
        }
    }
    client->Publish();
    Step();
    real->calls.clear();
    // The second list sets size 2 and then calls the first, which sets size 1: two calls, ending
    // with 1.
    lists[1]->Call();
    client->Publish();
    Step();
    int viewport[4];
    real->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 1); // outer (2) first, then the inner list (1)
    EXPECT_EQ(real->calls.size(), 2u);
    // Released from the outermost inwards. A list holds a reference on each list it calls, so an
    // inner one outlives the caller's release for as long as an outer one needs it.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        (*it)->Release();
}

// Patch values come from the global sheet: a missing float is the sheet's shared default, a
// matrix property of fewer than 16 values gives the identity, a full one its values.
TEST(DisplayListPatchTest, MissingAndShortPropertiesPatchDefaults) {
    FastPropertyName missing, shortMatrix, fullMatrix;
    missing.Init("_ListPatchMissingFloat");
    shortMatrix.Init("_ListPatchShortMatrix");
    fullMatrix.Init("_ListPatchFullMatrix");
    const float eight[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    float sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = float(i + 1);
    PropertySheet::Global().SetArray(shortMatrix.index, eight, 8);
    PropertySheet::Global().SetArray(fullMatrix.index, sixteen, 16);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    DisplayListBuffer buffer;
    // Room for one float at offset 0 and two matrices at 4 and 68, 132 bytes in all. The 0xAB
    // filling makes a patch that was never applied stand out.
    buffer.bytes.assign(4 + 64 + 64, 0xAB);
    buffer.patches.floatPatches.PushBack(GfxPatch{missing.index, nullptr, 0});
    buffer.patches.matrixPatches.PushBack(GfxPatch{shortMatrix.index, nullptr, 4});
    // The offset is 4 + 64 = 68, directly behind the short matrix, so a patch written too long
    // would damage its neighbour.
    buffer.patches.matrixPatches.PushBack(GfxPatch{fullMatrix.index, nullptr, 68});
    ThreadedDisplayList::ApplyPatchesInPlace(buffer);
    EXPECT_EQ(std::memcmp(buffer.bytes.data(), PropertySheet::kNoValues, 4), 0);
    EXPECT_EQ(std::memcmp(buffer.bytes.data() + 4, identity, 64), 0);
    EXPECT_EQ(std::memcmp(buffer.bytes.data() + 68, sixteen, 64), 0);
}

// A call's patch values go in their fixed order: floats, then each texture patch's 16-byte
// binding before its 64-byte matrix, then buffers.
TEST(DisplayListPatchTest, TexturePatchWithBothFlagsSendsBindingThenMatrix) {
    const float scale = 3.5f;
    const uint32_t handle = 0x01020304u;
    ClientStreamRecord record;
    // A name of -1 with a pointer means that the value is read from that address when the patches
    // are written, without going through a property sheet.
    record.patches.floatPatches.PushBack(GfxPatch{-1, &scale, 0});
    record.patches.bufferPatches.PushBack(GfxPatch{-1, &handle, 4});
    // The value 3 sets both flags, so the patch covers a 16-byte binding and a 64-byte matrix, 80
    // bytes from offset 8 on.
    record.patches.texturePatches.PushBack(GfxTexturePatch{-1, -1, nullptr, 2, 8, 3u});
    const std::vector<uint8_t> recorded(8 + 80, 0);
    auto* list = new ThreadedDisplayList(recorded.data(), uint32_t(recorded.size()), record);
    ThreadedStreamBuffer stream;
    stream.CreateGrowable(ThreadedStreamBuffer::kModeGrowable, 0);
    list->WritePatchValues(stream);
    // The four parts add up to 88 bytes, with no padding or headers between them.
    ASSERT_EQ(stream.GetDataSize(), 4u + 16u + 64u + 4u);
    const uint8_t* bytes = stream.GetBuffer();
    float sentScale;
    std::memcpy(&sentScale, bytes, 4);
    EXPECT_EQ(sentScale, scale);
    const uint8_t zeros[16] = {};
    EXPECT_EQ(std::memcmp(bytes + 4, zeros, 16), 0); // no environment: an empty binding
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(bytes + 20, identity, 64), 0);
    uint32_t sentHandle;
    // The handle is last, at 4 + 16 + 64 = 84, although its place inside the list is offset 4:
    // values travel by kind of patch and not by offset.
    std::memcpy(&sentHandle, bytes + 84, 4);
    EXPECT_EQ(sentHandle, handle);
    list->Release();
}

// ---- Vertex-buffer proxies ----

TEST_F(ClientTest, DynamicChunkIsSentOnlyWithItsData) {
    DynamicVBO& dynamic = client->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Only the position channel is in the mask, so the stride is 12 and 12 vertices take 144
    // bytes.
    const uint32_t mask = 1u << kShaderChannelVertex;
    ASSERT_TRUE(dynamic.GetChunk(mask, 12, 0, kDrawTriangleStrip, &vertices, nullptr));
    std::memset(vertices, 0, 12 * 12);
    uint32_t start = WriterPosition();
    dynamic.ReleaseChunk(12, 0);
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_DynamicVBOChunk);
    EXPECT_EQ(at.I32(), int32_t(mask));
    EXPECT_EQ(at.I32(), 12); // stride
    EXPECT_EQ(at.I32(), 12); // vertices
    EXPECT_EQ(at.I32(), 0);  // indices
    EXPECT_EQ(at.I32(), kDrawTriangleStrip);
    // The length of the streamed block stands in front of its bytes and must equal stride times
    // vertices.
    EXPECT_EQ(at.I32(), 12 * 12); // streamed length
    Step();
    // Six indices are reserved this time, which turns a release with none into an unfinished
    // chunk. Reserving none, as above, makes the same count of 0 valid.
    ASSERT_TRUE(dynamic.GetChunk(mask, 12, 6, kDrawIndexedTriangles, &vertices, &indices));
    start = WriterPosition();
    dynamic.ReleaseChunk(12, 0);
    ChannelAssigns channels;
    dynamic.DrawChunk(channels);
    EXPECT_EQ(WriterPosition(), start); // no indices when indices were reserved: nothing
}

TEST_F(ClientTest, VertexBufferProxyKeepsWriterAndReaderInStep) {
    VBO* vbo = client->CreateVBO();
    auto* proxy = static_cast<ThreadedVBO*>(vbo);
    EXPECT_EQ(vbo->GetSourceDataSize(), 0); // not created by the worker yet
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(positions.data());
    // Nine floats make 36 bytes, which equals 3 vertices of stride 12.
    data.bufferSize = int(positions.size() * 4);
    data.vertexCount = 3;
    vbo->SetVertexStreamMode(0, 1); // kept on the CPU side for mapping
    // Marks both kinds of data lost on the client alone; the vertex update that follows clears
    // only the vertex flag.
    vbo->MarkBuffersLost();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    vbo->UpdateVertexData(data);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    // A count without indices sends a count of 0 and an empty block.
    const uint32_t indexStart = WriterPosition();
    vbo->UpdateIndexData(IndexBufferData{nullptr, 5});
    StreamCursor at(Ring(), indexStart);
    EXPECT_EQ(at.I32(), DeviceCmd_VBOUpdateIndexData);
    at.Ptr();
    EXPECT_EQ(at.I32(), 0);
    const uint32_t modeStart = WriterPosition();
    vbo->SetVertexStreamMode(0, vbo->GetStreamMode(0));
    // The stream already has this mode, so the call must return without writing a command.
    EXPECT_EQ(WriterPosition(), modeStart);
    VertexStreamData mapping0;
    // The worker has not been stepped since the buffer was created, so the mapping can only point
    // into the client's own copy.
    EXPECT_TRUE(vbo->MapVertexStream(mapping0, 0));
    client->Publish();
    Step();
    ASSERT_NE(proxy->GetCell()->real, nullptr);
    vbo->UnmapVertexStream(0);
    EXPECT_FALSE(vbo->IsVertexStreamMapped(0));
    Step();
    client->DeleteVBO(vbo);
    client->Publish();
    Step();
}

// Unmapping one stream sends that stream's CPU copy, and only it, into the real buffer; a real
// buffer that can not be mapped drops the bytes and the stream stays in step.
TEST_F(ClientTest, UnmappingAStreamCarriesItsBytesToTheRealBuffer) {
    VBO* vbo = client->CreateVBO();
    auto* proxy = static_cast<ThreadedVBO*>(vbo);
    // Positions for 3 vertices fill bytes 0 to 35 and their colours bytes 36 to 47, which is why
    // stream 1 starts at offset 36.
    std::vector<uint8_t> block(3 * 12 + 3 * 4);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{1, 0, 0, 4};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = 1u << kShaderChannelColor;
    data.streams[1].offset = 3 * 12;
    data.streams[1].stride = 4;
    data.buffer = block.data();
    data.bufferSize = int(block.size());
    data.vertexCount = 3;
    vbo->SetVertexStreamMode(0, 1);
    vbo->SetVertexStreamMode(1, 1);
    vbo->UpdateVertexData(data);
    client->Publish();
    Step();
    auto* buffer = static_cast<NullVBO*>(proxy->GetCell()->real);
    ASSERT_NE(buffer, nullptr);
    // A copy of what the real buffer holds now, kept to show later that stream 0 was not touched.
    const std::vector<uint8_t> positions(buffer->GetStreamData(0), buffer->GetStreamData(0) + 36);

    VertexStreamData stream0, stream1;
    ASSERT_TRUE(vbo->MapVertexStream(stream0, 0));
    ASSERT_TRUE(vbo->MapVertexStream(stream1, 1));
    std::memset(stream0.buffer, 0xEE, 36); // written, but stream 0 stays mapped
    // Twelve bytes, the whole of stream 1: 3 vertices of stride 4. The values differ from the
    // first upload, so an old copy would be noticed.
    const uint8_t colors[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11};
    std::memcpy(stream1.buffer, colors, sizeof(colors));
    vbo->UnmapVertexStream(1);
    EXPECT_TRUE(vbo->IsVertexStreamMapped(0));
    EXPECT_FALSE(vbo->IsVertexStreamMapped(1));
    Step();
    EXPECT_EQ(std::vector<uint8_t>(buffer->GetStreamData(1), buffer->GetStreamData(1) + 12),
              std::vector<uint8_t>(colors, colors + 12));
    EXPECT_EQ(std::vector<uint8_t>(buffer->GetStreamData(0), buffer->GetStreamData(0) + 36),
              positions);

    // From here the real buffer refuses to map. The 0xEE bytes still waiting in the client's copy
    // of stream 0 are sent and must be dropped, leaving the old positions in place.
    buffer->SetFailMapping(true);
    EngineLogCapture log;
    vbo->UnmapVertexStream(0);
    EXPECT_FALSE(vbo->IsVertexStreamMapped(0));
    // Written behind the dropped bytes: it is replayed properly only if the worker has read past
    // exactly 36 of them.
    client->SetViewport(0, 0, 3, 5);
    client->Publish();
    real->calls.clear();
    Step();
    EXPECT_EQ(log.Count("Failed to map vertex stream!"), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer->GetStreamData(0), buffer->GetStreamData(0) + 36),
              positions);
    EXPECT_EQ(real->calls, std::vector<std::string>{"SetViewport"}); // read on past the drop
    buffer->SetFailMapping(false);
    client->DeleteVBO(vbo);
    client->Publish();
    Step();
}

// Data larger than the ring can only get through if the worker drains it while the client is still
// writing, so this test needs a real thread and not a stepped worker.
TEST(ThreadedWorkerTest, DynamicChunkLargerThanTheRingPassesThroughAWorkerThread) {
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateCountingDevice);
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, kGfxClientThreaded, 64 * 1024);
    ASSERT_NE(device, nullptr);
    auto* client = static_cast<GfxDeviceClient*>(device);
    ReplayCountingDevice* real = CountingDevice();
    ASSERT_TRUE(client->GetWorker()->HasThread());
    SetGfxDevice(client);
    // 16384 vertices of position and colour: 256 KiB through a 64 KiB ring.
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    const uint32_t count = 16384;
    void* vertices = nullptr;
    void* indices = nullptr;
    DynamicVBO& dynamic = client->GetDynamicVBO();
    ASSERT_TRUE(dynamic.GetChunk(mask, count, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Each vertex has 12 bytes of position and 4 of colour, 16 in all.
    std::vector<uint8_t> expected(count * 16);
    // The second term keeps the pattern from repeating every 256 bytes, so a piece that was lost
    // or put in the wrong place does not compare equal.
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = uint8_t(i * 7 + i / 251);
    std::memcpy(vertices, expected.data(), expected.size());
    const uint16_t triangle[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices, triangle, sizeof(triangle));
    dynamic.ReleaseChunk(count, 6);
    ChannelAssigns channels;
    dynamic.DrawChunk(channels);
    // A list called while this thread holds the device replays here, at once.
    client->BeginRecording();
    client->SetViewport(0, 0, 9, 9);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    client->AcquireThreadOwnership();
    // EndRecording's call has already set the size to 9 once. Setting 1 first means that a 9 read
    // below can only come from the list replayed on this thread.
    client->SetViewport(0, 0, 1, 1);
    list->Call();
    int viewport[4];
    real->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 9);
    client->ReleaseThreadOwnership();
    list->Release();
    // Waits until the worker has caught up; only then can its record of the chunk be read from
    // this thread.
    client->FinishRendering();
    EXPECT_EQ(real->dynamic.vertices, expected);
    EXPECT_EQ(real->dynamic.indices, std::vector<uint16_t>(triangle, triangle + 6));
    EXPECT_EQ(real->dynamic.released, 1);
    EXPECT_EQ(real->dynamic.draws, 1);
    SetGfxDevice(nullptr);
    delete client;
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    SetRealGfxDevice(nullptr);
}

// ---- Capability read-back of a client without a worker ----

TEST(ClientReadCapsTest, AnIndependentReaderAnswersWith288Bytes) {
    // This memory serves as the client's ring and is declared first, so it outlives the client
    // that writes into it.
    std::vector<uint8_t> block(64 * 1024);
    GfxDeviceClient client(true, true, uint32_t(block.size()), block.data());
    client.SetRealDevice(nullptr);
    // Written on the reader's thread and read on this one, hence atomic.
    std::atomic<int> replied{0};
    std::thread reader([&] {
        GfxDeviceWorker worker(4, &client.GetMainStream());
        // Exactly one command is read, the read-back request, so the thread ends by itself once it
        // has replied.
        worker.RunCommand(client.GetMainStream());
        replied = 1;
    });
    EXPECT_TRUE(client.ReadCapsFromServer());
    // Joined before the checks and before the client goes out of scope, since the reader works on
    // the client's stream.
    reader.join();
    EXPECT_EQ(replied.load(), 1);
    EXPECT_EQ(client.GetCapsReadback().size(), 288u);
}

TEST(ClientReadCapsTest, WithoutAReaderTheReadBackGivesUpWithALog) {
    std::vector<uint8_t> block(64 * 1024);
    GfxDeviceClient client(true, true, uint32_t(block.size()), block.data());
    client.SetRealDevice(nullptr);
    EngineLogCapture log;
    // With nobody reading the ring the wait has to end by itself, with false and one message,
    // instead of hanging.
    EXPECT_FALSE(client.ReadCapsFromServer());
    EXPECT_EQ(log.Count("no reply to the capability read-back"), 1);
}

// ---- A client without a worker (an outside party reads its ring) ----

TEST(WorkerlessClientTest, CallsThatNeedTheRealDeviceGiveDefaultsOrAnError) {
    std::vector<uint8_t> block(64 * 1024);
    GfxDeviceClient client(true, true, uint32_t(block.size()), block.data());
    client.SetRealDevice(nullptr);
    struct Case {
        const char* call;
        std::function<bool()> run; // true: the expected answer
        bool logs;                 // an error names the missing real device
    };
    uint8_t native = 0;
    // The two format questions have answers that need no device, so they stay silent. The others
    // cannot be answered and must give 0 or null and log an error.
    const Case cases[] = {
        {"GetDefaultRTFormat", [&] { return client.GetDefaultRTFormat() == 0; }, false},
        {"GetDefaultHDRRTFormat", [&] { return client.GetDefaultHDRRTFormat() == 2; }, false},
        {"ResolveTextureID", [&] { return client.ResolveTextureID(5) == 0; }, true},
        {"RegisterNativeTexture", [&] { return client.RegisterNativeTexture(3, &native), true; },
         true},
        {"GetNativeGfxDevice", [&] { return client.GetNativeGfxDevice() == nullptr; }, true},
        {"GetNativeTexturePointer", [&] { return client.GetNativeTexturePointer(3) == nullptr; },
         true},
        {"GetNativeTextureFromID", [&] { return client.GetNativeTextureFromID(3) == nullptr; },
         true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.call);
        EngineLogCapture log;
        EXPECT_TRUE(row.run());
        EXPECT_EQ(log.Count("a client without a worker does not have"), row.logs ? 1 : 0);
        // A failed question must not leave the client in direct mode, as there is no device for
        // direct calls to go to.
        EXPECT_TRUE(client.IsSerializing());
    }
    // Combiners are written for the ring's reader to make, with no device to ask first.
    TextureStageDesc stage;
    // Taken from this client's own stream, because the test has no fixture ring.
    const uint32_t start = client.GetMainStream().WriterHeader().position;
    TextureCombinersHandle handle = client.CreateTextureCombiners(1, &stage, nullptr, false, false);
    ASSERT_NE(handle.object, nullptr);
    StreamCursor at(client.GetMainStream(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_CreateTextureCombiners);
    // The command carries the same record that the handle names, so the reader and the caller mean
    // one object.
    EXPECT_EQ(at.Ptr(), handle.object);
    // Nobody reads this ring: the record is the test's to free.
    auto* record = static_cast<ClientTextureCombiners*>(handle.object);
    // The stages hang off the record, so they are freed while the record can still be read.
    delete[] record->stages;
    delete record;
}

TEST(WorkerlessClientTest, AnUnthreadedOneIsRefused) {
    EngineLogCapture log;
    // The no-worker bit is given without the threaded one. Such a client would have neither a
    // stream reader nor a device of its own, so creation returns null.
    EXPECT_EQ(CreateClientGfxDevice(kGfxRendererGLES20, kGfxClientNoWorker), nullptr);
    EXPECT_EQ(log.Count("a client without a worker must be threaded"), 1);
}

} // namespace
