/*
 * Fills, multiplies, transposes and inverts 3x3 float matrices in place, and turns a quaternion
 * into a rotation matrix. Inversion widens to 4x4, inverts there and copies the block back; the
 * inverse transpose builds on that. Setters return the matrix for chaining, while the inversions
 * return success.
 */
#include "Core/Math/Matrix3x3.h"

#include <utility>

#include "Core/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity() {
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero() {
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z) {
    for (int c = 0; c < 3; ++c) {
        Get(0, c) = x[c];
        Get(1, c) = y[c];
        Get(2, c) = z[c];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s) {
    SetZero();
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& b) {
    // A separate buffer keeps both operands intact until the last product, so b may be this
    // matrix.
    float result[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            result[c * 3 + r] =
                Get(r, 0) * b.Get(0, c) + Get(r, 1) * b.Get(1, c) + Get(r, 2) * b.Get(2, c);
    for (int i = 0; i < 9; ++i)
        m_Data[i] = result[i];
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose() {
    std::swap(m_Data[1], m_Data[3]);
    std::swap(m_Data[2], m_Data[6]);
    std::swap(m_Data[5], m_Data[7]);
    return *this;
}

bool Matrix3x3f::Invert() {
    // Widened to 4x4 so that one elimination routine serves both sizes.
    Matrix4x4f wide;
    wide.FromMatrix3x3(*this);
    // The added row and column are the identity's, so the upper-left block of the result is the
    // 3x3 inverse. When singular, the zeros written are copied back too.
    const bool ok = InvertMatrix4x4_Full(wide, wide);
    FromMatrix4x4(wide);
    return ok;
}

bool Matrix3x3f::InvertTranspose() {
    const bool ok = Invert();
    Transpose();
    return ok;
}

// The result is a pure rotation only for a unit q. For 90 degrees about z, z = w = 0.7071, so zz =
// wz = 1: column 0 becomes (0, 1, 0) and x turns onto y.
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.m_Data[0] = 1.0f - (yy + zz);
    m.m_Data[1] = xy + wz;
    m.m_Data[2] = xz - wy;
    m.m_Data[3] = xy - wz;
    m.m_Data[4] = 1.0f - (xx + zz);
    m.m_Data[5] = yz + wx;
    m.m_Data[6] = xz + wy;
    m.m_Data[7] = yz - wx;
    m.m_Data[8] = 1.0f - (xx + yy);
}
