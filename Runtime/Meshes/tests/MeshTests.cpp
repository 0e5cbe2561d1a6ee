// The mesh asset: sub-meshes and indices, bounds, skinning data, device buffers and the
// serialized form.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

Matrix4x4f Identity() {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// A device buffer that counts its vertex uploads and can report lost contents.
class CountingVBO : public NullVBO {
public:
    using NullVBO::NullVBO;
    // The count goes up and the base class still gets the data, because other tests read the
    // vertex count and the indices back from the same kind of buffer.
    void UpdateVertexData(const VertexBufferData& buffer) override {
        ++vertexUploads;
        NullVBO::UpdateVertexData(buffer);
    }
    // Answers with a plain flag that a test sets by hand, so a loss can be staged between two
    // requests for the buffer.
    bool IsVertexBufferLost() const override { return lost; }
    int vertexUploads = 0;
    bool lost = false;
};

// Records the fences waited on; its buffers count their uploads.
class FenceDevice : public RecordingGfxDevice {
public:
    // Notes the fence number and returns without blocking. The order and number of entries are
    // what the fence tests compare.
    void WaitOnCPUFence(uint32_t fence) override { waited.push_back(fence); }
    // Every buffer this device creates is a CountingVBO, which is what makes the static_cast on
    // the result of GetSharedVBO valid in the tests. The new buffer is registered with the device
    // before it is handed out.
    VBO* CreateVBO() override {
        auto* vbo = new CountingVBO(*this);
        RegisterVBO(*vbo);
        return vbo;
    }
    std::vector<uint32_t> waited;
};

// Typed as FenceDevice so that tests can read `waited`, which the general device interface does
// not offer. It is set when the services are installed and is meant for use only while they are.
FenceDevice* g_Device = nullptr;

// Fixture for the mesh tests: it supplies the world options and the two builders the tests start
// from.
class MeshTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Mesh::RegisterClass(); };
        // One object stands behind both the current and the real device pointer, so a wait or a
        // buffer request is recorded whichever of the two the mesh code goes through.
        options.installServices = [] {
            g_Device = new FenceDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Both global pointers are cleared before the device is deleted; in the other order they
        // would for a moment point to a destroyed object.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    // The downcast holds because the object is asked for by the mesh class ID, and the world
    // options register that class first.
    Mesh* MakeMesh() {
        return static_cast<Mesh*>(
            CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // A mesh of `count` vertices (positions only) at x = 0, 1, 2, ... and the given y.
    Mesh* MakeLine(uint32_t count, float y = 0.0f) {
        // The vertices need storage before an iterator can walk them, so the reformat comes first.
        // For a count of 3 and y of 2 the positions become (0,2,0), (1,2,0) and (2,2,0).
        Mesh* mesh = MakeMesh();
        mesh->ReformatVertices(count, kVertexChannelMaskPosition);
        auto it = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t i = 0; i < count; ++i, ++it)
            *it = Vector3f(float(i), y, 0.0f);
        // Writing through the iterator goes straight to memory and the mesh cannot notice it, so
        // the changed channel has to be reported by hand.
        mesh->SetChannelsDirty(kVertexChannelMaskPosition, false);
        return mesh;
    }
};

// Serializes the mesh into a byte vector. The writer works through a cache in front of the sink,
// so CompleteWriting must run before the bytes are returned or the tail could be missing.
std::vector<uint8_t> Write(Mesh& mesh, uint32_t flags = 0) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(flags);
    write.GetCachedWriter().InitWrite(sink);
    mesh.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Fills the mesh from bytes made by Write. The reader refers to `bytes` while the transfer runs,
// so the vector must outlive the call; the range given to InitRead covers it from 0 to its full
// size.
void Read(Mesh& mesh, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    mesh.TransferRead(read);
    read.GetCachedReader().End();
}

// Appends the value's memory as it stands, in the byte order of the machine. The explicit type
// argument at each call sets the width: Put<uint8_t> adds one byte and Put<int32_t> four, so a
// wrong type shifts everything after it. T must be a plain value without pointers or padding.
template <class T> void Put(std::vector<uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

TEST_F(MeshTest, NewMeshAndSubMeshCounts) {
    Mesh* mesh = MakeMesh();
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetIndexCount(), 0);
    EXPECT_EQ(mesh->GetVertexCount(), 0);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_TRUE(mesh->GetVerticesDirty());
    // Zero sub-meshes is an accepted count. A clear does not keep it: it brings the mesh back to
    // the single empty sub-mesh of a new one.
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
}

TEST_F(MeshTest, SubMeshRangesFollowEachOther) {
    Mesh* mesh = MakeLine(10);
    const uint16_t six[6] = {0, 1, 2, 2, 3, 4};
    ASSERT_TRUE(mesh->SetIndices(six, 6, 0, kMeshTopologyTriangles, kIndices16Bit));
    mesh->SetSubMeshCount(3);
    // Six 16-bit indices fill bytes 0 to 11, so both empty sub-meshes start at 12. An empty
    // sub-mesh still has a valid start, the end of the one before it.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    const uint32_t nine[9] = {5, 6, 7, 7, 8, 9, 9, 8, 5};
    // Without kIndices16Bit the source is read as 32-bit values, yet the mesh stores them in 16
    // bits: the nine indices take 18 bytes, and sub-mesh 2 moves to 12 + 18 = 30.
    ASSERT_TRUE(mesh->SetIndices(nine, 9, 1, kMeshTopologyTriangles, 0));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 30u);
    // The vertex range comes from the smallest and largest index used: 5 to 9 gives a first vertex
    // of 5 and a count of 9 - 5 + 1 = 5.
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 5u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 5u);
    const uint16_t three[3] = {0, 1, 2};
    // Shrinking sub-mesh 0 from six indices to three pulls the later data down by 6 bytes.
    // Sub-mesh 1 now starts at byte 6 and must still begin with index 5, which shows that its
    // contents moved along with its start. The total is 3 + 9 = 12.
    ASSERT_TRUE(mesh->SetIndices(three, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMeshIndices(1)[0], 5);
    EXPECT_EQ(mesh->GetIndexCount(), 12);
    // Lowering the count also discards the indices of the sub-meshes that go, leaving the three of
    // sub-mesh 0.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetIndexCount(), 3);
}

