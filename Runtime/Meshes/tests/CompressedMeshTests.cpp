// The quantised mesh form: bit layouts, skin weights in 31sts, round trips per level and the
// checks of stored counts.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Meshes/CompressedMesh.h"
#include "Meshes/Mesh.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Checks the quantised mesh form from the bottom up: first the packed integer, float and
// quaternion vectors on their own, then whole meshes through Compress and Decompress, and last
// through serialized bytes. MakeQuad supplies a mesh with all channels, and the fixture's Write
// and Read carry it through the binary streams, where the mesh's compression level selects the
// packed form. Other tests fill or damage the fields of a CompressedMesh by hand, to pin down its
// decoding rules and the stored counts it refuses.
TEST(PackedVectorTest, IntBitLayouts) {
    struct Case {
        std::vector<uint32_t> values;
        int bits;
        std::vector<uint8_t> bytes;
    };
    // Values are packed from the lowest bit up with no padding between them, at the smallest width
    // that holds the largest one. For {3, 1, 2} that is 2 bits each: 3 + (1 << 2) + (2 << 4) = 39
    // = 0x27. Three 5-bit values need 15 bits and so fill two bytes, and all-zero input takes no
    // bits at all.
    const Case cases[] = {
        {{}, 0, {}},
        {{0, 0, 0}, 0, {}},
        {{1, 0, 1, 1}, 1, {0x0D}},
        {{3, 1, 2}, 2, {0x27}},
        {{5, 7}, 3, {0x3D}},
        {{31, 1, 0}, 5, {0x3F, 0x00}},
        {{0xFFFFFFFFu}, 32, {0xFF, 0xFF, 0xFF, 0xFF}},
        {{1u << 24}, 25, {0x00, 0x00, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        PackedIntVector packed;
        packed.PackInts(c.values.data(), int(c.values.size()));
        EXPECT_EQ(packed.m_BitSize, c.bits);
        EXPECT_EQ(packed.m_Data, c.bytes);
        // Sized from the input, because the data alone does not tell the count: three zeros are
        // stored as no bytes and must still come back as three zeros.
        std::vector<uint32_t> back(c.values.size());
        packed.UnpackInts(back.data());
        EXPECT_EQ(back, c.values);
    }
}

TEST(PackedVectorTest, FloatsWithRangeAndWidening) {
    const float values[4] = {0.0f, 1.0f, 0.5f, 0.25f};
    PackedFloatVector packed;
    // The arguments after the pointer are floats per vertex, byte stride, vertex count, bits per
    // value and whether the width follows the range.
    packed.PackFloats(values, 1, 4, 4, 8, false);
    EXPECT_EQ(packed.m_Start, 0.0f);
    EXPECT_EQ(packed.m_Range, 1.0f);
    // Values are scaled to 0..255 and cut, not rounded: 0.5 gives 127.5 and is stored as 127, and
    // 0.25 gives 63.75 and is stored as 63. The error can therefore come close to a whole step,
    // which is why the tolerance below is 1/255.
    EXPECT_EQ(packed.m_Data, (std::vector<uint8_t>{0x00, 0xFF, 0x7F, 0x3F}));
    float back[4];
    packed.UnpackFloats(back, 1, 4, 0, -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back[i], values[i], 1.0f / 255.0f);

    // With widening on, the 10 bits asked for change by one for each doubling or halving of the
    // range, so the step stays near 1/1024: a range of 8 takes 13 bits, and 0.5 takes 9. A range
    // of 0, which has no logarithm, keeps the 10 bits, and a huge range stops at 32.
    struct Widen {
        float range;
        int bits;
    };
    for (const Widen& w : {Widen{1.0f, 10}, Widen{8.0f, 13}, Widen{4.0f, 12}, Widen{0.5f, 9},
                           Widen{0.0f, 10}, Widen{1e30f, 32}}) {
        const float pair[2] = {0.0f, w.range};
        PackedFloatVector uv;
        uv.PackFloats(pair, 1, 4, 2, 10, true);
        EXPECT_EQ(uv.m_BitSize, w.bits) << w.range;
        float out[2];
        uv.UnpackFloats(out, 1, 4, 0, -1);
        // A zero range is the risky row, since scaling by it would divide zero by zero.
        EXPECT_FALSE(std::isnan(out[0]) || std::isnan(out[1])) << w.range;
    }
}

// A value that is not a number (a damaged mesh) packs as the range's start; the others keep
// their quanta.
TEST(PackedVectorTest, ANaNPacksAsTheStart) {
    const float values[3] = {0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f};
    PackedFloatVector packed;
    packed.PackFloats(values, 1, 4, 3, 8, false);
    EXPECT_EQ(packed.m_Start, 0.0f);
    EXPECT_EQ(packed.m_Range, 1.0f);
    // The NaN takes no part in finding the range, so 1.0 still packs as 0xFF.
    EXPECT_EQ(packed.m_Data, (std::vector<uint8_t>{0x00, 0x00, 0xFF}));
    float back[3];
    packed.UnpackFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[1], 0.0f);
    EXPECT_NEAR(back[2], 1.0f, 1.0f / 255.0f);
}

TEST(PackedVectorTest, Quaternions) {
    // Each quaternion takes 32 bits: 3 for the component of largest magnitude and its sign, and
    // the rest for the other three components. The dropped one is rebuilt from unit length.
    const float quats[8] = {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, -0.5f, 0.5f, -0.5f};
    PackedQuatVector packed;
    packed.PackQuaternions(quats, 2);
    ASSERT_EQ(packed.m_Data.size(), 8u);
    // The low two bits hold the index of the dropped component and the third bit is set when it is
    // negative, so a negative w gives 3 + 4 = 7 further down.
    EXPECT_EQ(packed.m_Data[0] & 7, 3); // winner w, positive
    EXPECT_EQ(packed.m_Data[4] & 7, 0); // ties keep x
    float back[8];
    packed.UnpackQuaternions(back);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(back[i], quats[i], 0.01f) << i;
    // 0 has no exact code: x comes back as 255 of 9 bits, y and z as 511 of 10 bits, and w
    // from the three in single precision.
    EXPECT_NEAR(back[0], -0.0019569f, 1e-7f);
    // A code c of n bits decodes to 2c / (2^n - 1) - 1. For y that is 2 * 511 / 1023 - 1 =
    // -1/1023, and for x, with 9 bits, 2 * 255 / 511 - 1 = -1/511.
    EXPECT_NEAR(back[1], -0.00097752f, 1e-8f);
    EXPECT_NEAR(back[2], -0.00097752f, 1e-8f);
    EXPECT_NEAR(back[3], 0.9999971f, 1e-7f);
    const float negative[4] = {0.0f, 0.0f, 0.0f, -1.0f};
    PackedQuatVector flipped;
    flipped.PackQuaternions(negative, 1);
    EXPECT_EQ(flipped.m_Data[0] & 7, 7); // winner w, negative
    // Stored components square-summing above 1 give a zero winner, not NaN.
    PackedQuatVector bad;
    bad.m_NumItems = 1;
    // The low three bits of 0xFB are 3, a positive w as winner, and the remaining bits are all
    // ones, so x, y and z each decode to 1. Their squares add up to 3, and the root of 1 - 3 has
    // to be held at 0.
    bad.m_Data = {0xFB, 0xFF, 0xFF, 0xFF};
    float out[4];
    bad.UnpackQuaternions(out);
    EXPECT_EQ(out[3], 0.0f);
}

// Registers the Mesh class, as the helpers create meshes by class ID, and gives the tests a way to
// turn a mesh into bytes and back.
class CompressedMeshTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Mesh::RegisterClass(); };
        return options;
    }
    Mesh* MakeMesh() {
        return static_cast<Mesh*>(
            CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // A 4-vertex quad with every channel.
    Mesh* MakeQuad() {
        Mesh* mesh = MakeMesh();
        mesh->ReformatVertices(4, kVertexChannelMaskAll);
        VertexData& data = mesh->GetVertexData();
        auto p = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        auto n = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
        auto t = data.GetChannelIterator<float[4]>(kShaderChannelTangent);
        auto c = data.GetChannelIterator<uint32_t>(kShaderChannelColor);
        auto uv0 = data.GetChannelIterator<float[2]>(kShaderChannelTexCoord0);
        auto uv1 = data.GetChannelIterator<float[2]>(kShaderChannelTexCoord1);
        for (int i = 0; i < 4; ++i, ++p, ++n, ++t, ++c, ++uv0, ++uv1) {
            *p = Vector3f(float(i & 1) * 2.0f, float(i >> 1), -1.0f);
            // The normals (0, 0.8, ±0.6) have unit length, as rebuilding z from x and y requires.
            // Vertex 3 has the opposite z, and vertex 2 the opposite tangent w, so a lost or
            // shifted sign bit shows up.
            const float s = i == 3 ? -0.6f : 0.6f;
            *n = Vector3f(0.0f, 0.8f, s);
            (*t)[0] = 0.6f;
            (*t)[1] = 0.0f;
            (*t)[2] = -0.8f;
            (*t)[3] = i == 2 ? 1.0f : -1.0f;
            *c = 0x11223344u * uint32_t(i + 1);
            (*uv0)[0] = float(i & 1);
            (*uv0)[1] = float(i >> 1);
            (*uv1)[0] = 0.5f * float(i);
            (*uv1)[1] = 0.25f;
        }
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        mesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, kIndices16Bit);
        // The positions were written straight through the iterators, so the bounds have to be
        // worked out afterwards.
        mesh->RecalculateBounds();
        return mesh;
    }
    std::vector<uint8_t> Write(Mesh& mesh) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        mesh.TransferWrite(write);
        // Writing through the cached writer must be completed before the byte vector is returned.
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    void Read(Mesh& mesh, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        mesh.TransferRead(read);
        read.GetCachedReader().End();
    }
};

