// System.Math: the numeric helpers scripts call. Round uses the framework's default of rounding
// halves to even; pass MidpointRounding::AwayFromZero for the other rule.
#pragma once

#include "ferrox/runtime/ScriptName.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace System {

// Offers stateless numeric functions, most of them direct calls into <cmath>, so input outside a
// function's domain gives that library's NaN or infinity and no exception. The small templates
// need only comparison and negation from their type. Rounding has logic of its own: the overload
// with digits scales the value, calls the whole-number overload and scales back.
enum class MidpointRounding : std::int32_t { ToEven = 0, AwayFromZero = 1 };
FERROX_ENUM(MidpointRounding);

namespace Math {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double E = 2.7182818284590452354;

template <class T> constexpr T Abs(T value) noexcept {
    return value < 0 ? -value : value;
}
template <class T> constexpr T Min(T a, T b) noexcept {
    return b < a ? b : a;
}
template <class T> constexpr T Max(T a, T b) noexcept {
    return a < b ? b : a;
}
// Expects min <= max. The lower bound is tested first, so Clamp(5, 8, 2) gives 8.
template <class T> constexpr T Clamp(T value, T min, T max) noexcept {
    return value < min ? min : (max < value ? max : value);
}
template <class T> constexpr std::int32_t Sign(T value) noexcept {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

inline double Round(double value, MidpointRounding mode = MidpointRounding::ToEven) noexcept {
    // std::round takes halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    if (mode == MidpointRounding::AwayFromZero)
        return std::round(value);
    const double floor = std::floor(value);
    const double diff = value - floor;
    // An exact half moves up only from an odd floor: 2.5 stays at 2, 3.5 goes to 4. For -2.5 the
    // floor is -3 and fmod gives -1, which is why the test is against 0 and not 1; the result is
    // -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0))
        return floor + 1;
    return floor;
}
inline double Round(double value, std::int32_t digits,
                    MidpointRounding mode = MidpointRounding::ToEven) noexcept {
    // These inputs come back unchanged. A double of 1e16 or more has no fractional part left to
    // round.
    if (digits < 0 || digits > 15 || std::fabs(value) >= 1e16)
        return value;
    const double scale = std::pow(10.0, digits);
    // Round(2.125, 2) becomes 212.5, then 212, then 2.12; AwayFromZero gives 2.13.
    return Round(value * scale, mode) / scale;
}
inline double Floor(double value) noexcept {
    return std::floor(value);
}
inline double Ceiling(double value) noexcept {
    return std::ceil(value);
}
// Drops the fraction toward zero: -1.7 gives -1, where Floor gives -2.
inline double Truncate(double value) noexcept {
    return std::trunc(value);
}
inline double Sqrt(double value) noexcept {
    return std::sqrt(value);
}
inline double Pow(double x, double y) noexcept {
    return std::pow(x, y);
}
inline double Exp(double value) noexcept {
    return std::exp(value);
}
inline double Log(double value) noexcept {
    return std::log(value);
}
// Change of base by dividing natural logarithms, so the result can be off by a rounding error even
// for exact powers.
inline double Log(double value, double base) noexcept {
    return std::log(value) / std::log(base);
}
inline double Log10(double value) noexcept {
    return std::log10(value);
}
inline double Sin(double value) noexcept {
    return std::sin(value);
}
inline double Cos(double value) noexcept {
    return std::cos(value);
}
inline double Tan(double value) noexcept {
    return std::tan(value);
}
inline double Asin(double value) noexcept {
    return std::asin(value);
}
inline double Acos(double value) noexcept {
    return std::acos(value);
}
inline double Atan(double value) noexcept {
    return std::atan(value);
}
inline double Atan2(double y, double x) noexcept {
    return std::atan2(y, x);
}

} // namespace Math
} // namespace System
