// Static and dynamic batching, sprite batching, the batch renderer and CPU skinning through
// the recording device, with glm as the reference for vertex results.

#include "Core/Jobs/JobScheduler.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/SkinningKernels.h"
#include "Testing/LogCapture.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

const float kIdentityM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Member order matters: the device is built before it is installed and destroyed after the install
// is undone, so the slot never names a dead device.
struct Installed {
    Installed() : installed(GfxDeviceSlot(), device) {}
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed;
};

ChannelAssigns PositionChannels() {
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}

TEST(StaticBatching, StripJoinsAndStats) {
    Installed d;
    NullVBO vbo(d.device);
    const uint16_t indices[7] = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(d.device.BeginStaticBatching(PositionChannels(), kPrimitiveTriangleStrip));
    EXPECT_EQ(d.device.StaticBatchMesh(10, 4, indices, 0, 4), 1);
    // The start is a byte offset: 8 bytes are four 16-bit indices, so this mesh uses 4, 5 and 6.
    // The result is the number of meshes in the batch so far.
    EXPECT_EQ(d.device.StaticBatchMesh(2, 3, indices, 8, 3), 2);
    d.device.EndStaticBatching(vbo, kIdentityM, 0);
    // 4 + 2 + 3 + 1 = 10: a two-index join and a repeated index after the odd strip.
    EXPECT_EQ(vbo.GetIndices(), (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));
    ASSERT_EQ(d.device.Count("DrawCustomIndexed"), 1);
    // Ten indices with topology 1; the vertex range runs from 2, the lower first vertex, to 14 =
    // 10 + 4, and 4 + 3 = 7 vertices are drawn.
    EXPECT_EQ(d.device.CallsNamed("DrawCustomIndexed")[0].arguments, "10, 1, 2, 14, 7");
    const GfxDeviceStats& stats = d.device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2);
    // A strip of ten indices counts 10 - 2 = 8 triangles, so the degenerate ones made by the join
    // are included.
    EXPECT_EQ(stats.batchedPrimitives, 8);
    EXPECT_EQ(stats.batchedVertices, 7);
    // The world matrix has to reach the device before the draw that uses it.
    EXPECT_EQ(d.device.CallNames()[0], "SetWorldMatrix");
}

TEST(StaticBatching, IndexLimitRefusesTheMesh) {
    Installed d;
    EngineLogCapture log;
    // The values do not matter, just how many there are, so zeros serve for every mesh.
    std::vector<uint16_t> indices(GetMaxStaticBatchIndices(), 0);
    d.device.BeginStaticBatching(PositionChannels(), kPrimitiveTriangles);
    // Leaves room for exactly three more indices, so the next mesh tests the limit itself and the
    // one after it the first step past it.
    EXPECT_EQ(d.device.StaticBatchMesh(0, 3, indices.data(), 0, GetMaxStaticBatchIndices() - 3), 1);
    EXPECT_EQ(d.device.StaticBatchMesh(0, 3, indices.data(), 0, 3), 2); // exactly full
    EXPECT_EQ(d.device.StaticBatchMesh(0, 3, indices.data(), 0, 3), 2); // refused
    EXPECT_EQ(log.Count("Static batch refused"), 1);
    NullVBO vbo(d.device);
    d.device.EndStaticBatching(vbo, kIdentityM, 0);
    // The refused mesh leaves the earlier ones intact, and the batch still draws full.
    EXPECT_EQ(vbo.GetIndices().size(), size_t(GetMaxStaticBatchIndices()));
}

TEST(BatchIndexRoutines, AppendAndOffset) {
    uint16_t out[16] = {};
    uint32_t count = 0;
    const uint16_t a[3] = {5, 6, 7};
    // With the strip flag off no join is added, so two appends of three give six; the count is
    // advanced through the reference.
    AppendIndices(out, count, a, 3, false);
    AppendIndices(out, count, a, 3, false);
    EXPECT_EQ(count, 6u);
    uint16_t dyn[16] = {};
    const uint16_t strip[4] = {0, 1, 2, 3};
    // First mesh of a strip batch: no leading join (vertex base 0).
    EXPECT_EQ(CopyIndicesWithOffset(dyn, strip, 0, 4, 0, 0, true), 4u);
    // Second: two join indices, offset by vertex base - first vertex.
    EXPECT_EQ(CopyIndicesWithOffset(dyn + 4, strip, 0, 4, 2, 10, true), 6u);
    // Rebasing adds 10 - 2 = 8 to the second mesh's indices, so 0 to 3 become 8 to 11. The join
    // before them repeats 3, the end of the first strip, and 8, the start of the second.
    EXPECT_EQ(std::vector<uint16_t>(dyn, dyn + 10),
              (std::vector<uint16_t>{0, 1, 2, 3, 3, 8, 8, 9, 10, 11}));
}