TEST_F(CompressedMeshTest, SkinWeightsInThirtyFirsts) {
    // Weights are stored until they total 31. If three of them do not reach it, the fourth is left
    // out and decoded as the rest: quarters store 7, 7, 7 and the last becomes 31 - 21 = 10. Its
    // bone index is still stored, which is why that row has three weights but four bones. Two
    // halves store 15 and 16, so the total is kept. A vertex without any weight goes wholly to its
    // first bone.
    struct Case {
        float weights[4];
        std::vector<uint32_t> stored;
        int storedBones;
        float decoded[4];
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 0.0f}, {31}, 1, {1.0f, 0.0f, 0.0f, 0.0f}},
        {{0.5f, 0.5f, 0.0f, 0.0f}, {15, 16}, 2, {15.0f / 31, 16.0f / 31, 0.0f, 0.0f}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, {7, 7, 7}, 4, {7.0f / 31, 7.0f / 31, 7.0f / 31, 10.0f / 31}},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {31}, 1, {1.0f, 0.0f, 0.0f, 0.0f}},
        // Weights outside 0..1 are clamped, a NaN counts as 0.
        {{-0.5f, 1.5f, 0.0f, 0.0f}, {0, 31}, 2, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f},
         {31},
         1,
         {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Mesh* mesh = MakeMesh();
        mesh->ReformatVertices(1, kVertexChannelMaskPosition);
        BoneInfluence in{};
        for (int k = 0; k < 4; ++k) {
            in.weight[k] = c.weights[k];
            in.boneIndex[k] = k;
        }
        ASSERT_TRUE(mesh->SetBoneWeights(&in, 1));
        // The influences name bones 0 to 3, so four bind poses are needed.
        mesh->GetBindPose().resize(4);
        CompressedMesh packed;
        packed.Compress(*mesh, 1);
        // Sized from the packed count, so the comparison checks how many weights were stored as
        // well as their values.
        std::vector<uint32_t> stored(packed.m_Weights.m_NumItems);
        packed.m_Weights.UnpackInts(stored.data());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(int(packed.m_BoneIndices.m_NumItems), c.storedBones);
        Mesh* back = MakeMesh();
        ASSERT_TRUE(packed.Decompress(*back));
        ASSERT_EQ(back->GetSkin().size(), 1u);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(back->GetSkin()[0].weight[k], c.decoded[k]) << k;
    }
}

