#pragma once
// Twist distribution: after IK, each limb's upper bone keeps a share of its twist and passes
// the rest down to the lower bone, whose orientation in space does not change.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"

namespace tendrix {
namespace human {

// The eight limb pairs, lower pair of each limb first; local changes in place, scratch is
// work space (its contents on return are no valid pose).
void DistributeTwist(const Human& human, skeleton::SkeletonPose& local,
                     skeleton::SkeletonPose& scratch);
// One pair of human bones (end below top); share holds the kept share in every lane. A pair
// with a bone the avatar lacks is skipped.
void TransferBoneTwist(const Human& human, skeleton::SkeletonPose& local,
                       skeleton::SkeletonPose& scratch, uint32_t top, uint32_t end,
                       const math::float4& share);

} // namespace human
} // namespace tendrix
