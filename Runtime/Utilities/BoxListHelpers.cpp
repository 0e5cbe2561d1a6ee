/*
 * Folds two-point boxes into one min/max box, and tests one such box against centre/extent boxes;
 * neither function needs a record's points in any order.
 */
#include "Utilities/BoxListHelpers.h"

#include "Scene/BoundsMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

MinMaxBox ComputeBoundsOfBoxList(const TaggedBoxRecord* records, int count) {
    const float inf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first point replace both limits without a special case.
    MinMaxBox box{Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
    for (int i = 0; i < count; ++i)
        for (const Vector3f* p : {&records[i].a, &records[i].b})
            for (int axis = 0; axis < 3; ++axis) {
                box.min[axis] = std::min(box.min[axis], (*p)[axis]);
                box.max[axis] = std::max(box.max[axis], (*p)[axis]);
            }
    return box;
}

bool BoxIntersectsAnyBox(const TaggedBoxRecord& record, const AABB* boxes, int count) {
    AABB box;
    const Vector3f half = (record.b - record.a) * 0.5f;
    box.center = record.a + half;
    // b may lie below a: 4 and 0 give half -2, centre 2 and extent 2.
    box.extent = Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
    for (int i = 0; i < count; ++i)
        if (IntersectAABBAABBInclusive(box, boxes[i]))
            return true;
    return false;
}