// Vertex data of position, normal and uv0 in stream 0 (stride 32).
struct MeshData {
    // Eight floats per vertex: three of position, three of normal, two of texture coordinate.
    std::vector<float> floats;
    VertexBufferData data;
    explicit MeshData(int vertexCount, unsigned seed) {
        // A fixed seed gives the same mesh on each run, so a failure can be repeated.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        floats.resize(size_t(vertexCount) * 8);
        for (float& f : floats)
            f = dist(rng);
        data.vertexCount = vertexCount;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.channels[kShaderChannelNormal] = ChannelInfo{0, 12, 0, 3};
        data.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 24, 0, 2};
        // Bits 0, 1 and 3 add up to 12 + 12 + 8 = 32 bytes, which is the stride below.
        data.streams[0].channelMask = 1 | 2 | 8;
        data.streams[0].stride = 32;
        // Points into this object's own vector. Resizing floats, or copying the struct and
        // dropping the source, would leave the pointer dangling.
        data.buffer = reinterpret_cast<uint8_t*>(floats.data());
        data.bufferSize = int(floats.size() * sizeof(float));
    }
    glm::vec3 Position(int v) const { return glm::make_vec3(&floats[size_t(v) * 8]); }
    glm::vec3 Normal(int v) const { return glm::make_vec3(&floats[size_t(v) * 8 + 3]); }
};

TEST(DynamicBatching, TransformedVerticesMatchGlm) {
    Installed d;
    MeshData mesh(6, 7);
    const uint16_t triangles[6] = {0, 1, 2, 3, 4, 5};
    const uint32_t mask = 1 | 2 | 8;
    // The scale is uniform, so the upper 3x3 part still turns normals the right way and just
    // changes their length; the expected normals are normalised for that reason.
    glm::mat4 m1 = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) *
                   glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    glm::mat4 m2 = glm::rotate(glm::mat4(1.0f), -1.1f, glm::vec3(1, 0, 0));
    ASSERT_TRUE(
        d.device.BeginDynamicBatching(PositionChannels(), mask, 12, 12, kPrimitiveTriangles));
    d.device.DynamicBatchMesh(glm::value_ptr(m1), mesh.data, 0, 6, triangles, 0, 6);
    // Byte 6 is index 3, so this mesh uses indices 3, 4 and 5. Its first vertex is 3 and six
    // vertices are already in the batch, so they become 3 - 3 + 6 = 6 to 8.
    d.device.DynamicBatchMesh(glm::value_ptr(m2), mesh.data, 3, 3, triangles, 6, 3);
    d.device.EndDynamicBatching(0);
    NullDynamicVBO& vbo = d.device.GetNullDynamicVBO();
    ASSERT_EQ(vbo.GetLastVertexCount(), 9u);
    ASSERT_EQ(vbo.GetLastIndexCount(), 9u);
    EXPECT_EQ(std::vector<uint16_t>(vbo.GetIndexData(), vbo.GetIndexData() + 9),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const float* out = reinterpret_cast<const float*>(vbo.GetVertexData());
    for (int v = 0; v < 9; ++v) {
        const glm::mat4& m = v < 6 ? m1 : m2;
        // Output vertices 6 to 8 come from the second mesh, which took source vertices 3 to 5.
        const int src = v < 6 ? v : v - 3;
        const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.Position(src), 1.0f));
        const glm::vec3 n = glm::normalize(glm::mat3(m) * mesh.Normal(src));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(out[v * 8 + k], p[k], 1e-5f);
            EXPECT_NEAR(out[v * 8 + 3 + k], n[k], 1e-5f);
        }
        // Texture coordinates are not transformed, so they must match exactly, without a
        // tolerance.
        EXPECT_EQ(out[v * 8 + 6], mesh.floats[size_t(src) * 8 + 6]);
    }
    const GfxDeviceStats& stats = d.device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2);
    EXPECT_EQ(stats.batchedPrimitives, 3);
    EXPECT_EQ(stats.batchedVertices, 9);
    // Two meshes went in, yet the device saw one draw.
    EXPECT_EQ(stats.drawCalls, 1);
}

