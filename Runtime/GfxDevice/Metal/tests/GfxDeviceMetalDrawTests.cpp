// Draw preparation, vertex buffers, rings, immediate mode and fog variants of the Metal
// device as call lists.
#include "MetalDeviceTestSupport.h"

#include "GfxDevice/Metal/GpuProgramMetal.h"
#include "GfxDevice/Metal/MetalBuffers.h"
#include "Testing/LogCapture.h"

#include <cstring>
#include <limits>
#include <sstream>

namespace {

// The first line names the program kind and is not part of the compiled source. The fog tests
// search for pieces of this text literally, down to single spaces, so a change in spelling here
// must be matched in their marker lists.
const char kVertexText[] = R"(metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex);
  return _mtl_o;
}
)";

// Like the vertex text, this one holds each marker that the fragment fog patch needs: the function
// head, the uniform argument, the input struct, the colour output and the return.
const char kFragmentText[] = R"(metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  half4 xlv_COLOR;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o._glesFragData_0 = _mtl_i.xlv_COLOR;
  return _mtl_o;
}
)";

// A program pair with its parameters: the vertex stage reads the model-view-projection
// matrix at offset 0, the fragment stage a colour at offset 0.
struct ProgramPair {
    // The pair owns both programs; Set hands out raw pointers without giving up ownership.
    std::unique_ptr<GpuProgramMetal> vertex, fragment;
    GpuProgramParameters vertexParams, fragmentParams;
    // One 64-byte block per stage, enough for a 4x4 float matrix. The vertex block stays zero, so
    // a matrix found in the constant ring must come from the device; the fragment block starts
    // with the colour.
    uint8_t values[2][64] = {};
    ChannelAssigns channels;

    explicit ProgramPair(const char* vertexText = kVertexText,
                         const char* fragmentText = kFragmentText)
        : vertex(CreateGpuProgramMetal(vertexText)), fragment(CreateGpuProgramMetal(fragmentText)) {
        // The sizes follow the structs in the texts: 16 floats are 64 bytes, and the four floats
        // of the colour are 16.
        vertexParams.AddConstantBuffer("xlatMtlShaderUniform", 64, 0);
        vertexParams.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        const int cb = fragmentParams.AddConstantBuffer("xlatMtlShaderUniform", 16, 0);
        fragmentParams.AddVectorParam(0, 0, 4, "_Color", cb, nullptr);
        const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        std::memcpy(values[1], color, sizeof color);
        // Input 13 is the first generic input, so the vertex descriptor takes the generic layout
        // and this channel feeds attribute(0) of the vertex text.
        channels.Bind(kShaderChannelVertex, 13); // generic attribute 0
    }
    void Set(GfxDeviceMetal& device) {
        // The arrays are indexed by shader stage: slot 0 has no program here, 1 is the vertex and
        // 2 the fragment stage. The three arrays must agree on that order.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex.get(), fragment.get()};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &vertexParams,
                                                                &fragmentParams};
        const uint8_t* v[kShaderTypeCount] = {nullptr, values[0], values[1]};
        device.SetShadersThreadable(channels, programs, params, v);
    }
};

// A quad mesh: four float3 positions on stream 0 and six indices.
struct QuadMesh {
    float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // Holds a pointer to this object's own positions, so a copy of the mesh would still describe
    // the original's vertices. A test may change positions and pass data again to upload the new
    // values.
    VertexBufferData data;
    QuadMesh() {
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(positions);
        // Four vertices at a stride of 12 make 48 bytes; the size, the stride and the vertex count
        // must be changed together.
        data.bufferSize = sizeof positions;
        data.vertexCount = 4;
    }
    void Fill(VBO& vbo) {
        vbo.UpdateVertexData(data);
        IndexBufferData index;
        index.indices = indices;
        // Counted in indices, not bytes: six 16-bit indices occupy 12 bytes.
        index.count = 6;
        vbo.UpdateIndexData(index);
    }
};

using MetalDrawTest = MetalDeviceTest;

// Repeats one draw with the same state over three frames. The first frame may create state objects
// and sets the baseline; the two after it must not raise the count.
TEST_F(MetalDrawTest, DrawBuildsThePipelineOnceAndWritesTheMatrices) {
    ProgramPair programs;
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    // Column-major: elements 12 to 14 hold the translation 5, 6, 7, which is why the checks below
    // read mvp[12] and mvp[13].
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};

    int stateObjectsAfterFirstFrame = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        StartFrame(frame);
        // Remembers how many calls are recorded so far, so that the searches given this mark see
        // just the calls made after it.
        const size_t mark = GetMetalRecorder().calls.size();
        metal->SetWorldMatrix(translate);
        programs.Set(*metal);
        vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
        EXPECT_EQ(Calls("drawIndexedPrimitives", mark).size(), 1u) << "frame " << frame;
        // The block the draw used holds the matrix (x and y of the translation) and the
        // fragment colour; the ring moved past it.
        const MetalConstantRing& ring = metal->ConstantRing();
        // BlockStart already names the next block once the draw is done, so one block size is
        // taken off to get back to the block that was used.
        const uint8_t* used =
            ring.Buffer(ring.Current())->contents() + ring.BlockStart() - ring.BlockSize();
        float mvp[16];
        std::memcpy(mvp, used + ring.StageOffset(1), sizeof mvp);
        EXPECT_FLOAT_EQ(mvp[12], 5.0f);
        EXPECT_FLOAT_EQ(mvp[13], 6.0f);
        float color[4];
        std::memcpy(color, used + ring.StageOffset(2), sizeof color);
        EXPECT_FLOAT_EQ(color[2], 0.75f);
        // The pipeline is looked for in the first frame alone; the baseline must be taken after
        // that frame's draw, since the draw is what creates the pipeline.
        if (frame == 1) {
            EXPECT_EQ(Calls("setRenderPipelineState:", mark).size(), 1u);
            stateObjectsAfterFirstFrame = GetMetalRecorder().stateObjectsCreated;
        }
        EndFrame(frame);
        GetMetalRecorder().FinishGPUWork();
    }
    // No state object in steady state.
    EXPECT_EQ(GetMetalRecorder().stateObjectsCreated, stateObjectsAfterFirstFrame);
    // The counter is not restarted by the frames here: one draw in each of three frames adds up to
    // 3.
    EXPECT_EQ(metal->GetFrameStats().drawCalls, 3);
    metal->DeleteVBO(vbo);
}

