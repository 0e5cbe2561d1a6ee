// TransformPointArray and 4x4 inverses against GLM.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/MatrixArrays.h"

namespace {

Matrix4x4f SomeTransform() {
    Matrix4x4f m;
    // The four numbers are not a unit quaternion (their squares add up to 0.93), so they are
    // normalized before use as a rotation.
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.2f, -0.4f, 0.3f, 0.8f)),
             Vector3f(2, 0.5f, 3));
    return m;
}

// The fixed seed gives every point benchmark the same input for the same count.
std::vector<Vector3f> RandomPoints(size_t count) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-100, 100);
    std::vector<Vector3f> points(count);
    for (Vector3f& p : points)
        p = Vector3f(d(rng), d(rng), d(rng));
    return points;
}

void BM_TransformPointArray(benchmark::State& state) {
    const Matrix4x4f m = SomeTransform();
    const std::vector<Vector3f> in = RandomPoints(state.range(0));
    std::vector<Vector3f> out(in.size());
    for (auto _ : state) {
        // The strides equal the element size, so the points lie packed, just as in
        // BM_TransformPointArrayContiguous. The two rows compare the strided and the contiguous
        // call on the same data.
        TransformPointArray(m, in.data(), sizeof(Vector3f), out.data(), sizeof(Vector3f),
                            static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume that the output is read, so the writes of a pass can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_TransformPointArray)->Arg(1024)->Arg(65536);

void BM_TransformPointArrayContiguous(benchmark::State& state) {
    const Matrix4x4f m = SomeTransform();
    const std::vector<Vector3f> in = RandomPoints(state.range(0));
    std::vector<Vector3f> out(in.size());
    for (auto _ : state) {
        TransformPointArrayContiguous(m, in.data(), out.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_TransformPointArrayContiguous)->Arg(1024)->Arg(65536);

void BM_GlmTransformPoints(benchmark::State& state) {
    const Matrix4x4f ours = SomeTransform();
    // make_mat4 copies 16 floats in GLM's column order, so our array goes over without a
    // transpose.
    const glm::mat4 m = glm::make_mat4(ours.m_Data);
    const std::vector<Vector3f> points = RandomPoints(state.range(0));
    std::vector<glm::vec3> in(points.size()), out(points.size());
    // The points are converted before timing starts, so only GLM's own arithmetic is measured.
    for (size_t i = 0; i < points.size(); ++i)
        in[i] = glm::vec3(points[i].x, points[i].y, points[i].z);
    for (auto _ : state) {
        // w = 1 lets the translation take effect. The result is cut to three components with no
        // divide by w, which is enough for a transform made of translation, rotation and scale.
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = glm::vec3(m * glm::vec4(in[i], 1.0f));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
// With 12-byte vectors, each of the two arrays takes 12 KiB in the small run and 768 KiB in the
// large one.
BENCHMARK(BM_GlmTransformPoints)->Arg(1024)->Arg(65536);

// The benchmarks below pick a matrix with & 255, so the count must stay 256 unless the masks
// change too.
std::vector<Matrix4x4f> RandomMatrices() {
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<Matrix4x4f> matrices(256);
    for (Matrix4x4f& m : matrices) {
        // Adding 2 keeps the last quaternion component and the scales between 1 and 3. The
        // quaternion then can't have zero length, and no axis is scaled to nothing, which would
        // leave a matrix without an inverse.
        m.SetTRS(Vector3f(d(rng), d(rng), d(rng)),
                 Normalize(Quaternionf(d(rng), d(rng), d(rng), d(rng) + 2)),
                 Vector3f(d(rng) + 2, d(rng) + 2, d(rng) + 2));
        // Set after SetTRS, so the matrix is no longer a plain translation, rotation and scale.
        m.Get(3, 0) = d(rng) * 0.1f;
    }
    return matrices;
}

void BM_InvertMatrix4x4_Full(benchmark::State& state) {
    const std::vector<Matrix4x4f> matrices = RandomMatrices();
    Matrix4x4f out;
    size_t i = 0;
    for (auto _ : state) {
        // The index runs from 0 to 255 and starts over, so successive passes invert different
        // matrices. Both the return value and the output are marked as used.
        benchmark::DoNotOptimize(InvertMatrix4x4_Full(matrices[i++ & 255], out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvertMatrix4x4_Full);

void BM_Invert_General3D(benchmark::State& state) {
    std::vector<Matrix4x4f> matrices = RandomMatrices();
    // Clears the entry that RandomMatrices sets last, once and before timing, so these inputs are
    // plain translation, rotation and scale again.
    for (Matrix4x4f& m : matrices)
        m.Get(3, 0) = 0.0f;
    Matrix4x4f out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matrices[i++ & 255].Invert_General3D(out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Invert_General3D);

// Inverts the matrices of BM_InvertMatrix4x4_Full, since the seed is the same; the conversion to
// GLM is done before timing.
void BM_GlmInverse(benchmark::State& state) {
    const std::vector<Matrix4x4f> ours = RandomMatrices();
    std::vector<glm::mat4> matrices;
    for (const Matrix4x4f& m : ours)
        matrices.push_back(glm::make_mat4(m.m_Data));
    glm::mat4 out;
    size_t i = 0;
    for (auto _ : state) {
        out = glm::inverse(matrices[i++ & 255]);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlmInverse);

void BM_MatrixProduct(benchmark::State& state) {
    const std::vector<Matrix4x4f> matrices = RandomMatrices();
    Matrix4x4f acc = matrices[0];
    size_t i = 0;
    for (auto _ : state) {
        // Starts from the same left operand each time. Multiplying into acc itself would let the
        // values grow or shrink from pass to pass. The copy is part of the measured time.
        Matrix4x4f m = acc;
        m *= matrices[i++ & 255];
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixProduct);

void BM_GlmMatrixProduct(benchmark::State& state) {
    const std::vector<Matrix4x4f> ours = RandomMatrices();
    std::vector<glm::mat4> matrices;
    for (const Matrix4x4f& m : ours)
        matrices.push_back(glm::make_mat4(m.m_Data));
    const glm::mat4 acc = matrices[0];
    size_t i = 0;
    for (auto _ : state) {
        // Same operands in the same order as BM_MatrixProduct.
        glm::mat4 m = acc * matrices[i++ & 255];
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlmMatrixProduct);

} // namespace
BENCHMARK_MAIN();