// The one-pass setter leaves the mesh as SetIndices sub-mesh by sub-mesh does (ranges, starts,
// vertex ranges, bounds); a bad index or count refuses the whole call and keeps the old data.
TEST_F(MeshTest, TriangleIndicesOfEverySubMeshInOnePass) {
    const uint16_t indices[] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 7, 8, 9, 9, 8, 7};
    // The empty sub-mesh in the middle checks that a count of 0 consumes no indices: sub-mesh 2
    // has to begin at index 6, which is byte 12.
    const uint32_t counts[] = {6, 0, 9};
    Mesh* byPass = MakeLine(10);
    Mesh* bySubMesh = MakeLine(10);
    // SetIndices refuses a sub-mesh number beyond the current count, so the count is raised first
    // here. The one-pass setter takes the count from its last argument and raises it itself.
    bySubMesh->SetSubMeshCount(3);
    ASSERT_TRUE(bySubMesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, kIndices16Bit));
    ASSERT_TRUE(bySubMesh->SetIndices(indices + 6, 9, 2, kMeshTopologyTriangles, kIndices16Bit));
    ASSERT_TRUE(byPass->SetTriangleIndices16(indices, counts, 3));
    ASSERT_EQ(byPass->GetSubMeshCount(), 3);
    EXPECT_EQ(byPass->GetIndexBuffer(), bySubMesh->GetIndexBuffer());
    for (int i = 0; i < 3; ++i) {
        const SubMesh& a = byPass->GetSubMesh(i);
        const SubMesh& b = bySubMesh->GetSubMesh(i);
        EXPECT_EQ(a.firstByte, b.firstByte) << i;
        EXPECT_EQ(a.indexCount, b.indexCount) << i;
        EXPECT_EQ(a.firstVertex, b.firstVertex) << i;
        EXPECT_EQ(a.vertexCount, b.vertexCount) << i;
        EXPECT_EQ(a.localAABB.center.x, b.localAABB.center.x) << i;
        EXPECT_EQ(a.localAABB.extent.x, b.localAABB.extent.x) << i;
    }
    EXPECT_TRUE(byPass->GetIndicesDirty());

    // A mesh of 10 vertices accepts indices 0 to 9, so 10 is the first bad value. The call also
    // asks for one sub-mesh, so the later check for 3 shows that the count was not changed before
    // the refusal.
    const uint16_t outOfRange[] = {0, 1, 10};
    const uint32_t three[] = {3};
    const uint32_t four[] = {4};
    EngineLogCapture log;
    EXPECT_FALSE(byPass->SetTriangleIndices16(outOfRange, three, 1));
    EXPECT_EQ(log.CountExact(
                  "Failed setting triangles. Some indices are referencing out of bounds vertices."),
              1);
    // The first four indices are all in range, so what refuses this call is the count, which is
    // not a multiple of 3.
    EXPECT_FALSE(byPass->SetTriangleIndices16(indices, four, 1));
    EXPECT_EQ(byPass->GetSubMeshCount(), 3);
    EXPECT_EQ(byPass->GetIndexCount(), 15);
}