TEST_F(CompressedMeshTest, RoundTripsWithinQuantisationPerLevel) {
    for (int level = 1; level <= 3; ++level) {
        Mesh* mesh = MakeQuad();
        mesh->SetMeshCompression(uint8_t(level));
        const std::vector<uint8_t> bytes = Write(*mesh);
        Mesh* back = MakeMesh();
        EngineLogCapture log;
        Read(*back, bytes);
        ASSERT_EQ(back->GetVertexCount(), 4) << level;
        EXPECT_EQ(back->GetMeshCompression(), level);
        EXPECT_EQ(back->GetIndexBuffer(), mesh->GetIndexBuffer());
        EXPECT_EQ(back->GetAvailableChannels(), uint32_t{kVertexChannelMaskAll});
        EXPECT_EQ(back->GetBounds().extent.x, mesh->GetBounds().extent.x);
        // Indexed by level; entry 0 is filler because the loop starts at 1. The allowed error is
        // about 0.002 for levels 1 and 2 and about 0.032 for level 3.
        const float tolerance[4] = {0, 2.0f / 1023, 2.0f / 1023, 2.0f / 63};
        const VertexData& a = mesh->GetVertexData();
        const VertexData& b = back->GetVertexData();
        auto pa = a.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        auto pb = b.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        auto na = a.GetChannelIterator<Vector3f>(kShaderChannelNormal);
        auto nb = b.GetChannelIterator<Vector3f>(kShaderChannelNormal);
        auto ta = a.GetChannelIterator<float[4]>(kShaderChannelTangent);
        auto tb = b.GetChannelIterator<float[4]>(kShaderChannelTangent);
        auto ca = a.GetChannelIterator<uint32_t>(kShaderChannelColor);
        auto cb = b.GetChannelIterator<uint32_t>(kShaderChannelColor);
        auto ua = a.GetChannelIterator<float[2]>(kShaderChannelTexCoord1);
        auto ub = b.GetChannelIterator<float[2]>(kShaderChannelTexCoord1);
        for (int i = 0; i < 4; ++i, ++pa, ++pb, ++na, ++nb, ++ta, ++tb, ++ca, ++cb, ++ua, ++ub) {
            EXPECT_NEAR(pb->x, pa->x, tolerance[level]) << level;
            EXPECT_NEAR(pb->y, pa->y, tolerance[level]) << level;
            // Exact at all three levels: -1 is the smallest of all position values, so it packs as
            // code 0 and decodes to the start of the range.
            EXPECT_EQ(pb->z, pa->z);
            EXPECT_NEAR(nb->y, na->y, 0.05f) << level;
            EXPECT_NEAR(nb->z, na->z, 0.05f) << level;
            EXPECT_NEAR((*tb)[2], (*ta)[2], 0.05f) << level;
            // The tangent's w is stored as a sign bit, so 1 and -1 come back exactly, unlike x, y
            // and z.
            EXPECT_EQ((*tb)[3], (*ta)[3]);
            EXPECT_EQ(*cb, *ca);
            EXPECT_NEAR((*ub)[0], (*ua)[0], 0.02f) << level;
        }
        // Compressing the decoded mesh again must give the same number of bytes; the bytes
        // themselves may differ, so they are not compared.
        EXPECT_EQ(Write(*back).size(), bytes.size()) << level;
    }
}

