#pragma once
// A state's normalised time as a clip time, and the motion, body and goal transforms of a
// muscle clip read from its curves.

#include <cstdint>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"

namespace tendrix {
namespace animation {

// Muscle clip channels of the transforms: seven each (T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w).
constexpr uint32_t kMotionXChannel = 0;
constexpr uint32_t kRootXChannel = 7;
constexpr uint32_t kGoalXChannel = 14;

// The clip time of a state time; normalizedTime receives the clip's normalised time and
// wholePart the whole part (toward zero) of time + cycleOffset.
float ComputeClipTime(float time, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& normalizedTime, float& wholePart);

void SampleClipMotionX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                       float time);
void SampleClipRootX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                     float time);
void SampleClipGoalX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                     float time, uint32_t goal);

} // namespace animation
} // namespace tendrix