// A channel of the mask that the vertex data lacks comes out as zeros, not as bytes of the
// channel that happens to sit at its empty record's offset (the position).
TEST(DynamicBatching, AChannelTheMeshLacksIsWrittenAsZeros) {
    Installed d;
    std::vector<float> positions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    VertexBufferData mesh;
    mesh.vertexCount = 3;
    mesh.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    // Just the position bit is set, and the normal and colour records keep dimension 0, which
    // marks them absent.
    mesh.streams[0].channelMask = 1;
    mesh.streams[0].stride = 12;
    mesh.buffer = reinterpret_cast<uint8_t*>(positions.data());
    mesh.bufferSize = int(positions.size() * sizeof(float));
    const uint16_t triangle[3] = {0, 1, 2};
    const uint32_t mask =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
    ASSERT_TRUE(d.device.BeginDynamicBatching(PositionChannels(), mask, 3, 3, kPrimitiveTriangles));
    d.device.DynamicBatchMesh(kIdentityM, mesh, 0, 3, triangle, 0, 3);
    d.device.EndDynamicBatching(0);
    NullDynamicVBO& vbo = d.device.GetNullDynamicVBO();
    // The stride follows the batch's mask, not the mesh: 12 + 12 + 4 = 28.
    ASSERT_EQ(vbo.GetLastStride(), 28u);
    ASSERT_EQ(vbo.GetLastVertexCount(), 3u);
    for (int v = 0; v < 3; ++v) {
        float out[7];
        std::memcpy(out, vbo.GetVertexData() + v * 28, sizeof out);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(out[k], positions[size_t(v) * 3 + k]) << v;
            EXPECT_EQ(out[3 + k], 0.0f) << "normal of vertex " << v;
        }
        // Starts at 1 so that the zero expected below can come from the copied bytes alone. The
        // colour is compared as raw bits, not as a float.
        uint32_t color = 1;
        std::memcpy(&color, &out[6], 4);
        EXPECT_EQ(color, 0u) << "colour of vertex " << v;
    }
}

TEST(DynamicBatching, QuadsBecomeTrianglesAndLimitsRefuse) {
    Installed d;
    MeshData mesh(8, 3);
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Room is asked for 16 quad indices. Four become six, so the lent chunk must hold 16 / 4 * 6 =
    // 24, as checked below.
    ASSERT_TRUE(d.device.BeginDynamicBatching(PositionChannels(), 1, 16, 16, kPrimitiveQuads));
    d.device.DynamicBatchMesh(kIdentityM, mesh.data, 0, 8, quads, 0, 8);
    EngineLogCapture log;
    d.device.DynamicBatchMesh(kIdentityM, mesh.data, 0, 8, quads, 0, 8); // fills the chunk
    d.device.DynamicBatchMesh(kIdentityM, mesh.data, 0, 8, quads, 0, 8); // past 16 vertices
    EXPECT_EQ(log.Count("Dynamic batch refused"), 1);
    d.device.EndDynamicBatching(0);
    NullDynamicVBO& vbo = d.device.GetNullDynamicVBO();
    EXPECT_EQ(vbo.GetLentIndexCapacity(), 24u);
    // The two accepted meshes give 12 each; the refused one must add none.
    ASSERT_EQ(vbo.GetLastIndexCount(), 24u);
    // 8 quad indices give 12, offset by the vertex base of the second mesh.
    EXPECT_EQ(std::vector<uint16_t>(vbo.GetIndexData() + 12, vbo.GetIndexData() + 24),
              (std::vector<uint16_t>{8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15}));
}

