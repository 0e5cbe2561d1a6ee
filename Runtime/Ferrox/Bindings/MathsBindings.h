/*
 * Declares maths functions that take plain values and hold no state between calls. Vectors,
 * quaternions, bounds and matrices mostly come in by pointer, and larger results go out through a
 * last pointer parameter that the caller must provide. The pointers are used without a null test.
 * The two structs fix the memory layout shared with scripts.
 */
#pragma once
// The maths bodies, declared for the benchmarks that compare them with other maths libraries;
// scripts reach them through the internal-call table.

#include "Core/Math/Vector3.h"

// Forward declarations are enough, as these types appear below only behind pointers.
struct AABB;
struct Quaternionf;

// The script side's Matrix4x4 (16 floats, column by column, 4-byte aligned) and Ray.
struct ScriptMatrix4x4 {
    // The element at a row and column is m[column * 4 + row], so m[12] is row 0 of column 3.
    float m[16];
};
// The order of the fields is part of the shared layout: origin first, then direction.
struct ScriptRay {
    Vector3f origin;
    Vector3f direction;
};

void Vector3_INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t,
                                 Vector3f* result);
void Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t,
                                    Quaternionf* result);
void Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards,
                                           Quaternionf* result);
void Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* result);
void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* result);
void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* result);
void Matrix4x4_INTERNAL_CALL_Inverse(const ScriptMatrix4x4* matrix, ScriptMatrix4x4* result);
bool Matrix4x4_INTERNAL_CALL_Invert(const ScriptMatrix4x4* input, ScriptMatrix4x4* result);
void Matrix4x4_INTERNAL_CALL_Transpose(const ScriptMatrix4x4* matrix, ScriptMatrix4x4* result);
// Unlike the other matrix calls this one takes the matrix by value, so the body works on its own
// copy.
bool Matrix4x4_get_isIdentity(ScriptMatrix4x4 matrix);
void Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation,
                                 const Vector3f* scale, ScriptMatrix4x4* result);
void Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar,
                     ScriptMatrix4x4* result);
void Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar,
                           ScriptMatrix4x4* result);
bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point);
float Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point);
bool Bounds_INTERNAL_CALL_Internal_IntersectRay(const ScriptRay* ray, const AABB* bounds,
                                                float* distance);
float Mathf_GammaToLinearSpace(float x);
float Mathf_LinearToGammaSpace(float x);
