#pragma once

#include "Core/Math/Vector3.h"

// Axis-aligned bounds as centre and half-size (the script side's Bounds).
struct AABB {
    Vector3f center;
    Vector3f extent;

    // Whether the point lies inside, faces included (AABBQueries.cpp).
    bool Contains(const Vector3f& point) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3f& point) const;
};
static_assert(sizeof(AABB) == 24, "AABB is two vectors");
