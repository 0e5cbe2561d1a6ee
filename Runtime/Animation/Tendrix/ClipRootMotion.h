#pragma once
// The root motion a clip gives between two times: for a generic avatar with a root-motion
// bone, the step of the clip's motion transform (in the previous motion frame) and the
// motion transform itself, adjusted by the clip's offsets, levels and loop settings.

#include <cstdint>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/RootMotion.h"

namespace tendrix {
namespace animation {

// What the controller evaluation asks of one clip this frame.
struct ClipSampleRequest {
    float m_CurrentNormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    int32_t m_TargetPart = 0; // 0 for generic clips
    float m_TargetNormalizedTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

// Writes m_DX and m_MotionX of motion; the result is true when the clip carries motion.
bool GenericMotionFromClip(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                           ClipRootMotion& motion, ClipMemory& memory);

// A motion transform of the clip as the character takes it: yaw only, with the clip's
// orientation offset, level and loop and keep-original settings applied, unit scale.
math::xform AdjustedClipMotionX(const ClipMuscleConstant& clip, const math::xform& x);

} // namespace animation
} // namespace tendrix
