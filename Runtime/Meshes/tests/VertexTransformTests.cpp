// Transformed vertex copies: the batch vertex writer's two paths, sprite vertices and baked
// mesh copies.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/VertexTransform.h"
#include "Testing/EngineWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Uniform scale with a translation of 1 along x, kept in the fourth column. A point's x becomes s
// * x + 1, so a test can tell a transformed position from one that was merely copied or scaled.
Matrix4x4f Scaled(float s) {
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = m.Get(1, 1) = m.Get(2, 2) = s;
    m.Get(0, 3) = 1.0f;
    return m;
}

// Interleaved source: position, normal, colour, uv0 (36 bytes).
struct Source {
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv[2];
};

// Under a scale both paths hand the batch unit normals, so a batched object lights as it does
// unbatched whichever path its layout takes.
TEST(VertexTransformTest, GeneralAndVectorPathsKeepNormalsUnitUnderScale) {
    const Source vertices[2] = {{{1, 2, 3}, {0, 1, 0}, 0xAABBCCDD, {0.25f, 0.5f}},
                                {{-1, 0, 0}, {0, 0, 1}, 0x01020304, {1.0f, 0.0f}}};
    TransformVertexSource source;
    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    // Byte offsets of the members of Source, in channel order; they must be changed together with
    // the struct. The stride is the whole struct, since the channels are interleaved.
    const int offsets[4] = {0, 12, 24, 28};
    for (int c = 0; c < 4; ++c) {
        source.channel[c] = base + offsets[c];
        source.stride[c] = sizeof(Source);
    }
    // Two vertices of 36 bytes plus 16 spare bytes. The returned end must still be 72 bytes in,
    // whatever the size of the buffer.
    std::vector<uint8_t> general(2 * 36 + 16), vector(2 * 36 + 16);
    EXPECT_EQ(TransformVertices(source, general.data(), Scaled(2.0f), 2, true),
              general.data() + 72);
    EXPECT_EQ(TransformVertices(source, vector.data(), Scaled(2.0f), 2, false), vector.data() + 72);
    // Nine floats cover one output vertex: position in 0 to 2, normal in 3 to 5, then the colour
    // bits and the uv. The colour is not a meaningful float, so it is compared as raw bytes below.
    float g[9], v[9];
    std::memcpy(g, general.data(), 36);
    std::memcpy(v, vector.data(), 36);
    EXPECT_EQ(g[0], 3.0f); // 2 x 1 + 1
    EXPECT_EQ(v[0], 3.0f);
    EXPECT_FLOAT_EQ(g[4], 1.0f); // unit normal stays unit
    EXPECT_FLOAT_EQ(v[4], 1.0f); // on the vector routine too
    EXPECT_EQ(std::memcmp(general.data() + 24, vector.data() + 24, 12), 0); // colour and uv
    // A scale that is not uniform: the second vertex's normal (0, 0, 1) under (2, 1, 4).
    Matrix4x4f squash = Scaled(2.0f);
    squash.Get(1, 1) = 1.0f;
    squash.Get(2, 2) = 4.0f;
    // The normal lies along an axis of the scale, so its direction cannot change and only its
    // length is at stake. It must come back as 1 although the matrix stretches z by 4.
    TransformVertices(source, general.data(), squash, 2, true);
    TransformVertices(source, vector.data(), squash, 2, false);
    // The second vertex starts 36 bytes in, right behind the first.
    std::memcpy(g, general.data() + 36, 36);
    std::memcpy(v, vector.data() + 36, 36);
    EXPECT_FLOAT_EQ(g[5], 1.0f);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_EQ(g[0], -1.0f); // -2 + 1
    EXPECT_EQ(v[0], -1.0f);
}

// The last argument is false, as for the vector path above, but uv1 without uv0 is a layout that
// path does not take. The strides keep their defaults, since a single vertex needs no step to the
// next.
TEST(VertexTransformTest, ColourAndSecondUVWithoutFirstTakeTheGeneralPath) {
    const float position[3] = {0, 0, 0};
    const uint32_t colour = 0x11223344;
    const float uv1[2] = {0.75f, 0.125f};
    TransformVertexSource source;
    source.channel[kShaderChannelVertex] = reinterpret_cast<const uint8_t*>(position);
    source.channel[kShaderChannelColor] = reinterpret_cast<const uint8_t*>(&colour);
    source.channel[kShaderChannelTexCoord1] = reinterpret_cast<const uint8_t*>(uv1);
    // Absent channels take no room in the output: 12 bytes of position, 4 of colour and 8 of uv1
    // make 24. The uv therefore follows the colour directly, at byte 16.
    std::vector<uint8_t> out(24);
    EXPECT_EQ(TransformVertices(source, out.data(), Scaled(1.0f), 1, false), out.data() + 24);
    uint32_t c;
    float uv[2];
    std::memcpy(&c, out.data() + 12, 4);
    std::memcpy(uv, out.data() + 16, 8);
    EXPECT_EQ(c, colour);
    EXPECT_EQ(uv[0], 0.75f);
    EXPECT_EQ(uv[1], 0.125f);
}

