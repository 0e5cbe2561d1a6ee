#pragma once
// Hands: the finger vocabulary, the hand records' defaults, the copy of a hand pose's
// muscles and the finger muscles to finger node rotations.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace hand {

using HandPose = human::HandPose;

constexpr uint32_t kFingerCount = 5;
constexpr uint32_t kPhalanxCount = 3;
constexpr uint32_t kFingerMuscleCount = 4;

// The names of the table; the index must be in range.
const char* FingerName(uint32_t finger);
const char* PhalanxName(uint32_t phalanx);
const char* FingerMuscleName(uint32_t muscle);

// Finger f's phalanx p (node m_HandBoneIndex[3 f + p], -1 skipped) gets the rotation of
// (0, spread, stretch, 0); only proximal phalanges take the spread.
void HandPoseToSkeletonRotations(const Hand& hand, const skeleton::Skeleton& skeleton,
                                 const HandPose& pose, skeleton::SkeletonPose& skeletonPose);

} // namespace hand
} // namespace tendrix
