/*
 * Fills a human pose from a muscle clip's channels. FillPose finds the curve for a channel through
 * m_IndexArray and hands it to a reader callback, so sampled output and the clip's start values
 * share one layout. The remaining functions sample the root and feet at the previous time, test
 * for motion channels and report the curve count.
 */
#include "Animation/Tendrix/MuscleClipPose.h"

#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace animation {
namespace {

template <class Read>
void FillPose(const ClipMuscleConstant& clip, Read&& read, human::HumanPose& pose) {
    // The reader signals a curve it cannot supply by leaving v alone, so that case and a negative
    // index both end in the missing value.
    auto value = [&](uint32_t channel, float missing) {
        const int32_t curve = clip.m_IndexArray[channel];
        float v = missing;
        if (curve >= 0)
            read(static_cast<uint32_t>(curve), v);
        return v;
    };
    auto transform = [&](math::xform& x, uint32_t first) {
        x.t = math::float4(value(first, 0), value(first + 1, 0), value(first + 2, 0), 0.0f);
        const math::float4 q(value(first + 3, 0), value(first + 4, 0), value(first + 5, 0),
                             value(first + 6, 1));
        // Without rotation curves the defaults give (0, 0, 0, 1). An all-zero quaternion has no
        // direction to normalize, so the identity replaces it.
        x.q = math::Dot(q, q) > 0.0f ? math::QuatNormalize(q) : math::Identity();
    };
    transform(pose.m_RootX, kRootXChannel);
    // The transform lambda leaves scale alone: the root's is set here, while goals keep theirs.
    pose.m_RootX.s = math::float4(1, 1, 1, 1);
    for (uint32_t g = 0; g < human::kGoalCount; ++g)
        transform(pose.m_GoalArray[g].m_X, kGoalXChannel + 7 * g);
    for (uint32_t i = 0; i < human::kHumanDoFCount; ++i)
        pose.m_DoFArray[i] = value(kMuscleChannel + i, 0);
    for (uint32_t i = 0; i < human::kHandDoFCount; ++i) {
        pose.m_LeftHandPose.m_DoFArray[i] = value(kLeftHandChannel + i, 0);
        pose.m_RightHandPose.m_DoFArray[i] = value(kRightHandChannel + i, 0);
    }
}

} // namespace

void RecordPreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                               ClipRootMotion& motion, ClipMemory& memory) {
    float u = 0.0f, whole = 0.0f;
    const float time = ComputeClipTime(request.m_PreviousNormalizedTime, clip.m_StartTime,
                                       clip.m_StopTime, clip.m_CycleOffset + request.m_CycleOffset,
                                       clip.m_LoopTime, request.m_Reverse, u, whole);
    // The clip's and the request's cycle offsets were added above; u and whole are outputs this
    // function does not use.
    SampleClipRootX(motion.m_PrevRootX, clip, memory, time);
    SampleClipGoalX(motion.m_PrevLeftFootX, clip, memory, time, 0);
    SampleClipGoalX(motion.m_PrevRightFootX, clip, memory, time, 1);
}

bool ClipHasMotionCurves(const ClipMuscleConstant& clip) {
    for (uint32_t c = kMotionXChannel; c < kMotionXChannel + 7; ++c)
        if (clip.m_IndexArray[c] != -1)
            return true;
    return false;
}

uint32_t ClipCurveCount(const ClipMuscleConstant& clip) {
    const Clip* c = clip.m_Clip.Get();
    if (c == nullptr)
        return 0;
    const uint64_t count = c->GetCurveCount();
    // Saturates, since a plain cast would turn 0x100000000 curves into 0.
    return count > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(count);
}

void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const ClipOutput& values,
                             human::HumanPose& pose) {
    FillPose(
        clip,
        [&](uint32_t curve, float& v) {
            if (curve < values.m_Count)
                v = values.m_Values[curve];
        },
        pose);
}

void HumanPoseFromClipStartValues(const ClipMuscleConstant& clip, const ValueDelta* deltas,
                                  human::HumanPose& pose) {
    // Null deltas make the count 0, so each channel falls back to its missing value.
    const uint32_t count = deltas != nullptr ? clip.m_ValueArrayDeltaCount : 0;
    FillPose(
        clip,
        [&](uint32_t curve, float& v) {
            if (curve < count)
                v = deltas[curve].m_Start;
        },
        pose);
}

} // namespace animation
} // namespace tendrix
