// Guards for values read from data or script. NaN passes std::max, std::min and std::clamp
// (every comparison with it is false), so a clamp alone lets it reach a simulation: setters refuse
// a value that is not finite (keeping their setting), loaders replace it with the default.
#pragma once

#include "Core/Math/Color.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"

#include <cmath>

inline bool IsFiniteValue(float v) {
    return std::isfinite(v);
}
inline bool IsFiniteValue(const Vector2f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFiniteValue(const Vector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFiniteValue(const ColorRGBAf& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
inline bool IsFiniteValue(const Matrix4x4f& m) {
    for (float v : m.m_Data)
        if (!std::isfinite(v))
            return false;
    return true;
}
inline float FiniteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
// `v` kept in [lo, hi]; `fallback` when it is not finite.
inline float FiniteClamp(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v))
        return fallback;
    return v < lo ? lo : (hi < v ? hi : v);
}
inline Vector2f FiniteOr(const Vector2f& v, const Vector2f& fallback) {
    return IsFiniteValue(v) ? v : fallback;
}
inline Vector3f FiniteOr(const Vector3f& v, const Vector3f& fallback) {
    return IsFiniteValue(v) ? v : fallback;
}
inline ColorRGBAf FiniteOr(const ColorRGBAf& c, const ColorRGBAf& fallback) {
    return IsFiniteValue(c) ? c : fallback;
}
