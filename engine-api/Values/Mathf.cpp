// OndraEngine.Mathf.
#include "engine-api/Values/Mathf.h"

#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/InternalCalls.h"

#include <cmath>
#include <limits>

namespace OndraEngine {

namespace {

// Converts an integral float to a 32-bit integer: the nearest limit beyond the range, 0 for NaN.
std::int32_t SaturatingInt(float integral) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (integral != integral)
        return 0;
    // The limit is 2^31, which a float holds exactly, while 2^31 - 1 has no float form; hence >=
    // here. The largest float that passes is 2147483520.
    if (integral >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    // -2^31 is a valid 32-bit integer, so this comparison is strict and lets that value through to
    // the cast.
    if (integral < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(integral);
}

// The comparison passed in is strict, so among equal values the earliest is kept. A NaN in first
// place stays the result because nothing compares better than it; a later NaN is skipped.
template <class Better> float Extreme(std::span<const float> values, Better better) {
    if (values.empty())
        return 0.0f;
    float result = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        if (better(values[i], result))
            result = values[i];
    return result;
}

// A null array raises here, whereas an empty one goes on to Extreme and yields 0. The span borrows
// the array's storage, so it must not outlive the array.
std::span<const float> ElementsOf(const ferrox::ArrayRef<float>& values) {
    if (!values)
        ferrox::RaiseNullReference();
    return {values.begin(), static_cast<std::size_t>(values.Length())};
}

} // namespace

float Mathf::Clamp01(float value) {
    if (value < 0.0f)
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// With crossed limits the lower one can win: Clamp(5, 10, 0) gives 10. A NaN value fails both
// tests and is returned as it is.
float Mathf::Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

std::int32_t Mathf::Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// The operand order matters for NaN: a failed comparison returns b, so Min(NaN, 1) is 1 but Min(1,
// NaN) is NaN. Max behaves the same way.
float Mathf::Min(float a, float b) {
    return a < b ? a : b;
}
float Mathf::Max(float a, float b) {
    return a > b ? a : b;
}
std::int32_t Mathf::Min(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}
std::int32_t Mathf::Max(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}

float Mathf::Min(std::span<const float> values) {
    return Extreme(values, [](float candidate, float best) { return candidate < best; });
}
float Mathf::Max(std::span<const float> values) {
    return Extreme(values, [](float candidate, float best) { return candidate > best; });
}
float Mathf::Min(const ferrox::ArrayRef<float>& values) {
    return Min(ElementsOf(values));
}
float Mathf::Max(const ferrox::ArrayRef<float>& values) {
    return Max(ElementsOf(values));
}

float Mathf::Abs(float f) {
    return std::fabs(f);
}
std::int32_t Mathf::Abs(std::int32_t value) {
    // The negation is done on unsigned bits, where it wraps; negating the smallest int32 as a
    // signed value would overflow, which is undefined.
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(value < 0 ? 0u - bits : bits);
}

float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Sin(float f) {
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
float Mathf::Cos(float f) {
    return static_cast<float>(std::cos(static_cast<double>(f)));
}
float Mathf::Asin(float f) {
    return static_cast<float>(std::asin(static_cast<double>(f)));
}
float Mathf::Acos(float f) {
    return static_cast<float>(std::acos(static_cast<double>(f)));
}
float Mathf::Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Pow(float f, float p) {
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Log(float f) {
    return static_cast<float>(std::log(static_cast<double>(f)));
}
float Mathf::Log(float f, float p) {
    double quotient = std::log(static_cast<double>(f)) / std::log(static_cast<double>(p));
    // Log(1, 0.5) divides 0 by a negative logarithm and gives -0, which compares equal to 0 and so
    // reaches the assignment.
    if (quotient == 0.0)
        quotient = 0.0; // a negative zero quotient reads as +0
    return static_cast<float>(quotient);
}

float Mathf::Ceil(float f) {
    return std::ceil(f);
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Round(float f) {
    return std::round(f);
}
std::int32_t Mathf::CeilToInt(float f) {
    return SaturatingInt(std::ceil(f));
}
std::int32_t Mathf::FloorToInt(float f) {
    return SaturatingInt(std::floor(f));
}
std::int32_t Mathf::RoundToInt(float f) {
    return SaturatingInt(std::round(f));
}

float Mathf::Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

float Mathf::Lerp(float from, float to, float t) {
    return (to - from) * Clamp01(t) + from;
}

float Mathf::Repeat(float t, float length) {
    // Rounding the quotient down wraps negative input upwards: Repeat(-30, 360) has floor -1 and
    // gives 330. A length of 0 gives NaN.
    return t - std::floor(t / length) * length;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    // Beyond half a turn the shorter way is backwards: from 10 to 350, d is 340 and becomes -20.
    // Exactly 180 stays positive. The sum returned is not wrapped, so LerpAngle(350, 10, 0.5) is
    // 360.
    if (d > 180.0f)
        d -= 360.0f;
    return d * Clamp01(t) + a;
}

float Mathf::InverseLerp(float from, float to, float value) {
    if (from < to) {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    // At this point from < to has failed, so <= holds just for equal ends; returning 0 avoids
    // dividing by zero.
    if (from <= to)
        return 0.0f;
    if (value < to)
        return 1.0f;
    if (value > from)
        return 0.0f;
    // Descending range: from 10 to 0, the value 2.5 gives 1 - 2.5 / 10 = 0.75.
    return 1.0f - (value - to) / (from - to);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    constexpr float kMinSmoothTime = std::bit_cast<float>(0x38D1B717u); // 0.0001
    constexpr float kSquareTerm = std::bit_cast<float>(0x3EF5C28Fu);    // 0.48
    constexpr float kCubeTerm = std::bit_cast<float>(0x3E70A3D7u);      // 0.235
    const float requested = target;
    // The lower bound keeps omega finite for a zero or negative smoothTime; omega is then about
    // 20000.
    smoothTime = Max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay over this step: for x = 1 it is 1 / 2.715,
    // about 0.368.
    const float k = 1.0f / (((1.0f + x) + x * (x * kSquareTerm)) + x * (x * (x * kCubeTerm)));
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap to maxSpeed * smoothTime caps the speed; shiftedTarget then stands in for a
    // target that is too far away.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float shiftedTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    float result = shiftedTarget + (change + temp) * k;
    // True when the step has passed the caller's target, tested against requested and not
    // shiftedTarget. The result then lands on the target and the velocity is cleared, so the next
    // call starts at rest.
    if ((requested - current > 0.0f) == (result > requested)) {
        result = requested;
        currentVelocity = 0.0f;
    }
    return result;
}

bool Mathf::Approximately(float a, float b) {
    // Near zero the relative tolerance shrinks to nothing and the fixed floor takes over, so two
    // zeros still pass the strict comparison. Two equal infinities do not, as their difference is
    // NaN.
    return Abs(b - a) < Max(ValueSupport::kApproximatelyTolerance * Max(Abs(a), Abs(b)),
                            ValueSupport::kApproximatelyFloor);
}

float Mathf::GammaToLinearSpace(float value) {
    // The text names the engine function with its parameter types, and decltype takes the call's
    // signature from the binding; the two have to agree.
    static constinit ferrox::InternalCall<decltype(Mathf_GammaToLinearSpace)> s_Call{
        "OndraEngine.Mathf::GammaToLinearSpace(System.Single)"};
    return s_Call(value);
}

float Mathf::LinearToGammaSpace(float value) {
    static constinit ferrox::InternalCall<decltype(Mathf_LinearToGammaSpace)> s_Call{
        "OndraEngine.Mathf::LinearToGammaSpace(System.Single)"};
    return s_Call(value);
}

} // namespace OndraEngine