TEST_F(CompressedMeshTest, InMemoryCopiesCarryThePlainForm) {
    // Positions no quantised level keeps exactly.
    Mesh* mesh = MakeQuad();
    VertexData& data = mesh->GetVertexData();
    auto p = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    for (int i = 0; i < 4; ++i, ++p)
        p->x = 0.1234567f * float(i + 1);
    // The change was made directly in the vertex block, so the mesh has to be told which channel
    // it concerns.
    mesh->SetChannelsDirty(kVertexChannelMaskPosition, false);
    mesh->SetMeshCompression(3);
    Mesh* copy = MakeMesh();
    // CopySerialized must skip the quantised form although the compression level is 3, whereas
    // Write below uses it. The copy keeps the level itself, so it would still be compressed when
    // stored.
    CopySerialized(*mesh, *copy);
    Mesh* stored = MakeMesh();
    Read(*stored, Write(*mesh));
    ASSERT_EQ(copy->GetVertexCount(), 4);
    ASSERT_EQ(stored->GetVertexCount(), 4);
    EXPECT_EQ(copy->GetMeshCompression(), 3);
    EXPECT_EQ(copy->GetIndexBuffer(), mesh->GetIndexBuffer());
    auto a = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto b = copy->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto c = stored->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    bool storedDiffers = false;
    for (int i = 0; i < 4; ++i, ++a, ++b, ++c) {
        EXPECT_EQ(b->x, a->x) << i; // the copy: bit for bit
        // One differing vertex is enough, since a single value may happen to survive quantisation
        // exactly.
        storedDiffers |= c->x != a->x;
    }
    EXPECT_TRUE(storedDiffers); // the file: quantised
}

