#pragma once

#include "Core/Math/Vector3.h"

// Axis-aligned bounds as centre and half-size (the script side's Bounds).
struct AABB {
    Vector3f center;
    Vector3f extent;
};
static_assert(sizeof(AABB) == 24, "AABB is two vectors");
