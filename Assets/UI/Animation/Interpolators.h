// Easing functions in the time / start / change / duration form: the curve a UI animation's
// elapsed time goes through before it becomes the animation's progress. Everything is single
// precision so that results match bit for bit across devices.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::UIAnimation {

// (time, start, delta, duration) -> value.
using Interpolator = System::Func<float, float, float, float, float>;

// The curve families run alphabetically from 1, four values each, in the order In, Out, InOut,
// OutIn; Spring stands alone at the end. So (value - 1) / 4 gives the family and (value - 1) % 4
// the variant: CubicInOut is 15, 14 / 4 = 3 is the fourth family, Cubic, and 14 % 4 = 2 is InOut.
// The numbers are written out, so moving a line changes nothing, but a family inserted in the
// middle would renumber those after it.
enum class EasingType : std::int32_t {
    // Negative, so the value can't index a table directly; it selects the same curve as Linear.
    Default = -1,
    Linear = 0,
    BackIn = 1,
    BackOut = 2,
    BackInOut = 3,
    BackOutIn = 4,
    BounceIn = 5,
    BounceOut = 6,
    BounceInOut = 7,
    BounceOutIn = 8,
    CircularIn = 9,
    CircularOut = 10,
    CircularInOut = 11,
    CircularOutIn = 12,
    CubicIn = 13,
    CubicOut = 14,
    CubicInOut = 15,
    CubicOutIn = 16,
    ElasticIn = 17,
    ElasticOut = 18,
    ElasticInOut = 19,
    ElasticOutIn = 20,
    ExponentialIn = 21,
    ExponentialOut = 22,
    ExponentialInOut = 23,
    ExponentialOutIn = 24,
    QuadraticIn = 25,
    QuadraticOut = 26,
    QuadraticInOut = 27,
    QuadraticOutIn = 28,
    QuarticIn = 29,
    QuarticOut = 30,
    QuarticInOut = 31,
    QuarticOutIn = 32,
    QuinticIn = 33,
    QuinticOut = 34,
    QuinticInOut = 35,
    QuinticOutIn = 36,
    SinusoidalIn = 37,
    SinusoidalOut = 38,
    SinusoidalInOut = 39,
    SinusoidalOutIn = 40,
    Spring = 41,
};
FERROX_ENUM(EasingType);

// A plain easing function, as GetInterpolator binds it.
using EasingFunction = float (*)(float time, float start, float delta, float duration);

// Declares no data beyond compile-time constants. The curves are static members because only those
// convert to the plain pointer type EasingFunction; a non-static one would need an object.
class Interpolators final : public System::Object {
    FERROX_CLASS(Interpolators, System::Object)
public:
    // The enumeration is declared beside the class (the run time has no nested types); this
    // keeps `Interpolators::EasingType` the same type for native callers.
    using EasingType = ::Vorn::UIAnimation::EasingType;

    // The three angles are floats that are exact doubles of one another. The f suffix matters: a
    // double constant would promote the arithmetic around it and change the last bits of the
    // result.
    static constexpr float kHalfPi = 1.5707964f;
    // Rounded to float this lies slightly above the true pi, so its sine is about -8.7e-8 rather
    // than 0. Don't compare results at an end point with exact equality.
    static constexpr float kPi = 3.1415927f;
    static constexpr float kTwoPi = 6.2831855f;
    // In the standard back polynomial t * t * ((s + 1) * t - s), this s makes the curve dip about
    // 10% of delta below the start before it rises.
    static constexpr float kBackOvershoot = 1.70158f;

    // A new callback for the type's function; Default, Linear and unknown values give linear.
    static ferrox::Ref<Interpolator> GetInterpolator(EasingType type);
    // The same function as a plain pointer (no allocation).
    static EasingFunction GetFunction(EasingType type);

