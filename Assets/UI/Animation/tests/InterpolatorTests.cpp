// The easing functions: their ends, their documented shapes and the exact constants.
#include "EngineApiTest.h"
#include "UI/Animation/Interpolators.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using Vorn::UIAnimation::EasingType;
using Vorn::UIAnimation::Interpolators;
using I = Interpolators;

// Checks easing functions as plain arithmetic: elapsed time t, start b, change c and duration d
// give a value that runs from b towards b + c. Tests reach a function either through an
// EasingType, which GetFunction maps to a pointer, or by a direct call, and the table test ties
// the two routes together. The tests of GetInterpolator, which returns callback objects, use an
// engine fixture; the others need none.
float Ease(EasingType type, float t, float b, float c, float d) {
    return I::GetFunction(type)(t, b, c, d);
}

TEST(Interpolators, EveryTypeStartsAtTheStartAndEndsAtTheEndButTheExponentials) {
    const float b = 2.0f, c = 3.0f, d = 1.5f;
    // These 43 values, -1 included, are as many as the rows of the binding table further down.
    for (int type = -1; type <= 41; ++type) {
        const auto e = static_cast<EasingType>(type);
        float start = b, end = b + c;
        switch (e) {
        case EasingType::ExponentialIn:
            // 2^(10 * (t / d - 1)) is 1/1024 at t = 0 and not zero, so the curve starts at 2 +
            // 3/1024 = 2.0029. That gap is nearly 300 times the tolerance, hence the separate
            // cases.
            start = b + c / 1024.0f;
            break;
        case EasingType::ExponentialOut:
            end = b + c * (1.0f - 1.0f / 1024.0f);
            break;
        case EasingType::ExponentialInOut:
            // Each half covers half the change, so the gap shrinks to 3/2048 = 0.0015 and shows at
            // both ends.
            start = b + c / 2048.0f;
            end = b + c - c / 2048.0f;
            break;
        default:
            break;
        }
        EXPECT_NEAR(Ease(e, 0.0f, b, c, d), start, 1e-5f) << "type " << type;
        EXPECT_NEAR(Ease(e, d, b, c, d), end, 1e-5f) << "type " << type;
    }
}

TEST(Interpolators, QuadraticInOutSwitchesHalvesAtHalfTheDuration) {
    // Progress is 0.5 / 2 = 0.25, in the first half: 2 * 0.25 * 0.25 = 0.125. At time 1.5 the
    // mirrored half gives 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(I::quadraticInOut(0.5f, 0.0f, 1.0f, 2.0f), 0.125f);
    EXPECT_FLOAT_EQ(I::quadraticInOut(1.5f, 0.0f, 1.0f, 2.0f), 0.875f);
    EXPECT_FLOAT_EQ(I::quadraticInOut(1.0f, 0.0f, 1.0f, 2.0f), 0.5f);
}

TEST(Interpolators, BounceInMirrorsBounceOut) {
    // The start passed below is zero, so the two values add up to c alone; a start b would add 2b.
    const float c = 4.0f, d = 2.0f;
    for (float t = 0.0f; t <= d; t += 0.05f)
        EXPECT_NEAR(I::bounceIn(t, 0.0f, c, d) + I::bounceOut(d - t, 0.0f, c, d), c, 1e-5f) << t;
}

TEST(Interpolators, ElasticWithoutChangeStaysAtTheStart) {
    for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
        // Exact equality also rejects NaN, which dividing a zero change by a zero amplitude would
        // produce.
        EXPECT_EQ(I::elasticIn(t, 5.0f, 0.0f, 1.0f), 5.0f);
        EXPECT_EQ(I::elasticOut(t, 5.0f, 0.0f, 1.0f), 5.0f);
        EXPECT_EQ(I::elasticInOut(t, 5.0f, 0.0f, 1.0f), 5.0f);
        EXPECT_EQ(I::elasticOutIn(t, 5.0f, 0.0f, 1.0f), 5.0f);
    }
}

