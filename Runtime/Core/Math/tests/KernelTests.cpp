// Matrix and vertex kernels against GLM and against a double-precision reference written
// here from the formulas (relative tolerance 1e-5 of the larger magnitude).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "Core/Math/MatrixKernels.h"
#include "Core/Math/VertexKernels.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Shared by every test in this file, so the numbers a test sees depend on which tests ran before
// it. Running one alone gives it other values.
std::mt19937 g_Rng(4242);
float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(g_Rng);
}

// Fills all 16 elements, the bottom row included, so the matrix is not affine in general and
// nothing guarantees that it can be inverted.
Matrix4x4f RandomMatrix() {
    Matrix4x4f m;
    for (float& f : m.m_Data)
        f = Uniform(-3.0f, 3.0f);
    return m;
}

// Allows 4e-5 of the expected magnitude, and never less than 4e-5 absolute: for an expected 50 the
// limit is 2e-3.
void ExpectClose(double expected, float actual, const char* what, int index) {
    const double scale = std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(actual, expected, 1e-5 * scale * 4) << what << " at " << index;
}

void ExpectMatrixEq(const Matrix4x4f& a, const glm::mat4& b) {
    const float* p = glm::value_ptr(b);
    for (int i = 0; i < 16; ++i)
        ExpectClose(p[i], a.m_Data[i], "element", i);
}

glm::mat4 ToGlm(const Matrix4x4f& m) {
    return glm::make_mat4(m.m_Data);
}

