/*
 * Computes eased values that travel from b to b + c while t runs from 0 to d. A curve typically
 * turns time into a fraction of d, shapes that fraction, then scales by c and shifts by b, while
 * the out-in curves chain two others over half the change each. GetFunction maps an EasingType to
 * a four-parameter curve, GetInterpolator wraps that pointer, and the describe block registers the
 * curves by name. Nothing is stored between calls, so a result depends on the arguments alone. The
 * curves divide by d, so it must be nonzero.
 */
#include "UI/Animation/Interpolators.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

namespace Vorn::UIAnimation {

namespace {

using I = Interpolators;

float Pow2(float x) {
    return std::pow(2.0f, x);
}

// The first half eases with `first`, the second with `second`, each over half the change.
template <EasingFunction First, EasingFunction Second>
float HalfSplit(float t, float b, float c, float d) {
    // Time is doubled rather than d halved, so each half sees a full 0 to d run. With b = 0, c =
    // 10, d = 2, a t of 0.5 calls First(1, 0, 5, 2).
    if (t < d / 2.0f)
        return First(t * 2.0f, b, c / 2.0f, d);
    // Starts where First ends, at b + c/2. With the same numbers, t = 1.5 calls Second(1, 5, 5,
    // 2). The exact midpoint lands here, with a local time of 0.
    return Second(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

// The elastic family's amplitude and phase (steps 3 of each function).
void ElasticShape(float c, float amplitude, float period, float& a, float& s) {
    // Callers must return early for c == 0: with an amplitude of 0 as well, the else branch would
    // compute 0 / 0. The phase is chosen so that a * sin(-s * 2π / period) equals -c, which makes
    // the curves meet b and b + c.
    if (amplitude < std::fabs(c)) {
        // Keeps the sign of c, so a falling move swings the opposite way. An amplitude of 0 comes
        // here for any nonzero c.
        a = c;
        s = period / 4.0f;
    } else {
        a = amplitude;
        // Here amplitude is at least |c|, so the ratio stays in the -1 to 1 range asin accepts.
        // With amplitude = 2c and c positive, asin(0.5) is π/6 and s is period / 12.
        s = period / I::kTwoPi * std::asin(c / amplitude);
    }
}

// Pins amplitude and period so that the elastic curve has the four-parameter shape HalfSplit
// takes. HalfSplit passes d unchanged, so the period is 0.3 of d in doubled time.
float ElasticOutDefault(float t, float b, float c, float d) {
    return I::elasticOut(t, b, c, d, 0.0f, d * 0.3f);
}
float ElasticInDefault(float t, float b, float c, float d) {
    return I::elasticIn(t, b, c, d, 0.0f, d * 0.3f);
}
// Pins the overshoot for the same reason, as HalfSplit has no way to pass a fifth argument.
float BackOutDefault(float t, float b, float c, float d) {
    return I::backOut(t, b, c, d, I::kBackOvershoot);
}
float BackInDefault(float t, float b, float c, float d) {
    return I::backIn(t, b, c, d, I::kBackOvershoot);
}

} // namespace

// t is not clamped, so times outside 0 to d extrapolate. With b = 10, c = 20, d = 4, t = 1 gives
// 15 and t = 5 gives 35.
float Interpolators::linear(float t, float b, float c, float d) {
    return b + t * c / d;
}

float Interpolators::quadraticIn(float t, float b, float c, float d) {
    const float x = t / d;
    return b + c * x * x;
}
float Interpolators::quadraticOut(float t, float b, float c, float d) {
    const float x = t / d;
    return b - c * x * (x - 2.0f);
}
float Interpolators::quadraticInOut(float t, float b, float c, float d) {
    // Measures time in half durations, so x runs from 0 to 2 and the curve changes formula at 1.
    // The other in-out curves that compute x this way follow the same scheme.
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * x * x;
    // At x = 1 the bracket is -1, giving b + c/2 as the first half does; at x = 2 it is -2, giving
    // b + c.
    return b - c / 2.0f * ((x - 1.0f) * (x - 3.0f) - 1.0f);
}
float Interpolators::quadraticOutIn(float t, float b, float c, float d) {
    return HalfSplit<&quadraticOut, &quadraticIn>(t, b, c, d);
}

float Interpolators::cubicIn(float t, float b, float c, float d) {
    const float x = t / d;
    return b + c * x * x * x;
}
float Interpolators::cubicOut(float t, float b, float c, float d) {
    // Shifted to run from -1 to 0. The cube is then -1 at the start and 0 at the end, and adding 1
    // turns that into 0 to 1.
    const float x = t / d - 1.0f;
    return b + c * (x * x * x + 1.0f);
}
float Interpolators::cubicInOut(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * x * x * x;
    // Shifts the second half to -1 to 0, so y³ + 2 goes from 1 to 2 and continues from b + c/2.
    const float y = x - 2.0f;
    return b + c / 2.0f * (y * y * y + 2.0f);
}
float Interpolators::cubicOutIn(float t, float b, float c, float d) {
    return HalfSplit<&cubicOut, &cubicIn>(t, b, c, d);
}

float Interpolators::quarticIn(float t, float b, float c, float d) {
    const float x = t / d;
    return b + c * x * x * x * x;
}
float Interpolators::quarticOut(float t, float b, float c, float d) {
    const float x = t / d - 1.0f;
    // An even power loses the sign of x, so this subtracts where the cubic and quintic versions
    // add: x⁴ - 1 goes from -1 to 0.
    return b - c * (x * x * x * x - 1.0f);
}
float Interpolators::quarticInOut(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * x * x * x * x;
    const float y = x - 2.0f;
    return b - c / 2.0f * (y * y * y * y - 2.0f);
}
float Interpolators::quarticOutIn(float t, float b, float c, float d) {
    return HalfSplit<&quarticOut, &quarticIn>(t, b, c, d);
}

float Interpolators::quinticIn(float t, float b, float c, float d) {
    const float x = t / d;
    return b + c * x * x * x * x * x;
}
float Interpolators::quinticOut(float t, float b, float c, float d) {
    const float x = t / d - 1.0f;
    return b + c * (x * x * x * x * x + 1.0f);
}
float Interpolators::quinticInOut(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * x * x * x * x * x;
    const float y = x - 2.0f;
    return b + c / 2.0f * (y * y * y * y * y + 2.0f);
}
float Interpolators::quinticOutIn(float t, float b, float c, float d) {
    return HalfSplit<&quinticOut, &quinticIn>(t, b, c, d);
}

float Interpolators::sinusIn(float t, float b, float c, float d) {
    return b + c - c * std::cos(t / d * kHalfPi);
}
float Interpolators::sinusOut(float t, float b, float c, float d) {
    return b + c * std::sin(t / d * kHalfPi);
}
float Interpolators::sinusInOut(float t, float b, float c, float d) {
    // Half a cosine wave covers the whole move, so no branch is needed: the bracket goes from 0
    // through -1 at the midpoint to -2.
    return b - c / 2.0f * (std::cos(kPi * t / d) - 1.0f);
}
float Interpolators::sinusOutIn(float t, float b, float c, float d) {
    return HalfSplit<&sinusOut, &sinusIn>(t, b, c, d);
}

// No special case at the ends: the start is b + c/1024 (In) and the end b + c·1023/1024 (Out).
float Interpolators::expIn(float t, float b, float c, float d) {
    return b + c * Pow2(10.0f * (t / d - 1.0f));
}
float Interpolators::expOut(float t, float b, float c, float d) {
    return b + c * (1.0f - Pow2(-10.0f * t / d));
}
float Interpolators::expInOut(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * Pow2(10.0f * (x - 1.0f));
    // The halves meet exactly at b + c/2, but the ends stay c/2048 short: the curve starts at b +
    // c/2048 and finishes at b + c - c/2048.
    return b + c / 2.0f * (2.0f - Pow2(-10.0f * (x - 1.0f)));
}
float Interpolators::expOutIn(float t, float b, float c, float d) {
    // The end offsets of the two curves meet in the middle, so the value steps from about b + c/2
    // - c/2048 to b + c/2 + c/2048 there.
    return HalfSplit<&expOut, &expIn>(t, b, c, d);
}

// Follows a quarter circle, so t must stay within 0 to d: once x exceeds 1 the square root gets a
// negative argument and the result is NaN.
float Interpolators::circIn(float t, float b, float c, float d) {
    const float x = t / d;
    return b - c * (std::sqrt(1.0f - x * x) - 1.0f);
}
float Interpolators::circOut(float t, float b, float c, float d) {
    const float x = t / d - 1.0f;
    return b + c * std::sqrt(1.0f - x * x);
}
float Interpolators::circInOut(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b - c / 2.0f * (std::sqrt(1.0f - x * x) - 1.0f);
    const float y = x - 2.0f;
    return b + c / 2.0f * (std::sqrt(1.0f - y * y) + 1.0f);
}
float Interpolators::circOutIn(float t, float b, float c, float d) {
    return HalfSplit<&circOut, &circIn>(t, b, c, d);
}

// Four parabolas with the same steepness, joined where each reaches the full change. The first
// hits 1 at x = 0.3636; the later ones dip to 0.75, 0.9375 and 0.984375 before returning to 1.
float Interpolators::bounceOut(float t, float b, float c, float d) {
    float x = t / d;
    if (x < 0.36363637f)
        return b + c * (7.5625f * x * x);
    if (x < 0.72727275f) {
        // Recentres x on the low point of this arc. At the edge x = 0.7273 the offset is 0.1818,
        // and 7.5625 * 0.1818² + 0.75 is 1, so the arcs join without a jump.
        x -= 0.54545456f;
        return b + c * (7.5625f * x * x + 0.75f);
    }
    if (x < 0.90909094f) {
        x -= 0.8181818f;
        return b + c * (7.5625f * x * x + 0.9375f);
    }
    x -= 0.95454544f;
    return b + c * (7.5625f * x * x + 0.984375f);
}
float Interpolators::bounceIn(float t, float b, float c, float d) {
    // Plays bounceOut backwards in time and flips it. It runs from a base of 0 so that subtracting
    // from c works, and b is added only at the end.
    return c - bounceOut(d - t, 0.0f, c, d) + b;
}
float Interpolators::bounceInOut(float t, float b, float c, float d) {
    if (t < d / 2.0f)
        return (c - bounceOut(d - t * 2.0f, 0.0f, c, d)) * 0.5f + b;
    // The first half is bounceIn at double speed and half height; this one is bounceOut likewise,
    // lifted by c/2. At t = d/2 bounceOut returns 0, so the value is b + c/2.
    return bounceOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}
float Interpolators::bounceOutIn(float t, float b, float c, float d) {
    return HalfSplit<&bounceOut, &bounceIn>(t, b, c, d);
}

// s sets how far the curve pulls back behind b before moving forward: the factor is negative while
// x < s / (s + 1). With s = 1 and x = 0.25 it is 0.0625 * (0.5 - 1) = -0.03125. An s of 0 gives
// plain cubicIn.
float Interpolators::backIn(float t, float b, float c, float d, float s) {
    const float x = t / d;
    return b + c * x * x * ((s + 1.0f) * x - s);
}
// Mirror of backIn that runs past b + c and settles back. With s = 1 and t = 0.75d, x is -0.25 and
// the factor is 1.03125.
float Interpolators::backOut(float t, float b, float c, float d, float s) {
    const float x = t / d - 1.0f;
    return b + c * (x * x * ((s + 1.0f) * x + s) + 1.0f);
}
float Interpolators::backInOut(float t, float b, float c, float d, float s) {
    // Both halves must use the same scaled overshoot. It cancels at the join, where y = -1 gives
    // -(s2 + 1) + s2 + 2 = 1, hence b + c/2.
    const float s2 = s * 1.525f;
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return b + c / 2.0f * (x * x * ((s2 + 1.0f) * x - s2));
    const float y = x - 2.0f;
    return b + c / 2.0f * (y * y * ((s2 + 1.0f) * y + s2) + 2.0f);
}
float Interpolators::backOutIn(float t, float b, float c, float d, float s) {
    // Repeats HalfSplit's arithmetic by hand because s has to reach both halves. A change to the
    // split there must be made here and in elasticOutIn too.
    if (t < d / 2.0f)
        return backOut(t * 2.0f, b, c / 2.0f, d, s);
    return backIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d, s);
}
float Interpolators::backIn(float t, float b, float c, float d) {
    return backIn(t, b, c, d, kBackOvershoot);
}
float Interpolators::backOut(float t, float b, float c, float d) {
    return backOut(t, b, c, d, kBackOvershoot);
}
float Interpolators::backInOut(float t, float b, float c, float d) {
    return backInOut(t, b, c, d, kBackOvershoot);
}
float Interpolators::backOutIn(float t, float b, float c, float d) {
    return HalfSplit<&BackOutDefault, &BackInDefault>(t, b, c, d);
}

float Interpolators::elasticIn(float t, float b, float c, float d, float amplitude, float p) {
    // Without this the start would keep a small remainder, as the power term is 2^-10 there rather
    // than 0. The c test also protects ElasticShape from a zero change.
    if (t == 0.0f || c == 0.0f)
        return b;
    const float x = t / d;
    // An exact comparison that returns the end value free of rounding. A t past d does not match
    // and goes on through the formula, where the swing keeps growing.
    if (x == 1.0f)
        return b + c;
    float a = 0.0f, s = 0.0f;
    ElasticShape(c, amplitude, p, a, s);
    // The swing grows from 2^-10 of its size to full size at x = 1. p divides here, so it must be
    // nonzero.
    return b - a * Pow2(10.0f * (x - 1.0f)) * std::sin(((x - 1.0f) * d - s) * kTwoPi / p);
}
float Interpolators::elasticOut(float t, float b, float c, float d, float amplitude, float p) {
    if (t == 0.0f || c == 0.0f)
        return b;
    const float x = t / d;
    if (x == 1.0f)
        return b + c;
    float a = 0.0f, s = 0.0f;
    ElasticShape(c, amplitude, p, a, s);
    // The decaying swing is centred on b + c. Near x = 0 the sine term comes to -c, which cancels
    // the change and leaves b.
    return b + c + a * Pow2(-10.0f * x) * std::sin((x * d - s) * kTwoPi / p);
}
float Interpolators::elasticInOut(float t, float b, float c, float d, float amplitude, float p) {
    if (t == 0.0f || c == 0.0f)
        return b;
    const float x = t / (d / 2.0f);
    if (x == 2.0f)
        return b + c;
    float a = 0.0f, s = 0.0f;
    ElasticShape(c, amplitude, p, a, s);
    // Zero at the midpoint, where both formulas give b + c/2: the sine term there is -c, and each
    // takes half of it.
    const float y = x - 1.0f;
    if (x < 1.0f)
        return b - 0.5f * a * Pow2(10.0f * y) * std::sin((y * d - s) * kTwoPi / p);
    return b + c + 0.5f * a * Pow2(-10.0f * y) * std::sin((y * d - s) * kTwoPi / p);
}
float Interpolators::elasticOutIn(float t, float b, float c, float d, float amplitude, float p) {
    // Each half gets c/2, so amplitude is compared with half the change: with c = 10, an amplitude
    // of 6 takes effect here but is ignored by elasticOut.
    if (t < d / 2.0f)
        return elasticOut(t * 2.0f, b, c / 2.0f, d, amplitude, p);
    return elasticIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d, amplitude, p);
}
float Interpolators::elasticIn(float t, float b, float c, float d) {
    return elasticIn(t, b, c, d, 0.0f, d * 0.3f);
}
float Interpolators::elasticOut(float t, float b, float c, float d) {
    return elasticOut(t, b, c, d, 0.0f, d * 0.3f);
}
float Interpolators::elasticInOut(float t, float b, float c, float d) {
    // The period is 0.45 of d, longer than the 0.3 used by the other elastic defaults.
    return elasticInOut(t, b, c, d, 0.0f, d * (0.3f * 1.5f));
}
float Interpolators::elasticOutIn(float t, float b, float c, float d) {
    return HalfSplit<&ElasticOutDefault, &ElasticInDefault>(t, b, c, d);
}

float Interpolators::spring(float t, float b, float c, float d) {
    // The clamp keeps 1 - v from going negative, since a fractional power of a negative number is
    // NaN. Times outside the range therefore hold at b or b + c.
    float v = std::clamp(t / d, 0.0f, 1.0f);
    // The sine wobble speeds up with v³ and fades as 1 - v shrinks. The right side reads the old v
    // throughout. At v = 0 the result is 0 and at v = 1 it is 1, so both ends are met.
    v = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
        (1.0f + 1.2f * (1.0f - v));
    return b + c * v;
}

float Interpolators::punch(float amplitude, float value) {
    // Makes the offset vanish exactly at the end, where the formula alone would leave a little
    // under a thousandth of amplitude.
    if (value == 0.0f || value == 1.0f)
        return 0.0f;
    return amplitude * Pow2(-10.0f * value) * std::sin(value * kTwoPi / 0.3f);
}

// Returns a valid function for every input, as values without a case fall back to linear. A new
// EasingType therefore moves linearly until a case is added here.
EasingFunction Interpolators::GetFunction(EasingType type) {
    using E = EasingType;
    using F = EasingFunction;
    switch (type) {
    case E::BackIn:
        // backIn is overloaded; the cast names the four-parameter version, which uses the default
        // overshoot. The other back and elastic cases do the same.
        return static_cast<F>(&backIn);
    case E::BackOut:
        return static_cast<F>(&backOut);
    case E::BackInOut:
        return static_cast<F>(&backInOut);
    case E::BackOutIn:
        return static_cast<F>(&backOutIn);
    case E::BounceIn:
        return &bounceIn;
    case E::BounceOut:
        return &bounceOut;
    case E::BounceInOut:
        return &bounceInOut;
    case E::BounceOutIn:
        return &bounceOutIn;
    case E::CircularIn:
        return &circIn;
    case E::CircularOut:
        return &circOut;
    case E::CircularInOut:
        return &circInOut;
    case E::CircularOutIn:
        return &circOutIn;
    case E::CubicIn:
        return &cubicIn;
    case E::CubicOut:
        return &cubicOut;
    case E::CubicInOut:
        return &cubicInOut;
    case E::CubicOutIn:
        return &cubicOutIn;
    case E::ElasticIn:
        return static_cast<F>(&elasticIn);
    case E::ElasticOut:
        return static_cast<F>(&elasticOut);
    case E::ElasticInOut:
        return static_cast<F>(&elasticInOut);
    case E::ElasticOutIn:
        return static_cast<F>(&elasticOutIn);
    case E::ExponentialIn:
        return &expIn;
    case E::ExponentialOut:
        return &expOut;
    case E::ExponentialInOut:
        return &expInOut;
    case E::ExponentialOutIn:
        return &expOutIn;
    case E::QuadraticIn:
        return &quadraticIn;
    case E::QuadraticOut:
        return &quadraticOut;
    case E::QuadraticInOut:
        return &quadraticInOut;
    case E::QuadraticOutIn:
        return &quadraticOutIn;
    case E::QuarticIn:
        return &quarticIn;
    case E::QuarticOut:
        return &quarticOut;
    case E::QuarticInOut:
        return &quarticInOut;
    case E::QuarticOutIn:
        return &quarticOutIn;
    case E::QuinticIn:
        return &quinticIn;
    case E::QuinticOut:
        return &quinticOut;
    case E::QuinticInOut:
        return &quinticInOut;
    case E::QuinticOutIn:
        return &quinticOutIn;
    case E::SinusoidalIn:
        return &sinusIn;
    case E::SinusoidalOut:
        return &sinusOut;
    case E::SinusoidalInOut:
        return &sinusInOut;
    case E::SinusoidalOutIn:
        return &sinusOutIn;
    case E::Spring:
        return &spring;
    default:
        return &linear;
    }
}

ferrox::Ref<Interpolator> Interpolators::GetInterpolator(EasingType type) {
    return Interpolator::Static(GetFunction(type));
}

// Registers the curves under string names that are separate from the C++ identifiers, so renaming
// a function does not rename its entry. GetFunction is not registered; GetInterpolator is the
// entry that takes an EasingType.
FERROX_DESCRIBE(Interpolators) {
    using F4 = float (*)(float, float, float, float);
    using F5 = float (*)(float, float, float, float, float);
    using F6 = float (*)(float, float, float, float, float, float);
    FERROX_METHOD(builder, GetInterpolator);
    builder.Def<&linear>("linear");
    builder.Def<&quadraticIn>("quadraticIn");
    builder.Def<&quadraticOut>("quadraticOut");
    builder.Def<&quadraticInOut>("quadraticInOut");
    builder.Def<&quadraticOutIn>("quadraticOutIn");
    builder.Def<&cubicIn>("cubicIn");
    builder.Def<&cubicOut>("cubicOut");
    builder.Def<&cubicInOut>("cubicInOut");
    builder.Def<&cubicOutIn>("cubicOutIn");
    builder.Def<&quarticIn>("quarticIn");
    builder.Def<&quarticOut>("quarticOut");
    builder.Def<&quarticInOut>("quarticInOut");
    builder.Def<&quarticOutIn>("quarticOutIn");
    builder.Def<&quinticIn>("quinticIn");
    builder.Def<&quinticOut>("quinticOut");
    builder.Def<&quinticInOut>("quinticInOut");
    builder.Def<&quinticOutIn>("quinticOutIn");
    builder.Def<&sinusIn>("sinusIn");
    builder.Def<&sinusOut>("sinusOut");
    builder.Def<&sinusInOut>("sinusInOut");
    builder.Def<&sinusOutIn>("sinusOutIn");
    builder.Def<&expIn>("expIn");
    builder.Def<&expOut>("expOut");
    builder.Def<&expInOut>("expInOut");
    builder.Def<&expOutIn>("expOutIn");
    builder.Def<&circIn>("circIn");
    builder.Def<&circOut>("circOut");
    builder.Def<&circInOut>("circInOut");
    builder.Def<&circOutIn>("circOutIn");
    builder.Def<&bounceIn>("bounceIn");
    builder.Def<&bounceOut>("bounceOut");
    builder.Def<&bounceInOut>("bounceInOut");
    builder.Def<&bounceOutIn>("bounceOutIn");
    // Overloads share one registered name and differ in parameter count: F4 uses the defaults, F5
    // adds the overshoot, and F6 adds amplitude and period for the elastic curves.
    builder.Def<static_cast<F4>(&backIn)>("backIn");
    builder.Def<static_cast<F5>(&backIn)>("backIn");
    builder.Def<static_cast<F4>(&backOut)>("backOut");
    builder.Def<static_cast<F5>(&backOut)>("backOut");
    builder.Def<static_cast<F4>(&backInOut)>("backInOut");
    builder.Def<static_cast<F5>(&backInOut)>("backInOut");
    builder.Def<static_cast<F4>(&backOutIn)>("backOutIn");
    builder.Def<static_cast<F5>(&backOutIn)>("backOutIn");
    builder.Def<static_cast<F4>(&elasticIn)>("elasticIn");
    builder.Def<static_cast<F6>(&elasticIn)>("elasticIn");
    builder.Def<static_cast<F4>(&elasticOut)>("elasticOut");
    builder.Def<static_cast<F6>(&elasticOut)>("elasticOut");
    builder.Def<static_cast<F4>(&elasticInOut)>("elasticInOut");
    builder.Def<static_cast<F6>(&elasticInOut)>("elasticInOut");
    builder.Def<static_cast<F4>(&elasticOutIn)>("elasticOutIn");
    builder.Def<static_cast<F6>(&elasticOutIn)>("elasticOutIn");
    builder.Def<&spring>("spring");
    builder.Def<&punch>("punch");
}

} // namespace Vorn::UIAnimation
