// OndraEngine.Vector4: four floats; matrix rows and columns, colours as vectors.
#pragma once

#include "engine-api/Values/Vector2.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Vector4 {
    float x, y, z, w;

    static constexpr float kEpsilon = 1e-05f;

    Vector4() = default;
    constexpr Vector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // Implicit conversions: from a Vector2 (z = w = 0) and to one (z and w dropped).
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    // 0..3 -> x, y, z, w; other indices throw System.IndexOutOfRangeException.
    float get_Item(std::int32_t index) const;
    void set_Item(std::int32_t index, float value);

    static Vector4 Lerp(Vector4 from, Vector4 to, float t);
    static float Dot(Vector4 a, Vector4 b);
    float magnitude() const;
    static float SqrMagnitude(Vector4 a);
    float SqrMagnitude() const;
    float sqrMagnitude() const;

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    bool Equals(const System::Object* other) const;
    bool Equals(const Vector4& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "(x, y, z, w)", one decimal each

    friend Vector4 operator+(Vector4 a, Vector4 b);
    friend Vector4 operator-(Vector4 a, Vector4 b);
    friend Vector4 operator*(Vector4 a, float d);
    friend Vector4 operator/(Vector4 a, float d);
    friend bool operator==(Vector4 lhs, Vector4 rhs);
    friend bool operator!=(Vector4 lhs, Vector4 rhs);
};
FERROX_VALUE_TYPE(Vector4);

} // namespace OndraEngine
