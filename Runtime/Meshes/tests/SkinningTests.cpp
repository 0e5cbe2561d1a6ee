// CPU skinning against a double-precision reference: 1, 2 and 4 bones per vertex, packed
// layouts (vector kernels) and padded ones (portable loops), blend-shape frames with their
// interpolation and clamping.
#include "Core/Jobs/JobScheduler.h"
#include "Core/Math/VertexKernels.h"
#include "Meshes/Skinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Feeds hand-built skinning tasks to DeformSkinnedMesh and compares the raw output buffers with
// known results. For bones, random vertices and matrices go through both the task and a slower
// double-precision Reference. For blend shapes, BlendFixture holds two vertices and a task that
// points into the fixture itself, with expected values worked out by hand. The last test sends
// several such tasks through a SkinningBatch, whose outputs may be read once the batch has ended.
// This vertex is ten floats, 40 bytes, and is copied as it stands into buffers of either stride.
struct Vertex {
    float p[3], n[3], t[4];
};

Matrix4x4f RandomMatrix(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = d(rng);
    // Matrices are stored by column, so elements 3, 7, 11 and 15 form the bottom row. Setting it
    // to (0, 0, 0, 1) keeps the transform affine, and Reference can leave that row out.
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

// position' = M (p, 1), normal' = M3 n, tangent'.xyz = M3 t.xyz, w kept; in doubles.
void Reference(const std::vector<Matrix4x4f>& bones, const BoneInfluence& in, int bonesPerVertex,
               const Vertex& v, double out[10]) {
    double m[16] = {};
    for (int k = 0; k < bonesPerVertex; ++k) {
        // One-bone influences are bare indices without a weight, so the bone counts in full.
        double w = bonesPerVertex == 1 ? 1.0 : in.weight[k];
        // The first two of four weights do not add up to 1 and are scaled as influences2 is: 0.4
        // and 0.2 become 2/3 and 1/3.
        if (bonesPerVertex == 2)
            w = in.weight[k] / (double(in.weight[0]) + in.weight[1]);
        for (int i = 0; i < 16; ++i)
            m[i] += w * bones[size_t(in.boneIndex[k])].m_Data[i];
    }
    // Row r of the blended matrix is found at r, r + 4 and r + 8, with the translation at r + 12.
    // Normals and tangents leave the translation out and are not brought back to unit length.
    for (int r = 0; r < 3; ++r) {
        out[r] = m[r] * v.p[0] + m[r + 4] * v.p[1] + m[r + 8] * v.p[2] + m[r + 12];
        out[3 + r] = m[r] * v.n[0] + m[r + 4] * v.n[1] + m[r + 8] * v.n[2];
        out[6 + r] = m[r] * v.t[0] + m[r + 4] * v.t[1] + m[r + 8] * v.t[2];
    }
    out[9] = v.t[3];
}

class SkinningTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SkinningTest, MatchesTheDoublePrecisionReference) {
    const int bonesPerVertex = std::get<0>(GetParam());
    const int stride = std::get<1>(GetParam()); // 40: packed (vector kernels), 48: portable
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    // 37 is one more than a multiple of four, so a loop that takes vertices in groups is left with
    // a remainder to handle.
    const int boneCount = 5, vertexCount = 37;
    std::vector<Matrix4x4f> bones;
    for (int i = 0; i < boneCount; ++i)
        bones.push_back(RandomMatrix(rng));
    std::vector<Vertex> vertices(static_cast<size_t>(vertexCount));
    std::vector<BoneInfluence> influences4(static_cast<size_t>(vertexCount));
    std::vector<BoneInfluence2> influences2(static_cast<size_t>(vertexCount));
    std::vector<int32_t> influences1(static_cast<size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v) {
        Vertex& x = vertices[size_t(v)];
        for (float& f : x.p)
            f = d(rng);
        for (float& f : x.n)
            f = d(rng);
        for (float& f : x.t)
            f = d(rng);
        BoneInfluence& b = influences4[size_t(v)];
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            // The added 0.1 keeps every weight above zero, so the sums divided by below cannot be
            // zero.
            b.weight[k] = std::fabs(d(rng)) + 0.1f;
            sum += b.weight[k];
            b.boneIndex[k] = int32_t(rng() % boneCount);
        }
        for (float& w : b.weight)
            w /= sum;
        const float two = b.weight[0] + b.weight[1];
        influences2[size_t(v)] = BoneInfluence2{{b.weight[0] / two, b.weight[1] / two},
                                                {b.boneIndex[0], b.boneIndex[1]}};
        influences1[size_t(v)] = b.boneIndex[0];
    }
    // The output starts with a fill pattern, so a vertex that was skipped shows up as a mismatch.
    // At stride 48 each vertex is followed by 8 bytes of padding.
    std::vector<uint8_t> in(size_t(stride) * vertexCount), out(in.size(), 0xCD);
    for (int v = 0; v < vertexCount; ++v)
        std::memcpy(&in[size_t(v) * stride], &vertices[size_t(v)], sizeof(Vertex));

    SkinMeshTask task;
    task.bonesPerVertex = bonesPerVertex;
    task.influences = bonesPerVertex == 4   ? static_cast<const void*>(influences4.data())
                      : bonesPerVertex == 2 ? static_cast<const void*>(influences2.data())
                                            : static_cast<const void*>(influences1.data());
    task.boneCount = boneCount;
    // The matrices live in the block made here, so they can be copied in only afterwards.
    task.Allocate(boneCount, 0);
    std::memcpy(task.boneMatrices, bones.data(), sizeof(Matrix4x4f) * boneCount);
    task.inVertices = in.data();
    task.outVertices = out.data();
    task.inStride = task.outStride = stride;
    task.normalOffset = 12;
    task.tangentOffset = 24;
    task.skinNormals = task.skinTangents = true;
    task.vertexCount = vertexCount;
    // The return value tells whether the vector kernels accepted the layout; they must refuse the
    // padded one. The next call starts again from the untouched input, so running both does not
    // skin twice.
    EXPECT_EQ(SkinVerticesVector(task), stride == kSkinStridePNT);
    DeformSkinnedMesh(task);
    task.Release();
    for (int v = 0; v < vertexCount; ++v) {
        double expected[10];
        Reference(bones, influences4[size_t(v)], bonesPerVertex, vertices[size_t(v)], expected);
        float got[10];
        std::memcpy(got, &out[size_t(v) * stride], sizeof(got));
        // The tolerance is 1e-5 for values up to 1 and grows with larger ones: an expected 4 may
        // be off by 4e-5.
        for (int c = 0; c < 10; ++c)
            ASSERT_NEAR(got[c], expected[c], 1e-5 * std::max(1.0, std::fabs(expected[c])))
                << "vertex " << v << " component " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(BonesAndLayouts, SkinningTest,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(40, 48)));

