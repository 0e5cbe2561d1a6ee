/*
 * Tests a point or a ray against a centre/extents box one axis at a time, with Axis picking the
 * component so that one loop serves x, y and z. The two AABB members forward to the free
 * functions, so both spellings give the same answer.
 */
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
    // Written as a negated <= so that a NaN coordinate fails the test and counts as outside.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(Axis(point, axis) - Axis(box.center, axis)) <= Axis(box.extent, axis)))
            return false;
    return true;
}

float AABBSqrDistance(const Vector3f& point, const AABB& box) {
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // For centre 0, extent 1 and point (3, 0, 2) the excesses are 2, -1 and 1; the negative
        // one is skipped and the sum is 4 + 1 = 5.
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
    // The slab test: the entry starts unbounded, so an origin inside the box gets the negative
    // parameter of the point behind it where the line enters.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        const float e = Axis(box.extent, axis);
        if (d == 0.0f) {
            // Parallel to the slab: inside it for every t, or never.
            const float low = Axis(box.center, axis) - e;
            const float high = Axis(box.center, axis) + e;
            if (!(o >= low && o <= high))
                return false;
            continue;
        }
        // With origin -5, direction 2, centre 0 and extent 1, f is 5 and r is 0.5, so the faces
        // are met at t1 = 3 and t2 = 2. A negative direction swaps which is smaller, hence the min
        // and max below.
        const float f = Axis(box.center, axis) - o;
        const float r = 1.0f / d;
        const float t1 = r * (f + e);
        const float t2 = r * (f - e);
        leave = std::min(leave, std::max(t1, t2));
        enter = std::max(enter, std::min(t1, t2));
        // Equal values pass, so grazing an edge is a hit; a negative leave means the whole box
        // lies behind the origin.
        if (leave < enter || leave < 0.0f)
            return false;
    }
    // A direction of all zeros with the origin inside the box arrives here with enter still at
    // minus infinity.
    distance = enter;
    return true;
}