TEST(DynamicBatching, FailedChunkClosesTheBatch) {
    Installed d;
    d.device.GetNullDynamicVBO().SetFailChunks(true);
    MeshData mesh(3, 1);
    const uint16_t tri[3] = {0, 1, 2};
    EXPECT_FALSE(d.device.BeginDynamicBatching(PositionChannels(), 1, 3, 3, kPrimitiveTriangles));
    // After a failed begin these calls are still allowed, but they must neither draw nor count a
    // batch.
    d.device.DynamicBatchMesh(kIdentityM, mesh.data, 0, 3, tri, 0, 3);
    d.device.EndDynamicBatching(0);
    EXPECT_EQ(d.device.Count("DrawChunk"), 0);
    EXPECT_EQ(d.device.GetFrameStats().batches, 0);
}

TEST(DynamicBatching, Sprites) {
    Installed d;
    // The source vertex is five floats, 20 bytes. The batch puts a 4-byte colour between position
    // and texture coordinate, which makes 24.
    struct SpriteVertex {
        float x, y, z, u, v;
    } quad[4] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t mask = 1 | 4 | 8;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0));
    ASSERT_TRUE(
        d.device.BeginDynamicBatching(PositionChannels(), mask, 8, 12, kPrimitiveTriangles));
    EXPECT_EQ(d.device.DynamicBatchSprite(glm::value_ptr(m), quad, 4, indices, 6, 0xFF00FF00u), 1);
    EXPECT_EQ(d.device.DynamicBatchSprite(glm::value_ptr(m), quad, 4, indices, 6, 0x11223344u), 2);
    d.device.EndDynamicBatching(0);
    NullDynamicVBO& vbo = d.device.GetNullDynamicVBO();
    EXPECT_EQ(vbo.GetLastStride(), 24u);
    const uint8_t* out = vbo.GetVertexData();
    float x = 0;
    // Vertex 2 has x = 1, and the matrix moves it by 5.
    std::memcpy(&x, out + 24 * 2, 4);
    EXPECT_EQ(x, 6.0f);
    uint32_t color = 0;
    // Vertex 5 is the second sprite's vertex 1. Its colour follows 12 bytes of position, at byte
    // 24 * 5 + 12 = 132.
    std::memcpy(&color, out + 24 * 5 + 12, 4);
    EXPECT_EQ(color, 0x11223344u);
    // The second sprite starts after four vertices, so its first index 0 becomes 4 and its last
    // index 3 becomes 7.
    EXPECT_EQ(vbo.GetIndexData()[6], 4);
    EXPECT_EQ(vbo.GetIndexData()[11], 7);
}

// Batch indices are 16 bits wide: a sprite whose vertices would pass vertex 65,535 of the batch is
// refused (its offset indices would wrap onto the first sprites' vertices), even with room left.
TEST(DynamicBatching, ASpritePastTheBatchsSixteenBitReachIsRefused) {
    struct Case {
        uint32_t first, second;
        int meshCount; // after the second sprite
    };
    // 65,532 + 4 ends at vertex 65,535, the last one 16 bits can name, and is accepted. 65,533 + 4
    // would end at 65,536, and so would 65,536 + 1, so both are refused.
    const Case cases[] = {{65532, 4, 2}, {65533, 4, 1}, {65536, 1, 1}};
    // Five floats per sprite vertex, enough for the largest first sprite; the second reads from
    // the start of the same data.
    std::vector<float> vertices(size_t(65536) * 5, 0.0f);
    const uint16_t indices[3] = {0, 1, 2};
    const uint32_t mask = 1 | 4 | 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        Installed d;
        // A capacity of 70,000 vertices and six indices fits both sprites in each case, so a
        // refusal can come from the index width alone.
        ASSERT_TRUE(
            d.device.BeginDynamicBatching(PositionChannels(), mask, 70000, 6, kPrimitiveTriangles));
        EngineLogCapture log;
        EXPECT_EQ(d.device.DynamicBatchSprite(kIdentityM, vertices.data(), c.first, indices, 3, 0),
                  1);
        EXPECT_EQ(d.device.DynamicBatchSprite(kIdentityM, vertices.data(), c.second, indices, 3, 0),
                  c.meshCount);
        // One message per refused sprite: a count of 2 means none, a count of 1 means one.
        EXPECT_EQ(log.Count("Dynamic batch refused a sprite"), 2 - c.meshCount);
        d.device.EndDynamicBatching(0);
    }
}

