/*
 * Turns a state's time into a clip time and reads transforms out of a muscle clip's curves. The
 * three Sample functions differ only in the first channel they pass to SampleTransform, which
 * looks up seven consecutive curves and builds a translation and a rotation from them.
 */
#include "Animation/Tendrix/ClipTime.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace animation {
namespace {

void SampleTransform(math::xform& output, const ClipMuscleConstant& muscle, ClipMemory& memory,
                     float time, uint32_t first) {
    output = math::xform();
    const Clip* clip = muscle.m_Clip.Get();
    float c[7] = {0, 0, 0, 0, 0, 0, 1};
    for (uint32_t k = 0; k < 7; ++k) {
        // A channel past the index table, or one mapped to a negative index, keeps its default
        // from c: zero translation and the identity rotation.
        const int32_t curve = first + k < kClipIndexCount ? muscle.m_IndexArray[first + k] : -1;
        if (curve >= 0 && clip != nullptr)
            c[k] = SampleClipCurve(*clip, time, memory, static_cast<uint32_t>(curve));
    }
    output.t = math::float4(c[0], c[1], c[2], 0.0f);
    const math::float4 q(c[3], c[4], c[5], c[6]);
    // An all-zero quaternion has no length to normalise by, so it becomes identity.
    output.q = math::Dot(q, q) > 0.0f ? math::QuatNormalize(q) : math::Identity();
}

} // namespace

float ComputeClipTime(float time, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& normalizedTime, float& wholePart) {
    const float shifted = time + cycleOffset;
    // Time 2.25 with offset 0.5 gives 2.75: whole part 2, looped n 0.75, reversed 0.25. A clip
    // from 1 to 3 is then read at 1.5.
    const float whole = std::trunc(shifted);
    wholePart = whole;
    float n = std::clamp(time, 0.0f, 1.0f);
    if (loop)
        n = shifted - whole;
    if (reverse)
        n = 1.0f - n;
    normalizedTime = n;
    return startTime + (stopTime - startTime) * n;
}

void SampleClipMotionX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                       float time) {
    SampleTransform(output, clip, memory, time, kMotionXChannel);
}

void SampleClipRootX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                     float time) {
    SampleTransform(output, clip, memory, time, kRootXChannel);
}

void SampleClipGoalX(math::xform& output, const ClipMuscleConstant& clip, ClipMemory& memory,
                     float time, uint32_t goal) {
    // Goal 2 starts at channel 14 + 7 * 2 = 28.
    SampleTransform(output, clip, memory, time, kGoalXChannel + 7 * goal);
}

} // namespace animation
} // namespace tendrix
