/*
 * Checks the numeric helpers of Math one call at a time, mostly through tables of inputs and
 * expected results. Where a plain C++ operation or standard function gives the answer, it serves
 * as the reference; elsewhere the expected values are written out. Much of the weight lies on edge
 * cases: ties, NaN, signed zero, extreme integers and values too large to scale. Rejected
 * arguments must surface as ferrox::ScriptException. The tests hold no common state beyond the
 * runtime that the fixture starts.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/ValueHolders.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using MathTest = PlexaTest;

TEST_F(MathTest, RoundToIntHalvesAwayFromZero) {
    // The 2.5 rows tell this rule from half-to-even, which would give 2 and -2. 1e10f does not fit
    // in 32 bits and must come back as INT32_MIN, not as the largest int.
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 1},  {-0.5f, -1},  {2.5f, 3}, {-2.5f, -3},
                 {1.49f, 1}, {-1.49f, -1}, {0.0f, 0}, {1e10f, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(Math::RoundToInt(c.in), c.out) << c.in;
}

TEST_F(MathTest, RoundWithDigitsAndModes) {
    EXPECT_EQ(Math::Round(2.5), 3.0);
    EXPECT_EQ(Math::Round(-2.5), -3.0);
    // Passing a digit count changes the tie rule: Round(2.5) gives 3, but Round(2.5, 0) goes to
    // the even neighbour 2. Mode 1 brings back rounding away from zero.
    EXPECT_EQ(Math::Round(2.5, 0), 2.0);
    EXPECT_EQ(Math::Round(3.5, 0), 4.0);
    EXPECT_EQ(Math::Round(2.5, 0, 1), 3.0);
    // 1.25 is exact in binary, so this is a true tie: scaled by 10 it is 12.5, which goes to the
    // even 12 and back to 1.2.
    EXPECT_DOUBLE_EQ(Math::Round(1.25, 1), 1.2);
    EXPECT_THROW(Math::Round(1.0, 16), ferrox::ScriptException);
    EXPECT_THROW(Math::Round(1.0, 0, 2), ferrox::ScriptException);
}

TEST_F(MathTest, FloorCeilClamp) {
    // A plain cast to int would give -1 for both calls, so the negative input is what tells floor
    // from ceiling.
    EXPECT_EQ(Math::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Math::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Math::Clamp(-1, 5, 3), 5); // min wins when min > max
    EXPECT_TRUE(std::isnan(Math::Clamp01(NAN)));
}

TEST_F(MathTest, IntegerAbsNeverOverflows) {
    // The widths differ at their minimum: 32 bits hands INT32_MIN back, since 2147483648 does not
    // fit, while 16 bits throws.
    EXPECT_EQ(Math::Abs(std::int32_t{INT32_MIN}), INT32_MIN);
    EXPECT_EQ(Math::Abs(std::int64_t{-5}), 5);
    EXPECT_THROW(Math::Abs(std::int16_t{INT16_MIN}), ferrox::ScriptException);
}

TEST_F(MathTest, SmallHelpers) {
    EXPECT_EQ(Math::Min(std::vector<std::int32_t>{}), 0);
    EXPECT_EQ(Math::Max(std::vector<float>{}), 0.0f);
    EXPECT_EQ(Math::Max(std::vector<float>{1, 5, 3}), 5.0f);
    // 1e-45f becomes the smallest positive float, so the tolerance must not shrink to zero when
    // both values are near zero.
    EXPECT_TRUE(Math::Approximately(0.0f, 1e-45f));
    // Equal ends leave a zero-width range; the answer must be 0, not the result of dividing 4 by
    // 0.
    EXPECT_EQ(Math::InverseLerp(3, 3, 7), 0.0f);
    EXPECT_EQ(Math::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(Math::Sign(-3.0), -1);
    EXPECT_THROW(Math::Sign(NAN), ferrox::ScriptException);
    EXPECT_EQ(Math::Pow(2.0f, 10.0f), 1024.0f);
    // The plain difference is -340; adding a full turn gives 20, the short way round.
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20.0f);
}

TEST_F(MathTest, StandardFunctionsUnderShortNames) {
    const struct {
        const char* name;
        // The pointer types pick the double overloads, both of Math and of the standard library.
        double (*plexa)(double);
        double (*standard)(double);
        double in;
    } cases[] = {
        {"Acos", Math::Acos, std::acos, 0.25},    {"Asin", Math::Asin, std::asin, 0.25},
        {"Atan", Math::Atan, std::atan, 2.0},     {"Cos", Math::Cos, std::cos, 1.0},
        {"Cosh", Math::Cosh, std::cosh, 1.5},     {"Exp", Math::Exp, std::exp, 3.0},
        {"Log", Math::Log, std::log, 10.0},       {"Log10", Math::Log10, std::log10, 1000.0},
        {"Sin", Math::Sin, std::sin, 2.0},        {"Sinh", Math::Sinh, std::sinh, 1.5},
        {"Tan", Math::Tan, std::tan, 0.5},        {"Tanh", Math::Tanh, std::tanh, 0.75},
        {"Floor", Math::Floor, std::floor, -1.5}, {"Ceiling", Math::Ceiling, std::ceil, -1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plexa(c.in), c.standard(c.in)) << c.name;
    EXPECT_EQ(Math::Atan2(1.0, -1.0), std::atan2(1.0, -1.0));
    // A logarithm to a given base may carry rounding error, so this check allows a few units in
    // the last place where the table demands equality.
    EXPECT_DOUBLE_EQ(Math::Log(8.0, 2.0), 3.0);
}

TEST_F(MathTest, FloatFunctionsNarrowTheDoubleResult) {
    const struct {
        const char* name;
        float (*plexa)(float);
        // The reference takes a double on purpose: the float input widens exactly, and the result
        // is rounded to float once. A float overload of the standard function could differ in the
        // last bit.
        double (*standard)(double);
        float in;
    } cases[] = {
        {"Sin", Math::Sin, std::sin, 2.0f},          {"Cos", Math::Cos, std::cos, 1.0f},
        {"Tan", Math::Tan, std::tan, 0.5f},          {"Asin", Math::Asin, std::asin, 0.25f},
        {"Acos", Math::Acos, std::acos, 0.25f},      {"Atan", Math::Atan, std::atan, 2.0f},
        {"Exp", Math::Exp, std::exp, 3.0f},          {"Log", Math::Log, std::log, 10.0f},
        {"Log10", Math::Log10, std::log10, 1000.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plexa(c.in), static_cast<float>(c.standard(c.in))) << c.name;
    EXPECT_EQ(Math::Atan2(1.0f, -1.0f), static_cast<float>(std::atan2(1.0, -1.0)));
    EXPECT_EQ(Math::Log(8.0f, 2.0f), 3.0f);
}

TEST_F(MathTest, DivRemTruncatesAndGivesTheDividendsSign) {
    const struct {
        // For -7 by 2 the quotient is -3, and the remainder is -7 - (-3 * 2) = -1. Flooring would
        // give -4 and 1 instead.
        std::int32_t a, b, quotient, remainder;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}};
    for (const auto& c : cases) {
        RefObject<std::int32_t> r32;
        EXPECT_EQ(Math::DivRem(c.a, c.b, &r32), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(r32.Value, c.remainder) << c.a << "%" << c.b;
        RefObject<std::int64_t> r64;
        // Scaling by 10^10 pushes the nonzero dividends past 32 bits, so a 64-bit overload that
        // narrowed on the way would fail.
        const std::int64_t big = std::int64_t{c.a} * 10000000000LL;
        EXPECT_EQ(Math::DivRem(big, std::int64_t{c.b}, &r64), big / c.b);
        EXPECT_EQ(r64.Value, big % c.b);
    }
    // A null holder fails after the division; a zero divisor fails in the division.
    EXPECT_THROW(Math::DivRem(7, 2, static_cast<RefObject<std::int32_t>*>(nullptr)),
                 ferrox::ScriptException);
    RefObject<std::int32_t> r;
    EXPECT_THROW(Math::DivRem(7, 0, &r), ferrox::ScriptException);
}

TEST_F(MathTest, RoundWithAMidpointMode) {
    EXPECT_EQ(Math::Round(2.5, MidpointRounding::ToEven), 2.0);
    EXPECT_EQ(Math::Round(2.5, MidpointRounding::AwayFromZero), 3.0);
    EXPECT_EQ(Math::Round(-2.5, MidpointRounding::AwayFromZero), -3.0);
    EXPECT_DOUBLE_EQ(Math::Round(1.25, 1, MidpointRounding::ToEven), 1.2);
    EXPECT_DOUBLE_EQ(Math::Round(1.25, 1, MidpointRounding::AwayFromZero), 1.3);
    // 2 is neither of the two modes used above and must raise an error, not fall back to one of
    // them.
    EXPECT_THROW(Math::Round(1.0, static_cast<MidpointRounding>(2)), ferrox::ScriptException);
}

// Values too large to have decimals come back as they are, in either mode, instead of
// overflowing when scaled by 10^digits.
TEST_F(MathTest, RoundingALargeValueToDigitsKeepsIt) {
    // From 1e16 on, neighbouring doubles are at least 2 apart, so no fraction is left to round.
    // Scaling 1.5e300 by 10^15 would pass the double limit of about 1.8e308 and give infinity.
    const double values[] = {1e16, -1e20, 1.5e300, -1.7e308};
    for (double v : values)
        for (std::int32_t mode : {0, 1}) {
            EXPECT_EQ(Math::Round(v, 15, mode), v) << v << " mode " << mode;
            EXPECT_EQ(Math::Round(v, 2, mode), v) << v << " mode " << mode;
        }
}

TEST_F(MathTest, IeeeRemainderRoundsTheQuotientHalfToEven) {
    // 5/3 is nearest to 2, so the result is 5 - 6 = -1. The ties go to the even quotient: 3/2
    // becomes 2 and leaves -1, 5/2 becomes 2 and leaves 1. An input of +0 is expected to give -0,
    // unlike std::remainder, which keeps the sign of x.
    const struct {
        double x, y, expected;
        bool signBit; // tells +0 from -0
    } cases[] = {{5, 3, -1, true}, {3, 2, -1, true}, {5, 2, 1, false},
                 {4, 2, 0, false}, {-4, 2, 0, true}, {0, 2, 0, true}};
    for (const auto& c : cases) {
        const double r = Math::IeeeRemainder(c.x, c.y);
        EXPECT_EQ(r, c.expected) << c.x << " rem " << c.y;
        // +0 and -0 compare equal, so the check above cannot tell them apart.
        EXPECT_EQ(std::signbit(r), c.signBit) << c.x << " rem " << c.y;
    }
    EXPECT_TRUE(std::isnan(Math::IeeeRemainder(1, 0)));
}

// Overshooting the target within one step lands exactly on it and stops.
TEST_F(MathTest, SmoothDampStopsAtTheTargetWhenItWouldOvershoot) {
    // The velocity is read and written by the call. At 100 per second a step of one second would
    // run far past 1, so the value lands on 1 and the velocity drops to 0.
    float velocity = 100;
    EXPECT_EQ(Math::SmoothDamp(0, 1, velocity, 0.1f, Math::Infinity, 1), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 0;
    // From rest with a short step, the value moves only part of the way and leaves a positive
    // velocity for the next call to continue from.
    const float next = Math::SmoothDamp(0, 10, velocity, 1, Math::Infinity, 0.1f);
    EXPECT_GT(next, 0.0f);
    EXPECT_LT(next, 10.0f);
    EXPECT_GT(velocity, 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