// Counts the subsets drawn one by one, so that direct drawing can be told from batched drawing.
struct FakeRenderer : BatchableRenderer {
    uint8_t type;
    int mode;
    int direct = 0;
    FakeRenderer(uint8_t t, int m = 0) : type(t), mode(m) {}
    uint8_t GetBatchRendererType() const override { return type; }
    int GetBatchRenderMode() const override { return mode; }
    void RenderSubset(int, const ChannelAssigns&) override { ++direct; }
};

struct CountingBatches : NullBatchRenderServices {
    int batches = 0;
    int items = 0;
    void RenderBatch(uint8_t, const BatchItem*, int count, const ChannelAssigns&) override {
        ++batches;
        items += count;
    }
};

TEST(BatchRendererTest, QueueFlushAndDirectDraws) {
    Installed d;
    CountingBatches services;
    // The services object is declared first, so it outlives its own installation.
    ScopedServiceInstall<BatchRenderServices> installed(BatchRenderServicesSlot(), services);
    ChannelAssigns withPositions = PositionChannels();
    ChannelAssigns noPositions;
    // Without a position channel a draw cannot be batched, which forces the direct path.
    noPositions.Bind(kShaderChannelNormal, 3);
    FakeRenderer mesh(kBatchRendererMesh), other(kBatchRendererMesh),
        particles(kBatchRendererParticles, 4), sprite(kBatchRendererSprite);
    BatchRenderer batch;
    // Add returns true when the item was drawn at once and false when it was queued.
    EXPECT_TRUE(batch.Add(&mesh, 0, &noPositions, kIdentityM, 0)); // drawn at once
    EXPECT_EQ(mesh.direct, 1);
    // Both meshes have the same type and render mode, so they wait in the queue together.
    EXPECT_FALSE(batch.Add(&mesh, 0, &withPositions, kIdentityM, 0));
    EXPECT_FALSE(batch.Add(&other, 1, &withPositions, kIdentityM, 0));
    EXPECT_EQ(batch.QueuedCount(), 2);
    // A new type flushes the two queued meshes as one batch.
    EXPECT_TRUE(batch.Add(&particles, 0, &withPositions, kIdentityM, 0));
    EXPECT_EQ(services.batches, 1);
    EXPECT_EQ(services.items, 2);
    // With render mode 4 the particles are drawn directly instead of starting a new queue.
    EXPECT_EQ(particles.direct, 1);
    // A single queued item is drawn directly at the flush.
    EXPECT_FALSE(batch.Add(&sprite, 0, &withPositions, kIdentityM, 0));
    batch.Flush();
    EXPECT_EQ(sprite.direct, 1);
    // Still 1: the lone sprite never reached RenderBatch.
    EXPECT_EQ(services.batches, 1);
    // Texture generation that needs positions forbids batching.
    d.device.SetTexGenRequirements(true, false);
    EXPECT_TRUE(batch.Add(&mesh, 0, &withPositions, kIdentityM, 0));
}

// CPU skinning.

