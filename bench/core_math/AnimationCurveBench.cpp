// AnimationCurve::Evaluate with its caches against a naive evaluator that searches the keys
// and evaluates the Hermite segment on every call.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Math/AnimationCurve.h"

namespace {

// The keys lie 0.25 apart, so the curve spans 0 to 7.75.
constexpr int kKeys = 32;
constexpr int kSamples = 4096;

AnimationCurve MakeCurve() {
    AnimationCurve curve;
    for (int i = 0; i < kKeys; ++i)
        curve.AddKey(
            Keyframe(i * 0.25f, std::sin(i * 0.7f), std::cos(i * 0.3f), std::cos(i * 0.5f)));
    // Matters only to BM_EvaluateRepeatWrapped, which samples past the last key; the other times
    // stay inside the curve.
    curve.m_PostInfinity = kCurveWrapRepeat;
    return curve;
}

// Needs at least one key, and keys sorted by time. Outside their range it holds the first or last
// value and does not repeat.
float NaiveEvaluate(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than t. The two returns above guarantee that it exists and has a
    // key before it. For t = 0.6 the segment is 0.5 to 0.75 and s is 0.4.
    const auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& l = *(it - 1);
    const Keyframe& r = *it;
    // Can't be zero, since l.time <= t < r.time.
    const float dx = r.time - l.time;
    const float s = (t - l.time) / dx;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time, so dx scales them to the segment. At s = 0 all terms but
    // l.value vanish.
    return l.value * (2 * s3 - 3 * s2 + 1) + l.outSlope * dx * (s3 - 2 * s2 + s) +
           r.value * (3 * s2 - 2 * s3) + r.inSlope * dx * (s3 - s2);
}

std::vector<float> SequentialTimes() {
    std::vector<float> times(kSamples);
    const float end = (kKeys - 1) * 0.25f;
    // Evenly spaced and always below the end; about 132 samples in a row fall in the same segment.
    for (int i = 0; i < kSamples; ++i)
        times[i] = end * i / kSamples;
    return times;
}

std::vector<float> RandomTimes() {
    // The fixed seed gives both evaluators the same times.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(0, (kKeys - 1) * 0.25f);
    std::vector<float> times(kSamples);
    for (float& t : times)
        t = d(rng);
    return times;
}

template <bool Random> void BM_Evaluate(benchmark::State& state) {
    AnimationCurve curve = MakeCurve();
    const std::vector<float> times = Random ? RandomTimes() : SequentialTimes();
    for (auto _ : state) {
        float sum = 0;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * times.size());
}

template <bool Random> void BM_NaiveEvaluate(benchmark::State& state) {
    const AnimationCurve curve = MakeCurve();
    // Copies the keys out of the same curve, so both evaluators work on equal data.
    const std::vector<Keyframe> keys(curve.m_Curve.begin(), curve.m_Curve.end());
    const std::vector<float> times = Random ? RandomTimes() : SequentialTimes();
    for (auto _ : state) {
        float sum = 0;
        for (float t : times)
            sum += NaiveEvaluate(keys, t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * times.size());
}

BENCHMARK_TEMPLATE(BM_Evaluate, false)->Name("AnimationCurve_Evaluate/sequential");
BENCHMARK_TEMPLATE(BM_NaiveEvaluate, false)->Name("Naive_Evaluate/sequential");
BENCHMARK_TEMPLATE(BM_Evaluate, true)->Name("AnimationCurve_Evaluate/random");
BENCHMARK_TEMPLATE(BM_NaiveEvaluate, true)->Name("Naive_Evaluate/random");

void BM_EvaluateRepeatWrapped(benchmark::State& state) {
    AnimationCurve curve = MakeCurve();
    std::vector<float> times = SequentialTimes();
    // 100 is 12 whole spans of 7.75 plus 7, so the samples start near the end of a repeat and
    // cross into the next one.
    for (float& t : times)
        t += 100.0f; // far into the repeated range
    for (auto _ : state) {
        float sum = 0;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * times.size());
}
BENCHMARK(BM_EvaluateRepeatWrapped);

} // namespace
