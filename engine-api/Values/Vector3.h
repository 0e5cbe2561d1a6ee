// OndraEngine.Vector3: three floats; positions, directions and scales of script code.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// Members follow the script names: properties are const functions (`magnitude()`), settable
// properties and indexers add `set_<name>` / `get_Item` and `set_Item`.
struct Vector3 {
    float x, y, z;

    static constexpr float kEpsilon = 1e-05f;

    Vector3() = default;
    constexpr Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    constexpr Vector3(float ax, float ay) : x(ax), y(ay), z(0.0f) {}

    // 0, 1, 2 -> x, y, z; other indices throw System.IndexOutOfRangeException.
    float get_Item(std::int32_t index) const;
    void set_Item(std::int32_t index, float value);

    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    // Rotates from towards to (the engine's spherical interpolation), t clamped to 0..1.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 INTERNAL_CALL_Slerp(Vector3* from, Vector3* to, float t);
    static Vector3 Scale(Vector3 a, Vector3 b);
    void Scale(Vector3 scale);
    static Vector3 Cross(Vector3 lhs, Vector3 rhs);
    // Length above 1e-05: divided by it; otherwise the zero vector.
    static Vector3 Normalize(Vector3 value);
    void Normalize();
    Vector3 normalized() const;
    static float Magnitude(Vector3 a);
    float magnitude() const;
    static float SqrMagnitude(Vector3 a);
    float sqrMagnitude() const;
    static float Dot(Vector3 lhs, Vector3 rhs);
    // Degrees between the two directions; 90 when one is too short to normalise.
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Min(Vector3 lhs, Vector3 rhs);
    static Vector3 Max(Vector3 lhs, Vector3 rhs);

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

    // Exact per component (NaN equals NaN); false unless `other` is a boxed Vector3.
    bool Equals(const System::Object* other) const;
    bool Equals(const Vector3& other) const;
    std::int32_t GetHashCode() const;
    // "(x, y, z)" with one decimal each; with a format, each component in that number format.
    ferrox::StringRef ToString() const;
    ferrox::StringRef ToString(const System::String* format) const;

    friend Vector3 operator+(Vector3 a, Vector3 b);
    friend Vector3 operator-(Vector3 a, Vector3 b);
    friend Vector3 operator-(Vector3 a); // flips the sign bit of each component
    friend Vector3 operator*(Vector3 a, float d);
    friend Vector3 operator*(float d, Vector3 a);
    friend Vector3 operator/(Vector3 a, float d);
    // Squared length of the difference below 1e-05 squared / not below it (both false for NaN).
    friend bool operator==(Vector3 lhs, Vector3 rhs);
    friend bool operator!=(Vector3 lhs, Vector3 rhs);
};
FERROX_VALUE_TYPE(Vector3);

} // namespace OndraEngine
