// The constant-buffer and fog rings by frame number, and the byte-keyed state caches.
#include "MetalTestSupport.h"

#include "GfxDevice/Metal/MetalConstantRing.h"
#include "GfxDevice/Metal/MetalStateCaches.h"
#include "Testing/LogCapture.h"
#include "Textures/HalfFloat.h"

#include <cstring>

namespace {

using MetalRingTest = MetalTest;

TEST_F(MetalRingTest, BuffersAreReusedOnceTheirFrameCompletedAndReplacedWhileInFlight) {
    MetalConstantRing ring;
    ring.StartFrame(*device, 0, 0);
    EXPECT_EQ(GetMetalRecorder().buffersCreated, 1);
    EXPECT_EQ(ring.Buffer(ring.Current())->label, "ConstBuffer_0");
    // GPU two frames behind: the first lap makes four buffers, then each finished one returns.
    for (int frame = 1; frame <= 12; ++frame)
        ring.StartFrame(*device, frame, frame - 2);
    EXPECT_EQ(GetMetalRecorder().buffersCreated, 4);
    // The GPU stalls: every slot it may still read is replaced, never waited on.
    const MetalBufferRef before = ring.Buffer((ring.Current() + 1) % 4);
    for (int frame = 13; frame <= 16; ++frame)
        ring.StartFrame(*device, frame, 8);
    EXPECT_EQ(GetMetalRecorder().buffersCreated, 8);
    EXPECT_NE(ring.Buffer((ring.Current() + 1) % 4), before);
    ring.StartFrame(*device, 17, 14); // frame 13's buffer is free again
    EXPECT_EQ(GetMetalRecorder().buffersCreated, 8);
    EXPECT_EQ(ring.BufferFrame(ring.Current()), 17);
}

TEST_F(MetalRingTest, BlocksAreCarriedForwardAndNeverCrossABufferEnd) {
    MetalConstantRing ring;
    ring.StartFrame(*device, 1, 0);
    ring.Advance();
    ring.Reserve(1, 100);
    ring.Reserve(2, 20);
    ring.Align(*device);
    EXPECT_EQ(ring.BlockSize(), 128u);
    EXPECT_EQ(ring.StageOffset(2), 100u);
    std::memset(ring.StageData(1), 0xAB, 100);
    ring.CarryForward(*device);
    EXPECT_EQ(ring.BlockStart(), 128u);
    EXPECT_EQ(ring.StageData(1)[99], 0xAB); // the next draw starts from the same values

    // Fill the buffer until a block no longer fits: it moves to the start of a fresh buffer.
    const int first = ring.Current();
    while (ring.Current() == first) {
        ring.Advance();
        ring.Reserve(1, 200000);
        ring.Align(*device);
        ASSERT_LE(ring.BlockStart() + ring.BlockSize(), MetalConstantRing::kBufferSize);
    }
    EXPECT_EQ(ring.BlockStart(), 0u);
    // Carrying a block that does not fit again copies it to the start of the next buffer.
    std::memset(ring.StageData(1), 0x5C, 200000);
    ring.CarryForward(*device); // 0 + 200000 fits once more
    ring.CarryForward(*device); // 400000 + 200000 does not
    EXPECT_EQ(ring.BlockStart(), 0u);
    EXPECT_EQ(ring.StageData(1)[199999], 0x5C);

    MetalBeginFrameWithDrawable(nullptr, nullptr, 1);
    RenderSurfaceMetal* color = CreateColorSurfaceMetal(1, 8, 8, 1, 2, 0, 0);
    MetalRenderTargets targets;
    MetalTargetsDiffer(1, &color, nullptr, 0, 0, targets);
    MetalSetRenderPassTargets(targets);
    MetalBeginRenderPass(0, nullptr, 1, 0);
    ring.Bind(*GetMetalContext().renderEncoder, 1);
    ring.Bind(*GetMetalContext().renderEncoder, 2);
    const std::string label = ring.Buffer(ring.Current())->label;
    EXPECT_EQ(Calls("setVertexBuffer"),
              std::vector<std::string>{"setVertexBuffer:offset:atIndex: " + label + " 0 0"});
    EXPECT_EQ(Calls("setFragmentBuffer"),
              std::vector<std::string>{"setFragmentBuffer:offset:atIndex: " + label + " 0 0"});
    MetalEndRenderEncoder();
    delete color;
}

TEST_F(MetalRingTest, FogRecordsAreWrittenOnceAndTheWrapTakesAFreshBufferWhileInFlight) {
    MetalFogBuffer fog;
    fog.Create(*device);
    fog.StartFrame(5, 4);
    float params[4];
    MetalFogParams(1, 0.5f, 10.0f, 20.0f, params);
    EXPECT_FLOAT_EQ(params[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params[1], 0.5f * 1.442695f);
    EXPECT_FLOAT_EQ(params[2], -0.1f);
    EXPECT_FLOAT_EQ(params[3], 2.0f);
    const float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    EXPECT_TRUE(fog.Write(*device, params, color));
    EXPECT_FALSE(fog.Write(*device, params, color)); // the same fog twice: one record
    EXPECT_EQ(fog.WriteOffset(), 32u);
    const uint8_t* record = fog.Buffer()->contents() + 32;
    float stored[4];
    std::memcpy(stored, record, 16);
    EXPECT_EQ(stored[2], params[2]);
    uint16_t half;
    std::memcpy(&half, record + 16 + 2, 2);
    EXPECT_EQ(HalfToFloat(half), 0.5f);

    // The 1025th distinct setting comes back to the first record's offset; frame 5 is still
    // in flight, so the first record survives in the old buffer and the ring goes on in a
    // new one.
    const MetalBufferRef first = fog.Buffer();
    for (int i = 1; i <= 1024; ++i) {
        float p[4] = {float(i), 0, 0, 0};
        EXPECT_TRUE(fog.Write(*device, p, color));
    }
    EXPECT_EQ(fog.WriteOffset(), 32u);
    EXPECT_NE(fog.Buffer(), first);
    std::memcpy(stored, first->contents() + 32, 16);
    EXPECT_EQ(stored[2], params[2]);

    // Once the frames that wrote its records completed, a wrap reuses the buffer; a wrap onto
    // records of the frame being recorded takes a fresh one again.
    const MetalBufferRef second = fog.Buffer();
    fog.StartFrame(9, 8);
    for (int i = 0; i < 1024; ++i) {
        float p[4] = {float(i), 1, 0, 0};
        fog.Write(*device, p, color);
    }
    EXPECT_EQ(fog.WriteOffset(), 32u);
    EXPECT_EQ(fog.Buffer(), second);
    float again[4] = {-1, 2, 0, 0};
    fog.Write(*device, again, color); // offset 64 was written in frame 9, still recording
    EXPECT_NE(fog.Buffer(), second);

    float none[4];
    MetalFogParams(2, 1.0f, 5.0f, 5.00001f, none);
    EXPECT_EQ(none[2], 0.0f);
    EXPECT_EQ(none[3], 0.0f);
}

using MetalCacheTest = MetalTest;

TEST_F(MetalCacheTest, DescriptionsAreKeyedByTheirBytes) {
    MetalStateCaches caches;
    GfxBlendState a, b;
    EXPECT_EQ(caches.Blend(a), caches.Blend(b));
    b.alphaTest = 3; // differs in a byte that Metal does not use: still its own entry
    EXPECT_NE(caches.Blend(a), caches.Blend(b));
    EXPECT_EQ(caches.BlendCount(), 2u);
    GfxRasterState r1, r2;
    r2.depthBias = 1.0f;
    EXPECT_NE(caches.Raster(r1), caches.Raster(r2));
    EXPECT_EQ(caches.Raster(r1), caches.Raster(GfxRasterState()));
}

TEST_F(MetalCacheTest, PipelinesBlendRulesAndNoStateObjectInSteadyState) {
    MetalStateCaches caches;
    GfxBlendState neutral;
    GfxBlendState partialMask;
    partialMask.renderTargetWriteMask = 7;
    MetalPipelineFunctions fns{"vs", "fs", "Label", "desc"};
    MetalPipelineKey key = MakeMetalPipelineKey();
    key.colorFormats[0] = 80;
    key.depthFormat = 252;
    key.sampleCount = 1;
    key.blend = caches.Blend(neutral);
    MetalStateRef plain = caches.Pipeline(*device, key, fns);
    key.blend = caches.Blend(partialMask);
    MetalStateRef masked = caches.Pipeline(*device, key, fns);
    ASSERT_TRUE(plain && masked);
    EXPECT_NE(plain->description.find("color0 format 80 blending NO"), std::string::npos);
    EXPECT_NE(masked->description.find("blending YES rgbOp 0 alphaOp 0 srcRGB 1 srcA 1 dstRGB 0 "
                                       "dstA 0 writeMask 7"),
              std::string::npos);
    const int made = GetMetalRecorder().stateObjectsCreated;
    for (int frame = 0; frame < 10; ++frame) { // steady state: every lookup hits
        key.blend = caches.Blend(frame % 2 ? neutral : partialMask);
        caches.Pipeline(*device, key, fns);
    }
    EXPECT_EQ(GetMetalRecorder().stateObjectsCreated, made);
    EXPECT_EQ(caches.PipelineCount(), 2u);

    // A pipeline that fails is reported and cached as none.
    EngineLogCapture log;
    key.fogMode = 2;
    fns.compiles = false;
    EXPECT_EQ(caches.Pipeline(*device, key, fns), nullptr);
    EXPECT_EQ(caches.Pipeline(*device, key, fns), nullptr);
    EXPECT_EQ(caches.PipelineCount(), 3u);
    EXPECT_EQ(GetMetalRecorder().Count("newRenderPipelineStateWithDescriptor:error: failed"), 1);
}

TEST_F(MetalCacheTest, DepthStencilStatesDescribeOnlyTheEnabledFaces) {
    MetalStateCaches caches;
    GfxDepthState depth;
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = 3; // equal
    stencil.stencilPassOpFront = 2;
    stencil.stencilFuncBack = 0; // disabled: no back-face descriptor
    MetalDepthStencilKey key = MakeMetalDepthStencilKey();
    key.depth = caches.Depth(depth);
    key.stencil = caches.Stencil(stencil);
    MetalStateRef state = caches.DepthStencil(*device, key);
    EXPECT_EQ(state->label, "DepthState_#0");
    EXPECT_EQ(state->description, "depthCompare 3 depthWrite 1 front {compare 2 fail 0 depthFail 0 "
                                  "pass 2 read 255 write 255}");
    EXPECT_EQ(caches.DepthStencil(*device, key), state);
    key.invertedProjection = 1;
    MetalStateRef older = caches.DepthStencil(*device, key, false); // faces exchanged
    EXPECT_EQ(older->label, "DepthState_#1");
    EXPECT_EQ(older->description.find("front"), std::string::npos);
    EXPECT_NE(older->description.find("back {compare 2"), std::string::npos);
    EXPECT_EQ(GetMetalRecorder().stateObjectsCreated, 2);
}

TEST(MetalEnumerations, EngineValuesMapToMetalValues) {
    const int primitives[] = {3, 4, 3, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MetalPrimitiveType(i), primitives[i]);
    const int factors[] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(MetalBlendFactor(i), factors[i]);
    const int compares[] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(MetalCompareFunction(i), compares[i]);
    EXPECT_EQ(MetalBlendOperation(4), 4);
    EXPECT_EQ(MetalBlendOperation(5), 0);
    EXPECT_EQ(MetalBlendOperation(20), 0);
    EXPECT_EQ(MetalCullMode(2), 2);
}

} // namespace