// Two vertices (position, normal) and one channel of two frames: frame 0 moves vertex 1 by
// (1, 0, 0) at full weight 50, frame 1 by (0, 2, 0) at full weight 100.
struct BlendFixture {
    // Six floats per vertex: vertex 0 has position (0, 0, 0) and normal (0, 0, 1), vertex 1 has
    // position (1, 1, 1) and normal (0, 1, 0).
    std::vector<float> vertices = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0};
    BlendShapeData shapes;
    float weight = 0;
    // The task keeps the addresses of the members above, so a fixture must stay where it was
    // built; a copy would still point into the original.
    SkinMeshTask task;
    BlendFixture() {
        shapes.vertices.push_back(BlendShapeVertex{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1});
        shapes.vertices.push_back(BlendShapeVertex{{0, 2, 0}, {0, 0, 0}, {0, 0, 0}, 1});
        shapes.shapes.push_back(MeshBlendShape{0, 1, true, false});
        shapes.shapes.push_back(MeshBlendShape{1, 1, true, false});
        // The channel begins at frame 0 and has two frames, whose full weights must be listed in
        // the same order.
        shapes.channels.push_back(MeshBlendShapeChannel{"smile", 0, 0, 2});
        shapes.fullWeights = {50.0f, 100.0f};
        task.inVertices = reinterpret_cast<const uint8_t*>(vertices.data());
        task.inStride = task.outStride = 24;
        task.vertexCount = 2;
        task.normalOffset = 12;
        task.skinNormals = true;
        task.blendShapes = &shapes;
        task.blendWeights = &weight;
        task.blendWeightCount = 1;
    }
    std::vector<float> Run(float w) {
        weight = w;
        // The fill of -7 appears in no expected result, so an output that was not written is
        // noticed.
        std::vector<float> out(12, -7.0f);
        task.outVertices = out.data();
        DeformSkinnedMesh(task);
        return out;
    }
};