// A working draw comes first so that a usable pipeline is already set on the encoder. The failing
// state must then skip its draw instead of going through with what is still bound.
TEST_F(MetalDrawTest, AStateWithoutAPipelineSkipsTheDraw) {
    ProgramPair good;
    // The kind line is valid and the body is not, so the pair gets a fragment program object that
    // is marked as not supported.
    ProgramPair broken(kVertexText, "metal_fs\n#error does not compile\n");
    EXPECT_TRUE(broken.fragment->notSupported);
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    StartFrame(1);
    good.Set(*metal);
    vbo->DrawVBO(good.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    const size_t mark = GetMetalRecorder().calls.size();
    // Opened after the good draw and before the broken state is set, so the count of one covers
    // just the failing pipeline.
    EngineLogCapture log;
    broken.Set(*metal);
    vbo->DrawVBO(broken.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // The earlier pipeline must not draw the broken state.
    EXPECT_TRUE(Calls("drawIndexedPrimitives", mark).empty());
    EXPECT_TRUE(Calls("setRenderPipelineState:", mark).empty());
    EXPECT_EQ(log.Count("Metal: Error creating pipeline state"), 1);
    // The skipped draw is not counted; the 1 is the good draw made before.
    EXPECT_EQ(metal->GetFrameStats().drawCalls, 1);
    metal->DeleteVBO(vbo);
}

// Draws the same mesh three times: after setting the states, with nothing changed, and with the
// projection inverted. Each draw gets a fresh mark, so every check sees the calls of its own draw.
TEST_F(MetalDrawTest, RasterAndDepthStencilAreSentOnlyWhenChanged) {
    ProgramPair programs;
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    StartFrame(1);
    GfxRasterState raster;
    raster.cullMode = 2;
    metal->SetRasterState(metal->CreateRasterState(raster));
    GfxDepthState depth;
    metal->SetDepthState(metal->CreateDepthState(depth));
    programs.Set(*metal);
    size_t mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // The whole list is compared, which checks both the value and that the call was made once. In
    // Metal's numbering cull mode 2 is back, winding 0 is clockwise and 1 is counter-clockwise.
    EXPECT_EQ(Calls("setCullMode:", mark), std::vector<std::string>{"setCullMode: 2"});
    // Culling on, back-face flag equals mirrored flag, projection not inverted: clockwise.
    EXPECT_EQ(Calls("setFrontFacingWinding:", mark),
              std::vector<std::string>{"setFrontFacingWinding: 0"});
    EXPECT_EQ(Calls("setDepthStencilState:", mark).size(), 1u);
    mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // The encoder keeps its state between draws, so an identical second draw has nothing to send
    // again.
    EXPECT_TRUE(Calls("setCullMode:", mark).empty());
    EXPECT_TRUE(Calls("setDepthStencilState:", mark).empty());
    EXPECT_TRUE(Calls("setRenderPipelineState:", mark).empty());
    // An inverted projection turns the winding.
    metal->SetInvertProjectionMatrix(true);
    mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Calls("setFrontFacingWinding:", mark),
              std::vector<std::string>{"setFrontFacingWinding: 1"});
    metal->SetInvertProjectionMatrix(false);
    metal->DeleteVBO(vbo);
}

// Metal has no quad primitive, so the quad 0, 1, 2, 3 has to become the triangles 0, 1, 2 and 0,
// 2, 3 before it is drawn.
TEST_F(MetalDrawTest, QuadsDrawThroughConvertedIndicesInTheSharedRing) {
    ProgramPair programs;
    QuadMesh mesh;
    uint16_t quad[4] = {0, 1, 2, 3};
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    IndexBufferData index;
    index.indices = quad;
    index.count = 4;
    // Replaces the six triangle indices that Fill uploaded; the vertices stay.
    vbo->UpdateIndexData(index);
    StartFrame(1);
    programs.Set(*metal);
    const size_t mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(programs.channels, 0, 4, kPrimitiveQuads, 0, 4);
    const auto draws = Calls("drawIndexedPrimitives", mark);
    ASSERT_EQ(draws.size(), 1u);
    // rfind with position 0 tests for a prefix. The numbers are primitive type 3 (triangle), six
    // indices and index type 0 (16-bit); the buffer label and offset that follow are left out of
    // the comparison.
    EXPECT_EQ(
        draws[0].rfind(
            "drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset: 3 6 0 ", 0),
        0u)
        << draws[0];
    const MetalRingSlot& slot = MetalIndexRingCurrent();
    // Reads from the start of the slot's buffer, which relies on this conversion being the first
    // thing written to the slot in the frame.
    const auto* converted = reinterpret_cast<const uint16_t*>(slot.buffer->contents());
    EXPECT_EQ(std::vector<uint16_t>(converted, converted + 6),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // Counted after the conversion: one quad is two triangles.
    EXPECT_EQ(metal->GetFrameStats().primitives, 2);
    metal->DeleteVBO(vbo);
}

// Follows one static stream buffer through three refills: while the GPU may still read it, before
// the new one has been drawn, and after the frame that drew it has completed. Just the first
// refill may change the buffer.
TEST_F(MetalDrawTest, RefillingAStaticBufferInFlightTakesANewBuffer) {
    ProgramPair programs;
    QuadMesh mesh;
    auto* vbo = static_cast<MetalVBO*>(metal->CreateVBO());
    mesh.Fill(*vbo);
    StartFrame(1);
    programs.Set(*metal);
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // Ending the frame without FinishGPUWork is what leaves it in flight for the next step.
    EndFrame(1);
    // Keeps the old buffer at hand, so its contents can still be read after the VBO has moved to
    // another one.
    const MetalBufferRef drawn = vbo->StreamBuffer(0);
    // Frame 1 is still on the GPU: the same size is refilled into a new buffer.
    mesh.positions[0][0] = 9.0f;
    vbo->UpdateVertexData(mesh.data);
    EXPECT_NE(vbo->StreamBuffer(0), drawn);
    float first;
    std::memcpy(&first, drawn->contents(), sizeof first);
    EXPECT_EQ(first, 0.0f); // what frame 1 reads is untouched
    // Not drawn since: refilled in place.
    const MetalBufferRef fresh = vbo->StreamBuffer(0);
    vbo->UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo->StreamBuffer(0), fresh);
    // Drawn in frame 2 and completed: in place again.
    StartFrame(2);
    programs.Set(*metal);
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    EndFrame(2);
    // Marks the submitted work as complete; without it the refill below would again meet a buffer
    // in flight.
    GetMetalRecorder().FinishGPUWork();
    vbo->UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo->StreamBuffer(0), fresh);
    metal->DeleteVBO(vbo);
}

