// Half-float conversion against the processor's F16C instructions, and float/half blits.
#include "Testing/LogCapture.h"
#include "Textures/HalfFloat.h"
#include "Textures/Image.h"

#include <cpuid.h>
#include <gtest/gtest.h>
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// The target attribute enables F16C for this one function, so the rest of the file builds for a
// plain processor. Call it after HasF16C() has returned true; on a processor without F16C the
// instruction faults.
__attribute__((target("f16c"))) float HardwareHalfToFloat(uint16_t h) {
    return _mm_cvtss_f32(_mm_cvtph_ps(_mm_cvtsi32_si128(h)));
}
// The rounding mode is given in the instruction itself, so the result is nearest-even whatever
// mode the thread has set. The cast keeps the low 16 bits, which hold lane 0.
__attribute__((target("f16c"))) uint16_t HardwareFloatToHalf(float f) {
    return static_cast<uint16_t>(
        _mm_cvtsi128_si32(_mm_cvtps_ph(_mm_set_ss(f), _MM_FROUND_TO_NEAREST_INT)));
}

// F16C is bit 29 of ECX of CPUID leaf 1.
bool HasF16C() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid returns 0 when the leaf is not available, and then c must not be consulted.
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & (1u << 29)) != 0;
}

// Comparing bit patterns tells -0.0f from 0.0f, which == on floats would call equal.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

TEST(HalfFloat, AllHalvesReadAsTheHardwareReadsThem) {
    if (!HasF16C())
        GTEST_SKIP() << "no F16C";
    // The counter is wider than 16 bits because a uint16_t would wrap from 65535 to 0 and the loop
    // would not end.
    for (uint32_t h = 0; h < 65536; ++h) {
        const float ours = HalfToFloat(static_cast<uint16_t>(h));
        const float theirs = HardwareHalfToFloat(static_cast<uint16_t>(h));
        // NaNs are matched as NaNs and not bit for bit, since the hardware sets the quiet bit of a
        // signalling NaN and payloads may differ.
        if (std::isnan(theirs))
            ASSERT_TRUE(std::isnan(ours)) << h;
        else
            ASSERT_EQ(Bits(ours), Bits(theirs)) << h;
    }
}

TEST(HalfFloat, StoresDifferFromNearestEvenOnlyAtTies) {
    if (!HasF16C())
        GTEST_SKIP() << "no F16C";
    // Every finite float whose top 20 bits vary, with a few low patterns (ties included).
    const uint32_t lows[] = {0x0000, 0x0FFF, 0x1000, 0x1001, 0x1FFF, 0x0001};
    int ties = 0;
    // The 19 bits of top are the sign, the 8 exponent bits and the 10 mantissa bits that a normal
    // half keeps. The 13 bits below are the ones dropped: 0x1000 is exactly half of their range,
    // 0x0FFF and 0x1001 lie just either side.
    for (uint32_t top = 0; top < (1u << 19); ++top) {
        for (uint32_t low : lows) {
            const uint32_t bits = (top << 13) | low;
            const float f = FromBits(bits);
            if (std::isnan(f) || std::isinf(f))
                continue;
            const uint16_t ours = FloatToHalf(f);
            const uint16_t theirs = HardwareFloatToHalf(f);
            if (ours == theirs)
                continue;
            // Half-up against to-even: exactly at a tie (dropped bits 0x1000) or zero's sign.
            const bool zero = (bits & 0x7FFFFFFFu) == 0 || (ours & 0x7FFF) == 0;
            // The operands promote to int, so a smaller result of ours gives a negative difference
            // and fails. For 0x3F801000, halfway between halves 0x3C00 and 0x3C01, to-even gives
            // 0x3C00 and half-up 0x3C01. The same holds for negative values, where one more means
            // further from zero.
            const bool tie = (ours - theirs == 1) || (theirs & 0x7FFF) == 0;
            ASSERT_TRUE(zero || tie) << std::hex << bits << " " << ours << " " << theirs;
            ++ties;
        }
    }
    // Without a single mismatch the loop would pass without having exercised the rounding rule.
    // The count also includes differences in the sign of zero.
    EXPECT_GT(ties, 0);
}

