/*
 * Value type for three-component float maths, with free inline operators that return new vectors
 * and leave their operands unchanged.
 */
#pragma once

#include <cmath>

// Three floats (x, y, z). Shared with the script side, so it stays a plain record.
struct Vector3f {
    float x, y, z;

    // Leaves x, y and z uninitialised under plain `Vector3f v;`, so assign before reading or start
    // from zero().
    Vector3f() = default;
    constexpr Vector3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    static constexpr Vector3f zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};
static_assert(sizeof(Vector3f) == 12, "Vector3f is three floats");

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3f operator-(const Vector3f& a) {
    return Vector3f(-a.x, -a.y, -a.z);
}
inline Vector3f operator*(const Vector3f& a, float s) {
    return Vector3f(a.x * s, a.y * s, a.z * s);
}
inline Vector3f operator*(float s, const Vector3f& a) {
    return Vector3f(a.x * s, a.y * s, a.z * s);
}
inline Vector3f operator/(const Vector3f& a, float s) {
    return Vector3f(a.x / s, a.y / s, a.z / s);
}
// Exact comparison without tolerance: a NaN component makes a vector unequal even to itself, while
// 0 and -0 compare equal.
inline bool operator==(const Vector3f& a, const Vector3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline float Dot(const Vector3f& a, const Vector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3f Cross(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) {
    return Dot(v, v);
}
inline float Magnitude(const Vector3f& v) {
    return std::sqrt(Dot(v, v));
}
inline Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t) {
    return to * t + from * (1.0f - t);
}
