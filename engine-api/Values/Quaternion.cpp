// OndraEngine.Quaternion.
#include "engine-api/Values/Quaternion.h"

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

using namespace ValueSupport;

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    // Both vectors are by-value parameters, so the pointers refer to local copies that live until
    // the call returns.
    return INTERNAL_CALL_LookRotation(&forward, &upwards);
}

void Quaternion::SetLookRotation(Vector3 view, Vector3 up) {
    *this = LookRotation(view, up);
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    return INTERNAL_CALL_Inverse(&rotation);
}

Vector3 Quaternion::eulerAngles() const {
    // The engine works in radians and script code in degrees; the conversion is made here and in
    // Euler, so the Internal_ functions must be given and return radians.
    const Vector3 radians = Internal_ToEulerRad(*this);
    return {radians.x * kDegreesPerRadian, radians.y * kDegreesPerRadian,
            radians.z * kDegreesPerRadian};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Euler(90, 0, 0) passes about 1.5708 for x. The vector overload also comes through here, so
    // the factor is applied once.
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
    // The script vectors are copied into the engine's own types for the call, and the engine's
    // answer comes back through the last pointer. The other wrappers below work alike; their
    // pointers are dereferenced unchecked and must not be null.
    const auto f = BitCopy<Vector3f>(*forward);
    const auto u = BitCopy<Vector3f>(*upwards);
    Quaternionf result;
    s_Call(&f, &u, &result);
    return BitCopy<Quaternion>(result);
}

// t is handed to the engine as it is, without clamping here.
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
    // The declared type and the name text must refer to the same engine function: this one fills a
    // Vector3f, its counterpart below a Quaternionf.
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
    // The null test comes first, so the typed comparison never dereferences a null pointer.
    return value != nullptr && Equals(*value);
}

bool Quaternion::Equals(const Quaternion& o) const {
    // Compares the four components one by one, stopping at the first mismatch, whereas != below
    // looks at the dot product; the two need not agree for nearly equal rotations.
    return FloatEquals(x, o.x) && FloatEquals(y, o.y) && FloatEquals(z, o.z) && FloatEquals(w, o.w);
}

std::int32_t Quaternion::GetHashCode() const {
    // The different shifts make the hash depend on which component holds a value, so exchanged
    // components tend to hash differently.
    return FloatHash(x) ^ ShiftLeft(FloatHash(y), 2) ^ ShiftRight(FloatHash(z), 2) ^
           ShiftRight(FloatHash(w), 1);
}

ferrox::StringRef Quaternion::ToString() const {
    return FormatText("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {x, y, z, w});
}

bool operator!=(Quaternion lhs, Quaternion rhs) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so a value above the limit counts as equal. It also scales with length, so the test has this
    // meaning just for normalised input. A NaN dot product fails the comparison, and != then gives
    // false.
    return Quaternion::Dot(lhs, rhs) <= kQuaternionDotLimit;
}

} // namespace OndraEngine
