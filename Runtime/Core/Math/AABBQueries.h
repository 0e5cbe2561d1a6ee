#pragma once
// Point and ray queries on a centre/extents box, shared by the script maths and the graphics
// devices' culling helpers. Faces count as inside.

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"

// Whether the point lies inside the box, faces included.
bool AABBContains(const AABB& box, const Vector3f& point);
// Squared distance from the point to the box; 0 inside or on a face.
float AABBSqrDistance(const Vector3f& point, const AABB& box);
// Whether the ray (origin + t × direction, t ≥ 0) meets the box, faces included. On a hit,
// `distance` receives the entry parameter t of the line, in units of the direction's length:
// negative when the origin lies inside (the point behind it where the line enters). A zero
// direction component hits only when the origin lies within that axis's slab.
bool IntersectRayAABBDistance(const Vector3f& origin, const Vector3f& direction, const AABB& box,
                              float& distance);
