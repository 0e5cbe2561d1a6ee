// The truncating float-to-half tables against the processor's own converter (F16C with
// round toward zero) over every float bit pattern. The tables differ from it in exactly
// two documented places: finite floats of 65536 and above become infinity (the processor
// gives the largest finite half, 0x7BFF), and signalling NaNs are not quieted (one whose
// payload lies only in the low 13 bits even becomes infinity).
#include "Utilities/FloatToHalf.h"

#include <cpuid.h>
#include <gtest/gtest.h>
#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

float FromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class FloatToHalfTest : public ::testing::Test {
protected:
    void SetUp() override { BuildFloatToHalfTables(tables); }
    FloatToHalfTables tables;
};

TEST_F(FloatToHalfTest, DocumentedValues) {
    EXPECT_EQ(tables.ready, 1);
    struct Case {
        float value;
        std::uint16_t half;
    };
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-1.0f, 0xBC00},
        {65520.0f, 0x7BFF},
        {1e-8f, 0x0000},
        {5.9604645e-8f, 0x0001},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {1e30f, 0x7C00},
        {6.103515625e-05f, 0x0400},
        {0.333333343f, 0x3555},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertFloatToHalf(tables, c.value), c.half) << c.value;
    EXPECT_EQ(ConvertFloatBitsToHalf(tables, 0x7F800000u), 0x7C00); // infinity
    EXPECT_EQ(ConvertFloatBitsToHalf(tables, 0x7FC00000u), 0x7E00); // quiet NaN
}

// F16C needs the AVX register state too (CPUID leaf 1: F16C, AVX and OSXSAVE bits).
bool ProcessorHasF16C() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0)
        return false;
    constexpr unsigned kNeeded = bit_F16C | bit_AVX | bit_OSXSAVE;
    return (c & kNeeded) == kNeeded;
}

__attribute__((target("avx,f16c"))) void ConvertEightRoundTowardZero(const float* in,
                                                                     std::uint16_t* out) {
    const __m128i halves = _mm256_cvtps_ph(_mm256_loadu_ps(in), _MM_FROUND_TO_ZERO);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), halves);
}

// The documented difference for one bit pattern, or the processor's answer.
std::uint16_t ExpectedTableResult(std::uint32_t bits, std::uint16_t processor) {
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    if (exponent >= 127 + 16 && exponent <= 127 + 127)
        return static_cast<std::uint16_t>(sign | 0x7C00); // overflow to infinity, not 0x7BFF
    if (exponent == 255 && (bits & 0x7FFFFFu) != 0)       // NaN: the quiet bit is not forced on
        return static_cast<std::uint16_t>((processor & ~0x0200u) | ((bits >> 13) & 0x0200u));
    return processor;
}

// Sanitized builds run about thirty times slower: they check every 16th bit pattern.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t kPatternStride = 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::uint32_t kPatternStride = 16;
#else
constexpr std::uint32_t kPatternStride = 1;
#endif
#else
constexpr std::uint32_t kPatternStride = 1;
#endif

TEST_F(FloatToHalfTest, MatchesTheProcessorOverAllFloats) {
    if (!ProcessorHasF16C())
        GTEST_SKIP() << "no F16C on this processor";
    constexpr std::uint32_t kBatch = 1u << 16;
    std::vector<float> in(kBatch);
    std::vector<std::uint16_t> out(kBatch);
    std::uint64_t mismatches = 0;
    std::uint64_t documented = 0;
    for (std::uint64_t start = 0; start < (1ull << 32); start += kBatch * kPatternStride) {
        for (std::uint32_t i = 0; i < kBatch; ++i)
            in[i] = FromBits(static_cast<std::uint32_t>(start + i * kPatternStride));
        for (std::uint32_t i = 0; i < kBatch; i += 8)
            ConvertEightRoundTowardZero(&in[i], &out[i]);
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            const std::uint32_t bits = static_cast<std::uint32_t>(start + i * kPatternStride);
            const std::uint16_t table = ConvertFloatBitsToHalf(tables, bits);
            if (table != out[i])
                ++documented;
            if (table != ExpectedTableResult(bits, out[i]) && mismatches++ < 5)
                ADD_FAILURE() << std::hex << "bits 0x" << bits << " table 0x" << table
                              << " processor 0x" << out[i];
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // Every large finite float (112 exponents x 2^23 x 2 signs) and every signalling NaN.
    if (kPatternStride == 1) {
        EXPECT_EQ(documented, 112ull * (1u << 23) * 2 + ((1ull << 22) - 1) * 2);
    }
}

} // namespace