// The VBO is never filled. Drawing from it and mapping its stream must both fail quietly: no draw
// call, a false return and a message on the console.
TEST_F(MetalDrawTest, MissingBuffersPrintAndDrawNothing) {
    ProgramPair programs;
    VBO* vbo = metal->CreateVBO();
    StartFrame(1);
    programs.Set(*metal);
    EngineLogCapture log;
    uint16_t indices[3] = {0, 1, 2};
    // The indices are supplied with the call, so the vertex buffer is the one thing the draw
    // lacks.
    vbo->DrawCustomIndexed(programs.channels, indices, 3, kPrimitiveTriangles, 0, 3, 3);
    VertexStreamData out;
    EXPECT_FALSE(vbo->MapVertexStream(out, 0));
    EXPECT_EQ(Calls("drawIndexedPrimitives").size(), 0u);
    bool printed = false;
    // Searches for part of the text, since the console line may hold more than this message.
    for (const auto& line : log.Console())
        printed = printed || line.text.find("metal: VB is null") != std::string::npos;
    EXPECT_TRUE(printed);
    metal->DeleteVBO(vbo);
}

// Checks the range test of an indexed draw at its edges, including a count whose byte size does
// not fit in 32 bits.
TEST_F(MetalDrawTest, ARangePastTheMeshsIndicesDrawsNothing) {
    ProgramPair programs;
    QuadMesh mesh; // six indices: 12 bytes
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    StartFrame(1);
    programs.Set(*metal);
    struct Case {
        // The start is in bytes but the count is in indices of two bytes each, so a range ends at
        // firstIndexByte + 2 * indexCount.
        uint32_t firstIndexByte, indexCount;
        int topology;
        size_t draws;
    };
    // The buffer ends at byte 12. Four indices from byte 4 end at 4 + 8 = 12 and draw; from byte 6
    // they end at 14 and do not. Seven from 0 also end at 14, and three from byte 12 begin at the
    // end. The last count doubled is 2^32, which becomes 0 in 32-bit arithmetic and would pass a
    // check done in that width.
    const Case cases[] = {
        {0, 6, kPrimitiveTriangles, 1},       {0, 4, kPrimitiveQuads, 1},
        {4, 4, kPrimitiveQuads, 1},           {6, 4, kPrimitiveQuads, 0},
        {0, 7, kPrimitiveTriangles, 0},       {12, 3, kPrimitiveTriangles, 0},
        {0, 0x80000000u, kPrimitiveQuads, 0},
    };
    for (const Case& c : cases) {
        const size_t mark = GetMetalRecorder().calls.size();
        vbo->DrawVBO(programs.channels, c.firstIndexByte, c.indexCount, c.topology, 0, 4);
        EXPECT_EQ(Calls("drawIndexedPrimitives", mark).size(), c.draws)
            << c.firstIndexByte << " + " << c.indexCount << " indices";
    }
    metal->DeleteVBO(vbo);
}

