// OndraEngine.Quaternion: rotations (x, y, z vector part, w scalar part). The spherical
// interpolation, look rotation, inverse and Euler conversions are the engine's (internal calls).
#pragma once

#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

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
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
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
    friend Quaternion operator*(Quaternion lhs, Quaternion rhs);
    // The point rotated (and, for a non-unit quaternion, scaled) by the rotation matrix.
    friend Vector3 operator*(Quaternion rotation, Vector3 point);
    // Dot product at most 0.999999 (false for NaN). There is no == operator.
    friend bool operator!=(Quaternion lhs, Quaternion rhs);
};
FERROX_VALUE_TYPE(Quaternion);

} // namespace OndraEngine
