/*
 * Implements the maths functions in double and single precision, together with rounding, clamping,
 * angle and smoothing helpers. Many float versions widen to double, call the double function and
 * narrow the result. Rounding with digits or a mode meets in one function, and the angle helpers
 * build on Repeat, which wraps a value into a range. The functions keep no state of their own;
 * SmoothDamp carries its velocity in a variable owned by the caller.
 */
#include "Foundation/Plexa/Math.h"

#include "Foundation/Plexa/ValueHolders.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn::Plexa {

const float Math::Infinity = std::numeric_limits<float>::infinity();
const float Math::NegativeInfinity = -std::numeric_limits<float>::infinity();

double Math::Abs(double v) {
    return std::fabs(v);
}
float Math::Abs(float v) {
    return std::fabs(v);
}
std::int32_t Math::Abs(std::int32_t v) {
    // Negating in unsigned arithmetic avoids signed overflow: for the smallest value, 0 -
    // 0x80000000 is 0x80000000 again.
    return v < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
}
std::int64_t Math::Abs(std::int64_t v) {
    return v < 0 ? static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(v)) : v;
}
std::int16_t Math::Abs(std::int16_t v) {
    // The negation itself runs in int and would give 32768, which no longer fits 16 bits.
    if (v == INT16_MIN)
        ferrox::corlib::ThrowOverflow("Value is too small.");
    return static_cast<std::int16_t>(v < 0 ? -v : v);
}

double Math::Floor(double v) {
    return std::floor(v);
}
double Math::Ceiling(double v) {
    return std::ceil(v);
}
double Math::Sqrt(double v) {
    return std::sqrt(v);
}
double Math::Pow(double x, double y) {
    return std::pow(x, y);
}
double Math::Acos(double v) {
    return std::acos(v);
}
double Math::Asin(double v) {
    return std::asin(v);
}
double Math::Atan(double v) {
    return std::atan(v);
}
double Math::Cos(double v) {
    return std::cos(v);
}
double Math::Cosh(double v) {
    return std::cosh(v);
}
double Math::Exp(double v) {
    return std::exp(v);
}
double Math::Log(double v) {
    return std::log(v);
}
double Math::Log10(double v) {
    return std::log10(v);
}
double Math::Sin(double v) {
    return std::sin(v);
}
double Math::Sinh(double v) {
    return std::sinh(v);
}
double Math::Tan(double v) {
    return std::tan(v);
}
double Math::Tanh(double v) {
    return std::tanh(v);
}
double Math::Atan2(double y, double x) {
    return std::atan2(y, x);
}
double Math::Log(double a, double newBase) {
    // Change of base: Log(8, 2) is ln 8 / ln 2, about 3 and subject to rounding.
    return std::log(a) / std::log(newBase);
}
double Math::IeeeRemainder(double x, double y) {
    if (y == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // The quotient goes to the nearest integer, halves to even, so the result can be negative: for
    // 3 and 2, 1.5 becomes 2 and the remainder is -1. For 5 and 2, 2.5 becomes 2 and the remainder
    // is 1.
    const double r = x - y * std::nearbyint(x / y);
    if (r == 0)
        return x > 0 ? 0.0 : -0.0;
    return r;
}
double Math::Truncate(double v) {
    return std::trunc(v);
}
std::int64_t Math::BigMul(std::int32_t a, std::int32_t b) {
    // One operand is widened before multiplying; otherwise 65536 * 65536 would overflow in 32
    // bits.
    return static_cast<std::int64_t>(a) * b;
}

namespace {
template <class T> T DivRemOf(T a, T b, RefObject<T>* result) {
    if (b == 0)
        ferrox::Throw<System::DivideByZeroException>("Attempted to divide by zero.");
    // The smallest value divided by -1 wraps, as the hardware division would not.
    const bool wraps = b == -1 && a == std::numeric_limits<T>::min();
    const T quotient = wraps ? a : a / b;
    const T remainder = wraps ? 0 : a % b;
    // Tested after the divisor, so a zero divisor together with a null holder reports the
    // division.
    if (!result)
        ferrox::RaiseNullReference();
    result->Value = remainder;
    return quotient;
}
} // namespace

std::int32_t Math::DivRem(std::int32_t a, std::int32_t b, RefObject<std::int32_t>* result) {
    return DivRemOf(a, b, result);
}
std::int64_t Math::DivRem(std::int64_t a, std::int64_t b, RefObject<std::int64_t>* result) {
    return DivRemOf(a, b, result);
}

float Math::Max(float a, float b) {
    // NaN is tested explicitly because comparisons with it are false: the plain a > b would return
    // 1 for NaN and 1.
    return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b);
}
float Math::Min(float a, float b) {
    return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b);
}
double Math::Max(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b);
}
double Math::Min(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b);
}