// Sizes per requested channel, and the normal and tangent of a scaled matrix come out unit
// length: (0, 0, -1) and (1, 0, 0, -1) through the matrix.
TEST(VertexTransformTest, SpriteVertexSizesAndUnitDirections) {
    // Three source vertices of 20 bytes, all zero, so each transformed position is just the
    // matrix's translation.
    std::vector<uint8_t> sprites(3 * 20 + 16, 0);
    std::vector<uint8_t> out(3 * 52);
    struct Case {
        bool normal, tangent;
        size_t bytes;
    };
    // A vertex is 24 bytes for position, colour and uv; a normal adds 12 and a tangent 16. Three
    // vertices make 72, 108, 156 or 120 bytes, and the output buffer is sized for the largest.
    for (const Case& c : {Case{false, false, 72}, Case{true, false, 108}, Case{true, true, 156},
                          Case{false, true, 120}}) {
        // Refilled on each round; otherwise bytes left by a larger case would look like an overrun
        // in a smaller one.
        std::fill(out.begin(), out.end(), uint8_t(0xEE));
        // The 60 is the size of the source in bytes, three vertices of 20, and not a vertex count.
        EXPECT_EQ(TransformSpriteVertices(out.data(), Scaled(3.0f), 60, sprites.data(), 0xFFFFFFFF,
                                          c.normal, c.tangent),
                  out.data() + c.bytes);
        // Nothing is written past the vertices.
        for (size_t i = c.bytes; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << c.normal << c.tangent << " byte " << i;
        float f[13];
        std::memcpy(f, out.data() + (c.bytes / 3) * 2, c.bytes / 3); // the third vertex
        EXPECT_EQ(f[0], 1.0f);                                       // the matrix's translation
        if (c.normal) {
            EXPECT_FLOAT_EQ(f[5], -1.0f);
        }
        if (c.tangent) {
            // The tangent comes last, behind position, optional normal, colour and uv: float 3 + 3
            // + 1 + 2 = 9 with a normal, 6 without.
            const size_t t = c.normal ? 9 : 6;
            EXPECT_FLOAT_EQ(f[t], 1.0f);
            // The fourth tangent component is a sign and must pass through the scale of 3
            // unchanged.
            EXPECT_EQ(f[t + 3], -1.0f);
        }
    }
}

class CopyTransformedTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        // Mesh has to be registered before the tests create one by its class ID.
        options.registerClasses = [] { Mesh::RegisterClass(); };
        return options;
    }
};

TEST_F(CopyTransformedTest, TranslationMovesPositionsOnly) {
    auto* source = static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    source->ReformatVertices(3, kVertexChannelMaskPosition | kVertexChannelMaskNormal |
                                    kVertexChannelMaskTangent);
    auto p = source->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto n = source->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    auto t = source->GetVertexData().GetChannelIterator<float[4]>(kShaderChannelTangent);
    for (int i = 0; i < 3; ++i, ++p, ++n, ++t) {
        *p = Vector3f(float(i), 0.0f, 0.0f);
        *n = Vector3f(0.0f, 0.0f, 1.0f);
        (*t)[0] = 1.0f;
        (*t)[1] = (*t)[2] = 0.0f;
        (*t)[3] = -1.0f;
    }
    const uint16_t tri[3] = {0, 1, 2};
    source->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit);
    // The bounds are worked out before the copy is made, because the copy's bounds are compared
    // with them below.
    source->RecalculateBounds();
    auto* copy = static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    Matrix4x4f move;
    move.SetIdentity();
    move.Get(1, 3) = 5.0f;
    copy->CopyTransformed(*source, move);
    EXPECT_EQ(copy->GetVertexCount(), 3);
    EXPECT_EQ(copy->GetIndexBuffer(), source->GetIndexBuffer());
    EXPECT_EQ(copy->GetBounds().center.x, source->GetBounds().center.x);
    // The copy takes over the source's bounds as they are: the centre stays at y = 0 although the
    // vertices move to y = 5.
    EXPECT_EQ(copy->GetBounds().center.y, 0.0f);
    auto cp = copy->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto cn = copy->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    auto ct = copy->GetVertexData().GetChannelIterator<float[4]>(kShaderChannelTangent);
    // Steps to the second vertex, whose x of 1 shows that the vertices kept their order; its y
    // goes from 0 to 5.
    ++cp;
    EXPECT_EQ(cp->x, 1.0f);
    EXPECT_EQ(cp->y, 5.0f);
    // Directions ignore the translation, so normal and tangent must be exactly what the source
    // holds.
    EXPECT_EQ(cn->z, 1.0f);
    EXPECT_EQ((*ct)[0], 1.0f);
    EXPECT_EQ((*ct)[3], -1.0f);
    // A scale keeps normals unit length.
    copy->CopyTransformed(*source, Scaled(3.0f));
    cn = copy->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_FLOAT_EQ(cn->z, 1.0f);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