// More sub-meshes than the setter keeps on its stack, in scattered vertex ranges: each one's
// vertex range as SetIndices gives it; an index out of range in the last one refuses the call.
TEST_F(MeshTest, TriangleIndicesOfManySubMeshesKeepTheirVertexRanges) {
    constexpr int kSubMeshes = 40;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> counts;
    for (int i = 0; i < kSubMeshes; ++i) {
        // The start jumps about as i grows: 0, 7, 14 up to 49 for i = 7, then 6 for i = 8. The
        // largest index any triangle can hold is 49 + 4 = 53, inside the 60 vertices.
        const auto base = static_cast<uint16_t>((i * 7) % 50);
        // The smallest index sits in the middle, so a range taken from the first index alone would
        // be wrong. The largest is base + 3 in the first place, or base + 4 in the last place when
        // i % 4 is 3, which makes the vertex count 4 or 5.
        const uint16_t triangle[] = {static_cast<uint16_t>(base + 3), base,
                                     static_cast<uint16_t>(base + 1 + i % 4)};
        indices.insert(indices.end(), std::begin(triangle), std::end(triangle));
        // Sub-meshes 4, 9, 14 and so on up to 39 are empty, and their triangle is taken out again
        // below. That leaves 32 triangles, or 96 indices, packed without gaps.
        counts.push_back(i % 5 == 4 ? 0u : 3u);
        if (counts.back() == 0)
            indices.resize(indices.size() - 3);
    }
    Mesh* byPass = MakeLine(60);
    Mesh* bySubMesh = MakeLine(60);
    bySubMesh->SetSubMeshCount(kSubMeshes);
    // Running position of the current sub-mesh's first index in the packed list; an empty sub-mesh
    // leaves it where it is.
    std::size_t at = 0;
    for (int i = 0; i < kSubMeshes; ++i) {
        ASSERT_TRUE(bySubMesh->SetIndices(indices.data() + at, counts[i], i, kMeshTopologyTriangles,
                                          kIndices16Bit));
        at += counts[i];
    }
    ASSERT_TRUE(byPass->SetTriangleIndices16(indices.data(), counts.data(), kSubMeshes));
    EXPECT_EQ(byPass->GetIndexBuffer(), bySubMesh->GetIndexBuffer());
    for (int i = 0; i < kSubMeshes; ++i) {
        EXPECT_EQ(byPass->GetSubMesh(i).firstVertex, bySubMesh->GetSubMesh(i).firstVertex) << i;
        EXPECT_EQ(byPass->GetSubMesh(i).vertexCount, bySubMesh->GetSubMesh(i).vertexCount) << i;
    }
    std::vector<uint16_t> bad = indices;
    // The value 60 equals the vertex count. Since sub-mesh 39 is empty, this last index belongs to
    // sub-mesh 38, so the whole list has to be checked before the old data may be replaced.
    bad.back() = 60;
    EngineLogCapture log;
    EXPECT_FALSE(byPass->SetTriangleIndices16(bad.data(), counts.data(), kSubMeshes));
    EXPECT_EQ(byPass->GetIndexBuffer(), bySubMesh->GetIndexBuffer());
    EXPECT_EQ(byPass->GetSubMesh(kSubMeshes - 1).vertexCount,
              bySubMesh->GetSubMesh(kSubMeshes - 1).vertexCount);
}

TEST_F(MeshTest, SetIndicesChecks) {
    // One call of SetIndices and its outcome: either the exact message logged once, or no message
    // expected and success.
    struct Case {
        const char* what;
        const void* indices;
        uint32_t count;
        int subMesh, topology;
        uint32_t flags;
        const char* error; // null: succeeds
    };
    const uint16_t four[4] = {0, 1, 2, 3};
    const uint16_t tooLarge[3] = {0, 1, 4};
    // The table mixes refusals with two calls that look wrong but are accepted: four indices are
    // fine for quads, and a null source is fine with kDontAssignIndices, which makes room for the
    // six indices without reading any.
    const Case cases[] = {
        {"null source", nullptr, 3, 0, 0, kIndices16Bit,
         "failed setting triangles. triangles is NULL"},
        {"sub-mesh out of range", four, 3, 1, 0, kIndices16Bit,
         "Failed setting triangles. Submesh index is out of bounds."},
        {"triangles not in threes", four, 4, 0, 0, kIndices16Bit,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of "
         "3."},
        {"quads of four", four, 4, 0, kMeshTopologyQuads, kIndices16Bit, nullptr},
        {"index equal to the vertex count", tooLarge, 3, 0, 0, kIndices16Bit,
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"reserve without a source", nullptr, 6, 0, 0, kDontAssignIndices, nullptr},
    };
    for (const Case& c : cases) {
        // A new mesh for each case starts with no indices, so an index count of 0 after a refusal
        // proves that nothing was stored. The log is captured after the mesh is built and sees
        // only what SetIndices reports.
        Mesh* mesh = MakeLine(4);
        EngineLogCapture log;
        const bool ok = mesh->SetIndices(c.indices, c.count, c.subMesh, c.topology, c.flags);
        EXPECT_EQ(ok, c.error == nullptr) << c.what;
        if (c.error != nullptr) {
            EXPECT_EQ(log.CountExact(c.error), 1) << c.what;
            EXPECT_EQ(mesh->GetIndexCount(), 0) << c.what;
        } else {
            EXPECT_EQ(mesh->GetIndexCount(), int(c.count)) << c.what;
        }
    }
}

TEST_F(MeshTest, TrianglesAndPrimitiveCounts) {
    Mesh* mesh = MakeLine(4);
    const uint16_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 0, kMeshTopologyQuads, kIndices16Bit));
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    // A quad is split along the diagonal from its first corner: 0, 1, 2, 3 becomes (0,1,2) and
    // (0,2,3). The primitive count below follows the same split and says 2 for one quad.
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2);

    struct Case {
        int topology;
        uint32_t count;
        int primitives;
    };
    // For n indices a triangle strip gives n - 2 primitives, a line strip n - 1, lines n / 2 and
    // points n. The strip of 2 and the line strip of 1 are too short for a single primitive and
    // must give 0.
    const Case cases[] = {{kMeshTopologyTriangleStrip, 2, 0},
                          {kMeshTopologyLineStrip, 1, 0},
                          {kMeshTopologyLines, 4, 2},
                          {kMeshTopologyPoints, 3, 3},
                          {kMeshTopologyTriangleStrip, 4, 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mesh->SetIndices(quad, c.count, 0, c.topology, kIndices16Bit));
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives) << c.topology;
    }
    ASSERT_TRUE(mesh->SetIndices(quad, 2, 0, kMeshTopologyLines, kIndices16Bit));
    EngineLogCapture log;
    // The vector still holds the six indices of the quad, so finding it empty shows that a refused
    // request clears the output as well.
    mesh->GetTriangles(triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(log.CountExact("Failed getting triangles. Submesh topology is lines or points."), 1);
    // The mesh has one sub-mesh, so 4 is beyond the end. This refusal has its own message,
    // distinct from the one for topology.
    mesh->GetTrianglesOfSubmesh(triangles, 4);
    EXPECT_EQ(log.CountExact("Failed getting triangles. Submesh index is out of bounds."), 1);

    // A sub-mesh without indices adds nothing; one of lines or points is refused all the same.
    struct Empty {
        int topology;
        bool refused;
    };
    const Empty empties[] = {{kMeshTopologyTriangles, false}, {kMeshTopologyTriangleStrip, false},
                             {kMeshTopologyQuads, false},     {kMeshTopologyLines, true},
                             {kMeshTopologyLineStrip, true},  {kMeshTopologyPoints, true}};
    for (const Empty& e : empties) {
        // A null source with a count of 0 is accepted and empties the sub-mesh while setting its
        // topology; in SetIndicesChecks a null source with a count of 3 is refused.
        ASSERT_TRUE(mesh->SetIndices(nullptr, 0, 0, e.topology, kIndices16Bit));
        // The capture lives across the whole loop, so it is cleared here to count the messages of
        // this one request. The leftover 7 put into the vector next shows whether the call empties
        // it.
        log.Clear();
        triangles = {7};
        mesh->GetTrianglesOfSubmesh(triangles, 0);
        EXPECT_TRUE(triangles.empty()) << e.topology;
        EXPECT_EQ(log.CountExact("Failed getting triangles. Submesh topology is lines or points."),
                  e.refused ? 1 : 0)
            << e.topology;
    }
}

