// Mathf: rounding, clamps, extremes, interpolation, the spring and the sRGB curve.
#include "ValueTestEnvironment.h"

#include "engine-api/Values/Mathf.h"

#include <cmath>
#include <limits>
#include <vector>

namespace valuetest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Mathf;

// Pins the scalar maths functions at the places where implementations tend to differ: ties, NaN,
// signed zero, reversed limits, integer overflow and zero lengths. Tables drive rounding and
// approximate comparison, and the remaining tests are single calls with literal results. EXPECT_EQ
// on floats is deliberate, since a different order of operations or a different precision can
// change the last bit. The three constants are shared and never change; the spring test passes its
// velocity by reference from call to call.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

TEST(Mathf, RoundingTable) {
    // Halves round away from zero. 0.49999997 is the largest float below 0.5, and adding 0.5 to it
    // in float gives 1, so a floor(x + 0.5) shortcut would fail that row. Values beyond the int
    // range stop at its ends instead of wrapping.
    const struct {
        float in;
        float round, floor, ceil;
        std::int32_t roundToInt, floorToInt, ceilToInt;
    } cases[] = {
        {2.5f, 3, 2, 3, 3, 2, 3},
        {-2.5f, -3, -3, -2, -3, -3, -2},
        {0.49999997f, 0, 0, 1, 0, 0, 1},
        {-0.5f, -1, -1, -0.0f, -1, -1, 0},
        {3e9f, 3e9f, 3e9f, 3e9f, kIntMax, kIntMax, kIntMax},
        {-3e9f, -3e9f, -3e9f, -3e9f, kIntMin, kIntMin, kIntMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::Round(c.in), c.round);
        EXPECT_EQ(Mathf::Floor(c.in), c.floor);
        EXPECT_EQ(Mathf::Ceil(c.in), c.ceil);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.roundToInt);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floorToInt);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceilToInt);
    }
    // NaN has no nearest integer and converts to 0.
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::infinity()), kIntMax);
}

TEST(Mathf, SignClampsAndExtremes) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    // NaN fails every ordered comparison, so it lands on the negative side, while both zeros count
    // as positive.
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f); // below min
    EXPECT_EQ(Mathf::Clamp(15.0f, 10.0f, 0.0f), 0.0f); // not below min, above max
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp(15, 10, 0), 0);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    EXPECT_EQ(Mathf::Min(kNaN, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Max(3, -4), 3);
    EXPECT_EQ(Mathf::Min(std::span<const float>()), 0.0f);
    // The NaN sits in the middle, so it must neither be returned nor hide the 1 after it.
    const std::vector<float> withNaN = {3.0f, kNaN, 1.0f};
    EXPECT_EQ(Mathf::Min(withNaN), 1.0f);
    EXPECT_EQ(Mathf::Max(withNaN), 3.0f);
    auto array = ferrox::ArrayRef<float>::New(3);
    array[0] = 4;
    array[1] = -1;
    array[2] = 9;
    EXPECT_EQ(Mathf::Min(array), -1.0f);
    EXPECT_EQ(Mathf::Max(array), 9.0f);
    // An empty array gives 0 and does not throw, as the empty span above does.
    EXPECT_EQ(Mathf::Max(ferrox::ArrayRef<float>::New(0)), 0.0f);
    EXPECT_EQ(Mathf::Abs(-0.0f), 0.0f);
    // -0.0 == 0.0 holds, so the line above cannot see the sign; signbit can.
    EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(kIntMin), kIntMin); // wraps as script integers do
}

