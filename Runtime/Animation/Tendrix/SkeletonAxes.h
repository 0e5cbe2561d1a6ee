#pragma once
// Skeleton axes: a node's three degree-of-freedom values (muscle values, normally -1..1)
// to its local rotation and back, through the node's Axes (pre and post rotations, signs,
// limits, decomposition type), and the turn that points a rotation's bone axis along
// another's while keeping its twist.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"

namespace tendrix {
namespace skeleton {

// Sets the rotation of the node's transform from v (w ignored); translation and scale stay.
void DoFToNodeRotation(const Skeleton& skeleton, SkeletonPose& pose, const math::float4& v,
                       int32_t node);
// The node's rotation as three values, w = 0.
void NodeRotationToDoF(math::float4& output, const Skeleton& skeleton, const SkeletonPose& pose,
                       int32_t node);
// Turns p so that its bone axis points along q's; unchanged for a node without axes.
// Opposite bone axes take a half turn about an axis perpendicular to p's.
void AlignBoneAxis(const Skeleton& skeleton, const math::float4& q, math::float4& p, int32_t node);

// The shortest arc turning unit u onto unit v; opposite vectors take a half turn about an
// axis perpendicular to u (never NaN).
math::float4 ShortestArc(const math::float4& u, const math::float4& v);

} // namespace skeleton
} // namespace tendrix
