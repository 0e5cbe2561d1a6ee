#pragma once
// Two box helpers of the raycast implementation: the bounds of a list of two-point boxes
// and whether one such box touches any of a set of centre/extents boxes.

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"

#include <cstdint>

struct TaggedBoxRecord {
    std::int32_t tag;
    Vector3f a;
    Vector3f b;
};

struct MinMaxBox {
    Vector3f min;
    Vector3f max;
};

// The smallest box holding points A and B of every record; an empty list gives
// min = +infinity and max = -infinity.
MinMaxBox ComputeBoundsOfBoxList(const TaggedBoxRecord* records, int count);
// True at the first of the boxes that overlaps or touches the record's box.
bool BoxIntersectsAnyBox(const TaggedBoxRecord& record, const AABB* boxes, int count);