namespace {
// Keeps the best value so far, starting from the first. The callers pass strict comparisons, so a
// tie keeps the earlier element. An empty list gives 0 instead of an exception.
template <class T, class Better> T Pick(const std::vector<T>& values, Better better) {
    if (values.empty())
        return 0;
    T result = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        if (better(values[i], result))
            result = values[i];
    return result;
}
} // namespace

float Math::Min(const std::vector<float>& v) {
    return Pick(v, [](float a, float b) { return a < b; });
}
float Math::Max(const std::vector<float>& v) {
    return Pick(v, [](float a, float b) { return a > b; });
}
std::int32_t Math::Min(const std::vector<std::int32_t>& v) {
    return Pick(v, [](std::int32_t a, std::int32_t b) { return a < b; });
}
std::int32_t Math::Max(const std::vector<std::int32_t>& v) {
    return Pick(v, [](std::int32_t a, std::int32_t b) { return a > b; });
}

double Math::Round(double a) {
    // Moves half a unit away from zero, then cuts back: 2.5 gives floor(3.0) = 3 and -2.5 gives
    // ceil(-3.0) = -3.
    return a > 0 ? std::floor(a + 0.5) : std::ceil(a - 0.5);
}

double Math::Round(double value, std::int32_t digits) {
    return Round(value, digits, 0);
}

double Math::Round(double value, std::int32_t digits, std::int32_t mode) {
    if (digits < 0 || digits > 15)
        ferrox::corlib::ThrowArgumentOutOfRange("digits", "Value is too small or too big.");
    if (mode != 0 && mode != 1)
        ferrox::RaiseArgument("The value of the midpoint mode is not valid.");
    // From 1e16 on a double has no decimals left to round, and scaling it by 10^digits could
    // overflow to infinity.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return value;
    const double power = std::pow(10.0, digits);
    // Shifts the wanted digits in front of the point. 1.25 with one digit becomes 12.5, which mode
    // 0 rounds to 12 and mode 1 to 13, giving 1.2 or 1.3 after the division.
    const double scaled = value * power;
    double rounded;
    if (mode == 1) {
        rounded = Round(scaled);
    } else {
        rounded = std::nearbyint(scaled); // default rounding mode: halves to even
    }
    return digits == 0 ? rounded : rounded / power;
}

double Math::Round(double value, MidpointRounding mode) {
    return Round(value, 0, static_cast<std::int32_t>(mode));
}
double Math::Round(double value, std::int32_t digits, MidpointRounding mode) {
    return Round(value, digits, static_cast<std::int32_t>(mode));
}

float Math::Round(float f) {
    // The cast selects the double overload; without it this function would call itself. It also
    // keeps the added half exact: 8388609 + 0.5 does not fit a float and would become 8388610.
    return static_cast<float>(Round(static_cast<double>(f)));
}

namespace {
// The platform's conversion of a double to int: out-of-range values give the smallest int (as
// the hardware conversion does) instead of undefined behaviour.
std::int32_t ToInt(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also takes this
    // branch. The upper bound is exclusive because 2147483648 is one above the largest int.
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}
} // namespace