TEST(BlendShapeTest, FramesInterpolateAndClamp) {
    struct Case {
        float weight;
        float x, y, ny;
    };
    // The expected values belong to vertex 1. At 75, t = (75 - 50) / (100 - 50) = 0.5, so x = 1 +
    // 0.5 * 1 = 1.5, y = 1 + 0.5 * 2 = 2, and the normal's y is 1.5.
    const Case cases[] = {
        {0.00005f, 1, 1, 1}, // at most 1e-4: a plain copy
        {25, 1.5f, 1, 1.5f}, // below the first full weight: frame 0 scaled
        {50, 2, 1, 2},       // the first frame exactly
        {75, 1.5f, 2, 1.5f}, // halfway: each frame with 0.5
        {100, 1, 3, 1},      // the last frame with t = 1
        {150, 1, 3, 1},      // above the last frame: clamped to it
    };
    BlendFixture f;
    for (const Case& c : cases) {
        const std::vector<float> out = f.Run(c.weight);
        EXPECT_FLOAT_EQ(out[6], c.x) << c.weight;
        EXPECT_FLOAT_EQ(out[7], c.y) << c.weight;
        EXPECT_FLOAT_EQ(out[10], c.ny) << c.weight;
        // Vertex 0 has no delta in either frame and must pass through unchanged at every weight.
        EXPECT_FLOAT_EQ(out[0], 0.0f);
    }
}

TEST(BlendShapeTest, BlendShapesThenBones) {
    BlendFixture f;
    f.task.boneCount = 1;
    f.task.bonesPerVertex = 1;
    const int32_t influences[2] = {0, 0};
    f.task.influences = influences;
    f.task.Allocate(1, 0);
    f.task.blendWeights = &f.weight; // the fixture's weight, outside the block
    f.task.boneMatrices[0].SetIdentity();
    f.task.boneMatrices[0].m_Data[12] = 10.0f; // translate x by 10
    const std::vector<float> out = f.Run(50);
    f.task.Release();
    // The order matters: the blend takes x from 1 to 2, then the bone adds 10. Vertex 0 has no
    // delta and gets the 10 alone.
    EXPECT_FLOAT_EQ(out[6], 12.0f);
    EXPECT_FLOAT_EQ(out[0], 10.0f);
    EXPECT_FLOAT_EQ(out[10], 2.0f); // normals are not translated
}

TEST(SkinningBatchTest, JobsWriteTheirOutputs) {
    // With worker threads and without: each task writes only its own output. One task more
    // than announced runs at once.
    for (bool workers : {false, true}) {
        if (workers)
            CreateJobScheduler();
        constexpr int kTasks = 9;
        // The fixtures are held by pointer, so growing the vector does not move them while their
        // tasks point into them.
        std::vector<std::unique_ptr<BlendFixture>> fixtures;
        // All output buffers exist before the first task is added, so their addresses stay valid
        // while jobs write to them.
        std::vector<std::vector<float>> outputs(kTasks, std::vector<float>(12));
        SkinningBatch batch(kTasks - 1);
        for (int i = 0; i < kTasks; ++i) {
            fixtures.push_back(std::make_unique<BlendFixture>());
            fixtures.back()->weight = i % 2 == 0 ? 50.0f : 100.0f;
            fixtures.back()->task.outVertices = outputs[size_t(i)].data();
            EXPECT_TRUE(batch.Add(fixtures.back()->task, nullptr));
        }
        // End has to come before the outputs are read, since jobs may still be writing until then.
        batch.End();
        for (int i = 0; i < kTasks; ++i) {
            // Even tasks use weight 50 and give x = 2, y = 1; odd ones use 100 and give x = 1, y =
            // 3. A task writing into a neighbour's buffer would break the pattern.
            EXPECT_FLOAT_EQ(outputs[size_t(i)][6], i % 2 == 0 ? 2.0f : 1.0f) << i;
            EXPECT_FLOAT_EQ(outputs[size_t(i)][7], i % 2 == 0 ? 1.0f : 3.0f) << i;
        }
        if (workers)
            DestroyJobScheduler();
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
