/*
 * Produces pseudo-random numbers from a table of 55 values, each draw subtracting one entry from
 * another and writing the result back. New picks or takes a seed and Seed fills the table; every
 * public draw then goes through InternalSample, directly or by way of Sample or LargeSample.
 * Results depend on the seed and on the order of the calls, so changing how many samples a method
 * draws changes all later numbers.
 */
#include "ferrox/corlib/System/Random.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/MethodThunk.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>

namespace System {

namespace {
constexpr std::int32_t kMBig = INT32_MAX;
constexpr std::int32_t kMSeed = 161803398;
} // namespace

FERROX_DESCRIBE(Random) {
    // The casts pick one overload each; all three share the name "Next" and differ in their
    // parameters.
    builder.Def<static_cast<std::int32_t (Random::*)()>(&Random::Next)>("Next");
    builder.Def<static_cast<std::int32_t (Random::*)(std::int32_t)>(&Random::Next)>("Next");
    builder.Def<static_cast<std::int32_t (Random::*)(std::int32_t, std::int32_t)>(&Random::Next)>(
        "Next");
    FERROX_METHOD(builder, NextDouble);
}

namespace {
std::atomic<Random::SeedSource> g_SeedSource{nullptr};
} // namespace

// Affects only generators created afterwards by New() without a seed.
void Random::SetSeedSource(SeedSource source) {
    g_SeedSource.store(source);
}

ferrox::Ref<Random> Random::New() {
    if (const SeedSource source = g_SeedSource.load())
        return New(source());
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return New(static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() & INT32_MAX));
}

ferrox::Ref<Random> Random::New(std::int32_t seed) {
    ferrox::Ref<Random> random = ferrox::New<Random>();
    // Without seeding, the table stays all zero and every draw would return 0.
    random->Seed(seed);
    return random;
}

void Random::Seed(std::int32_t seed) {
    // The absolute value of INT32_MIN does not fit in 32 bits, so it is replaced by INT32_MAX.
    // Seeds 5 and -5 give the same sequence.
    const std::int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    std::int32_t mj = kMSeed - subtraction;
    m_SeedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // Since 21 and 55 share no factor, i from 1 to 54 reaches each slot from 1 to 54 once: 21,
        // 42, 8 and so on. Slot 55 is set above and slot 0 stays unused.
        const int ii = (21 * i) % 55;
        m_SeedArray[ii] = mk;
        mk = mj - mk;
        if (mk < 0)
            mk += kMBig;
        mj = m_SeedArray[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            m_SeedArray[i] -= m_SeedArray[1 + (i + 30) % 55];
            if (m_SeedArray[i] < 0)
                m_SeedArray[i] += kMBig;
        }
    m_Next = 0;
    m_NextP = 21;
}

std::int32_t Random::InternalSample() {
    // Both indices wrap from 55 to 1, skipping slot 0.
    std::int32_t next = m_Next + 1 >= 56 ? 1 : m_Next + 1;
    std::int32_t nextP = m_NextP + 1 >= 56 ? 1 : m_NextP + 1;
    std::int32_t result = m_SeedArray[next] - m_SeedArray[nextP];
    // Keeps the result below INT32_MAX, so that Sample stays below 1.
    if (result == kMBig)
        --result;
    if (result < 0)
        result += kMBig;
    m_SeedArray[next] = result;
    m_Next = next;
    m_NextP = nextP;
    return result;
}

double Random::Sample() {
    return InternalSample() * (1.0 / kMBig);
}

double Random::LargeSample() {
    std::int32_t result = InternalSample();
    // A second draw chooses the sign. The shift and division below then map the range from
    // -(INT32_MAX - 1) to INT32_MAX - 1 onto [0, 1).
    if (InternalSample() % 2 == 0)
        result = -result;
    double d = result;
    d += INT32_MAX - 1;
    d /= 2.0 * INT32_MAX - 1;
    return d;
}

std::int32_t Random::Next() {
    return InternalSample();
}

std::int32_t Random::Next(std::int32_t maxValue) {
    if (maxValue < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("maxValue",
                                                "'maxValue' must be greater than zero.");
    // The cast drops the fraction: a sample of 0.37 with maxValue 10 gives 3. A maxValue of 0
    // gives 0 but still uses up a draw.
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue)
        ferrox::corlib::ThrowArgumentOutOfRange("minValue",
                                                "'minValue' cannot be greater than maxValue.");
    // Computed in 64 bits because the full Int32 span is 4294967295. Spans above INT32_MAX use
    // LargeSample, which has enough distinct values but takes two draws.
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= INT32_MAX)
        return static_cast<std::int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<std::int32_t>(
        static_cast<std::int64_t>(LargeSample() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() {
    return Sample();
}

} // namespace System
