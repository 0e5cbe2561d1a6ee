// Bodies of OndraEngine.Vector3, Quaternion, Matrix4x4, Bounds and Mathf: stateless kernels
// over values passed by reference, results written through the result pointer.

#include "Ferrox/Bindings/MathsBindings.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/AABB.h"
#include "Core/Math/AABBQueries.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Rotation.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"

#include <cmath>
#include <cstring>

namespace {

// Gives 0 for -0.2 and 1 for 1.5. NaN fails both comparisons and is returned unchanged.
float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Script matrices need not be 16-byte aligned: copied in and out as 16 floats.
Matrix4x4f ReadMatrix(const ScriptMatrix4x4* in) {
    Matrix4x4f m;
    std::memcpy(m.m_Data, in->m, sizeof m.m_Data);
    return m;
}
// Both sides hold 16 floats, 64 bytes, in the same order, so the copy needs no reordering.
void WriteMatrix(const Matrix4x4f& m, ScriptMatrix4x4* out) {
    std::memcpy(out->m, m.m_Data, sizeof out->m);
}

} // namespace

void Vector3_INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t,
                                 Vector3f* result) {
    *result = SlerpVector3(*from, *to, Clamp01(t));
}

void Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t,
                                    Quaternionf* result) {
    // The result is built in a local and stored last, so the result pointer may refer to the same
    // memory as an input. The weight is clamped, so values outside 0 to 1 give an end rotation and
    // do not extrapolate.
    Quaternionf q;
    Slerp(*from, *to, Clamp01(t), q);
    *result = q;
}

void Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards,
                                           Quaternionf* result) {
    Quaternionf q{0.0f, 0.0f, 0.0f, 1.0f};
    // Three outcomes: the basis from forward and upwards is used if it can be built; otherwise a
    // usable forward is reached without the up vector; otherwise the result is the identity.
    if (!LookRotationToQuaternion(*forward, *upwards, q)) {
        const float length =
            std::sqrt(forward->x * forward->x + forward->y * forward->y + forward->z * forward->z);
        // The limit keeps the divisions below away from a length of zero. A forward of (0, 2, 0)
        // has length 2 and becomes the direction (0, 1, 0).
        if (length > 0.00001f) {
            const Vector3f direction{forward->x / length, forward->y / length, forward->z / length};
            Matrix3x3f m;
            // Turns the +Z axis onto the direction. Upwards plays no part here, so the roll about
            // the view direction is not controlled by the caller.
            m.SetFromToRotation(Vector3f{0.0f, 0.0f, 1.0f}, direction);
            MatrixToQuaternion(m, q);
        } else {
            // Set again because the failed call was given q and may have written to it.
            q = Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
            // A zero vector is only logged, as a plain message; the script still gets a valid
            // rotation and no exception.
            LogMessage("Look rotation viewing vector is zero", 0, "", __LINE__, kLogModeLog);
        }
    }
    *result = q;
}

// The conjugate, not normalised: the inverse only of unit quaternions.
void Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* result) {
    *result = Quaternionf{-rotation->x, -rotation->y, -rotation->z, rotation->w};
}

// Normalises first, so the scale of the quaternion does not matter: (0, 0, 0, 2) is treated as (0,
// 0, 0, 1). One shorter than 0.00001, such as the all-zero default, counts as the identity, which
// avoids a division by zero.
void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* result) {
    const Quaternionf& q = *rotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    const Quaternionf unit =
        length < 0.00001f ? Quaternionf{0.0f, 0.0f, 0.0f, 1.0f}
                          : Quaternionf{q.x / length, q.y / length, q.z / length, q.w / length};
    Vector3f euler;
    QuaternionToEuler(unit, euler);
    *result = euler;
}

// The angles are in radians and reach EulerToQuaternion unchanged.
void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* result) {
    Quaternionf q;
    EulerToQuaternion(*euler, q);
    *result = q;
}

void Matrix4x4_INTERNAL_CALL_Inverse(const ScriptMatrix4x4* matrix, ScriptMatrix4x4* result) {
    const Matrix4x4f in = ReadMatrix(matrix);
    Matrix4x4f out;
    InvertMatrix4x4_Full(in.m_Data, out.m_Data); // a singular matrix gives zero
    WriteMatrix(out, result);
}

// The same inversion as above, but it also reports success. The result is written in both cases,
// so a caller must look at the return value before using it.
bool Matrix4x4_INTERNAL_CALL_Invert(const ScriptMatrix4x4* input, ScriptMatrix4x4* result) {
    const Matrix4x4f in = ReadMatrix(input);
    Matrix4x4f out;
    const bool invertible = InvertMatrix4x4_Full(in.m_Data, out.m_Data);
    WriteMatrix(out, result);
    return invertible;
}

void Matrix4x4_INTERNAL_CALL_Transpose(const ScriptMatrix4x4* matrix, ScriptMatrix4x4* result) {
    // A separate output is needed, since writing in place would overwrite elements not yet read.
    // For row 0 and column 1, out.m[1] takes matrix->m[4].
    ScriptMatrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[row * 4 + column] = matrix->m[column * 4 + row];
    *result = out;
}

