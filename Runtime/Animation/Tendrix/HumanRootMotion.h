#pragma once
// The human root motion of a clip: the clip's pose at the current time re-expressed in its
// moving motion frame, the step between the previous and the current frame, the match
// target, the loop-pose correction and mirroring.

#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace animation {

// motion's m_PrevRootX and previous feet come from RecordPreviousRootAndFeet this frame.
bool HumanMotionFromClip(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                         const ClipOutput& output, ClipRootMotion& motion, human::HumanPose& pose,
                         ClipMemory& memory);

} // namespace animation
} // namespace tendrix
