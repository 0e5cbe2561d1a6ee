#pragma once

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

class Matrix4x4f;

// 3x3 float matrix stored column by column: element (row r, column c) is m_Data[c * 3 + r].
// Matrices multiply column vectors.
class Matrix3x3f {
public:
    float m_Data[9];

    Matrix3x3f() = default;

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // The upper-left 3x3 block (rotation and scale) of a 4x4 matrix.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    // The three vectors become the rows.
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix3x3f& SetScale(const Vector3f& s);
    // Rotation by `angle` radians about the unit vector `axis`.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // A rotation that takes the unit vector `from` onto the unit vector `to`.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this * b.
    Matrix3x3f& operator*=(const Matrix3x3f& b);

    // In-place inverse; false (and an all-zero matrix) when singular.
    bool Invert();
    // Invert, then transpose: the matrix that transforms normals.
    bool InvertTranspose();
    Matrix3x3f& Transpose();

    Vector3f MultiplyVector3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
};
static_assert(sizeof(Matrix3x3f) == 36, "Matrix3x3f is nine floats");

// The rotation matrix of q (q is not normalised).
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
