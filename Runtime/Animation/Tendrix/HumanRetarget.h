#pragma once
// Human pose to skeleton pose: muscles become local rotations of the human skeleton's nodes
// through their axes, and the skeleton is placed so that the body's centre of mass sits at
// the pose's root position with the body's orientation its rotation. Relies on
// ValidateHuman (required bones mapped, nodes in range).

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace human {

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* override,
                             const math::xform& avatarX, HumanPose& output,
                             skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
// Muscles of unmapped neck, chest and shoulders onto their neighbours.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
void BoneMusclesToRotation(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                           uint32_t bone);
void MusclesToSkeletonRotations(const Human& human, const HumanPose& pose,
                                skeleton::SkeletonPose& local);
math::float4 BoneCenter(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone);
math::float4 CenterOfMass(const Human& human, const skeleton::SkeletonPose& global);
math::float4 BodyOrientation(const Human& human, const skeleton::SkeletonPose& global);

} // namespace human
} // namespace tendrix
