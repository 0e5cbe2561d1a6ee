// OndraEngine.Vector2: two floats; UI sizes, anchors and screen positions.
#pragma once

#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Vector2 {
    float x, y;

    static constexpr float kEpsilon = 1e-05f;

    Vector2() = default;
    constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}
    // Implicit conversions: from a Vector3 (z dropped) and to one (z = 0).
    constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr operator Vector3() const { return {x, y, 0.0f}; }

    // 0, 1 -> x, y; other indices throw System.IndexOutOfRangeException.
    float get_Item(std::int32_t index) const;
    void set_Item(std::int32_t index, float value);
    void Set(float new_x, float new_y);

    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    static Vector2 Scale(Vector2 a, Vector2 b);
    // In place: length above 1e-05 divides, otherwise both components become 0.
    void Normalize();
    Vector2 normalized() const;
    float magnitude() const;
    float sqrMagnitude() const;
    static float SqrMagnitude(Vector2 a);
    static float Dot(Vector2 lhs, Vector2 rhs);
    static float Distance(Vector2 a, Vector2 b);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }

    bool Equals(const System::Object* other) const;
    bool Equals(const Vector2& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "(x, y)", one decimal each

    friend Vector2 operator+(Vector2 a, Vector2 b);
    friend Vector2 operator-(Vector2 a, Vector2 b);
    friend Vector2 operator-(Vector2 a);
    friend Vector2 operator*(Vector2 a, float d);
    friend Vector2 operator*(float d, Vector2 a);
    friend Vector2 operator/(Vector2 a, float d);
    friend bool operator==(Vector2 lhs, Vector2 rhs);
    friend bool operator!=(Vector2 lhs, Vector2 rhs);
};
FERROX_VALUE_TYPE(Vector2);

} // namespace OndraEngine
