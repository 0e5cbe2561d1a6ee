#pragma once
// Hot 4x4 matrix routines: copy, transpose and products of single matrices and of arrays.
// Plain functions of their arguments without state, safe on any thread. Column-major
// matrices (element (row r, column c) at index 4c + r); out = a x b applies b first.
// Every routine reads its inputs completely before it writes, so the output may be an input
// (for the array forms: out may be the a array or the b array). Only 4-byte alignment is
// needed.

#include "Core/Math/Matrix4x4.h"

void CopyMatrix4x4(const float* source, float* destination);
void TransposeMatrix4x4(const float* source, float* destination);
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// out[i] = a[i] x b[i] for i < count; count >= 1 (0 or less does nothing).
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = base x (a[i] x b[i]) for i < count; count >= 1 (0 or less does nothing).
void MultiplyMatrixArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                 Matrix4x4f* out, int count);

inline void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination) {
    CopyMatrix4x4(source.m_Data, destination.m_Data);
}
inline void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination) {
    TransposeMatrix4x4(source.m_Data, destination.m_Data);
}
