// OndraEngine.Quaternion.
#include "engine-api/Values/Quaternion.h"

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

using namespace ValueSupport;

float Quaternion::Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    return INTERNAL_CALL_LookRotation(&forward, &upwards);
}

void Quaternion::SetLookRotation(Vector3 view, Vector3 up) {
    *this = LookRotation(view, up);
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return INTERNAL_CALL_Slerp(&from, &to, t);
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    return INTERNAL_CALL_Inverse(&rotation);
}

Vector3 Quaternion::eulerAngles() const {
    const Vector3 radians = Internal_ToEulerRad(*this);
    return {radians.x * kDegreesPerRadian, radians.y * kDegreesPerRadian,
            radians.z * kDegreesPerRadian};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return Internal_FromEulerRad(
        Vector3(ex * kRadiansPerDegree, ey * kRadiansPerDegree, ez * kRadiansPerDegree));
}

Quaternion Quaternion::Euler(Vector3 euler) {
    return Euler(euler.x, euler.y, euler.z);
}

Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation) {
    return INTERNAL_CALL_Internal_ToEulerRad(&rotation);
}

Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler) {
    return INTERNAL_CALL_Internal_FromEulerRad(&euler);
}

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3* forward, Vector3* upwards) {
    static constinit ferrox::InternalCall<decltype(Quaternion_INTERNAL_CALL_LookRotation)> s_Call{
        "OndraEngine.Quaternion::INTERNAL_CALL_LookRotation(OndraEngine.Vector3&,"
        "OndraEngine.Vector3&)"};
    const auto f = BitCopy<Vector3f>(*forward);
    const auto u = BitCopy<Vector3f>(*upwards);
    Quaternionf result;
    s_Call(&f, &u, &result);
    return BitCopy<Quaternion>(result);
}

Quaternion Quaternion::INTERNAL_CALL_Slerp(Quaternion* from, Quaternion* to, float t) {
    static constinit ferrox::InternalCall<decltype(Quaternion_INTERNAL_CALL_Slerp)> s_Call{
        "OndraEngine.Quaternion::INTERNAL_CALL_Slerp(OndraEngine.Quaternion&,"
        "OndraEngine.Quaternion&,System.Single)"};
    const auto a = BitCopy<Quaternionf>(*from);
    const auto b = BitCopy<Quaternionf>(*to);
    Quaternionf result;
    s_Call(&a, &b, t, &result);
    return BitCopy<Quaternion>(result);
}

Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion* rotation) {
    static constinit ferrox::InternalCall<decltype(Quaternion_INTERNAL_CALL_Inverse)> s_Call{
        "OndraEngine.Quaternion::INTERNAL_CALL_Inverse(OndraEngine.Quaternion&)"};
    const auto q = BitCopy<Quaternionf>(*rotation);
    Quaternionf result;
    s_Call(&q, &result);
    return BitCopy<Quaternion>(result);
}

Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion* rotation) {
    static constinit ferrox::InternalCall<decltype(Quaternion_INTERNAL_CALL_Internal_ToEulerRad)>
        s_Call{
            "OndraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(OndraEngine.Quaternion&)"};
    const auto q = BitCopy<Quaternionf>(*rotation);
    Vector3f result;
    s_Call(&q, &result);
    return BitCopy<Vector3>(result);
}

Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3* euler) {
    static constinit ferrox::InternalCall<decltype(Quaternion_INTERNAL_CALL_Internal_FromEulerRad)>
        s_Call{"OndraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(OndraEngine.Vector3&)"};
    const auto e = BitCopy<Vector3f>(*euler);
    Quaternionf result;
    s_Call(&e, &result);
    return BitCopy<Quaternion>(result);
}

bool Quaternion::Equals(const System::Object* other) const {
    const Quaternion* value = UnboxedOrNull<Quaternion>(other);
    return value != nullptr && Equals(*value);
}

bool Quaternion::Equals(const Quaternion& o) const {
    return FloatEquals(x, o.x) && FloatEquals(y, o.y) && FloatEquals(z, o.z) && FloatEquals(w, o.w);
}

std::int32_t Quaternion::GetHashCode() const {
    return FloatHash(x) ^ ShiftLeft(FloatHash(y), 2) ^ ShiftRight(FloatHash(z), 2) ^
           ShiftRight(FloatHash(w), 1);
}

ferrox::StringRef Quaternion::ToString() const {
    return FormatText("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {x, y, z, w});
}

Quaternion operator*(Quaternion l, Quaternion r) {
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
            l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
            l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

Vector3 operator*(Quaternion q, Vector3 p) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

bool operator!=(Quaternion lhs, Quaternion rhs) {
    return Quaternion::Dot(lhs, rhs) <= kQuaternionDotLimit;
}

} // namespace OndraEngine
