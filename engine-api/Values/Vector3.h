// OndraEngine.Vector3: three floats; positions, directions and scales of script code.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cmath>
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

    // Component-wise (inline: these run in every frame's script maths).
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    // Flips the sign bit of each component.
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    // Divides (not a multiplication by 1 / d).
    friend Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    // Squared length of the difference below 1e-05 squared / not below it (both false for NaN).
    friend bool operator==(Vector3 lhs, Vector3 rhs);
    friend bool operator!=(Vector3 lhs, Vector3 rhs);
};
FERROX_VALUE_TYPE(Vector3);

inline Vector3 Vector3::Cross(Vector3 l, Vector3 r) {
    return {l.y * r.z - l.z * r.y, l.z * r.x - l.x * r.z, l.x * r.y - l.y * r.x};
}
inline float Vector3::Dot(Vector3 l, Vector3 r) {
    return l.x * r.x + l.y * r.y + l.z * r.z;
}
inline float Vector3::SqrMagnitude(Vector3 a) {
    return a.x * a.x + a.y * a.y + a.z * a.z;
}
inline float Vector3::sqrMagnitude() const {
    return SqrMagnitude(*this);
}
inline float Vector3::Magnitude(Vector3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
inline float Vector3::magnitude() const {
    return Magnitude(*this);
}
inline Vector3 Vector3::Normalize(Vector3 value) {
    const float m = Magnitude(value);
    if (m > kEpsilon)
        return value / m;
    return zero();
}
inline void Vector3::Normalize() {
    *this = Normalize(*this);
}
inline Vector3 Vector3::normalized() const {
    return Normalize(*this);
}
inline Vector3 Vector3::Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

} // namespace OndraEngine
