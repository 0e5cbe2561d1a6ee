/*
 * Samples the clip's motion transform at the previous and current times, passes both through
 * Adjust, and takes the step between them. The clip's start and stop transforms get the same
 * adjustment, so a step across the loop seam can be joined from two parts in one frame of
 * reference.
 */
#include "Animation/Tendrix/ClipRootMotion.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace animation {
namespace {

using math::float4;
using math::xform;

// Keeps only the turn about y. When y and w are both 0, as after a half turn about x, nothing is
// left to normalize and identity is returned.
float4 Yaw(const float4& q) {
    const float4 y(0.0f, q.y, 0.0f, q.w);
    return math::Dot(y, y) > 0.0f ? math::QuatNormalize(y) : math::Identity();
}

// Half the angle in radians, held just under pi/2 so the tangent stays finite: 90 degrees gives
// tan 1 and (0, 0.707, 0, 0.707), while 270 is held near 180.
float4 OrientationOffset(float degrees) {
    const float h = std::clamp(degrees * 0.017453292f * 0.5f, -1.5707954f, 1.5707954f);
    return math::QuatNormalize(float4(0.0f, std::tan(h), 0.0f, 1.0f));
}

// Pinning to the start comes before subtracting it, so both Y flags together leave just m_Level.
// With height 1.2, start 1.0, level 0.1 and only the keep flag, the result is 0.3.
xform Adjust(const xform& x, const ClipMuscleConstant& c, const float4& offset) {
    const xform& s = c.m_MotionStartX;
    xform r;
    float4 q = c.m_LoopBlendOrientation ? Yaw(s.q) : Yaw(x.q);
    if (c.m_KeepOriginalOrientation)
        q = math::QuatMul(math::QuatConj(Yaw(s.q)), q);
    r.q = math::QuatMul(offset, q);
    float4 p = x.t;
    if (c.m_LoopBlendPositionY)
        p.y = s.t.y;
    if (c.m_LoopBlendPositionXZ) {
        p.x = s.t.x;
        p.z = s.t.z;
    }
    if (c.m_KeepOriginalPositionY)
        p.y -= s.t.y;
    if (c.m_KeepOriginalPositionXZ) {
        p.x -= s.t.x;
        p.z -= s.t.z;
    }
    p.y += c.m_Level;
    p.w = 0.0f;
    r.t = p;
    return r;
}

// A^-1 B for rigid transforms (unit scale).
xform Relative(const xform& a, const xform& b) {
    // XformMul serves only to turn the offset b.t - a.t into a's frame.
    xform r;
    const float4 ca = math::QuatConj(a.q);
    const xform rotation{float4(0, 0, 0, 0), ca, float4(1, 1, 1, 1)};
    xform moved;
    moved.t = math::Sub(b.t, a.t);
    r.t = math::XformMul(rotation, moved).t;
    r.t.w = 0.0f;
    r.q = math::QuatMul(ca, b.q);
    return r;
}

xform Compose(const xform& a, const xform& b) {
    xform r = math::XformMul(a, b);
    r.t.w = 0.0f;
    r.s = float4(1, 1, 1, 1);
    return r;
}

} // namespace

bool GenericMotionFromClip(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                           ClipRootMotion& motion, ClipMemory& memory) {
    motion.m_DX = xform();
    motion.m_MotionX = xform();
    if (clip.m_IndexArray[0] == -1)
        return false;
    const float offset = clip.m_CycleOffset + request.m_CycleOffset;
    float uPrev = 0.0f, uCur = 0.0f, whole = 0.0f;
    const float tPrev =
        ComputeClipTime(request.m_PreviousNormalizedTime, clip.m_StartTime, clip.m_StopTime, offset,
                        clip.m_LoopTime, request.m_Reverse, uPrev, whole);
    const float tCur =
        ComputeClipTime(request.m_CurrentNormalizedTime, clip.m_StartTime, clip.m_StopTime, offset,
                        clip.m_LoopTime, request.m_Reverse, uCur, whole);
    xform a, b;
    // Earlier time first: the streamed cache restarts when asked to go back.
    SampleClipMotionX(a, clip, memory, tPrev);
    SampleClipMotionX(b, clip, memory, tCur);
    const float4 o = OrientationOffset(clip.m_OrientationOffsetY);
    const xform a1 = Adjust(a, clip, o), b1 = Adjust(b, clip, o);
    const xform s1 = Adjust(clip.m_MotionStartX, clip, o), e1 = Adjust(clip.m_MotionStopX, clip, o);

    xform delta;
    if (!clip.m_LoopTime) {
        if (request.m_PreviousNormalizedTime != request.m_CurrentNormalizedTime)
            delta = Relative(a1, b1);
    } else {
        // A change over half a cycle counts as crossing the seam: 0.9 to 0.1 runs to the stop and
        // on from the start, 0.1 to 0.9 the other way round.
        const float d = uCur - uPrev;
        if (std::fabs(d) <= 0.5f) {
            if (uCur != uPrev)
                delta = Relative(a1, b1);
        } else if (uCur < uPrev) {
            delta = Compose(Relative(a1, e1), Relative(s1, b1));
        } else {
            delta = Compose(Relative(a1, s1), Relative(e1, b1));
        }
    }
    const float w = delta.q.w != 0.0f ? delta.q.w : 1e-6f;
    delta.q = math::QuatNormalize(float4(0.0f, delta.q.y / w, 0.0f, 1.0f));
    // Adjust has already pinned these parts to the start, so this clears rounding residue that
    // would add up over frames.
    if (clip.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ)
        delta.t.x = delta.t.z = 0.0f;
    if (clip.m_LoopBlendOrientation)
        delta.q = math::Identity();
    delta.s = float4(1, 1, 1, 1);
    motion.m_DX = delta;
    motion.m_MotionX = b1;
    return true;
}

// Given m_MotionStartX with all keep flags set, this leaves only the orientation offset and
// m_Level.
math::xform AdjustedClipMotionX(const ClipMuscleConstant& clip, const math::xform& x) {
    return Adjust(x, clip, OrientationOffset(clip.m_OrientationOffsetY));
}

} // namespace animation
} // namespace tendrix