struct SkinFixture {
    // An odd count, one past 256, so a routine that handles vertices in blocks of two, four or
    // eight is left with a remainder.
    static constexpr int kVertices = 257;
    static constexpr int kStride = 40; // position, normal, tangent
    std::vector<float> source;
    std::vector<glm::mat4> poses;
    std::vector<BoneInfluence4> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    explicit SkinFixture(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        source.resize(size_t(kVertices) * 10);
        for (float& f : source)
            f = dist(rng);
        for (int b = 0; b < 5; ++b)
            poses.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(dist(rng), dist(rng), 0)) *
                            glm::rotate(glm::mat4(1.0f), dist(rng), glm::vec3(0, 0, 1)));
        // Both bounds are included, which matches the five poses made above.
        std::uniform_int_distribution<int> bone(0, 4);
        for (int v = 0; v < kVertices; ++v) {
            BoneInfluence4 b4{};
            // The weights sum to 1, so a blend of affine poses stays affine and keeps its
            // translation right.
            float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
            for (int k = 0; k < 4; ++k) {
                b4.weight[k] = w[k];
                b4.boneIndex[k] = bone(rng);
            }
            four.push_back(b4);
            // The shorter influence lists reuse the first bones of the four-bone one, so the three
            // variants share a single random draw.
            two.push_back(BoneInfluence2{{0.75f, 0.25f}, {b4.boneIndex[0], b4.boneIndex[1]}});
            one.push_back(b4.boneIndex[0]);
        }
    }
    SkinMeshInfo Info(int bones) const {
        // The record borrows the fixture's vectors, so the fixture must live until the skinning
        // has finished. outVertices is not set here: either a target buffer is mapped for it or
        // the caller fills it in.
        SkinMeshInfo info;
        info.inVertices = reinterpret_cast<const uint8_t*>(source.data());
        info.inStride = kStride;
        info.outStride = kStride;
        info.vertexCount = kVertices;
        info.bonesPerVertex = bones;
        info.influences = bones == 1   ? static_cast<const void*>(one.data())
                          : bones == 2 ? static_cast<const void*>(two.data())
                                       : static_cast<const void*>(four.data());
        // The matrices lie one after another in the vector, so a pointer to the first one reads as
        // 16 floats per bone.
        info.poses = glm::value_ptr(poses[0]);
        info.boneCount = int(poses.size());
        info.normalOffset = 12;
        info.tangentOffset = 24;
        return info;
    }
    // Rebuilds with glm the matrix that the kernel should have used for vertex v. It reads the
    // fixture's own influences, not those in a record.
    glm::mat4 Blend(int bones, int v) const {
        if (bones == 1)
            return poses[size_t(one[size_t(v)])];
        if (bones == 2)
            return poses[size_t(two[size_t(v)].boneIndex[0])] * 0.75f +
                   poses[size_t(two[size_t(v)].boneIndex[1])] * 0.25f;
        glm::mat4 m(0.0f);
        for (int k = 0; k < 4; ++k)
            m += poses[size_t(four[size_t(v)].boneIndex[k])] * four[size_t(v)].weight[k];
        return m;
    }
    void Check(int bones, const uint8_t* out) const {
        for (int v = 0; v < kVertices; ++v) {
            const glm::mat4 m = Blend(bones, v);
            const float* src = &source[size_t(v) * 10];
            const float* dst = reinterpret_cast<const float*>(out + size_t(v) * kStride);
            const glm::vec3 p = glm::vec3(m * glm::vec4(glm::make_vec3(src), 1.0f));
            // A weighted sum of rotations is in general shorter than a rotation, so the directions
            // are normalised again after the transform.
            const glm::vec3 n = glm::normalize(glm::mat3(m) * glm::make_vec3(src + 3));
            const glm::vec3 t = glm::normalize(glm::mat3(m) * glm::make_vec3(src + 6));
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(dst[k], p[k], 1e-5f) << bones << " " << v;
                ASSERT_NEAR(dst[3 + k], n[k], 1e-4f);
                ASSERT_NEAR(dst[6 + k], t[k], 1e-4f);
            }
            // The tangent's fourth component is not transformed and must come through unchanged.
            ASSERT_EQ(dst[9], src[9]);
        }
    }
};

std::vector<NullVBO*> MakeTargets(NullGfxDevice& device, int count) {
    std::vector<NullVBO*> targets;
    // Targets start as zeros, so one that was never written fails Check. The vector is static and
    // shared, since the targets just read from it.
    static std::vector<uint8_t> zeros(size_t(SkinFixture::kVertices) * SkinFixture::kStride);
    for (int i = 0; i < count; ++i) {
        auto* vbo = static_cast<NullVBO*>(device.CreateVBO());
        VertexBufferData data;
        data.vertexCount = SkinFixture::kVertices;
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        // Bits 0, 1 and 5 give 12 + 12 + 16 = 40 bytes, the fixture's stride.
        data.streams[0].channelMask = 1 | 2 | 32;
        data.streams[0].stride = SkinFixture::kStride;
        data.buffer = zeros.data();
        // The mode comes before the data because buffering consults it, and a BufferedVBO refuses
        // to map a stream left in mode 0.
        vbo->SetVertexStreamMode(0, 2);
        vbo->UpdateVertexData(data);
        targets.push_back(vbo);
    }
    return targets;
}

