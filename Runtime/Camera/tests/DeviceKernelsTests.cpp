// The device's vertex transforms run on the vector kernels for one interleaved stream and on
// the scalar loops otherwise: both give the same vertices (unit normals and tangents).

#include "GfxDevice/SkinningKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The last argument of TransformVertices picks the path: false allows the vector kernels, true
// forces the scalar loops. Both get the same input, so the scalar result serves as the reference.
TEST(DeviceKernels, TableAndScalarTransformsAgree) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
    // Position, normal, colour, uv0, uv1, tangent: 60 bytes per vertex.
    constexpr int kStride = 60, kCount = 33;
    // 33 vertices of 60 bytes; the odd count leaves one over for a loop that takes several at a
    // time.
    std::vector<std::uint8_t> data(kStride * kCount);
    for (std::size_t i = 0; i < data.size() / 4; ++i) {
        const float f = dist(rng);
        std::memcpy(&data[i * 4], &f, 4);
    }
    float matrix[16] = {2, 0.5f, 0, 0, 0, 1.5f, 0.25f, 0, 0.1f, 0, 3, 0, 1, 2, 3, 1};
    const int offsets[6] = {0, 12, 24, 28, 36, 44};
    // Bit 0 is the position, so the odd masks give 32 sets. Mask 5 is position and colour, with an
    // output stride of 12 + 4 = 16 bytes.
    for (unsigned mask = 1; mask < 64; mask += 2) { // every set with a position
        const std::uint8_t* sources[6] = {};
        int strides[6] = {};
        int outStride = 0;
        static const int kSizes[6] = {12, 12, 4, 8, 8, 16};
        for (int c = 0; c < 6; ++c) {
            if (mask & (1u << c)) {
                sources[c] = data.data() + offsets[c];
                strides[c] = kStride;
                outStride += kSizes[c];
            }
        }
        // Four bytes more than the output needs, 532 for mask 5. The comparison runs over them
        // too, so a write past the end by one path alone shows up.
        std::vector<std::uint8_t> fast(std::size_t(outStride) * kCount + 4, 0xAB);
        std::vector<std::uint8_t> reference(fast.size(), 0xAB);
        TransformVertices(sources, strides, fast.data(), matrix, kCount, false);
        TransformVertices(sources, strides, reference.data(), matrix, kCount, true);
        for (std::size_t i = 0; i + 4 <= fast.size(); i += 4) {
            float a, b;
            std::memcpy(&a, &fast[i], 4);
            std::memcpy(&b, &reference[i], 4);
            // NaN is not equal to itself, so such values are compared by their bytes.
            if (std::isnan(a) || std::isnan(b)) {
                EXPECT_EQ(std::memcmp(&fast[i], &reference[i], 4), 0) << mask << " @" << i;
            } else {
                EXPECT_NEAR(a, b, 1e-5f * std::max(1.0f, std::fabs(b))) << mask << " @" << i;
            }
        }
    }
}

TEST(DeviceKernels, SpriteVerticesKeepUnitNormalsAndTangents) {
    // Two vertices of five floats, position then uv, 20 bytes each; hence the end at begin + 40.
    const float sprite[10] = {1, 2, 0, 0.25f, 0.75f, -1, 0, 0, 1, 1};
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    const auto* begin = reinterpret_cast<const std::uint8_t*>(sprite);
    struct Case {
        bool normal, tangent;
        int stride;
    };
    // Position, colour and uv take 12 + 4 + 8 = 24 bytes; a normal adds 12 and a tangent 16.
    for (const Case c : {Case{false, false, 24}, Case{true, false, 36}, Case{true, true, 52},
                         Case{false, true, 40}}) {
        // Room for two vertices, counted in floats: 2 * stride / 4.
        std::vector<float> out(std::size_t(c.stride / 2), -9.0f);
        SkinVertices(reinterpret_cast<std::uint8_t*>(out.data()), matrix, begin, begin + 40,
                     0x01020304u, c.normal, c.tangent);
        const float* v1 = out.data() + c.stride / 4;
        EXPECT_FLOAT_EQ(v1[0], 3.0f); // 2 * -1 + 5
        EXPECT_FLOAT_EQ(v1[2], 7.0f);
        if (c.normal) {
            EXPECT_FLOAT_EQ(out[3], 0.0f);
            EXPECT_FLOAT_EQ(out[5], -1.0f); // unit length despite the scale
        }
        if (c.tangent) {
            // The tangent is the last four floats of vertex 0, with or without a normal before it.
            const float* t = out.data() + c.stride / 4 - 4;
            EXPECT_FLOAT_EQ(t[0], 1.0f);
            EXPECT_FLOAT_EQ(t[3], -1.0f);
        }
    }
}

} // namespace