TEST_F(MeshTest, BoundsIncludeBlendShapesButSubMeshBoundsDoNot) {
    Mesh* mesh = MakeLine(3);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    // The shape moves vertex 1 up by 4 and leaves x alone. It is added to the vertex list
    // directly, with no shape or channel around it, and RecalculateBounds counts it all the same.
    BlendShapeVertex moved;
    moved.vertex = Vector3f(0.0f, 4.0f, 0.0f);
    moved.index = 1;
    mesh->GetBlendShapeData().vertices.push_back(moved);
    mesh->RecalculateBounds();
    // The vertices span x from 0 to 2, and the moved one stretches y from 0 to 4. Boxes are kept
    // as a center and half the size: center (1, 2), extent (1, 2).
    EXPECT_EQ(mesh->GetBounds().center.x, 1.0f);
    EXPECT_EQ(mesh->GetBounds().extent.x, 1.0f);
    EXPECT_EQ(mesh->GetBounds().center.y, 2.0f);
    EXPECT_EQ(mesh->GetBounds().extent.y, 2.0f);
    // The sub-mesh box is built from the unmoved positions, where y is 0 throughout, so its height
    // stays 0.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.extent.y, 0.0f);
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.extent.x, 1.0f);
}

TEST_F(MeshTest, ResizeClearAndLayouts) {
    Mesh* mesh = MakeLine(3);
    // The return value is the mask of channels that were added. Asking for the layout the mesh
    // already has adds none and gives 0; the next call adds the two texture coordinate channels
    // and reports both.
    EXPECT_EQ(mesh->ReformatVertices(3, kVertexChannelMaskPosition), 0u);
    EXPECT_EQ(mesh->ReformatVertices(3, kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0 |
                                            kVertexChannelMaskTexCoord1),
              kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1);
    auto uv0 = mesh->GetVertexData().GetChannelIterator<float[2]>(kShaderChannelTexCoord0);
    (*uv0)[0] = 0.25f;
    (*uv0)[1] = 0.75f;
    // The second texture coordinate has no constant default: it starts as a copy of the first.
    // Vertex 0 therefore gets 0.75 in its second component, the value written through uv0 just
    // above.
    mesh->InitChannelsToDefault(0, 1, kVertexChannelMaskTexCoord1);
    auto uv1 = mesh->GetVertexData().GetChannelIterator<float[2]>(kShaderChannelTexCoord1);
    EXPECT_EQ((*uv1)[1], 0.75f);
    mesh->AddColorChannelIfNeeded(kVertexChannelMaskColor);
    EXPECT_EQ(*mesh->GetVertexData().GetChannelIterator<uint32_t>(kShaderChannelColor),
              0xFFFFFFFFu);
    const uint32_t channels = mesh->GetAvailableChannels();
    // The argument decides whether the channel layout survives. With true the vertices go and the
    // channels stay, so the mesh can be refilled in the same format; with false both go.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetAvailableChannels(), channels);
    EXPECT_EQ(mesh->GetVertexCount(), 0);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
}

