// OndraEngine.Quaternion: rotations (x, y, z vector part, w scalar part). The look rotation,
// inverse and Euler conversions are the engine's (internal calls); the spherical interpolation
// is computed here with the engine's formula.
#pragma once

#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cmath>
#include <cstdint>

namespace OndraEngine {

struct Quaternion {
    float x, y, z, w;

    static constexpr float kEpsilon = 1e-06f;

    Quaternion() = default;
    constexpr Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(Quaternion a, Quaternion b);

    // Forward axis (0, 0, 1) along forward, up axis towards upwards; the identity (and a log
    // message) for a zero forward vector.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    void SetLookRotation(Vector3 view, Vector3 up);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1]; the normalised
    // linear one when the two are close (dot at least 0.95). Computed here, inline, with the
    // engine's own formula and operation order (INTERNAL_CALL_Slerp gives the same values),
    // always inlined, so that a caller's loop-invariant ends are worked out once, out of its
    // loop.
    [[gnu::always_inline]] static inline Quaternion Slerp(Quaternion from, Quaternion to, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
        if (d < 0.0f) {
            to = {-to.x, -to.y, -to.z, -to.w};
            d = -d;
        }
        if (d < 0.95f) {
            const float angle = std::acos(d);
            const float sinA = std::sin(angle);
            const float s0 = std::sin((1.0f - t) * angle);
            const float s1 = std::sin(t * angle);
            return {(from.x * s0 + to.x * s1) / sinA, (from.y * s0 + to.y * s1) / sinA,
                    (from.z * s0 + to.z * s1) / sinA, (from.w * s0 + to.w * s1) / sinA};
        }
        const Quaternion q{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                           from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t};
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return {q.x / length, q.y / length, q.z / length, q.w / length};
    }
    // The conjugate (-x, -y, -z, w), not normalised.
    static Quaternion Inverse(Quaternion rotation);
    // Euler angles in degrees (about 0 to 360).
    Vector3 eulerAngles() const;
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);

    // The internal calls with their value arguments by reference.
    static Quaternion INTERNAL_CALL_LookRotation(Vector3* forward, Vector3* upwards);
    static Quaternion INTERNAL_CALL_Slerp(Quaternion* from, Quaternion* to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion* rotation);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion* rotation);
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3* euler);

    bool Equals(const System::Object* other) const;
    bool Equals(const Quaternion& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "(x, y, z, w)", one decimal each

    // The Hamilton product: rhs applied first, then lhs; not normalised.
    friend Quaternion operator*(Quaternion l, Quaternion r) {
        return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
                l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
                l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }
    // The point rotated (and, for a non-unit quaternion, scaled) by the rotation matrix.
    friend Vector3 operator*(Quaternion q, Vector3 p) {
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
    }
    // Dot product at most 0.999999 (false for NaN). There is no == operator.
    friend bool operator!=(Quaternion lhs, Quaternion rhs);
};
FERROX_VALUE_TYPE(Quaternion);

inline float Quaternion::Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

} // namespace OndraEngine
