#pragma once
// Box helpers shared by renderers, bounds queries and the raycast helpers: transforming a
// centre/extents box by a matrix and the inclusive overlap test.

#include "Core/Math/AABB.h"

class Matrix4x4f;

// The centre as a point; each new extent the sum of the old extents times the absolute
// values of the matching row of the matrix's rotation-scale part. in and out may alias.
void TransformAABB(const AABB& in, const Matrix4x4f& matrix, AABB& out);
// True when the boxes overlap or touch on all three axes.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