TEST_F(MeshTest, BoneWeightsTablesAndBounds) {
    Mesh* mesh = MakeLine(2);
    EngineLogCapture log;
    // One influence for two vertices. The array must have exactly one entry per vertex, or be
    // empty to remove the skin.
    BoneInfluence one[1]{};
    EXPECT_FALSE(mesh->SetBoneWeights(one, 1));
    EXPECT_EQ(log.CountExact("Mesh.boneWeights is out of bounds. The supplied array needs to be "
                             "the same size as the Mesh.vertices array."),
              1);
    BoneInfluence two[2]{};
    // Vertex 0 spreads its weight over three slots so that the reduction to two has something to
    // drop. Vertex 1 has its whole weight in the last slot, on bone 3, so code that looks at the
    // first slots alone would miss it.
    two[0].weight[0] = 0.6f;
    two[0].weight[1] = 0.2f;
    two[0].weight[2] = 0.2f;
    two[0].boneIndex[1] = 1;
    two[1].weight[0] = 0.0f;
    two[1].weight[3] = 1.0f;
    two[1].boneIndex[3] = 3;
    ASSERT_TRUE(mesh->SetBoneWeights(two, 2));
    // Adding influences switches the mesh to the skinned layout, in which stream 0 of this mesh
    // holds nothing but the positions.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, kVertexChannelMaskPosition);
    EXPECT_TRUE(mesh->GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSkinned));
    const auto* reduced = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    // The two largest weights are kept and scaled to add up to 1 again: 0.6 / 0.8 = 0.75 and 0.2 /
    // 0.8 = 0.25. A request for three influences per vertex has no table and gives null.
    EXPECT_FLOAT_EQ(reduced[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(reduced[0].weight[1], 0.25f);
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 3);
    // Five bind poses make five boxes, one for each bone, although the highest bone index in use
    // is 3.
    mesh->GetBindPose().assign(5, Identity());
    const std::vector<MinMaxAABB>& bounds = mesh->GetCachedBoneBounds();
    ASSERT_EQ(bounds.size(), 5u);
    EXPECT_FALSE(bounds[0].IsEmpty());
    // Vertex 1 also names bone 0, in its unused slots with weight 0. The box of bone 0 ends at x =
    // 0, so slots without weight do not count; otherwise it would reach 1.
    EXPECT_EQ(bounds[0].max.x, 0.0f);
    EXPECT_FALSE(bounds[3].IsEmpty());
    EXPECT_EQ(bounds[3].min.x, 1.0f);
    // Bones 2 and 4 move no vertex, and their boxes stay empty rather than collapsing to a point
    // at the origin.
    EXPECT_TRUE(bounds[2].IsEmpty());
    EXPECT_TRUE(bounds[4].IsEmpty());
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetSkin().empty());
}

// A refused weight array keeps the influences but still drops the cached tables; the layout
// follows the influences and the blend shapes; blend-shape offsets widen a bone's box.
TEST_F(MeshTest, BoneWeightsRefusalLayoutAndBlendShapeBoneBounds) {
    Mesh* mesh = MakeLine(2);
    // A second channel is added so that the layouts can be told apart: the positions can then
    // share a stream with the texture coordinates or have one of their own.
    mesh->ReformatVertices(2, kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0);
    auto it = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    *it = Vector3f(0, 0, 0);
    ++it;
    *it = Vector3f(1, 0, 0);
    BoneInfluence skin[2]{};
    skin[0].weight[0] = 1.0f;
    skin[1].weight[0] = 1.0f;
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    EXPECT_TRUE(mesh->GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSkinned));
    mesh->GetBindPose().assign(1, Identity());
    // Both vertices hang on bone 0 and the pose is the identity, so the box runs from x = 0 to 1.
    // This first request also fills the cache that the next step depends on.
    EXPECT_EQ(mesh->GetCachedBoneBounds()[0].max.x, 1.0f);

    // The bind pose moves by 10 in x; the refused call must drop the stale box.
    Matrix4x4f moved = Identity();
    moved.Get(0, 3) = 10.0f;
    // Changing the pose through the reference does not touch the cached boxes. After the refused
    // call the box is worked out anew: 1 + 10 = 11, where a leftover one would still say 1.
    mesh->GetBindPose()[0] = moved;
    EngineLogCapture log;
    EXPECT_FALSE(mesh->SetBoneWeights(skin, 1));
    EXPECT_EQ(mesh->GetSkin().size(), 2u) << "influences kept";
    EXPECT_EQ(mesh->GetCachedBoneBounds()[0].max.x, 11.0f) << "cached box dropped";

    // Vertex 0 is pushed to z = 2 by a shape: the box reaches it.
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // One moved vertex, one shape made of it, one channel with that shape as its only frame, and
    // one full weight for the frame: the four lists have to agree with each other.
    shapes.vertices.push_back(BlendShapeVertex{{0, 0, 2}, {0, 0, 0}, {0, 0, 0}, 0});
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    shapes.channels.push_back(MeshBlendShapeChannel{"up", 1u, 0, 1});
    shapes.fullWeights.push_back(100.0f);
    // The pose goes back to the identity, and setting the same influences again drops the cached
    // box, because edits made through the references do not.
    mesh->GetBindPose()[0] = Identity();
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    const MinMaxAABB box = mesh->GetCachedBoneBounds()[0];
    EXPECT_EQ(box.min.z, 0.0f);
    EXPECT_EQ(box.max.z, 2.0f);

    // No influences: the blend shapes still ask for the skinned layout; without them it goes.
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSkinned));
    // Clearing works on the shape data alone. The layout is chosen again in SetBoneWeights, so the
    // call is repeated, still without influences, before the layout is checked.
    shapes.Clear();
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_FALSE(mesh->GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSkinned));
    EXPECT_TRUE(mesh->GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSingle));
}