void RunSkinningPass(bool withWorkers) {
    if (withWorkers)
        CreateJobScheduler();
    {
        // The inner scope destroys the device and the fixture while the scheduler still exists.
        Installed d;
        SkinFixture fixture(11);
        const int bonesList[3] = {1, 2, 4};
        std::vector<NullVBO*> targets = MakeTargets(d.device, 9);
        d.device.BeginSkinning(9);
        // Nine meshes go round one, two and four bones, three of each. The record is a temporary,
        // but the data it points to stays in the fixture.
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(d.device.SkinMesh(fixture.Info(bonesList[i % 3]), targets[size_t(i)]));
        // Results may be read just after this call, when the jobs are done and the targets are
        // unmapped.
        d.device.EndSkinning();
        for (int i = 0; i < 9; ++i) {
            EXPECT_FALSE(targets[size_t(i)]->IsVertexStreamMapped(0));
            fixture.Check(bonesList[i % 3], targets[size_t(i)]->GetStreamData(0));
            // Deleted after the check, because GetStreamData returns a pointer into the buffer
            // itself.
            d.device.DeleteVBO(targets[size_t(i)]);
        }
    }
    if (withWorkers)
        DestroyJobScheduler();
}

TEST(CpuSkinning, OneTwoFourBonesOnWorkersMatchGlm) {
    RunSkinningPass(true);
}

// No scheduler exists in this run, so the same pass has to finish on the calling thread with the
// same results.
TEST(CpuSkinning, WithoutSchedulerRunsInline) {
    RunSkinningPass(false);
}

TEST(CpuSkinning, FailedMapReleasesTheRecord) {
    Installed d;
    SkinFixture fixture(2);
    std::vector<NullVBO*> targets = MakeTargets(d.device, 1);
    targets[0]->SetFailMapping(true);
    SkinMeshInfo info = fixture.Info(4);
    // Ownership passes to the device with the record, even when SkinMesh returns false, so the
    // test must not free it.
    info.allocatedBuffer = ONDRA_MALLOC(kMemSkinning, 64);
    d.device.BeginSkinning(1);
    EXPECT_FALSE(d.device.SkinMesh(info, targets[0]));
    d.device.EndSkinning(); // nothing pending; the record's buffer was freed (asan checks)
    d.device.DeleteVBO(targets[0]);
}

TEST(CpuSkinning, MoreJobsThanExpectedStillSkin) {
    CreateJobScheduler();
    {
        Installed d;
        SkinFixture fixture(5);
        std::vector<NullVBO*> targets = MakeTargets(d.device, 3);
        // Announces one mesh and then submits three: the count is an expectation, not a limit.
        d.device.BeginSkinning(1);
        for (NullVBO* target : targets)
            EXPECT_TRUE(d.device.SkinMesh(fixture.Info(2), target));
        d.device.EndSkinning();
        for (NullVBO* target : targets) {
            fixture.Check(2, target->GetStreamData(0));
            d.device.DeleteVBO(target);
        }
    }
    DestroyJobScheduler();
}

TEST(CpuSkinning, BoneIndexOutOfRangeReadsBoneZero) {
    SkinFixture fixture(3);
    // 99 lies far past the five poses, so each vertex has to fall back to pose 0.
    std::vector<int32_t> bad(fixture.one.size(), 99);
    SkinMeshInfo info = fixture.Info(1);
    info.influences = bad.data();
    std::vector<uint8_t> out(size_t(SkinFixture::kVertices) * SkinFixture::kStride);
    // The kernel is called directly with no buffer mapped, so the record needs its output set by
    // hand: 257 * 40 = 10,280 bytes.
    info.outVertices = out.data();
    DeformSkinnedMeshJob(&info);
    // Sets the reference to bone 0 after the job has run. The job read the separate bad list, so
    // this changes just what Check expects.
    std::fill(fixture.one.begin(), fixture.one.end(), 0);
    fixture.Check(1, out.data());
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
