#pragma once

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

class Matrix3x3f;

// 4x4 float matrix stored column by column: element (row r, column c) is m_Data[c * 4 + r].
// Matrices multiply column vectors; an affine matrix keeps its translation in elements 12 to 14
// and has the last row (0, 0, 0, 1). The product A B applies B first.
class alignas(16) Matrix4x4f {
public:
    float m_Data[16];

    Matrix4x4f() = default;

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    float Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& CopyFrom(const Matrix4x4f& other);
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);
    // Rows 0 to 2 of the upper-left block become x, y and z; no translation.
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Columns 0 to 2 are x, y and z, column 3 is (p, 1).
    Matrix4x4f& SetPositionAndAxes(const Vector3f& p, const Vector3f& x, const Vector3f& y,
                                   const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& p, const Quaternionf& q);
    Matrix4x4f& SetTRS(const Vector3f& p, const Quaternionf& q, const Vector3f& s);
    // The inverse of SetTR(p, q).
    Matrix4x4f& SetTRInverse(const Vector3f& p, const Quaternionf& q);

    // Post-multiplication by a scale or a translation.
    Matrix4x4f& Scale(const Vector3f& s);
    Matrix4x4f& Translate(const Vector3f& t);

    // this = this * b; b may be this matrix.
    Matrix4x4f& operator*=(const Matrix4x4f& b);
    Matrix4x4f& Transpose();

    double GetDeterminant() const;
    // Inverse of an affine matrix into `out`; false (and an all-zero `out`) when the upper-left
    // block is (nearly) singular.
    bool Invert_General3D(Matrix4x4f& out) const;

    bool IsIdentity(float tolerance) const;
    bool CompareApproximately(const Matrix4x4f& other, float tolerance) const;

    // Projections from view space looking down -z to clip space with depth -1 (near) to +1
    // (far). Degenerate arguments (a zero width, height, depth or field of view) make no
    // division by zero: the matrix becomes the identity and the result is false.
    bool SetFrustum(float left, float right, float top, float bottom, float nearPlane,
                    float farPlane);
    bool SetPerspective(float fovyDegrees, float aspect, float nearPlane, float farPlane);
    bool SetPerspectiveCotan(float cotangent, float nearPlane, float farPlane);
    bool SetOrtho(float left, float right, float bottom, float top, float nearPlane,
                  float farPlane);

    Vector3f MultiplyPoint3(const Vector3f& p) const {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
};
static_assert(sizeof(Matrix4x4f) == 64, "Matrix4x4f is sixteen floats");

// The rotation matrix of q with zero translation and the last row (0, 0, 0, 1).
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);

// Product of two affine matrices (their last rows are not read); out may not alias a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// General inverse by Gauss-Jordan elimination with partial pivoting. `in` and `out` may be the
// same matrix. False (and an all-zero `out`) when the matrix is singular.
bool InvertMatrix4x4_Full(const float* in, float* out);
inline bool InvertMatrix4x4_Full(const Matrix4x4f& in, Matrix4x4f& out) {
    return InvertMatrix4x4_Full(in.m_Data, out.m_Data);
}

// How a transform scales: no scale, uniform scale (outScale receives it) or non-uniform.
enum TransformType {
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2
};
TransformType ComputeTransformType(const Matrix4x4f& m, float& outScale, float tolerance);
