// Vector3, Quaternion and Matrix4x4 operations of the script side against GLM, both in single
// precision over the same inputs; the quaternion slerp through its internal-call slot.
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

using OndraEngine::Matrix4x4;
using OndraEngine::Quaternion;
using OndraEngine::Vector3;

// Each operation is timed by a pair of benchmarks with the same loop, one per library. Vectors,
// QuaternionEnds and Elements compute fixed inputs from the index, so both sides get the same
// component values. The results go through DoNotOptimize, which keeps the compiler from dropping
// the work. Only the script slerp calls StartRuntime, ahead of its loop; the other script
// benchmarks use the value types directly.
constexpr int kCount = 256;

// V must be constructible from three floats. Element 8 is (1.5, -0.1, 0), and the pattern repeats
// after 7 * 5 * 3 = 105 elements. Neighbours always differ in x, which matters to the loops that
// cross each vector with the next.
template <class V> std::array<V, kCount> Vectors() {
    std::array<V, kCount> out{};
    for (int i = 0; i < kCount; ++i)
        out[static_cast<std::size_t>(i)] =
            V(0.5f + static_cast<float>(i % 7), -1.0f + static_cast<float>(i % 5) * 0.3f,
              2.0f - static_cast<float>(i % 3));
    return out;
}

void StartRuntime() {
    // Initialising a function-local static runs the lambda once, however many times the benchmark
    // function is entered. Both registrations come before the runtime starts, and the image table
    // is static so that it stays valid after the lambda returns.
    static const bool started = [] {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineValueTypes}};
        return ferrox::harness::StartRuntime(images);
    }();
    (void)started;
}