TEST(HalfFloat, EdgeValues) {
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
    // 65504 is the largest finite half; 65520 is halfway to 65536 and rounds up to infinity. 2^-25
    // is half of the smallest subnormal, 2^-24, and rounds up to 0x0001, while 2^-26 falls to
    // zero. Negative zero loses its sign. 2^-14 is the smallest normal half.
    const struct {
        float value;
        uint16_t half;
    } cases[] = {{1.0f, 0x3C00},
                 {65504.0f, 0x7BFF},
                 {65520.0f, 0x7C00},
                 {-0.0f, 0x0000},
                 {std::ldexp(1.0f, -25), 0x0001},
                 {std::ldexp(1.0f, -26), 0x0000},
                 {-2.0f, 0xC000},
                 {std::ldexp(1.0f, -14), 0x0400}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
}

// Copies from the first pixel on as one block, so an image of several rows must have no padding
// between them, and count elements must fit inside it.
template <typename T> std::vector<T> Read(const ImageReference& image, int count) {
    std::vector<T> out(static_cast<size_t>(count));
    std::memcpy(out.data(), image.GetImageData(), static_cast<size_t>(count) * sizeof(T));
    return out;
}

TEST(FloatBlit, IntegerToFloatAndBack) {
    Image rgba(1, 1, kTexFormatRGBA32);
    const uint8_t px[4] = {255, 0, 51, 102};
    std::memcpy(rgba.GetImageData(), px, 4);
    Image argbFloat(1, 1, kTexFormatARGBFloat);
    argbFloat.BlitImage(rgba);
    // ARGBFloat stores alpha first, so source bytes R, G, B, A = 255, 0, 51, 102 come back as 102,
    // 255, 0, 51, each over 255.
    const std::vector<float> f = Read<float>(argbFloat, 4);
    EXPECT_FLOAT_EQ(f[0], 102 / 255.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 0.0f);
    EXPECT_FLOAT_EQ(f[3], 51 / 255.0f);

    Image rgb(1, 1, kTexFormatRGB24);
    std::memcpy(rgb.GetImageData(), px, 3);
    Image half(1, 1, kTexFormatRGBAHalf);
    half.BlitImage(rgb);
    // RGB24 has no alpha, so the fourth half must be filled in as opaque: 0x3C00 is 1.0.
    EXPECT_EQ(Read<uint16_t>(half, 4)[3], 0x3C00);

    const float values[4] = {1.0f, 1.2f, -0.3f, 0.5f}; // A, R, G, B
    std::memcpy(argbFloat.GetImageData(), values, 16);
    Image back(1, 1, kTexFormatRGBA32);
    back.BlitImage(argbFloat);
    // Out-of-range values clamp: 1.2 becomes 255 and -0.3 becomes 0. 0.5 * 255 = 127.5 rounds to
    // 128.
    EXPECT_EQ(Read<uint8_t>(back, 4), (std::vector<uint8_t>{255, 0, 128, 255}));
    // A non-byte layout goes through a BGRA32 scratch image.
    Image r565(1, 1, kTexFormatRGB565);
    r565.BlitImage(argbFloat);
    // Red 255 gives 31 << 11 = 0xF800, green is 0, and blue 128 >> 3 = 16 = 0x10.
    EXPECT_EQ(Read<uint16_t>(r565, 1)[0], 0xF810);
}

// Float render targets can hold values that are not numbers (and huge ones): they become byte 0
// (NaN, as the processor's truncation gives) or the clamped end, never an undefined cast.
TEST(FloatBlit, FloatsThatAreNotNumbersWriteZeroBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[4] = {nan, inf, -inf, 3.0e38f}; // A, R, G, B
    Image argbFloat(1, 1, kTexFormatARGBFloat);
    std::memcpy(argbFloat.GetImageData(), values, 16);
    Image bytes(1, 1, kTexFormatRGBA32);
    bytes.BlitImage(argbFloat);
    // In R, G, B, A order: infinity gives 255, minus infinity 0, 3.0e38 255, and the NaN alpha 0.
    EXPECT_EQ(Read<uint8_t>(bytes, 4), (std::vector<uint8_t>{255, 0, 255, 0}));
}

TEST(FloatBlit, FloatHalfCopies) {
    Image f(1, 1, kTexFormatARGBFloat);
    const float values[4] = {0.25f, 1.0f, 0.5f, 2.0f};
    std::memcpy(f.GetImageData(), values, 16);
    Image h(1, 1, kTexFormatRGBAHalf);
    h.BlitImage(f);
    // Channels are reordered from A, R, G, B to R, G, B, A and are not clamped, so 2.0 survives as
    // 0x4000. All four values are powers of two, which makes the way back exact.
    EXPECT_EQ(Read<uint16_t>(h, 4), (std::vector<uint16_t>{0x3C00, 0x3800, 0x4000, 0x3400}));
    Image f2(1, 1, kTexFormatARGBFloat);
    f2.BlitImage(h);
    EXPECT_EQ(Read<float>(f2, 4), (std::vector<float>{0.25f, 1.0f, 0.5f, 2.0f}));
}

TEST(FloatBlit, BilinearScaling) {
    Image src(2, 1, kTexFormatARGBFloat);
    const float values[8] = {1, 0, 0, 0, 1, 1, 1, 1};
    std::memcpy(src.GetImageData(), values, 32);
    Image dst(3, 1, kTexFormatARGBFloat);
    dst.BlitImage(src, ImageReference::BLIT_SCALE); // mode 1 filters too
    const std::vector<float> out = Read<float>(dst, 12);
    // Index 4 + 1 is the red of the middle pixel, which lies halfway between red 0 and red 1.
    EXPECT_FLOAT_EQ(out[4 + 1], 0.5f);
    EXPECT_FLOAT_EQ(out[8 + 1], 1.0f);
    // Float to RGBA32 of twice the size filters in float and converts.
    Image bytes(4, 2, kTexFormatRGBA32);
    bytes.BlitImage(src, ImageReference::BLIT_BILINEAR_SCALE);
    EXPECT_EQ(bytes.GetImageData()[0], 0);
    EXPECT_EQ(bytes.GetImageData()[12], 255);
    // Four pixels across two sources sit at 0, 1/3, 2/3 and 1, so the second pixel's red is 255 /
    // 3 = 85.
    EXPECT_EQ(bytes.GetImageData()[4], 85);
}

TEST(FloatBlit, HalfScalingIsRefused) {
    Image half(2, 2, kTexFormatRGBAHalf);
    // A non-zero fill makes a stray copy visible in the zeroed destination.
    std::memset(half.GetImageData(), 0x11, 32);
    Image bigHalf(4, 4, kTexFormatRGBAHalf);
    std::memset(bigHalf.GetImageData(), 0, 128);
    {
        EngineLogCapture log;
        bigHalf.BlitImage(half, ImageReference::BLIT_BILINEAR_SCALE);
        EXPECT_EQ(
            log.Count("Bilinear floating-point blitter is only supported for RGBA float formats"),
            1);
    }
    EXPECT_EQ(Read<uint8_t>(bigHalf, 128), std::vector<uint8_t>(128, 0));
    Image bigFloat(4, 4, kTexFormatARGBFloat);
    std::memset(bigFloat.GetImageData(), 0, 256);
    {
        EngineLogCapture log;
        bigFloat.BlitImage(half, ImageReference::BLIT_BILINEAR_SCALE);
        EXPECT_EQ(log.Count("not supported for different pixel formats"), 1);
    }
    Image bytes(4, 4, kTexFormatRGBA32);
    std::memset(bytes.GetImageData(), 7, 64);
    {
        EngineLogCapture log;
        bytes.BlitImage(half, ImageReference::BLIT_BILINEAR_SCALE);
        EXPECT_EQ(log.Count("only supported for RGBA float formats"), 1);
    }
    // The refused blit must leave the destination alone; 7 differs both from the source fill and
    // from a cleared image.
    EXPECT_EQ(Read<uint8_t>(bytes, 64), std::vector<uint8_t>(64, 7));
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