bool Matrix4x4_get_isIdentity(ScriptMatrix4x4 matrix) {
    // The tolerance lets a matrix with tiny rounding errors still count as the identity.
    return ReadMatrix(&matrix).IsIdentity(0.00001f);
}

// The rotation is used as given and is not normalised here.
void Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation,
                                 const Vector3f* scale, ScriptMatrix4x4* result) {
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    WriteMatrix(m, result);
}

void Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar,
                     ScriptMatrix4x4* result) {
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    WriteMatrix(m, result);
}

void Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar,
                           ScriptMatrix4x4* result) {
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    WriteMatrix(m, result);
}

bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point) {
    return bounds->Contains(*point);
}

// Squared, so compare it with a squared radius: a point 3 units away gives 9.
float Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point) {
    return bounds->SqrDistance(*point);
}

bool Bounds_INTERNAL_CALL_Internal_IntersectRay(const ScriptRay* ray, const AABB* bounds,
                                                float* distance) {
    float t = 0.0f;
    // The direction is passed on without being normalised here. A miss stores 0 as the distance,
    // which a hit could also give, so only the return value tells them apart.
    const bool hit = IntersectRayAABBDistance(ray->origin, ray->direction, *bounds, t);
    *distance = hit ? t : 0.0f;
    return hit;
}

// The sRGB decoding curve. The straight part near black also takes negative inputs, which stay
// negative.
float Mathf_GammaToLinearSpace(float x) {
    if (x <= 0.04045f)
        return x / 12.92f;
    // For example 0.5 gives (0.555 / 1.055) to the power 2.4, about 0.214.
    if (x < 1.0f)
        return std::pow((x + 0.055f) / 1.055f, 2.4f);
    // Above 1 a plain power takes over. Both formulas give 1 at x = 1, so there is no jump; 2
    // gives about 5.28.
    return std::pow(x, 2.4f);
}

float Mathf_LinearToGammaSpace(float x) {
    // A shortened 1 / 2.4, so a round trip through both functions comes close to its input but
    // need not match it exactly.
    constexpr float kExponent = 0.41666f;
    // Negative inputs become 0, unlike in the opposite direction, so they do not survive a round
    // trip.
    if (x <= 0.0f)
        return 0.0f;
    if (x <= 0.0031308f)
        return x * 12.92f;
    // The reverse of the example above: 0.214 gives about 0.5.
    if (x <= 1.0f)
        return 1.055f * std::pow(x, kExponent) - 0.055f;
    return std::pow(x, kExponent);
}

namespace {

// The table sits in an unnamed namespace of its own because the bodies above need external linkage
// for their header declarations.
const InternalCallEntry kMathsCalls[] = {
    {"OndraEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3_INTERNAL_CALL_Slerp},
    {"OndraEngine.Quaternion::INTERNAL_CALL_Slerp", &Quaternion_INTERNAL_CALL_Slerp},
    {"OndraEngine.Quaternion::INTERNAL_CALL_LookRotation", &Quaternion_INTERNAL_CALL_LookRotation},
    {"OndraEngine.Quaternion::INTERNAL_CALL_Inverse", &Quaternion_INTERNAL_CALL_Inverse},
    {"OndraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
     &Quaternion_INTERNAL_CALL_Internal_ToEulerRad},
    {"OndraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
     &Quaternion_INTERNAL_CALL_Internal_FromEulerRad},
    {"OndraEngine.Matrix4x4::INTERNAL_CALL_Inverse", &Matrix4x4_INTERNAL_CALL_Inverse},
    {"OndraEngine.Matrix4x4::INTERNAL_CALL_Invert", &Matrix4x4_INTERNAL_CALL_Invert},
    {"OndraEngine.Matrix4x4::INTERNAL_CALL_Transpose", &Matrix4x4_INTERNAL_CALL_Transpose},
    {"OndraEngine.Matrix4x4::get_isIdentity", &Matrix4x4_get_isIdentity},
    {"OndraEngine.Matrix4x4::INTERNAL_CALL_TRS", &Matrix4x4_INTERNAL_CALL_TRS},
    {"OndraEngine.Matrix4x4::Ortho", &Matrix4x4_Ortho},
    {"OndraEngine.Matrix4x4::Perspective", &Matrix4x4_Perspective},
    {"OndraEngine.Bounds::INTERNAL_CALL_Internal_Contains",
     &Bounds_INTERNAL_CALL_Internal_Contains},
    {"OndraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
     &Bounds_INTERNAL_CALL_Internal_SqrDistance},
    {"OndraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
     &Bounds_INTERNAL_CALL_Internal_IntersectRay},
    {"OndraEngine.Mathf::GammaToLinearSpace", &Mathf_GammaToLinearSpace},
    {"OndraEngine.Mathf::LinearToGammaSpace", &Mathf_LinearToGammaSpace},
};

} // namespace

std::span<const InternalCallEntry> MathsBindingCalls() {
    return kMathsCalls;
}