TEST_F(MeshTest, DeviceBufferFollowsTheData) {
    Mesh* mesh = MakeLine(3);
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskPosition), nullptr); // no indices
    mesh->ReformatVertices(3, kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    VBO* vbo = mesh->GetSharedVBO(kVertexChannelMaskPosition);
    ASSERT_NE(vbo, nullptr);
    auto* buffered = static_cast<NullVBO*>(vbo);
    EXPECT_EQ(buffered->GetBufferedVertexCount(), 3);
    EXPECT_EQ(buffered->GetIndices(), (std::vector<uint16_t>{0, 1, 2}));
    // Handing out the buffer also uploads the pending data, which clears the dirty mark. The
    // auxiliary flag stays off since no hint has been given yet.
    EXPECT_FALSE(mesh->GetVerticesDirty());
    EXPECT_FALSE(vbo->GetAuxFlag());
    // uv1 is described with uv0's data.
    const VertexBufferData described = mesh->BuildVertexBufferData(0);
    EXPECT_EQ(described.channels[kShaderChannelTexCoord1].offset,
              described.channels[kShaderChannelTexCoord0].offset);
    EXPECT_NE(described.streams[0].channelMask & kVertexChannelMaskTexCoord1, 0u);
    // Colour asked for: the mesh gets white colours.
    mesh->GetSharedVBO(kVertexChannelMaskColor);
    EXPECT_NE(mesh->GetAvailableChannels() & kVertexChannelMaskColor, 0u);
    EXPECT_NE(mesh->GetDeviceBufferChannels() & kVertexChannelMaskColor, 0u);
    // No indices any more: the buffer goes at the next update.
    mesh->SetSubMeshCount(0);
    // An empty channel mask with the second argument set reports a change without naming any
    // vertex channel, so the next request looks at the mesh again and finds nothing to draw.
    mesh->SetChannelsDirty(0, true);
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskPosition), nullptr);
    // A hinted mesh hands the hint to the buffer it makes.
    mesh->SetDeviceBufferHint(true);
    mesh->SetSubMeshCount(1);
    ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    VBO* hinted = mesh->GetSharedVBO(kVertexChannelMaskPosition);
    ASSERT_NE(hinted, nullptr);
    EXPECT_TRUE(hinted->GetAuxFlag());
}

// The shared buffer is refilled only when the mesh changed, a new channel is asked for, or a
// dynamic mesh's buffer lost its contents.
TEST_F(MeshTest, TheSharedBufferIsRefilledOnlyWhenItMustBe) {
    // One change made between two requests for the shared buffer, and the number of uploads the
    // second request may cause.
    struct Case {
        const char* what;
        bool dynamic;
        std::function<void(Mesh&, CountingVBO&)> between;
        uint32_t asked;
        int uploads; // vertex uploads of the second request
    };
    // Every case starts from a buffer holding positions and the first texture coordinates. Normals
    // exist in the mesh but are left out of the first request, which is why asking for them later
    // counts as a new channel.
    const Case cases[] = {
        {"fewer channels", false, [](Mesh&, CountingVBO&) {}, kVertexChannelMaskPosition, 0},
        {"the same channels", false, [](Mesh&, CountingVBO&) {},
         kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0, 0},
        {"a new channel", false, [](Mesh&, CountingVBO&) {},
         kVertexChannelMaskPosition | kVertexChannelMaskNormal, 1},
        {"changed positions", false,
         [](Mesh& m, CountingVBO&) { m.SetChannelsDirty(kVertexChannelMaskPosition, false); },
         kVertexChannelMaskPosition, 1},
        {"lost contents of a dynamic mesh", true, [](Mesh&, CountingVBO& vbo) { vbo.lost = true; },
         kVertexChannelMaskPosition, 1},
        {"lost contents of a static mesh", false, [](Mesh&, CountingVBO& vbo) { vbo.lost = true; },
         kVertexChannelMaskPosition, 0},
    };
    const uint16_t tri[3] = {0, 1, 2};
    for (const Case& c : cases) {
        Mesh* mesh = MakeLine(3);
        mesh->ReformatVertices(3, kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0 |
                                      kVertexChannelMaskNormal);
        ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
        if (c.dynamic)
            mesh->MarkDynamic();
        // The first request fills the buffer once, and the assertion on that single upload lets
        // the later check subtract 1 and be left with the second request's uploads.
        auto* vbo = static_cast<CountingVBO*>(
            mesh->GetSharedVBO(kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0));
        ASSERT_NE(vbo, nullptr) << c.what;
        ASSERT_EQ(vbo->vertexUploads, 1) << c.what;
        c.between(*mesh, *vbo);
        // A refill must reuse the same buffer object, so the pointer is compared as well as the
        // upload count.
        EXPECT_EQ(mesh->GetSharedVBO(c.asked), vbo) << c.what;
        EXPECT_EQ(vbo->vertexUploads - 1, c.uploads) << c.what;
        // The buffer's channels never shrink.
        EXPECT_EQ(mesh->GetDeviceBufferChannels() &
                      (kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0),
                  kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0)
            << c.what;
    }
}

