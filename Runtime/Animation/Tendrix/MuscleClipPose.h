#pragma once
// The 134 muscle-clip channels of a clip: the body and feet at the previous time, whether a
// clip has motion channels, its curve count, and a human pose from channel values (sampled
// now or the clip's start values).

#include <cstdint>

#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace animation {

constexpr uint32_t kMuscleChannel = 42;
constexpr uint32_t kLeftHandChannel = 94;
constexpr uint32_t kRightHandChannel = 114;

void RecordPreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                               ClipRootMotion& motion, ClipMemory& memory);
bool ClipHasMotionCurves(const ClipMuscleConstant& clip);
uint32_t ClipCurveCount(const ClipMuscleConstant& clip);
// Transforms, goals and muscles from the values; look-at, grab values and goal weights keep
// what the pose held. A channel naming a curve past the values reads as missing.
void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const ClipOutput& values,
                             human::HumanPose& pose);
void HumanPoseFromClipStartValues(const ClipMuscleConstant& clip, const ValueDelta* deltas,
                                  human::HumanPose& pose);

} // namespace animation
} // namespace tendrix
