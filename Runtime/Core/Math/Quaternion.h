#pragma once

#include <cmath>

// A rotation as four floats (x, y, z, w): the rotation by angle a about the unit axis u is
// (u sin(a/2), cos(a/2)). Shared with the script side.
struct Quaternionf {
    float x, y, z, w;

    Quaternionf() = default;
    constexpr Quaternionf(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};
static_assert(sizeof(Quaternionf) == 16, "Quaternionf is four floats");

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator-(const Quaternionf& a) {
    return Quaternionf(-a.x, -a.y, -a.z, -a.w);
}
inline Quaternionf operator*(const Quaternionf& a, float s) {
    return Quaternionf(a.x * s, a.y * s, a.z * s, a.w * s);
}
inline Quaternionf operator/(const Quaternionf& a, float s) {
    return Quaternionf(a.x / s, a.y / s, a.z / s, a.w / s);
}

// Hamilton product: applying the result rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b) {
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline float Dot(const Quaternionf& a, const Quaternionf& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Magnitude(const Quaternionf& q) {
    return std::sqrt(Dot(q, q));
}
inline Quaternionf Normalize(const Quaternionf& q) {
    return q / Magnitude(q);
}
inline Quaternionf Conjugate(const Quaternionf& q) {
    return Quaternionf(-q.x, -q.y, -q.z, q.w);
}