TEST(Interpolators, BackOutOvershootsToAboutOnePointOne) {
    float peak = 0.0f, at = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        if (float v = I::backOut(t, 0.0f, 1.0f, 1.0f); v > peak)
            peak = v, at = t;
    // With the default overshoot s = 1.70158 the peak lies at t = 1 - 2s / (3(s + 1)) = 0.58,
    // where the value is 1.10.
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(at, 0.58f, 0.03f);
}

TEST(Interpolators, TheOutInExponentialIsExactAtTheEndsAndStepsInTheMiddle) {
    EXPECT_FLOAT_EQ(I::expOutIn(0.0f, 0.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(I::expOutIn(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    const float below = I::expOutIn(0.4999f, 0.0f, 1.0f, 1.0f);
    const float above = I::expOutIn(0.5f, 0.0f, 1.0f, 1.0f);
    // The first half approaches 0.5 - 1/2048 and the second begins at 0.5 + 1/2048, so the step is
    // 1/1024. The tolerance covers sampling at 0.4999 instead of the limit.
    EXPECT_NEAR(above - below, 1.0f / 1024.0f, 2e-4f);
}

TEST(Interpolators, SpringClampsItsOwnProgress) {
    // Time 3 of a duration of 1 counts as progress 1, and time -1 as progress 0, so callers may
    // overrun either end.
    EXPECT_FLOAT_EQ(I::spring(3.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(I::spring(-1.0f, 0.0f, 1.0f, 1.0f), 0.0f);
}

TEST(Interpolators, PunchIsZeroAtItsEnds) {
    EXPECT_EQ(I::punch(2.0f, 0.0f), 0.0f);
    EXPECT_EQ(I::punch(2.0f, 1.0f), 0.0f);
    // Rules out a function that is zero everywhere, which would pass the two checks above.
    EXPECT_NE(I::punch(2.0f, 0.1f), 0.0f);
}

TEST(Interpolators, TheConstantsAreTheSinglePrecisionValuesBitForBit) {
    // EXPECT_FLOAT_EQ accepts a few units in the last place; comparing bits does not. The three
    // constants share one mantissa and differ in the exponent.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(I::kHalfPi), 0x3FC90FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(I::kPi), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(I::kTwoPi), 0x40C90FDBu);
    // The bounce breakpoints: just below each the earlier arc holds.
    EXPECT_FLOAT_EQ(I::bounceOut(0.36363637f, 0.0f, 1.0f, 1.0f),
                    7.5625f * (0.36363637f - 0.54545456f) * (0.36363637f - 0.54545456f) + 0.75f);
    // Both arcs reach 1 at this breakpoint: 7.5625 * 0.3636^2 = 1 and 7.5625 * 0.1818^2 + 0.75 =
    // 1. The curve is continuous there and only its direction flips.
    EXPECT_FLOAT_EQ(I::bounceOut(0.3636363f, 0.0f, 1.0f, 1.0f), 7.5625f * 0.3636363f * 0.3636363f);
    EXPECT_FLOAT_EQ(I::sinusOut(0.5f, 0.0f, 1.0f, 1.0f), std::sin(0.5f * 1.5707964f));
}

TEST(Interpolators, EveryTypeBindsTheFunctionOfItsFamilyAndShape) {
    using F = Vorn::UIAnimation::EasingFunction;
    using E = I::EasingType;
    const struct {
        E type;
        // The back and elastic names also have longer overloads, so their rows need a cast to
        // select the four-argument form.
        F function;
    } table[] = {
        {E::Default, &I::linear},
        {E::Linear, &I::linear},
        {E::BackIn, static_cast<F>(&I::backIn)},
        {E::BackOut, static_cast<F>(&I::backOut)},
        {E::BackInOut, static_cast<F>(&I::backInOut)},
        {E::BackOutIn, static_cast<F>(&I::backOutIn)},
        {E::BounceIn, &I::bounceIn},
        {E::BounceOut, &I::bounceOut},
        {E::BounceInOut, &I::bounceInOut},
        {E::BounceOutIn, &I::bounceOutIn},
        {E::CircularIn, &I::circIn},
        {E::CircularOut, &I::circOut},
        {E::CircularInOut, &I::circInOut},
        {E::CircularOutIn, &I::circOutIn},
        {E::CubicIn, &I::cubicIn},
        {E::CubicOut, &I::cubicOut},
        {E::CubicInOut, &I::cubicInOut},
        {E::CubicOutIn, &I::cubicOutIn},
        {E::ElasticIn, static_cast<F>(&I::elasticIn)},
        {E::ElasticOut, static_cast<F>(&I::elasticOut)},
        {E::ElasticInOut, static_cast<F>(&I::elasticInOut)},
        {E::ElasticOutIn, static_cast<F>(&I::elasticOutIn)},
        {E::ExponentialIn, &I::expIn},
        {E::ExponentialOut, &I::expOut},
        {E::ExponentialInOut, &I::expInOut},
        {E::ExponentialOutIn, &I::expOutIn},
        {E::QuadraticIn, &I::quadraticIn},
        {E::QuadraticOut, &I::quadraticOut},
        {E::QuadraticInOut, &I::quadraticInOut},
        {E::QuadraticOutIn, &I::quadraticOutIn},
        {E::QuarticIn, &I::quarticIn},
        {E::QuarticOut, &I::quarticOut},
        {E::QuarticInOut, &I::quarticInOut},
        {E::QuarticOutIn, &I::quarticOutIn},
        {E::QuinticIn, &I::quinticIn},
        {E::QuinticOut, &I::quinticOut},
        {E::QuinticInOut, &I::quinticInOut},
        {E::QuinticOutIn, &I::quinticOutIn},
        {E::SinusoidalIn, &I::sinusIn},
        {E::SinusoidalOut, &I::sinusOut},
        {E::SinusoidalInOut, &I::sinusInOut},
        {E::SinusoidalOutIn, &I::sinusOutIn},
        {E::Spring, &I::spring},
    };
    // Points inside both halves, where the shapes of one family all differ.
    for (const auto& row : table) {
        // Exact equality is fair because both sides should run the same function with the same
        // arguments.
        for (float t : {0.2f, 0.4f, 0.7f, 0.9f}) {
            EXPECT_EQ(Ease(row.type, t, 1.0f, 2.0f, 1.0f), row.function(t, 1.0f, 2.0f, 1.0f))
                << "type " << static_cast<int>(row.type) << " at " << t;
        }
    }
    // The four-argument back and elastic forms are the defaults of the longer ones.
    EXPECT_EQ(I::backOut(0.4f, 0.0f, 1.0f, 1.0f), I::backOut(0.4f, 0.0f, 1.0f, 1.0f, 1.70158f));
    // A duration of 2 shows that the default period scales with it: 2 * 0.45 = 0.9 here, but 2 *
    // 0.3 = 0.6 for the out-in form.
    EXPECT_EQ(I::elasticInOut(0.3f, 0.0f, 1.0f, 2.0f),
              I::elasticInOut(0.3f, 0.0f, 1.0f, 2.0f, 0.0f, 2.0f * (0.3f * 1.5f)));
    EXPECT_EQ(I::elasticOutIn(0.3f, 0.0f, 1.0f, 2.0f),
              I::elasticOutIn(0.3f, 0.0f, 1.0f, 2.0f, 0.0f, 2.0f * 0.3f));
}

class InterpolatorCallbacks : public EngineApiTest {};

TEST_F(InterpolatorCallbacks, GetInterpolatorGivesLinearForDefaultLinearAndUnknownTypes) {
    for (int type : {-1, 0, 99}) {
        auto f = I::GetInterpolator(static_cast<EasingType>(type));
        ASSERT_TRUE(f);
        // Linear gives 1 + 2 * 0.25 = 1.5. The value 99 is outside the table, and falls back to
        // linear instead of returning null.
        EXPECT_FLOAT_EQ(f->Invoke(0.25f, 1.0f, 2.0f, 1.0f), 1.5f) << type;
    }
    // Two requests for one type give separate objects, so callbacks cannot be compared by identity
    // to learn their type.
    EXPECT_NE(I::GetInterpolator(EasingType::BounceIn).Get(),
              I::GetInterpolator(EasingType::BounceIn).Get());
    EXPECT_FLOAT_EQ(I::GetInterpolator(EasingType::CubicIn)->Invoke(0.5f, 0.0f, 1.0f, 1.0f),
                    0.125f);
}

} // namespace
