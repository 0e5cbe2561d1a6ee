// Vertex welding: merging, index rewriting, the hash's treatment of signed zeros and NaN,
// attribute matching and the refusal of meshes beyond the 16-bit index range.
#include "Scene/WeldVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

template <class T> DynamicArray<T> Array(const std::vector<T>& values) {
    DynamicArray<T> out;
    for (const T& v : values)
        out.PushBack(v);
    return out;
}

template <class T> std::vector<T> Vec(const DynamicArray<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

TEST(WeldVerticesTest, DistinctQuadIsLeftUnchanged) {
    auto vertices = Array<Vector3f>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    auto indices = Array<std::uint16_t>({0, 1, 2, 0, 2, 3});
    DynamicArray<std::uint16_t> remap;
    EXPECT_FALSE(WeldVertices(vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(Vec(indices), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Vec(remap), (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(WeldVerticesTest, SharedEdgeCopiesAreMerged) {
    auto vertices =
        Array<Vector3f>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    auto indices = Array<std::uint16_t>({0, 1, 2, 3, 4, 5});
    DynamicArray<std::uint16_t> remap;
    EXPECT_TRUE(WeldVertices(vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[3], Vector3f(0, 1, 0));
    EXPECT_EQ(Vec(remap), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Vec(indices), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST(WeldVerticesTest, EmptyAndNaN) {
    DynamicArray<Vector3f> none;
    DynamicArray<std::uint16_t> indices, remap;
    EXPECT_FALSE(WeldVertices(none, indices, remap));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto vertices = Array<Vector3f>({{nan, 0, 0}, {nan, 0, 0}});
    auto twice = Array<std::uint16_t>({0, 1});
    EXPECT_FALSE(WeldVertices(vertices, twice, remap));
    EXPECT_EQ(vertices.size(), 2u);
}

TEST(WeldVerticesTest, SignedZerosMergeOnlyWhenTheirBucketsMeet) {
    // With two vertices the mask is 1: -0.0 in x adds 0x80000000, which the low-31-bit
    // mask removes, so both hash alike and merge.
    auto vertices = Array<Vector3f>({{0.0f, 1, 2}, {-0.0f, 1, 2}});
    auto indices = Array<std::uint16_t>({0, 1});
    DynamicArray<std::uint16_t> remap;
    EXPECT_TRUE(WeldVertices(vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 1u);
    // -0.0 in y adds 11 * 0x80000000 (also masked away), in z subtracts 17 * 0x80000000:
    // the same low 31 bits again. A position whose other coordinates differ never merges.
    auto apart = Array<Vector3f>({{0.0f, 1, 2}, {-0.0f, 1, 3}});
    auto twice = Array<std::uint16_t>({0, 1});
    EXPECT_FALSE(WeldVertices(apart, twice, remap));
}

TEST(WeldVerticesTest, AttributesMustMatchInTheComparedWords) {
    auto vertices = Array<Vector3f>({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    WeldAttributes a{};
    float u = 0.5f;
    std::memcpy(&a.words[0], &u, 4);
    a.words[1] = 7;
    a.words[5] = 9;
    WeldAttributes close = a;
    float v = 0.5000001f;
    std::memcpy(&close.words[0], &v, 4);
    close.words[2] = 123; // words 1 to 3 are not compared
    WeldAttributes differentTail = a;
    differentTail.words[7] = 1;
    auto attributes = Array<WeldAttributes>({a, close, differentTail});
    auto indices = Array<std::uint16_t>({2, 1, 0});
    DynamicArray<std::uint16_t> remap;
    EXPECT_TRUE(WeldVertices(vertices, attributes, indices, remap));
    EXPECT_EQ(vertices.size(), 2u);
    EXPECT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[1].words[7], 1u);
    EXPECT_EQ(Vec(remap), (std::vector<std::uint16_t>{0, 0, 1}));
    EXPECT_EQ(Vec(indices), (std::vector<std::uint16_t>{1, 0, 0}));
}

TEST(WeldVerticesTest, RefusesWhatSixteenBitIndicesCannotHold) {
    DynamicArray<Vector3f> vertices;
    for (int i = 0; i < 65537; ++i)
        vertices.PushBack(Vector3f(static_cast<float>(i % 2), 0, 0));
    DynamicArray<std::uint16_t> indices, remap;
    DynamicArray<WeldAttributes> none;
    EXPECT_EQ(WeldVerticesChecked(vertices, none, indices, remap), WeldResult::kRefused);
    EXPECT_EQ(vertices.size(), 65537u);

    // 65536 vertices still fit.
    vertices.Resize(65536);
    EXPECT_EQ(WeldVerticesChecked(vertices, none, indices, remap), WeldResult::kWelded);
    EXPECT_EQ(vertices.size(), 2u);

    // An index past the vertices, or attributes of another length, are refused too.
    auto small = Array<Vector3f>({{0, 0, 0}, {0, 0, 0}});
    auto bad = Array<std::uint16_t>({0, 2});
    EXPECT_EQ(WeldVerticesChecked(small, none, bad, remap), WeldResult::kRefused);
    auto good = Array<std::uint16_t>({0, 1});
    auto oneRecord = Array<WeldAttributes>({WeldAttributes{}});
    EXPECT_EQ(WeldVerticesChecked(small, oneRecord, good, remap), WeldResult::kRefused);
    EXPECT_EQ(small.size(), 2u);
}

} // namespace