TEST_F(MeshTest, DataChangesWaitForTheRenderFenceOnce) {
    // Each operation that changes vertex or index data waits on a pending fence first, once;
    // one that changes nothing does not wait.
    const Vector3f five[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}};
    const uint32_t tri[3] = {0, 1, 2};
    BoneInfluence skin[3] = {};
    for (BoneInfluence& b : skin)
        b.weight[0] = 1.0f;
    // An operation on the first mesh, with a second one as the source for the copying calls, and
    // whether it has to wait.
    struct Case {
        const char* name;
        std::function<void(Mesh&, Mesh&)> change;
        bool waits;
    };
    // The two reformat cases differ only in the vertex count: 4 changes the data of a three-vertex
    // mesh and waits, while 3 leaves everything as it is and does not.
    const Case cases[] = {
        {"ResizeVertices, changed",
         [](Mesh& m, Mesh&) { m.ReformatVertices(4, kVertexChannelMaskPosition); }, true},
        {"ResizeVertices, unchanged",
         [](Mesh& m, Mesh&) { m.ReformatVertices(3, kVertexChannelMaskPosition); }, false},
        {"SetVertices", [&](Mesh& m, Mesh&) { m.SetVertices(five, 3); }, true},
        {"SetNormals", [&](Mesh& m, Mesh&) { m.SetNormals(five, 3); }, true},
        {"SetTriangles", [&](Mesh& m, Mesh&) { m.SetTriangles(tri, 3, 0, 0); }, true},
        {"SetSubMeshCount", [](Mesh& m, Mesh&) { m.SetSubMeshCount(2); }, true},
        {"Clear", [](Mesh& m, Mesh&) { m.Clear(true); }, true},
        {"SetBoneWeights", [&](Mesh& m, Mesh&) { m.SetBoneWeights(skin, 3); }, true},
        {"CopyIndicesFrom", [](Mesh& m, Mesh& other) { m.CopyIndicesFrom(other); }, true},
        {"CopyTransformed, same layout",
         [](Mesh& m, Mesh& other) { m.CopyTransformed(other, Identity()); }, true},
    };
    for (const Case& c : cases) {
        Mesh* mesh = MakeLine(3);
        Mesh* other = MakeLine(3, 1.0f);
        // The fence is set after the mesh has been built, since building it changes vertex data
        // too and would use the fence up. Clearing the record next leaves only waits caused by the
        // operation under test.
        mesh->SetRenderFence(7);
        g_Device->waited.clear();
        c.change(*mesh, *other);
        EXPECT_EQ(g_Device->waited, c.waits ? std::vector<uint32_t>{7} : std::vector<uint32_t>{})
            << c.name;
        // Waited once: the fence is no longer pending.
        c.change(*mesh, *other);
        EXPECT_LE(g_Device->waited.size(), 1u) << c.name;
    }
}

