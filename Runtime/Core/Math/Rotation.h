#pragma once

// Rotation maths: conversions between quaternions, rotation matrices and Euler angles,
// spherical interpolation, look and from-to rotations, and the vector helpers they use.
// Euler angles are radians about x, y and z, applied z first, then x, then y (q = qy qx qz).

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

class Matrix3x3f;

// The quaternion of a rotation matrix, normalised.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
void EulerToQuaternion(const Vector3f& euler, Quaternionf& q);
// Returns 1 when the angles are unique, 0 at the poles. Angles lie in [-0.0001, 2 pi - 0.0001].
int MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
int QuaternionToEuler(const Quaternionf& q, Vector3f& euler);

// Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc.
void Slerp(const Quaternionf& q1, const Quaternionf& q2, float t, Quaternionf& out);

namespace Quaternion {
// Angle in radians between two rotations.
float Angle(const Quaternionf& q1, const Quaternionf& q2);
} // namespace Quaternion

// A rotation taking `from` onto `to` (unit vectors) as a row-major m[row][column] array.
void FromToRotation(const float from[3], const float to[3], float m[3][3]);

// A rotation whose z axis is `view`; false (and the identity) when view is zero or parallel to
// up, false with the output untouched when the basis is not orthonormal.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m);
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q);

// u normalised, v made perpendicular to u and normalised.
void OrthoNormalize(Vector3f& u, Vector3f& v);
// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
// Spherical interpolation of the direction and linear interpolation of the length.
Vector3f SlerpVector3(const Vector3f& from, const Vector3f& to, float t);
// v normalised without overflow or underflow of the squares; `invLength` receives 1 / |v|
// (0 for a zero vector, which gives (0, 1, 0)).
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
