#pragma once
// The two-bone limb: an optional stretch when the goal is nearly out of reach, and the
// analytic solve that bends the middle joint by the law of cosines and turns the top joint
// toward the goal, blended by a goal weight. Top, middle and end must form a chain.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"

namespace tendrix {
namespace skeleton {

// May scale the local translations of middle and end (positions read from the global pose).
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                 const math::float4& target, const math::float4& stretch, SkeletonPose& local,
                 SkeletonPose& global);
// Changes the local rotations of top and middle; the global pose of top, middle and end is
// stale on return. A straight middle joint keeps its bend and a target at the top node keeps
// the top's aim (rotations stay finite).
void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                      const math::float4& target, float weight, SkeletonPose& local,
                      SkeletonPose& global);

} // namespace skeleton
} // namespace tendrix
