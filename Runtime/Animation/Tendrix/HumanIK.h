#pragma once
// The human look-at and goal IK pass: spine, chest, neck, head and eyes turn toward a
// look-at target, each limb's end is pulled to its goal position by the two-bone solver and
// turned to its goal rotation. Works on the human skeleton's local pose, keeping the global
// pose in step chain by chain.

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace human {

void ApplyLookAtAndGoals(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                         skeleton::SkeletonPose& global, skeleton::SkeletonPose& work);
// The weighted turn that points a bone's look (axis given negated, in frame) from origin at
// target; pivot is the bone's global translation.
math::float4 LookAtBoneRotation(const math::xform& bone, const math::float4& origin,
                                const math::float4& frame, const math::float4& axis,
                                const math::float4& target, const math::float4& weight);
void SetEndBoneRotation(const Human& human, const math::float4& rotation, uint32_t goal,
                        skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
                        skeleton::SkeletonPose& work);
void MoveEndTwistToMiddle(const Human& human, skeleton::SkeletonPose& local,
                          skeleton::SkeletonPose& work, uint32_t middle, uint32_t end);
math::float4 AxesFrameRotation(const Human& human, int32_t node, const math::float4& rotation);
math::float4 RotationFromAxesFrame(const Human& human, int32_t node, const math::float4& rotation);

} // namespace human
} // namespace tendrix