TEST(Mathf, Approximately) {
    // The tolerance grows with the larger magnitude, about a millionth of it: at 1000 a gap of
    // 0.0009 passes, at 1 a gap of 0.000002 fails. Near zero a tiny fixed floor takes over.
    const struct {
        float a, b;
        bool expected;
    } cases[] = {
        {0, 0, true},
        {1, 1 + 1e-7f, true},
        {1, 1.000001f, true},
        {1, 1.000002f, false},
        {0, 1e-37f, false},
        {0, 5e-38f, true}, // below the absolute floor
        {-1000, -1000.0009f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Mathf, RepeatLerpAngleAndInverseLerp) {
    // The result is t - floor(t / length) * length: for -1 and 360 the floor is -1, giving 359.
    EXPECT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_EQ(Mathf::Repeat(725, 360), 5.0f);
    EXPECT_EQ(Mathf::Repeat(1, -4), -3.0f); // the sign of length
    EXPECT_TRUE(std::isnan(Mathf::Repeat(3, 0)));
    // The turn takes the short way: 340 degrees up becomes 20 down, and half of that from 10 is 0.
    EXPECT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
    // The result is not wrapped back below 360; 350 plus the short turn of 20 stays 370.
    EXPECT_EQ(Mathf::LerpAngle(350, 10, 1), 370.0f);
    EXPECT_EQ(Mathf::LerpAngle(0, 90, 2), 90.0f);
    // Equal ends would divide by zero and return 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 100), 0.0f);
    // Descending ranges work too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, -1), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 11), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 0, -1), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 11), 0.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -3), 2.0f);
}

TEST(Mathf, DoublePrecisionFunctions) {
    // The work is done in double and narrowed once; the float overloads could differ in the last
    // bit.
    EXPECT_EQ(Mathf::Sin(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(Mathf::Atan2(1.0f, 2.0f), static_cast<float>(std::atan2(1.0, 2.0)));
    EXPECT_EQ(Mathf::Pow(2.0f, 0.5f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_FALSE(std::signbit(Mathf::Log(1.0f, 0.5f))); // a zero quotient is +0
    EXPECT_EQ(Mathf::Sqrt(9.0f), 3.0f);
}

TEST(Mathf, SmoothDamp) {
    float velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(3, 3, velocity, 0.5f, 100, 0.1f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A zero time step must not turn the velocity into NaN by a division.
    EXPECT_EQ(Mathf::SmoothDamp(3, 3, velocity, 0.5f, 100, 0), 3.0f);
    EXPECT_EQ(velocity, 0.0f);

    // One step by hand: smoothTime 1, deltaTime 0.1 from 0 towards 10.
    velocity = 0;
    // The grouping of these products matters, because the comparison is exact. Here x = 0.2, k is
    // about 0.819 and temp is -2, so the value moves to about 0.173 and the velocity to about
    // 3.276.
    const float omega = 2.0f, x = omega * 0.1f;
    const float k = 1.0f / (((1.0f + x) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const float change = -10.0f, temp = (0.0f + omega * change) * 0.1f;
    const float expected = 10.0f + (change + temp) * k;
    EXPECT_EQ(Mathf::SmoothDamp(0, 10, velocity, 1, 1000, 0.1f), expected);
    EXPECT_EQ(velocity, (0.0f - omega * temp) * k);

    // A negative smooth time behaves as 0.0001.
    float a = 0, b = 0;
    // The large speed limit keeps the clamp on the change out of play, so the smooth time alone
    // decides; the velocities must agree as well.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, a, -5, 1e9f, 0.5f),
              Mathf::SmoothDamp(0, 1, b, 0.0001f, 1e9f, 0.5f));
    EXPECT_EQ(a, b);

    // The change is limited to maxSpeed * smoothTime.
    velocity = 0;
    // The limit is 1 * 1 = 1, so the step is about 0.017; with the full change of 100 it would be
    // about 1.73 and fail.
    EXPECT_LT(Mathf::SmoothDamp(0, 100, velocity, 1, 1, 0.1f), 1.0f);
}

TEST(Mathf, GammaAndLinearSpaceThroughTheEngine) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_EQ(Mathf::GammaToLinearSpace(0.04f), 0.04f / 12.92f);
    EXPECT_EQ(Mathf::LinearToGammaSpace(0.002f), 0.002f * 12.92f);
    // Negative light levels give 0, not a mirrored curve.
    EXPECT_EQ(Mathf::LinearToGammaSpace(-1.0f), 0.0f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-4f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace valuetest