TEST_F(CompressedMeshTest, StoredCountsThatDoNotAddUpAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CompressedMesh&)> spoil;
        const char* error;
    };
    const char* const shortData = "Compressed mesh data is shorter than its item counts";
    const char* const counts = "Compressed mesh channel counts do not match the vertex count";
    const char* const skin = "Compressed mesh bone weights do not match their indices";
    // The quad has 4 vertices, which makes 12 position floats, 16 UV floats for two sets, 4 normal
    // signs, 8 tangent signs and 4 colours. Each row breaks one of these or the size of the data
    // behind it. Lowering a count leaves the data long enough, so those rows get past the length
    // check and reach the later ones.
    const Case cases[] = {
        {"bit size above 32", [](CompressedMesh& m) { m.m_Vertices.m_BitSize = 40; }, shortData},
        {"positions data cut", [](CompressedMesh& m) { m.m_Vertices.m_Data.pop_back(); },
         shortData},
        {"triangle count beyond the data", [](CompressedMesh& m) { m.m_Triangles.m_NumItems = 90; },
         shortData},
        {"huge count of empty items",
         [](CompressedMesh& m) {
             // Items of 0 bits need no bytes, so comparing the data length with the count would
             // accept any number of them; the count needs a bound of its own.
             m.m_Colors.m_BitSize = 0;
             m.m_Colors.m_NumItems = 0x7FFFFFFF;
         },
         shortData},
        {"positions not in threes", [](CompressedMesh& m) { m.m_Vertices.m_NumItems = 11; },
         "Compressed mesh positions are not whole vertices"},
        {"uv count of three per vertex", [](CompressedMesh& m) { m.m_UV.m_NumItems = 12; }, counts},
        {"normal signs missing", [](CompressedMesh& m) { m.m_NormalSigns = PackedIntVector(); },
         counts},
        {"tangent signs one per vertex", [](CompressedMesh& m) { m.m_TangentSigns.m_NumItems = 4; },
         counts},
        {"colours for fewer vertices", [](CompressedMesh& m) { m.m_Colors.m_NumItems = 3; },
         counts},
        {"weights without bone indices",
         [](CompressedMesh& m) {
             // A weight of 31 completes a vertex with one bone, so these four weights call for
             // four bone indices, and there are none.
             const uint32_t w[4] = {31, 31, 31, 31};
             m.m_Weights.PackInts(w, 4);
             m.m_BoneIndices = PackedIntVector();
         },
         skin},
        {"weights running out",
         [](CompressedMesh& m) {
             // Here the first two vertices use up both weights, and the remaining two vertices
             // find none although their bone indices exist.
             const uint32_t w[2] = {31, 31};
             const uint32_t b[4] = {0, 0, 0, 0};
             m.m_Weights.PackInts(w, 2);
             m.m_BoneIndices.PackInts(b, 4);
         },
         skin},
    };
    for (const Case& c : cases) {
        // Each row compresses a new quad, so damage done by one does not carry over to the next.
        Mesh* mesh = MakeQuad();
        CompressedMesh packed;
        packed.Compress(*mesh, 2);
        c.spoil(packed);
        Mesh* back = MakeMesh();
        EngineLogCapture log;
        EXPECT_FALSE(packed.Decompress(*back)) << c.what;
        EXPECT_EQ(log.CountExact(c.error), 1) << c.what;
        // A failed Decompress must leave no partly filled mesh behind.
        EXPECT_EQ(back->GetVertexCount(), 0) << c.what;
    }
    // Indices beyond the unpacked vertices refuse the whole mesh at load.
    Mesh* mesh = MakeQuad();
    mesh->SetMeshCompression(1);
    // Valid indices run from 0 to 3. The 4 packs without trouble and passes the count checks, so
    // it can be caught just by comparing the decoded indices with the vertex count.
    mesh->GetSubMeshIndices(0)[5] = 4;
    const std::vector<uint8_t> bytes = Write(*mesh);
    Mesh* back = MakeMesh();
    EngineLogCapture log;
    Read(*back, bytes);
    EXPECT_EQ(log.CountExact("Mesh indices reference vertices beyond the vertex count"), 1);
    EXPECT_EQ(back->GetIndexCount(), 0);
    EXPECT_EQ(back->GetVertexCount(), 0);
}

