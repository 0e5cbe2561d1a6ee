/*
 * Builds, combines, inverts and classifies 4x4 float matrices stored column by column, with the
 * translation in elements 12 to 14. The setters replace the whole matrix, whereas Scale, Translate
 * and the product multiply on the right, so the new step acts on a vector before the existing
 * ones. Rotations come from the 3x3 conversion, to which the position and then the scale are
 * added. The projection builders fall back to the identity and return false when a divisor would
 * be zero.
 */
#include "Core/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/Math/MathConstants.h"
#include "Core/Math/Matrix3x3.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

Matrix4x4f& Matrix4x4f::SetIdentity() {
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero() {
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::CopyFrom(const Matrix4x4f& other) {
    std::memcpy(m_Data, other.m_Data, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m) {
    SetIdentity();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z) {
    SetIdentity();
    for (int c = 0; c < 3; ++c) {
        Get(0, c) = x[c];
        Get(1, c) = y[c];
        Get(2, c) = z[c];
    }
    return *this;
}

// The axes become columns here, whereas SetBasis makes them rows. All sixteen elements are
// assigned, so no clearing is needed first.
Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& p, const Vector3f& x, const Vector3f& y,
                                           const Vector3f& z) {
    const Vector3f* columns[4] = {&x, &y, &z, &p};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*columns[c])[r];
        Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s) {
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t) {
    SetIdentity();
    m_Data[12] = t.x;
    m_Data[13] = t.y;
    m_Data[14] = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& p, const Quaternionf& q) {
    // This conversion overwrites all sixteen elements, so the position has to be stored after it.
    QuaternionToMatrix(q, *this);
    m_Data[12] = p.x;
    m_Data[13] = p.y;
    m_Data[14] = p.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& p, const Quaternionf& q, const Vector3f& s) {
    SetTR(p, q);
    // Scaling column c by s[c] multiplies by the scale on the right: a point is scaled, then
    // rotated, then moved. Column 3 is left out so that the position is not scaled.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& p, const Quaternionf& q) {
    // The inverse of "rotate, then move by p" is "move by -p, then rotate back". The conjugate
    // rotates back exactly only if q has unit length. With p = (1, 0, 0) and 90 degrees about z,
    // column 3 ends as (0, 1, 0), which brings p to the origin.
    QuaternionToMatrix(Conjugate(q), *this);
    return Translate(-p);
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t) {
    // The offset passes through the existing columns: after a scale of 2, translating by (3, 0, 0)
    // moves the result by 6. Row 3 is included so that this also holds for projection matrices.
    for (int r = 0; r < 4; ++r)
        Get(r, 3) = Get(r, 3) + (Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z);
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b) {
    // Both operands are read completely before anything is stored, so b may be *this.
#if defined(__SSE__)
    const __m128 a0 = _mm_loadu_ps(m_Data + 0), a1 = _mm_loadu_ps(m_Data + 4);
    const __m128 a2 = _mm_loadu_ps(m_Data + 8), a3 = _mm_loadu_ps(m_Data + 12);
    __m128 result[4];
    // Column c of the product is the sum of this matrix's columns weighted by the four entries of
    // b's column c.
    for (int c = 0; c < 4; ++c) {
        const float* bc = b.m_Data + c * 4;
        __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(bc[0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(bc[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(bc[2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(bc[3])));
        result[c] = sum;
    }
    for (int c = 0; c < 4; ++c)
        _mm_storeu_ps(m_Data + c * 4, result[c]);
#else
    float result[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            result[c * 4 + r] = Get(r, 0) * b.Get(0, c) + Get(r, 1) * b.Get(1, c) +
                                Get(r, 2) * b.Get(2, c) + Get(r, 3) * b.Get(3, c);
    std::memcpy(m_Data, result, sizeof(result));
#endif
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose() {
    // Starting at r + 1 visits each pair once; a full loop would swap every pair twice and change
    // nothing.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

double Matrix4x4f::GetDeterminant() const {
    // Full expansion over the 24 permutations, in double precision.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);
    // It must start in ascending order, because next_permutation returns false after the last
    // ordering and would otherwise skip the earlier ones.
    int perm[4] = {0, 1, 2, 3};
    double det = 0.0;
    do {
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                inversions += perm[i] > perm[j];
        // perm[r] is the column taken from row r. An odd number of inversions makes the term
        // negative: {1, 0, 2, 3} has one, so its product is subtracted.
        const double product = m[0][perm[0]] * m[1][perm[1]] * m[2][perm[2]] * m[3][perm[3]];
        det += (inversions & 1) ? -product : product;
    } while (std::next_permutation(perm, perm + 4));
    return det;
}

// Inverts an affine matrix: the bottom row is taken as (0, 0, 0, 1) and never read. Everything
// needed is read before out is written, so out may be this matrix.
bool Matrix4x4f::Invert_General3D(Matrix4x4f& out) const {
    const float* m = m_Data;
    // The six triple products of the 3x3 block, positive and negative ones summed apart.
    float positive = 0.0f, negative = 0.0f, t;
    t = Get(0, 0) * Get(1, 1) * Get(2, 2);
    (t >= 0.0f ? positive : negative) += t;
    t = Get(1, 0) * Get(2, 1) * Get(0, 2);
    (t >= 0.0f ? positive : negative) += t;
    t = Get(2, 0) * Get(0, 1) * Get(1, 2);
    (t >= 0.0f ? positive : negative) += t;
    t = -Get(2, 0) * Get(1, 1) * Get(0, 2);
    (t >= 0.0f ? positive : negative) += t;
    t = -Get(1, 0) * Get(0, 1) * Get(2, 2);
    (t >= 0.0f ? positive : negative) += t;
    t = -Get(0, 0) * Get(2, 1) * Get(1, 2);
    (t >= 0.0f ? positive : negative) += t;
    const float det = positive + negative;
    // The limit is absolute, about 3.2e-13 for the determinant's magnitude, so small scales count
    // as singular. A uniform scale of 0.0001 gives 1e-12 and passes; 0.00005 gives 1.25e-13 and is
    // refused.
    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25) {
        out.SetZero();
        return false;
    }

    float inv[9];
    // Signed cofactors over the determinant, stored column by column like the matrix, so inv[3] is
    // row 0, column 1.
    inv[0] = (Get(1, 1) * Get(2, 2) - Get(2, 1) * Get(1, 2)) / det;
    inv[3] = -(Get(0, 1) * Get(2, 2) - Get(2, 1) * Get(0, 2)) / det;
    inv[6] = (Get(0, 1) * Get(1, 2) - Get(1, 1) * Get(0, 2)) / det;
    inv[1] = -(Get(1, 0) * Get(2, 2) - Get(2, 0) * Get(1, 2)) / det;
    inv[4] = (Get(0, 0) * Get(2, 2) - Get(2, 0) * Get(0, 2)) / det;
    inv[7] = -(Get(0, 0) * Get(1, 2) - Get(1, 0) * Get(0, 2)) / det;
    inv[2] = (Get(1, 0) * Get(2, 1) - Get(2, 0) * Get(1, 1)) / det;
    inv[5] = -(Get(0, 0) * Get(2, 1) - Get(2, 0) * Get(0, 1)) / det;
    inv[8] = (Get(0, 0) * Get(1, 1) - Get(1, 0) * Get(0, 1)) / det;
    const float tx = m[12], ty = m[13], tz = m[14];

    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = inv[c * 3 + r];
        out.Get(3, c) = 0.0f;
    }
    // Undoing y = Mx + t gives x = inv * y - inv * t, hence the negated product. With a uniform
    // scale of 2 and a translation of 6 along x, the new translation is -3.
    for (int r = 0; r < 3; ++r)
        out.Get(r, 3) = -(inv[r] * tx + inv[3 + r] * ty + inv[6 + r] * tz);
    out.Get(3, 3) = 1.0f;
    return true;
}

bool Matrix4x4f::IsIdentity(float tolerance) const {
    for (int i = 0; i < 16; ++i) {
        const float identity = (i % 5 == 0) ? 1.0f : 0.0f;
        // Negating "less than" makes NaN count as a difference. The comparison is strict, so a
        // tolerance of 0 rejects even an exact identity.
        if (!(std::fabs(m_Data[i] - identity) < tolerance))
            return false;
    }
    return true;
}

bool Matrix4x4f::CompareApproximately(const Matrix4x4f& other, float tolerance) const {
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(m_Data[i] - other.m_Data[i]) < tolerance))
            return false;
    return true;
}

// The top comes before the bottom in this parameter list, while SetOrtho takes the bottom first.
bool Matrix4x4f::SetFrustum(float l, float r, float t, float b, float n, float f) {
    if (r - l == 0.0f || t - b == 0.0f || f - n == 0.0f) {
        SetIdentity();
        return false;
    }
    SetZero();
    Get(0, 0) = 2.0f * n / (r - l);
    Get(0, 2) = (r + l) / (r - l);
    Get(1, 1) = 2.0f * n / (t - b);
    Get(1, 2) = (t + b) / (t - b);
    Get(2, 2) = -(f + n) / (f - n);
    Get(2, 3) = -(2.0f * f * n) / (f - n);
    // Makes w equal to -z, so the later division by w shrinks things with distance along negative
    // z.
    Get(3, 2) = -1.0f;
    return true;
}

bool Matrix4x4f::SetPerspective(float fovy, float aspect, float n, float f) {
    // Half the vertical field of view, from degrees to radians: 90 gives pi / 4 and so a cotangent
    // of 1.
    const float angle = 2.0f * ((fovy * 0.5f) / 360.0f) * kPI;
    const float sine = std::sin(angle);
    if (sine == 0.0f || aspect == 0.0f || n - f == 0.0f) {
        SetIdentity();
        return false;
    }
    const float cotangent = std::cos(angle) / sine;
    // This clears the matrix and writes the cotangent to both axes, so the aspect correction must
    // follow it. Its result can be ignored because equal n and f were refused above.
    SetPerspectiveCotan(cotangent, n, f);
    Get(0, 0) = cotangent / aspect;
    return true;
}

bool Matrix4x4f::SetPerspectiveCotan(float cotangent, float n, float f) {
    if (n - f == 0.0f) {
        SetIdentity();
        return false;
    }
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    // Depth -n maps to -1 and -f to 1 after the division by w. With n = 1 and f = 3 the two
    // entries are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    Get(2, 2) = (n + f) / (n - f);
    Get(2, 3) = 2.0f * n * f / (n - f);
    Get(3, 2) = -1.0f;
    return true;
}

bool Matrix4x4f::SetOrtho(float l, float r, float b, float t, float n, float f) {
    if (r - l == 0.0f || t - b == 0.0f || f - n == 0.0f) {
        SetIdentity();
        return false;
    }
    SetZero();
    // Each axis is mapped linearly onto [-1, 1] and w stays 1. For l = 0 and r = 800 the entries
    // are 0.0025 and -1, so 0 goes to -1 and 800 to 1.
    Get(0, 0) = 2.0f / (r - l);
    Get(0, 3) = -(r + l) / (r - l);
    Get(1, 1) = 2.0f / (t - b);
    Get(1, 3) = -(t + b) / (t - b);
    Get(2, 2) = -2.0f / (f - n);
    Get(2, 3) = -(f + n) / (f - n);
    Get(3, 3) = 1.0f;
    return true;
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m) {
    Matrix3x3f rotation;
    QuaternionToMatrix(q, rotation);
    m.FromMatrix3x3(rotation);
}

// Treats both bottom rows as (0, 0, 0, 1) without reading them, so it does not suit projections.
// Elements of out are stored while a and b are still being read, so out must be a different matrix
// from both.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.Get(i, j) =
                a.Get(i, 0) * b.Get(0, j) + a.Get(i, 1) * b.Get(1, j) + a.Get(i, 2) * b.Get(2, j);
        out.Get(i, 3) = a.Get(i, 3) + (a.Get(i, 0) * b.Get(0, 3) + a.Get(i, 1) * b.Get(1, 3) +
                                       a.Get(i, 2) * b.Get(2, 3));
    }
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

TransformType ComputeTransformType(const Matrix4x4f& m, float& outScale, float tolerance) {
    outScale = 1.0f;
    float lengths[3];
    // The length of a column is the scale along that axis, whatever the rotation; a negative scale
    // shows only its magnitude.
    for (int c = 0; c < 3; ++c) {
        const Vector3f axis(m.Get(0, c), m.Get(1, c), m.Get(2, c));
        lengths[c] = Magnitude(axis);
    }
    const float minLength = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    const float maxLength = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    const double e = tolerance;
    if (!(minLength < 1.0 - e) && !(maxLength > 1.0 + e))
        return kNoScaleTransform;
    // The ratio makes the tolerance relative to the size of the scale. Lengths 2, 2, 2 give a
    // uniform scale of 2; lengths 1, 1, 2 are non-uniform and leave outScale at 1. A zero length
    // skips the division and also counts as non-uniform.
    if (minLength != 0.0f && static_cast<double>(maxLength) / minLength < 1.0 + e) {
        outScale = minLength;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}
