#pragma once

#include <cstddef>

#include "Core/Math/Vector3.h"

class Matrix4x4f;

// Bulk transforms of point and direction arrays. Input and output must not overlap unless
// they are the same array; a count of 0 or less transforms nothing. Strides are in bytes.

// Upper-left 3x3 block only (no translation).
void TransformDirectionArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformDirectionArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                                    size_t outStride, int count);
// The upper three rows of M (p, 1); no perspective divide.
void TransformPointArrayContiguous(const Matrix4x4f& m, const Vector3f* in, Vector3f* out,
                                   int count);
void TransformPointArray(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                         size_t outStride, int count);
