/*
 * Transforms centre/extents boxes and tests pairs of them for overlap axis by axis.
 */
#include "Scene/BoundsMath.h"

#include "Core/Math/Matrix4x4.h"

#include <cmath>

void TransformAABB(const AABB& in, const Matrix4x4f& m, AABB& out) {
    const Vector3f center = m.MultiplyPoint3(in.center);
    // Kept apart from out, because in may be the same box.
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
        extent[row] = std::fabs(m.Get(row, 0)) * in.extent.x +
                      std::fabs(m.Get(row, 1)) * in.extent.y +
                      std::fabs(m.Get(row, 2)) * in.extent.z;
    out.center = center;
    out.extent = extent;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b) {
    // Extents 1 and 2 with centres 3 apart touch: 3 > 3 fails.
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.center[axis] - b.center[axis]) > a.extent[axis] + b.extent[axis])
            return false;
    return true;
}