// Goes through the chunk order of GetChunk, ReleaseChunk and DrawChunk twice: with nothing
// released, which must draw nothing, and with eight vertices as quads.
TEST_F(MetalDrawTest, DynamicChunksReserveAndDrawByTopology) {
    ProgramPair programs;
    StartFrame(1);
    programs.Set(*metal);
    auto& dynamic = static_cast<DynamicMetalVBO&>(metal->GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    // Zero vertices reserve room for eight (position only: 12 bytes each).
    const uint32_t usedBefore = dynamic.VertexSlot().used;
    ASSERT_TRUE(dynamic.GetChunk(1, 0, 0, kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_NE(vertices, nullptr);
    EXPECT_EQ(indices, nullptr);
    dynamic.ReleaseChunk(0, 0);
    EXPECT_EQ(dynamic.VertexSlot().used, usedBefore);
    size_t mark = GetMetalRecorder().calls.size();
    dynamic.DrawChunk(programs.channels); // nothing released: nothing drawn
    EXPECT_TRUE(Calls("draw", mark).empty());

    // No indices are requested although the topology is indexed quads, so the draw must supply
    // them: 8 / 4 quads times 6 is 12.
    ASSERT_TRUE(dynamic.GetChunk(1, 8, 0, kDrawIndexedQuads, &vertices, &indices));
    std::memset(vertices, 0, 8 * 12);
    dynamic.ReleaseChunk(8, 0);
    mark = GetMetalRecorder().calls.size();
    dynamic.DrawChunk(programs.channels);
    const auto draws = Calls("drawIndexedPrimitives", mark);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find(" 3 12 0 "), std::string::npos); // two quads, twelve indices
    // The chunk is bound at its offset in the vertex slot at index 1 (index 0 holds the
    // constants).
    int streamBinds = 0;
    // The argument index is the last word of the call. Comparing the last two characters, with the
    // space, tells index 1 from one such as 11.
    for (const std::string& call : Calls("setVertexBuffer:offset:atIndex:", mark))
        streamBinds += call.compare(call.size() - 2, 2, " 1") == 0 ? 1 : 0;
    EXPECT_EQ(streamBinds, 1);
}

// The device base's strip and quad batches hand their chunk indices (joins made, quads turned
// into triangles): the chunk opens and draws those indices from the index slot.
TEST_F(MetalDrawTest, DynamicBatchesOfStripsAndQuadsOpenAndDrawTheirIndices) {
    // Each case batches the same four-vertex mesh twice and compares the indices found in the
    // index slot with a list worked out by hand.
    ProgramPair programs;
    StartFrame(1);
    programs.Set(*metal);
    QuadMesh mesh;
    struct Case {
        const char* name;
        int topology;
        std::vector<uint16_t> meshIndices;
        uint32_t maxIndices; // as the batching callers count them: strip joins, quad indices
        int primitiveType;   // the stand-in's numbering: 3 triangles, 4 strip
        std::vector<uint16_t> drawn;
    };
    // The second mesh's indices are raised by 4, the vertex count of the first. For strips, 2 and
    // 4 are repeated between the two, which adds triangles without area: 4 + 2 + 4 = 10 indices.
    // For quads each group of four becomes six, so the 8 indices announced end up as 12 drawn.
    const Case cases[] = {
        {"strips", kPrimitiveTriangleStrip, {0, 1, 3, 2}, 10, 4, {0, 1, 3, 2, 2, 4, 4, 5, 7, 6}},
        {"quads", kPrimitiveQuads, {0, 1, 2, 3}, 8, 3, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
    };
    // Moves the second mesh by 2 along x. The test compares indices, not the transformed
    // positions.
    const float right[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto& dynamic = static_cast<DynamicMetalVBO&>(metal->GetDynamicVBO());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken as a difference, because the counter keeps running from one case to the next.
        const int batchesBefore = metal->GetFrameStats().batches;
        const size_t mark = GetMetalRecorder().calls.size();
        // Mask 1 is position alone, and the eight vertices are the two meshes of four.
        ASSERT_TRUE(metal->BeginDynamicBatching(programs.channels, 1, 8, c.maxIndices, c.topology));
        metal->DynamicBatchMesh(identity, mesh.data, 0, 4, c.meshIndices.data(), 0, 4);
        metal->DynamicBatchMesh(right, mesh.data, 0, 4, c.meshIndices.data(), 0, 4);
        metal->EndDynamicBatching(0);
        EXPECT_EQ(metal->GetFrameStats().batches, batchesBefore + 1);
        // A draw without indices would ignore the joins and the converted quads.
        EXPECT_TRUE(Calls("drawPrimitives", mark).empty());
        const auto draws = Calls("drawIndexedPrimitives", mark);
        ASSERT_EQ(draws.size(), 1u);
        // type, index count, index type, buffer label (empty here), offset
        std::istringstream fields(draws[0].substr(draws[0].find(' ') + 1));
        int type = -1, count = 0;
        fields >> type >> count;
        // The offset is the last word, so it is read from the end of the line; the empty label
        // would make counting words from the front unreliable.
        const size_t offset = std::stoul(draws[0].substr(draws[0].rfind(' ') + 1));
        EXPECT_EQ(type, c.primitiveType);
        ASSERT_EQ(count, int(c.drawn.size()));
        // The offset is in bytes and has to be added before the cast to 16-bit indices.
        const auto* indices =
            reinterpret_cast<const uint16_t*>(dynamic.IndexSlot().buffer->contents() + offset);
        EXPECT_EQ(std::vector<uint16_t>(indices, indices + count), c.drawn);
    }
}

// Drives a ring of three slots by hand. Frames 1, 4 and 7 all use slot 1, and the last argument of
// MetalRingBeginFrame is the newest frame the GPU has finished, which decides whether the slot's
// buffer may be reused.
TEST_F(MetalDrawTest, RingSlotsInFlightGetAFreshBufferExactlyAsLargeAsTheFirstReservation) {
    // From these values, 64 and 100 grow by 64 while 40 stays as it is; the 164 and 40 byte
    // capacities below follow from that.
    EXPECT_EQ(MetalAdjustedSize(40), 40u);
    EXPECT_EQ(MetalAdjustedSize(64), 128u);
    EXPECT_EQ(MetalAdjustedSize(100), 164u);
    MetalRingSlot ring[3];
    MetalRingBeginFrame(ring, 1, 0);
    MetalRingReserve(*device, ring[1], 100);
    // Reserving does not advance the slot; the caller adds the adjusted size after it has used the
    // space.
    ring[1].used += MetalAdjustedSize(100);
    const MetalBufferRef first = ring[1].buffer;
    EXPECT_EQ(first->length(), 164u);
    // The slot comes back at frame 4 with frame 1 finished: the buffer is reused.
    MetalRingBeginFrame(ring, 4, 1);
    // Getting the start of the buffer again shows two things: the buffer was kept, and the used
    // mark went back to zero for the new frame.
    EXPECT_EQ(MetalRingReserve(*device, ring[1], 100), first->contents());
    ring[1].used += MetalAdjustedSize(100);
    // At frame 7 the GPU is two frames behind (frame 5): frame 4 may still be read.
    MetalRingBeginFrame(ring, 7, 5 - 2);
    MetalRingReserve(*device, ring[1], 40);
    EXPECT_NE(ring[1].buffer, first);
    // The new buffer fits this reservation and does not take over the 164 bytes of the old one.
    EXPECT_EQ(ring[1].capacity, 40u);
    ring[1].used += MetalAdjustedSize(40);
    // All 40 bytes are used, so another 40 do not fit and the capacity becomes 80.
    MetalRingReserve(*device, ring[1], 40); // then it grows
    EXPECT_EQ(ring[1].capacity, 80u);
}

// Runs three frames in a row so that each slot has its turn, and checks that its vertex and index
// buffers have full size before the first chunk of the frame.
TEST_F(MetalDrawTest, EveryDynamicRingSlotHasItsFullBufferFromConstruction) {
    StartFrame(1);
    auto& dynamic = static_cast<DynamicMetalVBO&>(metal->GetDynamicVBO());
    for (int32_t frame = 1; frame <= 3; ++frame) {
        // Frame 1 was already started above, before the dynamic VBO was fetched.
        if (frame > 1)
            StartFrame(frame);
        EXPECT_EQ(dynamic.VertexSlot().capacity, DynamicMetalVBO::kVertexSlotSize)
            << "frame " << frame;
        EXPECT_EQ(dynamic.IndexSlot().capacity, DynamicMetalVBO::kIndexSlotSize)
            << "frame " << frame;
        // Both references are held across the chunk, so the comparison afterwards is between live
        // buffers.
        const MetalBufferRef vertexBuffer = dynamic.VertexSlot().buffer;
        const MetalBufferRef indexBuffer = dynamic.IndexSlot().buffer;
        const int buffersBefore = GetMetalRecorder().buffersCreated;
        void* vertices = nullptr;
        void* indices = nullptr;
        // A small chunk fits the slot's own buffer: nothing is allocated for it.
        ASSERT_TRUE(dynamic.GetChunk(1, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
        ASSERT_NE(indices, nullptr);
        // Four positions of 12 bytes and six 16-bit indices, which is the room the chunk asked
        // for.
        std::memset(vertices, 0, 4 * 12);
        std::memset(indices, 0, 6 * 2);
        dynamic.ReleaseChunk(4, 6);
        // The count covers all buffers of the recorder, so an allocation outside the two slots
        // would show up as well.
        EXPECT_EQ(GetMetalRecorder().buffersCreated, buffersBefore) << "frame " << frame;
        EXPECT_EQ(dynamic.VertexSlot().buffer, vertexBuffer) << "frame " << frame;
        EXPECT_EQ(dynamic.IndexSlot().buffer, indexBuffer) << "frame " << frame;
        EndFrame(frame);
        GetMetalRecorder().FinishGPUWork();
    }
}

// Covers the conversion of a colour to bytes, the vertex counts at which a long immediate batch is
// split, and the refusal of a texture unit out of range.
TEST_F(MetalDrawTest, ImmediateColourBytesAndFlushPoints) {
    // 1.5 is clamped to 255 and -0.2 to 0, while 0.5 * 255 = 127.5 rounds up to 128.
    metal->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    EXPECT_EQ(std::vector<uint8_t>(metal->ImmediateColorBytes(), metal->ImmediateColorBytes() + 4),
              (std::vector<uint8_t>{255, 0, 128, 255}));
    ProgramPair programs;
    StartFrame(1);
    programs.Set(*metal);
    // The batch is split where whole primitives end, so none is cut in two: 2046 is 682 triangles,
    // and 2044 is 511 quads or 1022 lines. 2045 triangle vertices stay below the split and go out
    // in one draw. A quad batch of 2045 leaves one vertex after its split, which makes no quad and
    // gives a second draw with the count 0.
    struct Case {
        int primitive;
        int vertices;
        std::vector<int> draws;
    } cases[] = {
        {kPrimitiveTriangles, 2047, {2046, 1}},
        {kPrimitiveTriangles, 2045, {2045}},
        {kPrimitiveQuads, 2045, {2044, 0}},
        {kPrimitiveLines, 2046, {2044, 2}},
    };
    for (const Case& c : cases) {
        const size_t mark = GetMetalRecorder().calls.size();
        programs.Set(*metal);
        metal->ImmediateBegin(c.primitive);
        for (int i = 0; i < c.vertices; ++i)
            metal->ImmediateVertex(float(i), 0, 0);
        metal->ImmediateEnd();
        // Vertices per draw: the vertex count, or six indices per four vertices for quads.
        std::vector<int> counts;
        for (const std::string& call : Calls("draw", mark)) {
            std::istringstream words(call);
            std::string selector;
            int type = 0, count = 0;
            words >> selector >> type;
            // A drawPrimitives call lists type, start and count, so the second read overwrites the
            // start. The other calls are indexed, and their count is turned back into vertices:
            // 3066 / 6 * 4 = 2044.
            if (selector.rfind("drawPrimitives:", 0) == 0)
                words >> count >> count;
            else
                words >> count, count = count / 6 * 4;
            counts.push_back(count);
        }
        EXPECT_EQ(counts, c.draws) << "primitive " << c.primitive;
    }
    EngineLogCapture log;
    // Immediate vertices hold four coordinates, units 0 to 3, so unit 4 is the first one refused.
    metal->ImmediateTexCoord(4, 1, 2, 3);
    EXPECT_EQ(log.Count("Invalid unit for GL texcoord (got 4 but only 0..3 valid)"), 1);
}

// Draws with linear fog and then with mode 2, checking where the fog record is bound and which
// program variants exist afterwards.
TEST_F(MetalDrawTest, FogBindsItsRecordsAndMakesPatchedVariantsOnce) {
    ProgramPair programs;
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    StartFrame(1);
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 10;
    fog.end = 20;
    metal->EnableFog(fog);
    metal->EnableFog(fog); // the same fog writes one record
    programs.Set(*metal);
    const size_t mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // Read after the draw. The vertex part of the record lies at this offset and the fragment part
    // 16 bytes on; indices 6 and 1 are the buffer slots that the patched vertex and fragment texts
    // declare.
    const uint32_t offset = metal->FogBuffer().WriteOffset();
    EXPECT_EQ(Calls("setVertexBuffer:offset:atIndex: FogConstantBuffer", mark),
              std::vector<std::string>{"setVertexBuffer:offset:atIndex: FogConstantBuffer " +
                                       std::to_string(offset) + " 6"});
    EXPECT_EQ(Calls("setFragmentBuffer:offset:atIndex: FogConstantBuffer", mark),
              std::vector<std::string>{"setFragmentBuffer:offset:atIndex: FogConstantBuffer " +
                                       std::to_string(offset + 16) + " 1"});
    // Functions are numbered by fog mode, with 0 for the program without fog.
    ASSERT_NE(programs.vertex->Function(1), nullptr);
    EXPECT_NE(programs.vertex->Function(1)->source.find("_mtl_o.fogVar = saturate"),
              std::string::npos);
    ASSERT_NE(programs.fragment->Function(1), nullptr);
    // Mode 2 on the fragment program: the same patched text as its own function.
    fog.mode = 2;
    metal->EnableFog(fog);
    vbo->DrawVBO(programs.channels, 0, 6, kPrimitiveTriangles, 0, 4);
    ASSERT_NE(programs.fragment->Function(2), nullptr);
    // The fragment patch just mixes by the factor it receives, whatever the mode; the formula is
    // in the vertex text. So the sources match although the functions are separate objects.
    EXPECT_EQ(programs.fragment->Function(2)->source, programs.fragment->Function(1)->source);
    EXPECT_NE(programs.fragment->Function(2), programs.fragment->Function(1));
    metal->DisableFog();
    metal->DeleteVBO(vbo);
}

// Draws with no program in any stage while fog is on. The draw must still happen, and without the
// fog buffer that patched programs need.
TEST_F(MetalDrawTest, GeneratedProgramsCarryTheirOwnFog) {
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    ChannelAssigns channels;
    // Input 1 is the first fixed-function input, unlike input 13 that ProgramPair binds, so the
    // descriptor takes the fixed-function layout.
    channels.Bind(kShaderChannelVertex, 1);
    StartFrame(1);
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 10;
    fog.end = 20;
    metal->EnableFog(fog);
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noValues[kShaderTypeCount] = {};
    metal->SetShadersThreadable(channels, none, noParams, noValues);
    const size_t mark = GetMetalRecorder().calls.size();
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Calls("drawIndexedPrimitives", mark).size(), 1u);
    // The generated text computes the fog itself: no fog records are bound for it.
    EXPECT_TRUE(Calls("setVertexBuffer:offset:atIndex: FogConstantBuffer", mark).empty());
    EXPECT_TRUE(Calls("setFragmentBuffer:offset:atIndex: FogConstantBuffer", mark).empty());
    metal->DisableFog();
    metal->DeleteVBO(vbo);
}

// Leaves out the vertex program and then the fragment program. In both cases the draw must go
// ahead, not be skipped like one whose program failed to compile.
TEST_F(MetalDrawTest, AStageWithoutAProgramDrawsBothStagesGenerated) {
    QuadMesh mesh;
    VBO* vbo = metal->CreateVBO();
    mesh.Fill(*vbo);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    // The stage number also serves as the frame number, which works because it rises from one pass
    // to the next.
    for (int missing : {int(kShaderVertex), int(kShaderFragment)}) {
        ProgramPair programs;
        StartFrame(missing);
        GpuProgram* set[kShaderTypeCount] = {nullptr, programs.vertex.get(),
                                             programs.fragment.get()};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &programs.vertexParams,
                                                                &programs.fragmentParams};
        const uint8_t* values[kShaderTypeCount] = {nullptr, programs.values[0], programs.values[1]};
        // Program, parameters and values are cleared together, so nothing of the missing stage is
        // handed to the device.
        set[missing] = nullptr;
        params[missing] = nullptr;
        values[missing] = nullptr;
        metal->SetShadersThreadable(channels, set, params, values);
        const size_t mark = GetMetalRecorder().calls.size();
        vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        EXPECT_EQ(Calls("drawIndexedPrimitives", mark).size(), 1u) << "stage " << missing;
        EndFrame(missing);
        GetMetalRecorder().FinishGPUWork();
    }
    metal->DeleteVBO(vbo);
}

// Removes one marker that the fog patch needs while keeping the text valid, then checks that the
// plain function is used and that the failure is remembered.
TEST_F(MetalDrawTest, AVertexTextWithoutAPositionOutputNeverGetsFog) {
    std::string text = kVertexText;
    // The lengths 31 and 20 are those of the strings searched for. Declaration and use are renamed
    // together so that the program still compiles without fog.
    text.replace(text.find("float4 gl_Position [[position]]"), 31, "float4 pos [[position]]");
    text.replace(text.find("_mtl_o.gl_Position ="), 20, "_mtl_o.pos =");
    std::unique_ptr<GpuProgramMetal> program(CreateGpuProgramMetal(text.c_str()));
    ASSERT_FALSE(program->notSupported);
    const int compiledBefore = GetMetalRecorder().librariesCompiled;
    EXPECT_EQ(MetalFunctionForFog(*program, 3), program->Function(0));
    // Failures are kept as one bit per mode: mode 3 sets bit 3, the value 8.
    EXPECT_EQ(program->FailedFogVariants(), 1u << 3);
    EXPECT_EQ(MetalFunctionForFog(*program, 3), program->Function(0));
    // Unchanged after both requests: the patch is refused before anything is compiled, and the
    // second request does not compile either.
    EXPECT_EQ(GetMetalRecorder().librariesCompiled, compiledBefore); // never tried again
    // A text with neither prefix is a fragment program.
    std::unique_ptr<GpuProgramMetal> other(CreateGpuProgramMetal("shader\nxlatMtlMain()"));
    EXPECT_EQ(other->Stage(), kShaderFragment);
}

// A text that does not compile prints the compiler's message and the source, then the missing
// entry point (the failed library has no functions); a translated program stays and is not
// supported, a program from source is not made at all.
TEST_F(MetalDrawTest, ACompileErrorPrintsTheErrorTheSourceAndTheMissingEntryPoint) {
    const std::string body = "#error does not compile\n";
    // Joins the console lines into one string, so that the order of messages can be compared by
    // position even when they were printed as separate lines.
    const auto printed = [](const EngineLogCapture& log) {
        std::string all;
        for (const CapturedConsoleLine& line : log.Console())
            all += line.text;
        return all;
    };
    {
        EngineLogCapture log;
        std::unique_ptr<GpuProgramMetal> program(
            CreateGpuProgramMetal(("metal_vs\n" + body).c_str()));
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->notSupported);
        EXPECT_EQ(program->Stage(), kShaderVertex);
        const std::string text = printed(log);
        // The trailing newlines belong to the expected format; together with the order checks
        // below they fix how the error is set apart from the source.
        const size_t error = text.find("error: the text asks to fail\n\n\n");
        const size_t source = text.find(body);
        const size_t entry = text.find("Metal: Failed to get shader entry point 'xlatMtlMain'\n");
        ASSERT_NE(error, std::string::npos) << text;
        ASSERT_NE(source, std::string::npos) << text;
        ASSERT_NE(entry, std::string::npos) << text;
        EXPECT_LT(error, source);
        EXPECT_LT(source, entry);
        EXPECT_EQ(text.find("metal_vs"), std::string::npos) << "the kind line is not compiled";
    }
    {
        EngineLogCapture log;
        EXPECT_EQ(CreateGpuProgramMetalFromSource(kShaderFragment, body, "ffMain"), nullptr);
        EXPECT_NE(printed(log).find("Metal: Failed to get shader entry point 'ffMain'\n"),
                  std::string::npos);
    }
    {
        EngineLogCapture log;
        // A null library takes the same way out as a failed compile: the message about the entry
        // point and a null result.
        EXPECT_EQ(CreateGpuProgramMetalFromLibrary(kShaderFragment, nullptr, "ffMain"), nullptr);
        EXPECT_NE(printed(log).find("Metal: Failed to get shader entry point 'ffMain'\n"),
                  std::string::npos);
    }
}

// Sends the patched texts through a real compiler, which finds syntax errors that a search for
// inserted pieces cannot.
TEST_F(MetalDrawTest, PatchedFogTextsPassTheCompiler) {
    // Must be set before the programs are made, so that the unpatched texts are checked as well.
    GetMetalRecorder().checkSourcesWithClang = true;
    ProgramPair programs;
    // The message is evaluated when the assertion fails, so back() is not called on an empty list
    // in the normal case.
    ASSERT_FALSE(programs.vertex->notSupported) << GetMetalRecorder().compileErrors.back();
    ASSERT_FALSE(programs.fragment->notSupported) << GetMetalRecorder().compileErrors.back();
    for (int mode = 1; mode <= 3; ++mode) {
        // A refused patch hands back function 0, so a different function shows that the variant
        // was really made.
        EXPECT_NE(MetalFunctionForFog(*programs.vertex, mode), programs.vertex->Function(0));
        EXPECT_NE(MetalFunctionForFog(*programs.fragment, mode), programs.fragment->Function(0));
    }
    EXPECT_EQ(GetMetalRecorder().compileErrors, std::vector<std::string>{});
    // The recorder is shared, so the slower check is switched off again for the tests that follow.
    GetMetalRecorder().checkSourcesWithClang = false;
}

// The fog patches insert their exact lines at their markers; a missing marker refuses the patch
// and leaves the text as it was.
TEST(MetalFogPatches, InsertionsAndMissingMarkers) {
    // Each expected piece includes the marker next to it, so the searches check the place of the
    // insertion as well as its words.
    const std::string fogStruct = "struct metalFogStruct { float4 fogParams; };\nvertex "
                                  "xlatMtlShaderOutput";
    const std::string fogBuffer = "constant metalFogStruct& _mtl_fog [[buffer(6)]], constant "
                                  "xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
    const std::string fogMember = "  float4 gl_Position [[position]];\n  half fogVar;\n};";
    // Indexed by mode, so entry 0 is unused. Mode 1 is linear in depth: with z = -0.1 and w = 2
    // the factor is 1 at depth 10, 0.5 at 15 and 0 at 20. Mode 2 falls off as a power of two, and
    // mode 3 squares the scaled depth first. Each uses its own component of fogParams.
    const std::string fogLines[4] = {
        "",
        "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + "
        "_mtl_fog.fogParams.w);\nreturn _mtl_o;",
        "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n  _mtl_o.fogVar = "
        "saturate (exp2(-_patchFog));\nreturn _mtl_o;",
        "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n  _patchFog = "
        "_patchFog * _patchFog;\n  _mtl_o.fogVar = saturate (exp2(-_patchFog));\nreturn _mtl_o;",
    };
    for (int mode = 1; mode <= 3; ++mode) {
        std::string text = kVertexText;
        ASSERT_TRUE(MetalPatchVertexFog(text, mode)) << mode;
        for (const std::string& piece : {fogStruct, fogBuffer, fogMember, fogLines[mode]})
            EXPECT_NE(text.find(piece), std::string::npos) << mode << ": " << piece;
    }
    std::string fragment = kFragmentText;
    // The fragment patch takes no mode. Its mix keeps the fragment's own colour at fogVar 1 and
    // gives the full fog colour at 0, and alpha is left alone.
    ASSERT_TRUE(MetalPatchFragmentFog(fragment));
    for (const std::string piece :
         {"struct metalFogStruct { half4 fogColor; };\nfragment xlatMtlShaderOutput",
          "constant metalFogStruct& _mtl_fog [[buffer(1)]], constant xlatMtlShaderUniform& _mtl_u "
          "[[buffer(0)]]",
          "  half4 xlv_COLOR;\n  half fogVar;\n};",
          "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, "
          "_mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\nreturn _mtl_o;"})
        EXPECT_NE(fragment.find(piece), std::string::npos) << piece;

    // Each entry names one marker to remove; the flag chooses the text and the patch function to
    // try it on.
    struct Case {
        bool vertex;
        const char* marker;
    } cases[] = {
        {true, "vertex xlatMtlShaderOutput"},
        {true, "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]"},
        {true, "struct xlatMtlShaderOutput {"},
        {true, "float4 gl_Position [[position]]"},
        {true, "return _mtl_o;"},
        {false, "fragment xlatMtlShaderOutput"},
        {false, "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]"},
        {false, "struct xlatMtlShaderInput {"},
        {false, "half4 _glesFragData_0 [[color(0)]]"},
        {false, "return _mtl_o;"},
    };
    for (const Case& c : cases) {
        std::string text = c.vertex ? kVertexText : kFragmentText;
        const size_t at = text.find(c.marker);
        // Fails here if a marker no longer occurs in the text, since the refusal below would then
        // prove nothing.
        ASSERT_NE(at, std::string::npos) << c.marker;
        text.replace(at, std::strlen(c.marker), "/* gone */");
        const std::string before = text;
        EXPECT_FALSE(c.vertex ? MetalPatchVertexFog(text, 1) : MetalPatchFragmentFog(text))
            << c.marker;
        // Even when an earlier marker was found, a missing later one must not leave a half-patched
        // text.
        EXPECT_EQ(text, before) << c.marker;
    }
    std::string text = kVertexText;
    // The modes are 1 to 3; the values on both sides are refused even though the text has all its
    // markers.
    EXPECT_FALSE(MetalPatchVertexFog(text, 0));
    EXPECT_FALSE(MetalPatchVertexFog(text, 4));
}

// Every fog mode of a fragment program is its own function, made from the one patched text.
TEST_F(MetalDrawTest, FragmentFogModesShareThePatchedTextAsSeparateFunctions) {
    std::unique_ptr<GpuProgramMetal> program(CreateGpuProgramMetal(kFragmentText));
    ASSERT_FALSE(program->notSupported);
    const int compiledBefore = GetMetalRecorder().librariesCompiled;
    const MetalFunctionRef linear = MetalFunctionForFog(*program, 1);
    const MetalFunctionRef exp = MetalFunctionForFog(*program, 2);
    ASSERT_TRUE(linear && exp);
    EXPECT_NE(linear, exp);
    EXPECT_EQ(linear->source, exp->source);
    EXPECT_NE(linear->source, program->Function(0)->source);
    // Two compilations, one for each mode, although the text is the same.
    EXPECT_EQ(GetMetalRecorder().librariesCompiled, compiledBefore + 2);
    EXPECT_EQ(MetalFunctionForFog(*program, 2), exp) << "made once";
    EXPECT_EQ(MetalFunctionForFog(*program, 0), program->Function(0));
}

// The number passed after the region is a type code and the result is the count of bytes written:
// four components take 4 bytes as bool, 16 as int and 8 as short or half.
TEST(MetalValueWrites, TypesTakeTheirSizes) {
    uint8_t region[64] = {};
    const float v[4] = {1.0f, 0.0f, -2.5f, 3.0f};
    EXPECT_EQ(MetalWritePropertyVector(region, 2, v, 4), 4); // bool
    // Anything other than zero becomes 1, including the negative -2.5.
    EXPECT_EQ(std::vector<uint8_t>(region, region + 4), (std::vector<uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(MetalWritePropertyVector(region, 1, v, 4), 16); // int
    int32_t i[4];
    std::memcpy(i, region, sizeof i);
    EXPECT_EQ(i[2], -2);
    EXPECT_EQ(MetalWritePropertyVector(region, 4, v, 4), 8); // short
    EXPECT_EQ(MetalWritePropertyVector(region, 3, v, 4), 8); // half
    const float m[16] = {1};
    // True selects half components: 16 * 2 = 32 bytes, against 16 * 4 = 64 for float, which fills
    // the region exactly.
    EXPECT_EQ(MetalWritePropertyMatrix(region, true, m), 32);
    EXPECT_EQ(MetalWritePropertyMatrix(region, false, m), 64);
}

// Int and short components truncate toward zero; values past the type's range stop at its ends
// and NaN stores 0, whatever a material holds.
TEST(MetalValueWrites, IntegerTypesTruncateAndSaturate) {
    struct Case {
        float value;
        int32_t asInt;
        int16_t asShort;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // 40000 fits an int but not a short, so the two columns differ there. Converting NaN or an
    // out-of-range float directly is undefined in C++, so the writer has to handle these values
    // before the cast.
    const Case cases[] = {
        {2.9f, 2, 2},
        {-2.9f, -2, -2},
        {40000.0f, 40000, 32767},
        {-40000.0f, -40000, -32768},
        {-32768.0f, -32768, -32768},
        {3.0e9f, 2147483647, 32767},
        {-3.0e9f, -2147483647 - 1, -32768},
        {std::numeric_limits<float>::infinity(), 2147483647, 32767},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        const float v[4] = {c.value, c.value, c.value, c.value};
        // Cleared for every case, so no result can be left over from the case before; 16 bytes
        // hold the larger of the two writes.
        uint8_t region[16] = {};
        ASSERT_EQ(MetalWritePropertyVector(region, 1, v, 4), 16);
        int32_t ints[4];
        std::memcpy(ints, region, sizeof ints);
        EXPECT_EQ(ints[0], c.asInt) << c.value;
        // Checking the first and the last component shows that the rule is applied along the
        // vector and not just at its start.
        EXPECT_EQ(ints[3], c.asInt) << c.value;
        ASSERT_EQ(MetalWritePropertyVector(region, 4, v, 4), 8);
        int16_t shorts[4];
        std::memcpy(shorts, region, sizeof shorts);
        EXPECT_EQ(shorts[0], c.asShort) << c.value;
        EXPECT_EQ(shorts[3], c.asShort) << c.value;
    }
}

} // namespace
