// OndraEngine.Color: four float channels r, g, b, a (nominally 0..1, never clamped here).
#pragma once

#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Color {
    float r, g, b, a;

    Color() = default;
    constexpr Color(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color(float ar, float ag, float ab) : r(ar), g(ag), b(ab), a(1.0f) {}
    // Implicit conversions from and to Vector4 (r, g, b, a as x, y, z, w).
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static Color Lerp(Color a, Color b, float t); // all four channels, t clamped to 0..1
    float grayscale() const;                      // 0.299 r + 0.587 g + 0.114 b
    Color linear() const;                         // the sRGB curve on r, g and b; alpha unchanged
    Color gamma() const;

    static Color white();
    static Color black();
    static Color red();
    static Color green();
    static Color blue();
    static Color yellow();
    static Color cyan();
    static Color magenta();
    static Color gray();
    static Color grey();

    bool Equals(const System::Object* other) const;
    bool Equals(const Color& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "RGBA(r, g, b, a)", three decimals

    friend Color operator+(Color a, Color b);
    friend Color operator-(Color a, Color b);
    friend Color operator*(Color a, Color b);
    friend Color operator*(Color a, float b);
    // The Vector4 rule (threshold on the squared difference). There is no == operator.
    friend bool operator!=(Color lhs, Color rhs);
};
FERROX_VALUE_TYPE(Color);

} // namespace OndraEngine
