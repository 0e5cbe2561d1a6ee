// Static maths of the utility library: double functions under short names and the
// single-precision game functions. The rounding functions are part of the game's arithmetic.
#pragma once

#include <cstdint>
#include <vector>

namespace Vorn::Plexa {

template <class T> class RefObject;

// The midpoint modes of Round (0 halves to even, 1 halves away from zero).
enum class MidpointRounding : std::int32_t { ToEven = 0, AwayFromZero = 1 };

class Math {
public:
    static constexpr double E = 2.71828;
    static constexpr double Pi = 3.14159;
    static const float Infinity;
    static const float NegativeInfinity;
    static constexpr float Deg2Rad = 0.01745329f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Epsilon = 1.401298e-45f;

    static double Abs(double v);
    static float Abs(float v);
    static std::int32_t Abs(std::int32_t v); // the smallest value stays itself
    static std::int64_t Abs(std::int64_t v);
    static std::int16_t Abs(std::int16_t v); // -32768 raises OverflowException

    static double Floor(double v);
    static double Ceiling(double v);
    static double Sqrt(double v);
    static double Pow(double x, double y);
    static double Acos(double v);
    static double Asin(double v);
    static double Atan(double v);
    static double Cos(double v);
    static double Cosh(double v);
    static double Exp(double v);
    static double Log(double v); // natural
    static double Log10(double v);
    static double Sin(double v);
    static double Sinh(double v);
    static double Tan(double v);
    static double Tanh(double v);
    static double Atan2(double y, double x);
    static double Log(double a, double newBase);
    static double IeeeRemainder(double x, double y);
    static double Truncate(double v);
    static std::int64_t BigMul(std::int32_t a, std::int32_t b);
    // The quotient truncated toward zero; the remainder (sign of a) goes to result's Value. A
    // null holder raises NullReferenceException after the division.
    static std::int32_t DivRem(std::int32_t a, std::int32_t b, RefObject<std::int32_t>* result);
    static std::int64_t DivRem(std::int64_t a, std::int64_t b, RefObject<std::int64_t>* result);

    template <class T> static T Max(T a, T b) { return a > b ? a : b; }
    template <class T> static T Min(T a, T b) { return a < b ? a : b; }
    static float Max(float a, float b);
    static float Min(float a, float b);
    static double Max(double a, double b);
    static double Min(double a, double b);
    static float Min(const std::vector<float>& values);
    static float Max(const std::vector<float>& values);
    static std::int32_t Min(const std::vector<std::int32_t>& values);
    static std::int32_t Max(const std::vector<std::int32_t>& values);

    // Halves away from zero.
    static double Round(double a);
    // digits 0 to 15 (else ArgumentOutOfRangeException), halves to even.
    static double Round(double value, std::int32_t digits);
    // mode 0: halves to even; 1: halves away from zero; other: ArgumentException.
    static double Round(double value, std::int32_t digits, std::int32_t mode);
    static double Round(double value, MidpointRounding mode);
    static double Round(double value, std::int32_t digits, MidpointRounding mode);
    static float Round(float f);
    static std::int32_t RoundToInt(float f);
    static std::int32_t CeilToInt(float f);
    static std::int32_t FloorToInt(float f);
    static float Sqrt(float f);
    static float Ceil(float f);
    static float Floor(float f);
    static float Pow(float f, float p);
    // The double functions of the widened argument, narrowed.
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Exp(float f);
    static float Log(float f);
    static float Log10(float f);
    static float Atan2(float y, float x);
    static float Log(float f, float p); // base p

    static std::int32_t Sign(double v); // NaN raises ArithmeticException "NAN"
    static std::int32_t Sign(float v);
    static std::int32_t Sign(std::int64_t v);
    static std::int32_t Sign(std::int32_t v) { return Sign(static_cast<std::int64_t>(v)); }

    static float Clamp(float value, float min, float max);
    static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max);
    static float Clamp01(float value);
    static float Lerp(float from, float to, float t);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float MoveTowards(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    static float Gamma(float value, float absmax, float gamma);
    static bool Approximately(float a, float b);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed, float deltaTime);
    static float InverseLerp(float from, float to, float value);
};

} // namespace Vorn::Plexa