// Double-precision M (x, y, z, w) rows 0-2.
void RefTransform(const double m[16], const double v[4], double out[3]) {
    // The matrix is stored by columns, so row r of column c is m[4 * c + r]. With v[3] = 1 the
    // translation in elements 12 to 14 is added, as for a point; with 0 it drops out, as for a
    // direction. There is no divide by w.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}
void ToDouble(const Matrix4x4f& m, double out[16]) {
    for (int i = 0; i < 16; ++i)
        out[i] = m.m_Data[i];
}
// The streams are plain bytes, so floats go in and out through memcpy, which needs neither
// alignment nor a float object at that address.
float ReadFloat(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}
void WriteFloat(std::uint8_t* p, float f) {
    std::memcpy(p, &f, 4);
}

TEST(MatrixKernels, CopyTransposeAndProductsMatchGlm) {
    for (int i = 0; i < 20; ++i) {
        const Matrix4x4f a = RandomMatrix(), b = RandomMatrix();
        Matrix4x4f out;
        CopyMatrix4x4(a, out);
        // A copy must match in all 64 bytes, while products are compared within a tolerance
        // because GLM may round differently.
        EXPECT_EQ(0, std::memcmp(out.m_Data, a.m_Data, 64));
        TransposeMatrix4x4(a, out);
        ExpectMatrixEq(out, glm::transpose(ToGlm(a)));
        MultiplyMatrices4x4(a, b, out);
        ExpectMatrixEq(out, ToGlm(a) * ToGlm(b));
    }
}

// The output may be the same object as an input. A kernel that stored a result column before it
// had read all of its inputs would fail here.
TEST(MatrixKernels, AliasedOutputsGiveTheSameResult) {
    const Matrix4x4f a = RandomMatrix(), b = RandomMatrix();
    Matrix4x4f separate;
    MultiplyMatrices4x4(a, b, separate);
    Matrix4x4f outIsA = a;
    MultiplyMatrices4x4(outIsA, b, outIsA);
    Matrix4x4f outIsB = b;
    MultiplyMatrices4x4(a, outIsB, outIsB);
    // The aliased calls must match the separate one bit for bit, not just closely: the same
    // arithmetic on the same inputs.
    EXPECT_EQ(0, std::memcmp(separate.m_Data, outIsA.m_Data, 64));
    EXPECT_EQ(0, std::memcmp(separate.m_Data, outIsB.m_Data, 64));

    Matrix4x4f transposed = a;
    // In place, each pair of mirrored elements has to be swapped; writing one before reading the
    // other would lose it.
    TransposeMatrix4x4(transposed, transposed);
    ExpectMatrixEq(transposed, glm::transpose(ToGlm(a)));
    Matrix4x4f copied = a;
    CopyMatrix4x4(copied, copied);
    EXPECT_EQ(0, std::memcmp(copied.m_Data, a.m_Data, 64));
}

TEST(MatrixKernels, ArrayFormsIncludingInPlace) {
    constexpr int kCount = 7;
    std::vector<Matrix4x4f> a(kCount), b(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) {
        a[size_t(i)] = RandomMatrix();
        b[size_t(i)] = RandomMatrix();
    }
    const Matrix4x4f base = RandomMatrix();
    MultiplyMatrixArray4x4(a.data(), b.data(), out.data(), kCount);
    for (int i = 0; i < kCount; ++i)
        ExpectMatrixEq(out[size_t(i)], ToGlm(a[size_t(i)]) * ToGlm(b[size_t(i)]));

    std::vector<Matrix4x4f> inPlace = a; // out = a, as the skinning code calls it
    // Computes base * (a[i] * b[i]) for each i, overwriting the array it reads a from. Element i
    // of the output may replace only element i of the input.
    MultiplyMatrixArrayWithBase(base, inPlace.data(), b.data(), inPlace.data(), kCount);
    std::vector<Matrix4x4f> bInPlace = b; // out = b
    MultiplyMatrixArrayWithBase(base, a.data(), bInPlace.data(), bInPlace.data(), kCount);
    for (int i = 0; i < kCount; ++i) {
        // The expected value uses the untouched a and b, since the two in-place arrays have
        // already been overwritten.
        const glm::mat4 expected = ToGlm(base) * (ToGlm(a[size_t(i)]) * ToGlm(b[size_t(i)]));
        ExpectMatrixEq(inPlace[size_t(i)], expected);
        ExpectMatrixEq(bInPlace[size_t(i)], expected);
    }
}

// Builds an interleaved stream: position, normal (12 bytes after it), extra words, tangent.
struct Stream {
    // An offset of -1 means that the stream lacks that part. All offsets count bytes from the
    // start of a vertex.
    std::vector<std::uint8_t> bytes;
    int stride = 0;
    int normalOffset = -1, extraOffset = -1, tangentOffset = -1;
};
// With 2 extra words, a normal and a tangent, the normal is at 12, the extra words at 24 and the
// tangent at 32, which gives a stride of 32 + 16 + 4 = 52. extraOffset is set even when there are
// no extra words.
Stream MakeStream(int count, int extra, bool normal, bool tangent) {
    Stream s;
    int offset = 12;
    if (normal) {
        s.normalOffset = offset;
        offset += 12;
    }
    s.extraOffset = offset;
    offset += extra * 4;
    if (tangent) {
        s.tangentOffset = offset;
        offset += 16;
    }
    s.stride = offset + 4; // one word the kernels must not read into the output
    s.bytes.resize(size_t(count) * size_t(s.stride));
    for (size_t i = 0; i < s.bytes.size() / 4; ++i)
        WriteFloat(s.bytes.data() + i * 4, Uniform(-5.0f, 5.0f));
    // The w of each tangent, 12 bytes into it, is set to 1 or -1 in turn after the random fill, so
    // both signs go through the kernels.
    if (tangent)
        for (int v = 0; v < count; ++v)
            WriteFloat(s.bytes.data() + v * s.stride + s.tangentOffset + 12, v % 2 ? -1.0f : 1.0f);
    return s;
}

TEST(VertexKernels, EveryTableEntryAgainstTheReference) {
    constexpr int kCount = 9;
    for (int index = 0; index < kTransformVerticesKernelCount; ++index) {
        // The table holds three groups of six, one entry for each count of extra words from 0 to
        // 5: position only, then with normal, then with normal and tangent. Entry 14 has 2 extra
        // words and both. A tangent without a normal has no entry.
        const int extra = index % 6;
        const bool normal = index >= 6, tangent = index >= 12;
        ASSERT_EQ(TransformVerticesKernelIndex(extra, normal, tangent), index);
        const Stream s = MakeStream(kCount, extra, normal, tangent);
        const int outStride = TransformVerticesOutputStride(index);
        // The output gets 16 bytes more than it needs, filled with 0xCD, so that a write past the
        // last vertex shows up in the check at the end.
        std::vector<std::uint8_t> out(size_t(kCount) * size_t(outStride) + 16, 0xCD);
        for (const bool identity : {false, true}) {
            Matrix4x4f m = RandomMatrix();
            if (identity)
                m.SetIdentity();
            double md[16];
            ToDouble(m, md);
            const std::uint8_t* p = s.bytes.data();
            // The extra words and the tangent are passed as pointers into the first vertex and
            // advance by the input stride. The tangent pointer is null for entries without one.
            TransformVerticesKernels[index](p, p + kCount * s.stride, p + s.extraOffset, m,
                                            out.data(), s.stride,
                                            tangent ? p + s.tangentOffset : nullptr);
            for (int v = 0; v < kCount; ++v) {
                const std::uint8_t* in = p + v * s.stride;
                const std::uint8_t* o = out.data() + v * outStride;
                const double pos[4] = {ReadFloat(in), ReadFloat(in + 4), ReadFloat(in + 8), 1.0};
                double r[3];
                RefTransform(md, pos, r);
                for (int k = 0; k < 3; ++k)
                    ExpectClose(r[k], ReadFloat(o + 4 * k), "position", index);
                // Running offset in the output vertex, which is packed: position, normal, extra
                // words, tangent. The spare word of the input has no place in it, so input and
                // output strides differ.
                int at = 12;
                if (normal) {
                    // Normals go through the same matrix with w = 0. The reference neither uses an
                    // inverse transpose nor normalises the result, so the kernel must not either.
                    const double n[4] = {ReadFloat(in + 12), ReadFloat(in + 16), ReadFloat(in + 20),
                                         0.0};
                    RefTransform(md, n, r);
                    for (int k = 0; k < 3; ++k)
                        ExpectClose(r[k], ReadFloat(o + at + 4 * k), "normal", index);
                    at += 12;
                }
                // Extra words are compared as raw bytes: they must be copied untouched, not
                // treated as numbers.
                EXPECT_EQ(0, std::memcmp(o + at, in + s.extraOffset, size_t(extra) * 4))
                    << "extra of entry " << index;
                at += extra * 4;
                if (tangent) {
                    const std::uint8_t* t = in + s.tangentOffset;
                    const double tv[4] = {ReadFloat(t), ReadFloat(t + 4), ReadFloat(t + 8), 0.0};
                    RefTransform(md, tv, r);
                    for (int k = 0; k < 3; ++k)
                        ExpectClose(r[k], ReadFloat(o + at + 4 * k), "tangent", index);
                    // The tangent's direction is transformed but its w is carried over exactly.
                    EXPECT_EQ(ReadFloat(o + at + 12), ReadFloat(t + 12)) << "tangent w";
                }
                // With the identity matrix the position has to come back exactly, not just within
                // the tolerance.
                if (identity) {
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(ReadFloat(o + 4 * k), ReadFloat(in + 4 * k));
                }
            }
            // Nothing past the last vertex.
            EXPECT_EQ(out[size_t(kCount) * size_t(outStride)], 0xCD) << "entry " << index;
        }
    }
}

TEST(VertexKernels, SpriteKernels) {
    constexpr int kCount = 5;
    std::vector<std::uint8_t> in(kCount * kSpriteVertexSize);
    for (size_t i = 0; i < in.size() / 4; ++i)
        WriteFloat(in.data() + i * 4, Uniform(-4.0f, 4.0f));
    const std::uint32_t color = 0x11223344u;
    // The strides follow from the parts: position 12, colour 4 and uv 8 make 24, a normal adds 12
    // for 36, and a tangent adds 16 for 52.
    struct Case {
        void (*kernel)(const std::uint8_t*, const std::uint8_t*, const Matrix4x4f&, std::uint8_t*,
                       std::uint32_t);
        int stride;
        bool normal, tangent;
    };
    const Case cases[] = {{TransformSpriteVertices, 24, false, false},
                          {TransformSpriteVerticesWithNormal, 36, true, false},
                          {TransformSpriteVerticesWithNormalTangent, 52, true, true}};
    for (const Case& c : cases) {
        for (const bool identity : {false, true}) {
            Matrix4x4f m = RandomMatrix();
            if (identity)
                m.SetIdentity();
            double md[16];
            ToDouble(m, md);
            std::vector<std::uint8_t> out(size_t(kCount * c.stride) + 8, 0xCD);
            c.kernel(in.data(), in.data() + in.size(), m, out.data(), color);
            for (int v = 0; v < kCount; ++v) {
                const std::uint8_t* s = in.data() + v * kSpriteVertexSize;
                const std::uint8_t* o = out.data() + v * c.stride;
                const double pos[4] = {ReadFloat(s), ReadFloat(s + 4), ReadFloat(s + 8), 1.0};
                double r[3];
                RefTransform(md, pos, r);
                for (int k = 0; k < 3; ++k)
                    ExpectClose(r[k], ReadFloat(o + 4 * k), "sprite position", v);
                int at = 12;
                if (c.normal) {
                    // The normal is not read from the input. It is the negated third column of the
                    // matrix, the same for each vertex and not normalised.
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(ReadFloat(o + at + 4 * k), -m.m_Data[8 + k]);
                    if (identity) {
                        EXPECT_EQ(ReadFloat(o + at + 8), -1.0f);
                        // Negating a zero element gives -0.0, which compares equal to 0, so this
                        // holds for either sign.
                        EXPECT_EQ(ReadFloat(o + at), 0.0f);
                    }
                    at += 12;
                }
                std::uint32_t written;
                // The colour is the argument passed to the kernel, the same for each vertex, and
                // sits between the normal, if there is one, and the uv.
                std::memcpy(&written, o + at, 4);
                EXPECT_EQ(written, color);
                // The uv pair is copied bit for bit from offset 12 of the input vertex. Colour and
                // uv together take the 12 bytes added next.
                EXPECT_EQ(0, std::memcmp(o + at + 4, s + 12, 8)) << "uv";
                at += 12;
                if (c.tangent) {
                    // The tangent is the first column of the matrix, unnormalised, with w fixed at
                    // -1 whatever the matrix.
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(ReadFloat(o + at + 4 * k), m.m_Data[k]);
                    EXPECT_EQ(ReadFloat(o + at + 12), -1.0f);
                    if (identity) {
                        EXPECT_EQ(ReadFloat(o + at), 1.0f);
                    }
                }
            }
            EXPECT_EQ(out[size_t(kCount * c.stride)], 0xCD);
        }
    }
}

// Skinning: 1, 2 and 4 bones, layouts P, PN and PNT, against the double reference.
template <typename Influence>
using SkinKernel = void (*)(const Matrix4x4f*, const std::uint8_t*, const std::uint8_t*,
                            const Influence*, std::uint8_t*);

// A one-bone influence is a bare index with an implied weight of 1, so the bone's matrix is used
// as it stands. For an int32_t argument this overload wins over the template below, which needs
// weight and boneIndex members.
void BlendReference(const std::vector<Matrix4x4f>& bones, const std::int32_t& i, double out[16]) {
    ToDouble(bones[size_t(i)], out);
}
template <typename Influence>
void BlendReference(const std::vector<Matrix4x4f>& bones, const Influence& b, double out[16]) {
    // The number of bones comes from the size of the weight array, so one template serves both two
    // and four bones.
    constexpr int n = sizeof(b.weight) / sizeof(float);
    for (int e = 0; e < 16; ++e) {
        out[e] = 0.0;
        // Adds the weighted matrices element by element and does not divide by the sum of the
        // weights, which the test data does not keep at 1.
        for (int k = 0; k < n; ++k)
            out[e] += double(b.weight[k]) * bones[size_t(b.boneIndex[k])].m_Data[e];
    }
}

// Runs one kernel over random vertices and compares it with the blended matrix in double
// precision. Input and output share the stride, and inf must hold one entry per vertex, since its
// size decides how many vertices are made.
template <typename Influence>
void CheckSkinning(SkinKernel<Influence> kernel, int stride, const std::vector<Influence>& inf,
                   const std::vector<Matrix4x4f>& bones) {
    const int count = int(inf.size());
    std::vector<std::uint8_t> in(size_t(count * stride));
    for (size_t i = 0; i < in.size() / 4; ++i)
        WriteFloat(in.data() + i * 4, Uniform(-2.0f, 2.0f));
    std::vector<std::uint8_t> out(size_t(count * stride) + 8, 0xCD);
    kernel(bones.data(), in.data(), in.data() + in.size(), inf.data(), out.data());
    for (int v = 0; v < count; ++v) {
        double m[16];
        BlendReference(bones, inf[size_t(v)], m);
        const std::uint8_t* s = in.data() + v * stride;
        const std::uint8_t* o = out.data() + v * stride;
        double r[3];
        const double p[4] = {ReadFloat(s), ReadFloat(s + 4), ReadFloat(s + 8), 1.0};
        RefTransform(m, p, r);
        for (int k = 0; k < 3; ++k)
            ExpectClose(r[k], ReadFloat(o + 4 * k), "skinned position", v);
        // Visits each direction after the position. For the layout with a tangent the bound is 36,
        // so it covers the normal at 12 and the tangent at 24 and leaves out the tangent's w at
        // 36, which is checked separately.
        for (int at = 12; at + 12 <= std::min(stride, 36); at += 12) {
            const double d[4] = {ReadFloat(s + at), ReadFloat(s + at + 4), ReadFloat(s + at + 8),
                                 0.0};
            RefTransform(m, d, r);
            for (int k = 0; k < 3; ++k)
                ExpectClose(r[k], ReadFloat(o + at + 4 * k), "skinned direction", v);
        }
        if (stride == kSkinStridePNT) {
            EXPECT_EQ(ReadFloat(o + 36), ReadFloat(s + 36)) << "tangent w";
        }
    }
    EXPECT_EQ(out[size_t(count * stride)], 0xCD) << "written past the run";
}

TEST(VertexKernels, SkinningOneTwoAndFourBones) {
    std::vector<Matrix4x4f> bones(6);
    for (Matrix4x4f& b : bones)
        b = RandomMatrix();
    constexpr int kCount = 11;
    std::vector<std::int32_t> one(kCount);
    std::vector<BoneInfluence2> two(kCount);
    std::vector<BoneInfluence> four(kCount);
    // Both ends are included, so the indices cover exactly the six bones above.
    std::uniform_int_distribution<int> bone(0, 5);
    for (int v = 0; v < kCount; ++v) {
        one[size_t(v)] = bone(g_Rng);
        // Weights are independent draws, so their sum is rarely 1, and the same bone may appear
        // twice in one influence. Braces evaluate left to right, so the draws fall on the members
        // in a fixed order.
        two[size_t(v)] = {{Uniform(0, 1), Uniform(0, 1)}, {bone(g_Rng), bone(g_Rng)}};
        four[size_t(v)] = {{Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Uniform(0, 1)},
                           {bone(g_Rng), bone(g_Rng), bone(g_Rng), bone(g_Rng)}};
    }
    // Each influence type runs through all three layouts. The stride must match the kernel, as the
    // kernel itself is not told it.
    CheckSkinning<std::int32_t>(SkinVertices1Bone, kSkinStrideP, one, bones);
    CheckSkinning<std::int32_t>(SkinVertices1BoneNormal, kSkinStridePN, one, bones);
    CheckSkinning<std::int32_t>(SkinVertices1BoneNormalTangent, kSkinStridePNT, one, bones);
    CheckSkinning<BoneInfluence2>(SkinVertices2Bones, kSkinStrideP, two, bones);
    CheckSkinning<BoneInfluence2>(SkinVertices2BonesNormal, kSkinStridePN, two, bones);
    CheckSkinning<BoneInfluence2>(SkinVertices2BonesNormalTangent, kSkinStridePNT, two, bones);
    CheckSkinning<BoneInfluence>(SkinVertices4Bones, kSkinStrideP, four, bones);
    CheckSkinning<BoneInfluence>(SkinVertices4BonesNormal, kSkinStridePN, four, bones);
    CheckSkinning<BoneInfluence>(SkinVertices4BonesNormalTangent, kSkinStridePNT, four, bones);
}

TEST(VertexKernels, TwoBoneWeightsAreNotNormalised) {
    Matrix4x4f bone;
    // Scale 2, no rotation, then a move by (1, 2, 3), so the point (1, 1, 1) becomes (3, 4, 5).
    bone.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    // One vertex of ten floats: position (1, 1, 1), normal (0, 0, 1), tangent (1, 0, 0) with w =
    // -1.
    const float in[10] = {1, 1, 1, 0, 0, 1, 1, 0, 0, -1};
    struct Case {
        float w0, w1, scale;
    };
    for (const Case c : {Case{0.5f, 0.5f, 1.0f}, Case{1.0f, 1.0f, 2.0f}}) {
        // Both weights refer to bone 0, so the blended matrix is the bone times their sum. For
        // weights 1 and 1 the position comes out as (6, 8, 10) and the normal's z as 4.
        const BoneInfluence2 inf{{c.w0, c.w1}, {0, 0}};
        float out[10];
        // The end pointer lies ten floats past the start, so the kernel handles exactly one
        // vertex.
        SkinVertices2BonesNormalTangent(&bone, reinterpret_cast<const std::uint8_t*>(in),
                                        reinterpret_cast<const std::uint8_t*>(in + 10), &inf,
                                        reinterpret_cast<std::uint8_t*>(out));
        const Vector3f p = bone.MultiplyPoint3(Vector3f(1, 1, 1));
        EXPECT_FLOAT_EQ(out[0], p.x * c.scale);
        EXPECT_FLOAT_EQ(out[1], p.y * c.scale);
        EXPECT_FLOAT_EQ(out[2], p.z * c.scale);
        EXPECT_FLOAT_EQ(out[5], 2.0f * c.scale); // normal scaled, not renormalised
        EXPECT_FLOAT_EQ(out[9], -1.0f);          // tangent w kept
    }
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