// A mesh with a second UV set but no first one loses its UVs on compression, with the message;
// the other channels are kept.
TEST_F(CompressedMeshTest, SecondUVsWithoutFirstAreDropped) {
    Mesh* mesh = MakeMesh();
    mesh->ReformatVertices(2, kVertexChannelMaskPosition | kVertexChannelMaskTexCoord1);
    EngineLogCapture log;
    CompressedMesh packed;
    packed.Compress(*mesh, 1);
    EXPECT_EQ(log.CountExact("Mesh compression doesn't work on Meshes wich only have a UV1 channel "
                             "but no UV0 channel. UVs will be dropped."),
              1);
    EXPECT_EQ(packed.m_UV.m_NumItems, 0u);
    // Two vertices of three floats: the positions are packed although the UVs were dropped.
    EXPECT_EQ(packed.m_Vertices.m_NumItems, 6u);
    Mesh* back = MakeMesh();
    ASSERT_TRUE(packed.Decompress(*back));
    EXPECT_EQ(back->GetAvailableChannels(), uint32_t{kVertexChannelMaskPosition});
}

// Stored directions get their z back from x and y and the sign bits: a pair longer than 1 is
// made unit length with z = 0 (a clear sign bit still flips z's sign), and the tangent's second
// sign bit gives w.
TEST_F(CompressedMeshTest, DirectionsRebuildZAndW) {
    struct Case {
        float x, y;
        uint32_t zSign, wSign;
        float expected[4];
    };
    // The pair (0.9, 0.9) has length 1.273, and dividing by it gives 0.7071 for both. For (0.6, 0)
    // the rebuilt z is the root of 1 - 0.36, which is 0.8.
    const float r = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {0.6f, 0.0f, 1, 1, {0.6f, 0.0f, 0.8f, 1.0f}},
        {0.6f, 0.0f, 0, 0, {0.6f, 0.0f, -0.8f, -1.0f}},
        {0.9f, 0.9f, 1, 0, {r, r, 0.0f, -1.0f}},
        {-0.9f, 0.9f, 0, 1, {-r, r, -0.0f, 1.0f}},
    };
    const uint32_t n = sizeof(cases) / sizeof(cases[0]);
    CompressedMesh packed;
    // The vertex count is taken from the positions, so three floats per vertex must be present
    // even though their values do not matter here.
    std::vector<float> positions(n * 3, 0.0f), pairs;
    std::vector<uint32_t> normalSigns, tangentSigns;
    for (const Case& c : cases) {
        pairs.push_back(c.x);
        pairs.push_back(c.y);
        normalSigns.push_back(c.zSign);
        // Tangents have two sign bits per vertex, z first and then w, while normals have one. A
        // set bit means positive.
        tangentSigns.push_back(c.zSign);
        tangentSigns.push_back(c.wSign);
    }
    packed.m_Vertices.PackFloats(positions.data(), 3, 12, int(n), 8, false);
    // With 24 bits over a range of 1.8 the step is about 1e-7, so quantisation stays well inside
    // the 1e-5 tolerance and the test sees the rebuilding rules alone.
    packed.m_Normals.PackFloats(pairs.data(), 2, 8, int(n), 24, false);
    packed.m_Tangents.PackFloats(pairs.data(), 2, 8, int(n), 24, false);
    packed.m_NormalSigns.PackInts(normalSigns.data(), int(n));
    packed.m_TangentSigns.PackInts(tangentSigns.data(), int(2 * n));
    Mesh* mesh = MakeMesh();
    ASSERT_TRUE(packed.Decompress(*mesh));
    ASSERT_EQ(mesh->GetVertexCount(), int(n));
    const VertexData& data = mesh->GetVertexData();
    auto normal = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
    auto tangent = data.GetChannelIterator<float[4]>(kShaderChannelTangent);
    for (uint32_t v = 0; v < n; ++v, ++normal, ++tangent) {
        const Case& c = cases[v];
        SCOPED_TRACE(v);
        const float got[3] = {normal->x, normal->y, normal->z};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], c.expected[k], 1e-5f) << k;
            EXPECT_NEAR((*tangent)[k], c.expected[k], 1e-5f) << k;
        }
        // The last row expects -0.0, which compares equal to 0.0, so the sign has to be checked
        // separately.
        EXPECT_EQ(std::signbit(normal->z), std::signbit(c.expected[2]));
        EXPECT_EQ((*tangent)[3], c.expected[3]);
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