    // delta is the change, not the end value: to go from 2 to 10 pass start 2 and delta 8, which
    // gives 6 at half the duration. Start 0 and delta 1 give plain progress. All four arguments
    // are floats, so the compiler won't notice swapped ones.
    static float linear(float time, float start, float delta, float duration);
    // In starts slowly, Out ends slowly, InOut does both, and OutIn is fast at the ends and slow
    // in the middle. By the usual definitions, a quarter of the way through the quadratic ones
    // give 0.0625, 0.4375, 0.125 and 0.375 of delta.
    static float quadraticIn(float time, float start, float delta, float duration);
    static float quadraticOut(float time, float start, float delta, float duration);
    static float quadraticInOut(float time, float start, float delta, float duration);
    static float quadraticOutIn(float time, float start, float delta, float duration);
    static float cubicIn(float time, float start, float delta, float duration);
    static float cubicOut(float time, float start, float delta, float duration);
    static float cubicInOut(float time, float start, float delta, float duration);
    static float cubicOutIn(float time, float start, float delta, float duration);
    static float quarticIn(float time, float start, float delta, float duration);
    static float quarticOut(float time, float start, float delta, float duration);
    static float quarticInOut(float time, float start, float delta, float duration);
    static float quarticOutIn(float time, float start, float delta, float duration);
    static float quinticIn(float time, float start, float delta, float duration);
    static float quinticOut(float time, float start, float delta, float duration);
    static float quinticInOut(float time, float start, float delta, float duration);
    static float quinticOutIn(float time, float start, float delta, float duration);
    // The sinus, exp and circ names are shorter than their Sinusoidal, Exponential and Circular
    // enumerators, so a function name can't be formed from the enumerator's name.
    static float sinusIn(float time, float start, float delta, float duration);
    static float sinusOut(float time, float start, float delta, float duration);
    static float sinusInOut(float time, float start, float delta, float duration);
    static float sinusOutIn(float time, float start, float delta, float duration);
    static float expIn(float time, float start, float delta, float duration);
    static float expOut(float time, float start, float delta, float duration);
    static float expInOut(float time, float start, float delta, float duration);
    static float expOutIn(float time, float start, float delta, float duration);
    static float circIn(float time, float start, float delta, float duration);
    static float circOut(float time, float start, float delta, float duration);
    static float circInOut(float time, float start, float delta, float duration);
    static float circOutIn(float time, float start, float delta, float duration);
    static float bounceIn(float time, float start, float delta, float duration);
    static float bounceOut(float time, float start, float delta, float duration);
    static float bounceInOut(float time, float start, float delta, float duration);
    static float bounceOutIn(float time, float start, float delta, float duration);
    // Takes five arguments, so it does not fit EasingFunction or Interpolator; call it directly
    // when the overshoot has to vary.
    static float backIn(float time, float start, float delta, float duration, float overshootAmt);
    static float backOut(float time, float start, float delta, float duration, float overshootAmt);
    static float backInOut(float time, float start, float delta, float duration,
                           float overshootAmt);
    static float backOutIn(float time, float start, float delta, float duration,
                           float overshootAmt);
    // The four-argument forms are separate overloads, not default arguments, because a default is
    // no part of a function pointer's type. Taking the address of backIn needs a target type such
    // as EasingFunction to pick this overload; with auto it doesn't compile.
    static float backIn(float time, float start, float delta, float duration);
    static float backOut(float time, float start, float delta, float duration);
    static float backInOut(float time, float start, float delta, float duration);
    static float backOutIn(float time, float start, float delta, float duration);
    // Amplitude and period are given together or not at all, as no overload takes just one of
    // them.
    static float elasticIn(float time, float start, float delta, float duration, float amplitude,
                           float period);
    static float elasticOut(float time, float start, float delta, float duration, float amplitude,
                            float period);
    static float elasticInOut(float time, float start, float delta, float duration, float amplitude,
                              float period);
    static float elasticOutIn(float time, float start, float delta, float duration, float amplitude,
                              float period);
    static float elasticIn(float time, float start, float delta, float duration);
    static float elasticOut(float time, float start, float delta, float duration);
    static float elasticInOut(float time, float start, float delta, float duration);
    static float elasticOutIn(float time, float start, float delta, float duration);
    static float spring(float time, float start, float delta, float duration);
    // Not an easing curve in the four-argument form: it has no time or duration, no EasingType
    // value, and can't be bound as an Interpolator. The amplitude comes first.
    static float punch(float amplitude, float value);
};

} // namespace Vorn::UIAnimation