std::int32_t Math::RoundToInt(float f) {
    return ToInt(Round(static_cast<double>(f)));
}
std::int32_t Math::CeilToInt(float f) {
    return ToInt(std::ceil(f));
}
std::int32_t Math::FloorToInt(float f) {
    return ToInt(std::floor(f));
}
float Math::Sqrt(float f) {
    return std::sqrt(f);
}
float Math::Ceil(float f) {
    return std::ceil(f);
}
float Math::Floor(float f) {
    return std::floor(f);
}
float Math::Pow(float f, float p) {
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Math::Sin(float f) {
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
float Math::Cos(float f) {
    return static_cast<float>(std::cos(static_cast<double>(f)));
}
float Math::Tan(float f) {
    return static_cast<float>(std::tan(static_cast<double>(f)));
}
float Math::Asin(float f) {
    return static_cast<float>(std::asin(static_cast<double>(f)));
}
float Math::Acos(float f) {
    return static_cast<float>(std::acos(static_cast<double>(f)));
}
float Math::Atan(float f) {
    return static_cast<float>(std::atan(static_cast<double>(f)));
}
float Math::Exp(float f) {
    return static_cast<float>(std::exp(static_cast<double>(f)));
}
float Math::Log(float f) {
    return static_cast<float>(std::log(static_cast<double>(f)));
}
float Math::Log10(float f) {
    return static_cast<float>(std::log10(static_cast<double>(f)));
}
float Math::Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Math::Log(float f, float p) {
    // The casts select the two-argument double overload; plain floats would call this function
    // again.
    return static_cast<float>(Log(static_cast<double>(f), static_cast<double>(p)));
}

std::int32_t Math::Sign(double v) {
    // NaN would fail both tests below and pass for zero. Negative zero does give 0.
    if (std::isnan(v))
        ferrox::Throw<System::ArithmeticException>("NAN");
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
std::int32_t Math::Sign(float v) {
    return Sign(static_cast<double>(v));
}
std::int32_t Math::Sign(std::int64_t v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

float Math::Clamp(float value, float min, float max) {
    // The lower bound is tested first and wins if the bounds are reversed: 5 with min 10 and max 0
    // gives 10. NaN fails both tests and passes through.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
std::int32_t Math::Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
float Math::Clamp01(float value) {
    if (value < 0)
        return 0;
    return value > 1 ? 1 : value;
}
float Math::Lerp(float from, float to, float t) {
    // The clamped t prevents extrapolation: from 10 to 20 with t 1.5 gives 20.
    return from + (to - from) * Clamp01(t);
}
float Math::Repeat(float t, float length) {
    // Flooring, unlike truncation, wraps negative input upwards: -30 with length 360 has quotient
    // floor -1 and gives 330. A zero length gives NaN.
    return t - std::floor(t / length) * length;
}
float Math::LerpAngle(float a, float b, float t) {
    // Takes the shorter way round. From 350 to 10 the difference -340 wraps to 20, so t 0.5 gives
    // 360; the result is not wrapped back.
    float delta = Repeat(b - a, 360);
    if (delta > 180)
        delta -= 360;
    return a + delta * Clamp01(t);
}
float Math::PingPong(float t, float length) {
    // A triangle wave between 0 and length: with length 3, t 4 lies one past the peak and gives 2.
    return length - std::fabs(Repeat(t, 2 * length) - length);
}
float Math::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target within one step prevents overshoot. A negative maxDelta fails this test
    // and moves away from the target. A NaN difference fails it too, and Sign then raises.
    if (maxDelta >= std::fabs(target - current))
        return target;
    return current + maxDelta * static_cast<float>(Sign(target - current));
}
float Math::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360);
    // Exactly 180 stays positive, so a half turn goes the positive way, while 270 becomes -90.
    if (delta > 180)
        delta -= 360;
    return delta;
}
float Math::MoveTowardsAngle(float current, float target, float maxDelta) {
    // The target is first restated as the nearest equivalent angle. From 350 towards 10 the goal
    // is 370, so a step of 5 gives 355 and the movement ends at 370, not 10.
    return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}
float Math::SmoothStep(float from, float to, float t) {
    const float u = Clamp01(t);
    // The cubic is flat at both ends: t 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const auto s = static_cast<float>(3.0 * u * u - 2.0 * u * u * u);
    return to * s + from * (1 - s);
}
float Math::Gamma(float value, float absmax, float gamma) {
    // The curve works on the magnitude and the sign is restored at the end. Magnitudes above
    // absmax pass unchanged; 0.5 with absmax 1 and gamma 2 gives 0.25.
    const float a = std::fabs(value);
    float result =
        a > absmax
            ? a
            : static_cast<float>(
                  std::pow(static_cast<double>(a / absmax), static_cast<double>(gamma)) * absmax);
    return value < 0 ? -result : result;
}
bool Math::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude. The fixed floor is needed near zero: for two
    // zeros the relative part is 0, and the strict comparison would fail.
    return std::fabs(b - a) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
// One step of a damped spring. The caller keeps currentVelocity between steps, as it is both read
// and updated. From 0 to 10 with velocity 0, smoothTime 1, an ample maxSpeed and deltaTime 0.1, k
// is about 0.819, the output about 0.173 and the new velocity about 3.28.
float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                       float maxSpeed, float deltaTime) {
    // The lower limit keeps the division for omega away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const double xd = x;
    // A rational approximation of exp(-x), the share of the distance that remains after the step.
    const auto k = static_cast<float>(1.0 / (1.0 + xd + static_cast<double>(0.48f) * xd * xd +
                                             static_cast<double>(0.235f) * xd * xd * xd));
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the step then aims at current - change, which may
    // lie short of the target.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float temp = (currentVelocity + omega * change) * deltaTime;
    float output = (current - change) + (change + temp) * k;
    const float newVelocity = (currentVelocity - omega * temp) * k;
    // True when a rising value has passed the target, or a falling one has reached or passed it.
    // The output is then held at the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        currentVelocity = 0 / deltaTime;
    } else {
        currentVelocity = newVelocity;
    }
    return output;
}
float Math::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Restating the target as the nearest equivalent angle makes the damping take the shorter way
    // round.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime,
                      maxSpeed, deltaTime);
}
float Math::InverseLerp(float from, float to, float value) {
    if (from < to) {
        if (value < from)
            return 0;
        if (value > to)
            return 1;
        return (value - from) / (to - from);
    }
    if (from > to) {
        if (value < to)
            return 1;
        if (value > from)
            return 0;
        // A descending range is measured from its lower end and inverted: from 10 to 0, value 2
        // gives 1 - 2 / 10 = 0.8.
        return static_cast<float>(1.0 - (static_cast<double>(value) - to) /
                                            (static_cast<double>(from) - to));
    }
    // Equal ends land here, which avoids dividing by a zero width.
    return 0;
}

} // namespace Vorn::Plexa
