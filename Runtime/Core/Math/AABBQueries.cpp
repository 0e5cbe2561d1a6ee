#include "Core/Math/AABBQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float Axis(const Vector3f& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

} // namespace

bool AABBContains(const AABB& box, const Vector3f& point) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(Axis(point, axis) - Axis(box.center, axis)) <= Axis(box.extent, axis)))
            return false;
    return true;
}

float AABBSqrDistance(const Vector3f& point, const AABB& box) {
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float outside =
            std::fabs(Axis(point, axis) - Axis(box.center, axis)) - Axis(box.extent, axis);
        if (outside > 0.0f)
            sum += outside * outside;
    }
    return sum;
}

bool AABB::Contains(const Vector3f& point) const {
    return AABBContains(*this, point);
}

float AABB::SqrDistance(const Vector3f& point) const {
    return AABBSqrDistance(point, *this);
}

bool IntersectRayAABBDistance(const Vector3f& origin, const Vector3f& direction, const AABB& box,
                              float& distance) {
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        const float low = Axis(box.center, axis) - Axis(box.extent, axis);
        const float high = Axis(box.center, axis) + Axis(box.extent, axis);
        if (d == 0.0f) {
            // Parallel to the slab: inside it for every t, or never.
            if (!(o >= low && o <= high))
                return false;
            continue;
        }
        float t0 = (low - o) / d;
        float t1 = (high - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (!(enter <= leave))
            return false;
    }
    distance = enter;
    return true;
}
