// OndraEngine.Mathf: the float functions of script code, in single precision; the
// trigonometric, logarithmic and power functions go through double precision and back.
#pragma once

#include "ferrox/runtime/Array.h"

#include <cstdint>
#include <span>

namespace OndraEngine {

class Mathf {
public:
    Mathf() = delete;

    // value < 0 -> 0, otherwise the smaller of 1 and value (NaN stays NaN).
    static float Clamp01(float value);
    // value < min -> min; else value > max -> max; else value (min is tested first).
    static float Clamp(float value, float min, float max);
    static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max);
    static float Min(float a, float b); // a < b ? a : b
    static float Max(float a, float b); // a > b ? a : b
    static std::int32_t Min(std::int32_t a, std::int32_t b);
    static std::int32_t Max(std::int32_t a, std::int32_t b);
    // 0 for no values; else the first, replaced by each later one strictly smaller (larger).
    static float Min(std::span<const float> values);
    static float Max(std::span<const float> values);
    static float Min(const ferrox::ArrayRef<float>& values);
    static float Max(const ferrox::ArrayRef<float>& values);
    static float Abs(float f); // the sign bit cleared
    // value < 0 ? -value : value, wrapping (the smallest integer stays itself).
    static std::int32_t Abs(std::int32_t value);
    static float Sqrt(float f);
    static float Sin(float f);
    static float Cos(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p); // log(f) / log(p) in double precision
    static float Ceil(float f);
    static float Floor(float f);
    static float Round(float f); // halves away from zero
    // The same, as 32-bit integers: beyond the range the nearest limit, NaN gives 0.
    static std::int32_t CeilToInt(float f);
    static std::int32_t FloorToInt(float f);
    static std::int32_t RoundToInt(float f);
    static float Sign(float f); // f >= 0 -> 1, otherwise -1 (NaN gives -1)
    static float Lerp(float from, float to, float t);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float InverseLerp(float from, float to, float value);
    // A critically damped spring towards target; the velocity is read and written back.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // |b - a| < max(1e-06 * max(|a|, |b|), 8 * the smallest normal float).
    static bool Approximately(float a, float b);
    // The sRGB curve, computed by the engine (internal calls).
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

} // namespace OndraEngine
