// The animation run time's kernels against plain references (see CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/XformMath.h"

namespace {

using tendrix::math::float4;
using tendrix::math::xform;
namespace tm = tendrix::math;

constexpr int kPairs = 1024;

struct GlmXform {
    glm::vec3 t;
    glm::quat q;
    glm::vec3 s;
};

struct Data {
    std::vector<xform> a, b, out;
    std::vector<GlmXform> ga, gb, gout;
    Data() : a(kPairs), b(kPairs), out(kPairs), ga(kPairs), gb(kPairs), gout(kPairs) {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1, 1), s(0.5f, 2);
        for (int i = 0; i < kPairs; ++i) {
            for (auto* x : {&a[i], &b[i]}) {
                x->t = float4(d(rng), d(rng), d(rng), 0);
                x->q = tm::QuatNormalize(float4(d(rng), d(rng), d(rng), d(rng)));
                x->s = float4(s(rng), s(rng), s(rng), 1);
            }
            ga[i] = {glm::vec3(a[i].t.x, a[i].t.y, a[i].t.z),
                     glm::quat(a[i].q.w, a[i].q.x, a[i].q.y, a[i].q.z),
                     glm::vec3(a[i].s.x, a[i].s.y, a[i].s.z)};
            gb[i] = {glm::vec3(b[i].t.x, b[i].t.y, b[i].t.z),
                     glm::quat(b[i].q.w, b[i].q.x, b[i].q.y, b[i].q.z),
                     glm::vec3(b[i].s.x, b[i].s.y, b[i].s.z)};
        }
    }
};

Data& Shared() {
    static Data data;
    return data;
}

void BM_XformMul(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformMul(d.a[i], d.b[i]);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformMulGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& a = d.ga[i];
            const GlmXform& b = d.gb[i];
            d.gout[i] = {a.t + a.q * (a.s * b.t), glm::normalize(a.q * b.q), a.s * b.s};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformInvMul(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformInvMul(d.a[i], d.b[i]);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformInvMulGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& p = d.ga[i];
            const GlmXform& g = d.gb[i];
            const glm::vec3 r = 1.0f / p.s;
            const glm::quat c = glm::conjugate(p.q);
            d.gout[i] = {r * (c * (g.t - p.t)), glm::normalize(c * g.q), r * g.s};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformBlend(benchmark::State& state) {
    Data& d = Shared();
    const float4 t(0.3f, 0.3f, 0.3f, 0.3f);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformBlend(d.a[i], d.b[i], t);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformBlendGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& a = d.ga[i];
            const GlmXform& b = d.gb[i];
            const glm::quat bq = glm::dot(a.q, b.q) < 0.0f ? -b.q : b.q;
            d.gout[i] = {glm::mix(a.t, b.t, 0.3f), glm::normalize(a.q + 0.3f * (bq - a.q)),
                         glm::mix(a.s, b.s, 0.3f)};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// 200 streamed curves, one key per curve every 1/30 s over 4 s, sampled forward at 60 Hz.
constexpr uint32_t kCurves = 200;
constexpr int kFrames = 120;

struct Stream {
    std::vector<uint32_t> words;
    std::vector<float> times;
    std::vector<float> coefficients; // per frame and curve: a, b, c, d
    std::unique_ptr<uint8_t[]> buffer{new uint8_t[1 << 20]};
    tendrix::animation::Clip* clip = nullptr;
    Stream() {
        std::mt19937 rng(2);
        std::uniform_real_distribution<float> d(-1, 1);
        for (int f = 0; f <= kFrames; ++f) {
            const float time = float(f) / 30.0f;
            times.push_back(time);
            uint32_t bits;
            std::memcpy(&bits, &time, 4);
            words.push_back(bits);
            words.push_back(f == kFrames ? 0 : kCurves);
            if (f == kFrames)
                break;
            for (uint32_t c = 0; c < kCurves; ++c) {
                words.push_back(c);
                for (int k = 0; k < 4; ++k) {
                    const float v = d(rng);
                    coefficients.push_back(v);
                    std::memcpy(&bits, &v, 4);
                    words.push_back(bits);
                }
            }
        }
        tendrix::memory::InPlaceAllocator arena(buffer.get(), 1 << 20);
        clip = tendrix::memory::Construct<tendrix::animation::Clip>(arena);
        uint32_t* data =
            tendrix::memory::ConstructArray<uint32_t>(arena, static_cast<uint32_t>(words.size()));
        std::memcpy(data, words.data(), words.size() * 4);
        clip->m_StreamedClip.data.Set(data);
        clip->m_StreamedClip.dataSize = static_cast<uint32_t>(words.size());
        clip->m_StreamedClip.curveCount = kCurves;
    }
};

void BM_SampleStreamedForward(benchmark::State& state) {
    Stream s;
    std::vector<tendrix::StreamedCurveKey> keys(kCurves);
    std::vector<float> values(kCurves);
    tendrix::ClipMemory memory;
    memory.m_Curves = keys.data();
    memory.m_StreamedCurveCount = kCurves;
    tendrix::ClipOutput output;
    output.m_Values = values.data();
    output.m_Count = kCurves;
    for (auto _ : state) {
        memory.m_Time = -INFINITY;
        memory.m_ReadPosition = 0;
        for (int step = 0; step < kFrames * 2; ++step) {
            tendrix::SampleClip(*s.clip, float(step) / 60.0f, memory, output);
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 2 * kCurves);
}

// The reference: per curve, find the segment by binary search and evaluate the cubic.
void BM_SampleScalarReference(benchmark::State& state) {
    Stream s;
    std::vector<float> values(kCurves);
    for (auto _ : state) {
        for (int step = 0; step < kFrames * 2; ++step) {
            const float t = float(step) / 60.0f;
            for (uint32_t c = 0; c < kCurves; ++c) {
                int lo = 0, hi = kFrames - 1;
                while (lo < hi) {
                    const int mid = (lo + hi + 1) / 2;
                    if (s.times[size_t(mid)] <= t)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                const float* k = &s.coefficients[(size_t(lo) * kCurves + c) * 4];
                const float u = t - s.times[size_t(lo)];
                values[c] = ((k[0] * u + k[1]) * u + k[2]) * u + k[3];
            }
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 2 * kCurves);
}

BENCHMARK(BM_XformMul);
BENCHMARK(BM_XformMulGlm);
BENCHMARK(BM_XformInvMul);
BENCHMARK(BM_XformInvMulGlm);
BENCHMARK(BM_XformBlend);
BENCHMARK(BM_XformBlendGlm);
BENCHMARK(BM_SampleStreamedForward);
BENCHMARK(BM_SampleScalarReference);

} // namespace

BENCHMARK_MAIN();