TEST_F(MeshTest, UnreadableMeshDropsItsCopiesAfterLoad) {
    Mesh* mesh = MakeLine(3);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    // Readability is turned off before the mesh awakes, because the awakening is the step that
    // uploads the data and then decides whether the copies in memory may go.
    mesh->SetIsReadable(false);
    // With colours already there the upload changes no layout: only the drop of the copies waits.
    mesh->ReformatVertices(3, kVertexChannelMaskPosition | kVertexChannelMaskColor);
    mesh->SetRenderFence(9);
    g_Device->waited.clear();
    mesh->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(g_Device->waited, std::vector<uint32_t>{9}); // before the copies go
    // The vertex count outlives the vertex data: it still says 3 while the data pointer is null.
    // The indices, by contrast, are reported as gone.
    EXPECT_EQ(mesh->GetVertexCount(), 3);
    EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(mesh->GetIndexCount(), 0);
    EXPECT_NE(mesh->GetMeshNumber(), 0);

    Mesh* skinned = MakeLine(3);
    ASSERT_TRUE(skinned->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    // The influences are all zero, but their presence is enough: a skinned mesh keeps its vertices
    // and indices in memory even when it is marked unreadable.
    BoneInfluence influences[3]{};
    ASSERT_TRUE(skinned->SetBoneWeights(influences, 3));
    skinned->SetIsReadable(false);
    skinned->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_NE(skinned->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(skinned->GetIndexCount(), 3);
}

TEST_F(MeshTest, SerializedBytesAreExact) {
    Mesh* mesh = MakeLine(3, 2.0f);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit));
    mesh->RecalculateBounds();
    Matrix4x4f pose = Identity();
    pose.Get(0, 3) = 5.0f; // translation x
    pose.Get(1, 3) = 6.0f;
    pose.Get(2, 3) = 7.0f;
    mesh->GetBindPose().push_back(pose);
    const std::vector<uint8_t> bytes = Write(*mesh);

    // The expected bytes are put together field by field in the order the mesh writes them, so a
    // field that is added, moved or resized shows up as a difference.
    std::vector<uint8_t> expected;
    Put<int32_t>(expected, 0); // empty name
    Put<int32_t>(expected, 1); // one sub-mesh
    // The record of the sub-mesh; the two threes are its index count and its vertex count. Its box
    // follows as center (1, 2, 0) and extent (1, 0, 0), from x = 0 to 2 at the fixed height 2.
    for (uint32_t v : {0u, 3u, 0u, 0u, 3u})
        Put<uint32_t>(expected, v);
    for (float f : {1.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        Put<float>(expected, f);
    // The four lists of the blend-shape data, each written as a length of 0.
    for (int i = 0; i < 4; ++i)
        Put<int32_t>(expected, 0); // blend shapes
    Put<int32_t>(expected, 1);
    // The matrix goes out row by row, so the translation 5, 6, 7 appears at the end of each of the
    // first three rows and not together at the end.
    for (float f : {1.0f, 0.0f, 0.0f, 5.0f, 0.0f, 1.0f, 0.0f, 6.0f, 0.0f, 0.0f, 1.0f, 7.0f, 0.0f,
                    0.0f, 0.0f, 1.0f})
        Put<float>(expected, f);
    Put<int32_t>(expected, 0); // bone name hashes
    Put<uint32_t>(expected, 0);
    for (uint8_t b : {0, 0, 1, 0, 0})
        Put<uint8_t>(expected, b);
    // Five single bytes were written, and three zeros bring them to 8 so that the next length
    // starts on a multiple of four.
    expected.resize(expected.size() + 3, 0);
    // The index buffer's length is counted in bytes: three indices of two bytes each. The
    // alignment bytes after them are not part of it.
    Put<int32_t>(expected, 6);
    for (uint8_t b : {0, 0, 1, 0, 2, 0, 0, 0}) // three indices and two bytes of alignment
        Put<uint8_t>(expected, b);
    Put<int32_t>(expected, 0); // skin
    Put<uint32_t>(expected, 1);
    Put<uint32_t>(expected, 3);
    Put<int32_t>(expected, 6);
    for (int c = 0; c < 6; ++c)
        for (uint8_t b :
             (c == 0 ? std::vector<uint8_t>{0, 0, 0, 3} : std::vector<uint8_t>{0, 0, 0, 0}))
            Put<uint8_t>(expected, b);
    // Four streams are written even though one is in use. The 12 is the size of one vertex, three
    // floats of four bytes, and the unused streams are all zeros.
    Put<int32_t>(expected, 4);
    for (int s = 0; s < 4; ++s) {
        Put<uint32_t>(expected, s == 0 ? 1 : 0);
        Put<uint32_t>(expected, 0);
        Put<uint32_t>(expected, s == 0 ? 12 : 0);
    }
    // The size of the vertex data in bytes: 3 vertices of 12 bytes.
    Put<int32_t>(expected, 36);
    for (int i = 0; i < 3; ++i)
        for (float f : {float(i), 2.0f, 0.0f})
            Put<float>(expected, f);
    // The packed form is unused here, but its empty vectors still take space: 5 of 20 bytes and
    // then 6 of 12 bytes, 172 in all.
    for (int v = 0; v < 5; ++v) { // packed vectors with a range, all empty
        for (int k = 0; k < 4; ++k)
            Put<int32_t>(expected, 0);
        Put<int32_t>(expected, 0);
    }
    for (int v = 0; v < 6; ++v) { // packed vectors without a range
        Put<int32_t>(expected, 0);
        Put<int32_t>(expected, 0);
        Put<int32_t>(expected, 0);
    }
    // The box of the whole mesh. It equals the sub-mesh box above because there are no blend
    // shapes to widen it.
    for (float f : {1.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        Put<float>(expected, f);
    Put<int32_t>(expected, 0);
    // The sizes are compared first and a difference ends the test, which tells a missing or extra
    // field apart from a wrong value.
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes, expected);

    Mesh* back = MakeMesh();
    Read(*back, bytes);
    EXPECT_EQ(back->GetVertexCount(), 3);
    EXPECT_EQ(back->GetIndexCount(), 3);
    EXPECT_EQ(back->GetBindPose()[0].Get(1, 3), 6.0f);
    // Writing the loaded mesh again must give the same bytes, so whatever the format stores
    // survives a full round trip, including fields not checked one by one.
    EXPECT_EQ(Write(*back), bytes);
}

TEST_F(MeshTest, ReadMeshesThatDoNotAddUpAreRefused) {
    // A way to make a mesh inconsistent and the message that reading it back must log.
    struct Case {
        const char* what;
        std::function<void(Mesh&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"index beyond the vertices",
         [](Mesh& m) {
             // SetIndices would refuse an index of 9, so the call only reserves room for three,
             // and the values are reached through the sub-mesh's index pointer, which checks
             // nothing.
             const uint16_t bad[3] = {0, 1, 2};
             m.SetIndices(bad, 3, 0, kMeshTopologyTriangles, kIndices16Bit | kDontAssignIndices);
             m.GetSubMeshIndices(0)[2] = 9;
         },
         "Mesh indices reference vertices beyond the vertex count"},
        {"bone index beyond the bind poses",
         [](Mesh& m) {
             BoneInfluence in[3]{};
             // Two bind poses allow bones 0 and 1, so 2 is the first bad index. Its weight is 0,
             // and the mesh is refused nevertheless: the index is judged regardless of the weight.
             in[1].boneIndex[0] = 2;
             m.SetBoneWeights(in, 3);
             m.GetBindPose().assign(2, Identity());
         },
         "Mesh bone indices lie outside the bind poses"},
        {"blend-shape frames beyond the shapes",
         [](Mesh& m) {
             // The channel claims one frame starting at 0 while the list of shapes is empty, so
             // even its first frame lies outside.
             MeshBlendShapeChannel channel;
             channel.frameIndex = 0;
             channel.frameCount = 1;
             m.GetBlendShapeData().channels.push_back(channel);
         },
         "Mesh blend shape channel frames lie outside the shapes"},
        {"blend-shape vertex beyond the vertices",
         [](Mesh& m) {
             BlendShapeVertex v;
             // A mesh of three vertices has indices 0 to 2, so 3 is just past the end.
             v.index = 3;
             m.GetBlendShapeData().vertices.push_back(v);
         },
         "Mesh blend shape references vertices beyond the vertex count"},
    };
    for (const Case& c : cases) {
        Mesh* mesh = MakeLine(3);
        c.spoil(*mesh);
        // Writing does not stop on the inconsistent data; the checks belong to the reading side,
        // so the damage reaches the bytes and Read has to find it.
        const std::vector<uint8_t> bytes = Write(*mesh);
        Mesh* back = MakeMesh();
        EngineLogCapture log;
        Read(*back, bytes);
        EXPECT_EQ(log.CountExact(c.error), 1) << c.what;
        // A refused mesh is not left half filled. It ends up like a new one, with no vertices, no
        // indices and one empty sub-mesh, even though parts of the data were sound.
        EXPECT_EQ(back->GetVertexCount(), 0) << c.what;
        EXPECT_EQ(back->GetIndexCount(), 0) << c.what;
        EXPECT_EQ(back->GetSubMeshCount(), 1) << c.what;
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