void BM_Vector3Ops_Script(benchmark::State& state) {
    const auto vs = Vectors<Vector3>();
    for (auto _ : state) {
        Vector3 acc(0, 0, 0);
        // The bound leaves 255 pairs, so that vs[i + 1] stays inside the array.
        for (int i = 0; i + 1 < kCount; ++i) {
            const Vector3 n = Vector3::Cross(vs[i], vs[i + 1]).normalized();
            acc = acc + n * Vector3::Dot(vs[i], vs[i + 1]);
        }
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_Vector3Ops_Script);

// GLM's normalize has no zero-length guard; the script side's has, so the peer adds the same.
void BM_Vector3Ops_Glm(benchmark::State& state) {
    const auto vs = Vectors<glm::vec3>();
    for (auto _ : state) {
        glm::vec3 acc(0, 0, 0);
        for (int i = 0; i + 1 < kCount; ++i) {
            const glm::vec3 c = glm::cross(vs[i], vs[i + 1]);
            // The length is taken once and serves both the zero test and the division.
            const float m = glm::length(c);
            const glm::vec3 n = m > 1e-5f ? c / m : glm::vec3(0);
            acc = acc + n * glm::dot(vs[i], vs[i + 1]);
        }
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_Vector3Ops_Glm);

void BM_QuaternionRotate_Script(benchmark::State& state) {
    const auto vs = Vectors<Vector3>();
    // The components are given as x, y, z, w here; GLM's constructor in the peer takes w first.
    const Quaternion a(0.1f, 0.2f, 0.3f, 0.927f), b(-0.3f, 0.1f, 0.2f, 0.927f);
    for (auto _ : state) {
        Vector3 acc(0, 0, 0);
        // q starts again from a in each iteration, so rounding and length drift build up over 256
        // products at most. Each product needs the one before it, which keeps the compiler from
        // moving the multiplication out of the loop.
        Quaternion q = a;
        for (int i = 0; i < kCount; ++i) {
            q = q * b;
            acc = acc + q * vs[i];
        }
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_QuaternionRotate_Script);

void BM_QuaternionRotate_Glm(benchmark::State& state) {
    const auto vs = Vectors<glm::vec3>();
    // The same two rotations as on the script side, with w moved to the front.
    const glm::quat a(0.927f, 0.1f, 0.2f, 0.3f), b(0.927f, -0.3f, 0.1f, 0.2f);
    for (auto _ : state) {
        glm::vec3 acc(0, 0, 0);
        glm::quat q = a;
        for (int i = 0; i < kCount; ++i) {
            q = q * b;
            acc = acc + q * vs[i];
        }
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_QuaternionRotate_Glm);

// Pairs of unit quaternions that differ from one call to the next, so that neither side can hoist
// the angle between the ends (its trigonometry) out of the loop.
template <class Q> std::array<Q, kCount> QuaternionEnds(int seed) {
    std::array<Q, kCount> out{};
    for (int i = 0; i < kCount; ++i) {
        const float x = 0.1f * static_cast<float>((i * 3 + seed) % 7) - 0.3f;
        const float y = 0.1f * static_cast<float>((i * 5 + seed) % 5) - 0.2f;
        const float z = 0.1f * static_cast<float>((i + seed) % 3);
        // w is chosen to give unit length. The squares of x, y and z add up to at most 0.09 + 0.04
        // + 0.04 = 0.17, so the root is always of a positive number. For i = 0 and seed 1 the
        // parts are -0.2, -0.1 and 0.1, and w is about 0.97.
        const float w = std::sqrt(1.0f - x * x - y * y - z * z);
        // The two types differ in constructor order, and swapping the branches would compile but
        // yield other rotations.
        if constexpr (std::is_same_v<Q, glm::quat>)
            out[static_cast<std::size_t>(i)] = Q(w, x, y, z);
        else
            out[static_cast<std::size_t>(i)] = Q(x, y, z, w);
    }
    return out;
}

void BM_QuaternionSlerp_Script(benchmark::State& state) {
    // Slerp goes through an internal call, so the registrations and the runtime must be in place
    // before the loop.
    StartRuntime();
    const auto as = QuaternionEnds<Quaternion>(1), bs = QuaternionEnds<Quaternion>(4);
    std::size_t i = 0;
    float t = 0;
    for (auto _ : state) {
        // t climbs in steps of 0.001 and returns to 0 only after it has passed 1, so one value
        // slightly above 1 is used per round.
        t = t > 1 ? 0 : t + 0.001f;
        i = (i + 1) % kCount;
        benchmark::DoNotOptimize(Quaternion::Slerp(as[i], bs[i], t));
    }
}
BENCHMARK(BM_QuaternionSlerp_Script);

void BM_QuaternionSlerp_Glm(benchmark::State& state) {
    // The same seeds as on the script side, so both interpolate between the same ends.
    const auto as = QuaternionEnds<glm::quat>(1), bs = QuaternionEnds<glm::quat>(4);
    std::size_t i = 0;
    float t = 0;
    for (auto _ : state) {
        t = t > 1 ? 0 : t + 0.001f;
        i = (i + 1) % kCount;
        benchmark::DoNotOptimize(glm::slerp(as[i], bs[i], t));
    }
}
BENCHMARK(BM_QuaternionSlerp_Glm);

std::array<float, 16> Elements(int seed) {
    std::array<float, 16> e{};
    // The elements are multiples of 0.25 from -1 to 1.5; with seed 1, i = 0 gives -0.75 and i = 3
    // gives 22 % 11 = 0 and so -1.
    for (int i = 0; i < 16; ++i)
        e[static_cast<std::size_t>(i)] = 0.25f * static_cast<float>((i * 7 + seed) % 11) - 1.0f;
    return e;
}

void BM_MatrixMultiply_Script(benchmark::State& state) {
    Matrix4x4 a, b;
    const auto ea = Elements(1), eb = Elements(3);
    // The floats are copied in memory order, with no regard to rows and columns. The copy length
    // is the size of the matrix, so the type must be exactly 16 floats, or the copy would run past
    // the source.
    std::memcpy(&a, ea.data(), sizeof a);
    std::memcpy(&b, eb.data(), sizeof b);
    const auto vs = Vectors<Vector3>();
    for (auto _ : state) {
        Matrix4x4 m = a * b;
        Vector3 acc(0, 0, 0);
        // Only the first 16 of the 256 vectors are used, so one matrix product is timed with 16
        // point transforms.
        for (int i = 0; i < 16; ++i)
            acc = acc + m.MultiplyPoint3x4(vs[i]);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_MatrixMultiply_Script);

void BM_MatrixMultiply_Glm(benchmark::State& state) {
    glm::mat4 a, b;
    const auto ea = Elements(1), eb = Elements(3);
    // GLM stores its columns one after another, so the first four floats become column 0.
    std::memcpy(&a[0][0], ea.data(), sizeof a);
    std::memcpy(&b[0][0], eb.data(), sizeof b);
    const auto vs = Vectors<glm::vec3>();
    for (auto _ : state) {
        glm::mat4 m = a * b;
        glm::vec3 acc(0, 0, 0);
        // The w of 1 makes the translation count; GLM computes all four rows here and the
        // conversion to vec3 drops the last.
        for (int i = 0; i < 16; ++i)
            acc = acc + glm::vec3(m * glm::vec4(vs[i], 1.0f));
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_MatrixMultiply_Glm);

} // namespace

BENCHMARK_MAIN();
