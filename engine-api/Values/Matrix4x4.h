// OndraEngine.Matrix4x4: a 4x4 float matrix stored column by column (m<row><column>; linear
// index row + 4 * column). Products and point transforms are computed here; inversion,
// transposition, the identity test, TRS and the projections are the engine's (internal calls).
#pragma once

#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <array>
#include <bit>
#include <cstdint>

namespace OndraEngine {

struct Matrix4x4 {
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // Element index 0..15 in storage order; other indices throw
    // System.IndexOutOfRangeException "Invalid matrix index!".
    float get_Item(std::int32_t index) const;
    void set_Item(std::int32_t index, float value);
    float get_Item(std::int32_t row, std::int32_t column) const;
    void set_Item(std::int32_t row, std::int32_t column, float value);
    Vector4 GetColumn(std::int32_t i) const;
    void SetColumn(std::int32_t i, Vector4 v);
    Vector4 GetRow(std::int32_t i) const;
    // Element by element (x, y, z, w): a bad row stores what it can before it throws.
    void SetRow(std::int32_t i, Vector4 v);

    Vector3 MultiplyPoint(Vector3 v) const;    // with the division by w
    Vector3 MultiplyPoint3x4(Vector3 v) const; // rows 0..2 on (v, 1)
    Vector3 MultiplyVector(Vector3 v) const;   // the upper 3x3 part
    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 zero();
    static Matrix4x4 identity();

    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s);
    // The full inverse; the zero matrix for a singular matrix.
    static Matrix4x4 Inverse(Matrix4x4 m);
    Matrix4x4 inverse() const;
    // True and the inverse in dest, or false and the zero matrix in dest.
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    static Matrix4x4 Transpose(Matrix4x4 m);
    Matrix4x4 transpose() const;
    // Every element within 1e-05 of the identity's.
    bool isIdentity() const;
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4* m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4* m);
    static bool INTERNAL_CALL_Invert(Matrix4x4* inMatrix, Matrix4x4* dest);
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3* pos, Quaternion* q, Vector3* s);

    bool Equals(const System::Object* other) const;
    bool Equals(const Matrix4x4& other) const;
    std::int32_t GetHashCode() const;
    // Row by row, five decimals, a tab between elements and a line feed after each row.
    ferrox::StringRef ToString() const;
    ferrox::StringRef ToString(const System::String* format) const;

    // lhs x rhs: element (r, c) = sum over k of lhs(r, k) rhs(k, c), k = 0..3 left to right.
    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
        const auto a = std::bit_cast<std::array<float, 16>>(lhs);
        const auto b = std::bit_cast<std::array<float, 16>>(rhs);
        std::array<float, 16> out;
        for (std::size_t c = 0; c < 4; ++c)
            for (std::size_t r = 0; r < 4; ++r)
                out[r + 4 * c] = a[r] * b[4 * c] + a[r + 4] * b[4 * c + 1] +
                                 a[r + 8] * b[4 * c + 2] + a[r + 12] * b[4 * c + 3];
        return std::bit_cast<Matrix4x4>(out);
    }
    // column 0 * v.x + column 1 * v.y + column 2 * v.z + column 3 * v.w.
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v) {
        return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
                m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
                m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
                m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
    }
    // Column by column under the Vector4 == (threshold); != is its negation.
    friend bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
    friend bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs);
};
FERROX_VALUE_TYPE(Matrix4x4);

inline Vector3 Matrix4x4::MultiplyPoint(Vector3 v) const {
    const float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
    const float s = 1.0f / w;
    return {(m00 * v.x + m01 * v.y + m02 * v.z + m03) * s,
            (m10 * v.x + m11 * v.y + m12 * v.z + m13) * s,
            (m20 * v.x + m21 * v.y + m22 * v.z + m23) * s};
}
inline Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
            m20 * v.x + m21 * v.y + m22 * v.z + m23};
}
inline Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

} // namespace OndraEngine
