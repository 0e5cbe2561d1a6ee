/*
 * Computes the motion of a clip between two times and rewrites the sampled pose relative to the
 * clip's moving frame. That frame comes from motion curves when the clip has them, otherwise from
 * the body and feet through Frames. The current and previous frames give the step, and a loop
 * correction weighted by cycle position is applied to the pose, previous feet and match target.
 * Mirroring comes last, since everything before it works in the clip's own unmirrored space.
 */
#include "Animation/Tendrix/HumanRootMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace animation {
namespace {

using math::float4;
using math::xform;

// Keeps the turn about the vertical by dropping x and z and renormalising. When y and w are both
// zero no yaw can be read, and the result is identity.
float4 YawOf(const float4& q) {
    const float4 y(0.0f, q.y, 0.0f, q.w);
    return math::Dot(y, y) > 0.0f ? math::QuatNormalize(y) : math::Identity();
}

// Rigid product and A^-1 B (unit scale).
xform Mul(const xform& a, const xform& b) {
    xform r;
    r.t = math::XformMul(a, b).t;
    r.t.w = 0.0f;
    r.q = math::QuatNormalize(math::QuatMul(a.q, b.q));
    return r;
}
// Expresses b in the frame of a. The scale of a is set to one first, so it cannot leak into the
// distances.
xform Rel(const xform& a, const xform& b) {
    xform unit = a;
    unit.s = float4(1, 1, 1, 1);
    xform r = math::XformInvMul(unit, b);
    r.t.w = 0.0f;
    r.s = float4(1, 1, 1, 1);
    return r;
}
xform Inverse(const xform& a) {
    return Rel(a, xform());
}
xform Weighted(const xform& x, float w) {
    return math::XformWeight(x, float4(w, w, w, w));
}

// Derives a motion frame from a body pose when the clip has no motion curves. Raw finds ground
// position and yaw; Adjust applies the clip's lock, offset and level settings relative to the
// start frame. It holds a reference to the clip, which must outlive it.
class Frames {
public:
    explicit Frames(const ClipMuscleConstant& c) : m_Clip(c) {
        // Half the offset angle in radians, clamped just short of a quarter turn so that tan stays
        // finite. An offset of 90 degrees gives tan = 1, and (0, 1, 0, 1) normalises to (0, 0.707,
        // 0, 0.707).
        const float h =
            std::clamp(c.m_OrientationOffsetY * 0.017453292f * 0.5f, -1.5707954f, 1.5707954f);
        m_Offset = math::QuatNormalize(float4(0.0f, std::tan(h), 0.0f, 1.0f));
        // Kept unadjusted, because Adjust itself subtracts or substitutes this value.
        m_Start = Raw(c.m_StartX, c.m_LeftFootStartX, c.m_RightFootStartX);
    }
    // The adjusted frame of a body with its feet (relative to the body).
    xform Of(const xform& body, const xform& left, const xform& right) const {
        return Adjust(Raw(body, left, right));
    }

private:
    xform Raw(const xform& body, const xform& left, const xform& right) const {
        float height = body.t.y;
        // The feet are stored relative to the body, so they are multiplied by it before their
        // heights are compared. A body at 1.0 with feet at 0.10 and 0.05 gives a height of 0.05.
        if (m_Clip.m_HeightFromFeet)
            height = std::min({height, Mul(body, left).t.y, Mul(body, right).t.y});
        xform f;
        f.t = float4(body.t.x, height, body.t.z, 0.0f);
        f.q = YawOf(body.q);
        return f;
    }
    // Loop-blend flags replace a channel with its start value, then keep-original flags subtract
    // that start value. The order matters: with both set for Y the height becomes s.y - s.y = 0,
    // leaving just m_Level, and with both set for orientation just the offset remains.
    xform Adjust(const xform& x) const {
        const ClipMuscleConstant& c = m_Clip;
        const xform& s = m_Start;
        xform r;
        float4 q = c.m_LoopBlendOrientation ? YawOf(s.q) : YawOf(x.q);
        if (c.m_KeepOriginalOrientation)
            q = math::QuatMul(math::QuatConj(YawOf(s.q)), q);
        r.q = math::QuatMul(m_Offset, q);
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

    const ClipMuscleConstant& m_Clip;
    float4 m_Offset;
    xform m_Start;
};

// Reflects across the plane x = 0: the x position changes sign, as do the y and z parts of the
// quaternion, so a left turn becomes a right turn.
xform Reflect(const xform& x) {
    xform r = x;
    r.t.x = -r.t.x;
    r.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return r;
}

} // namespace

// On entry the pose goals and the previous feet are relative to their bodies; on return they are
// relative to the current and previous motion frames. The return value is true on every path.
bool HumanMotionFromClip(const ClipMuscleConstant& clip, const ClipSampleRequest& request,
                         const ClipOutput& output, ClipRootMotion& motion, human::HumanPose& pose,
                         ClipMemory& memory) {
    const float offset = clip.m_CycleOffset + request.m_CycleOffset;
    float uCur = 0, uPrev = 0, uT = 0, whole = 0;
    const float tCur =
        ComputeClipTime(request.m_CurrentNormalizedTime, clip.m_StartTime, clip.m_StopTime, offset,
                        clip.m_LoopTime, request.m_Reverse, uCur, whole);
    const float tPrev =
        ComputeClipTime(request.m_PreviousNormalizedTime, clip.m_StartTime, clip.m_StopTime, offset,
                        clip.m_LoopTime, request.m_Reverse, uPrev, whole);
    // Two mirror requests cancel out, so the result is mirrored when exactly one of the flags is
    // set.
    const bool mirror = request.m_Mirror != clip.m_Mirror;
    const bool hasMotion = ClipHasMotionCurves(clip);
    HumanPoseFromClipValues(clip, output, pose);
    const Frames frames(clip);

    xform mc, mp;
    if (hasMotion) {
        SampleClipMotionX(mc, clip, memory, tCur);
        SampleClipMotionX(mp, clip, memory, tPrev);
    } else {
        mc = frames.Of(pose.m_RootX, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
        mp = frames.Of(motion.m_PrevRootX, motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
    }

    xform delta;
    if (hasMotion) {
        // Equal times leave the step at its default, so a clip that is not advancing produces no
        // motion.
        if (!clip.m_LoopTime) {
            if (request.m_PreviousNormalizedTime != request.m_CurrentNormalizedTime)
                delta = Rel(mp, mc);
        } else {
            const float d = uCur - uPrev;
            // A change of more than half a cycle is taken as a wrap. From 0.9 to 0.1 the step is
            // previous to stop followed by start to current; from 0.1 to 0.9 it is the same path
            // backwards through the start. A direct difference would jump across the whole clip.
            if (std::fabs(d) <= 0.5f) {
                if (uCur != uPrev)
                    delta = Rel(mp, mc);
            } else if (uCur < uPrev) {
                delta = Mul(Rel(mp, clip.m_MotionStopX), Rel(clip.m_MotionStartX, mc));
            } else {
                delta = Mul(Rel(mp, clip.m_MotionStartX), Rel(clip.m_MotionStopX, mc));
            }
        }
    } else {
        delta = Rel(mp, mc);
        // Dividing by w and normalising keeps just the yaw. At a half turn w is 0, and the small
        // substitute avoids a division by zero while the result stays close to a half turn.
        const float w = delta.q.w != 0.0f ? delta.q.w : 1e-6f;
        delta.q = math::QuatNormalize(float4(0.0f, delta.q.y / w, 0.0f, 1.0f));
        // Locked channels are set to exact values, so rounding cannot build up into drift.
        if (clip.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (clip.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0.0f;
        if (clip.m_LoopBlendOrientation)
            delta.q = math::Identity();
    }
    motion.m_DX = delta;
    motion.m_MotionX = mc;

    // The loop-pose correction (identity unless looping with loop blend).
    const bool loopPose = clip.m_LoopTime && clip.m_LoopBlend;
    const xform& deltaBody = clip.m_DeltaPose.m_RootX;
    xform cycle;
    if (loopPose) {
        const xform& s = clip.m_StartX;
        // deltaBody leads from the end body to the start body, so the end is recovered as the
        // start times its inverse.
        const xform endBody = Mul(s, Inverse(deltaBody));
        if (hasMotion) {
            // Chosen so that the end pose meets the start pose, each in its own motion frame:
            // (stop^-1 * end) * cycle reduces to start^-1 * s, the start body seen from the start
            // frame.
            cycle = Mul(deltaBody, Rel(s, Mul(clip.m_MotionStopX, Rel(clip.m_MotionStartX, s))));
        } else {
            const xform start = frames.Of(s, clip.m_LeftFootStartX, clip.m_RightFootStartX);
            const xform stop = frames.Of(endBody, clip.m_LeftFootStartX, clip.m_RightFootStartX);
            cycle = Mul(deltaBody, Rel(s, Mul(stop, Rel(start, s))));
            cycle.t = float4(0, 0, 0, 0);
        }
        // The correction grows with cycle position, from nothing at the start to the full
        // difference at the end: a difference of 0.2 adds 0.05 at uCur 0.25.
        for (uint32_t i = 0; i < human::kHumanDoFCount; ++i)
            pose.m_DoFArray[i] += uCur * clip.m_DeltaPose.m_DoFArray[i];
        for (uint32_t i = 0; i < human::kHandDoFCount; ++i) {
            pose.m_LeftHandPose.m_DoFArray[i] +=
                uCur * clip.m_DeltaPose.m_LeftHandPose.m_DoFArray[i];
            pose.m_RightHandPose.m_DoFArray[i] +=
                uCur * clip.m_DeltaPose.m_RightHandPose.m_DoFArray[i];
        }
    }
    auto cycleAt = [&](float u) { return loopPose ? Weighted(cycle, u) : xform(); };
    auto goalDeltaAt = [&](uint32_t g, float u) {
        return loopPose ? Weighted(clip.m_DeltaPose.m_GoalArray[g].m_X, u) : xform();
    };

    // Re-expression in the motion frames.
    const xform body = pose.m_RootX;
    const xform bodyInFrame = Mul(Rel(mc, body), cycleAt(uCur));
    // Each goal is carried from body space into the motion frame, then receives its own loop
    // correction on the right, in the goal's local space.
    for (uint32_t g = 0; g < human::kGoalCount; ++g)
        pose.m_GoalArray[g].m_X =
            Mul(Mul(bodyInFrame, pose.m_GoalArray[g].m_X), goalDeltaAt(g, uCur));
    pose.m_RootX = bodyInFrame;
    // Uses the previous frame and previous cycle position, so the old feet get the correction that
    // belonged to their own time.
    const xform prevBody = Mul(Rel(mp, motion.m_PrevRootX), cycleAt(uPrev));
    motion.m_PrevLeftFootX = Mul(Mul(prevBody, motion.m_PrevLeftFootX), goalDeltaAt(0, uPrev));
    motion.m_PrevRightFootX = Mul(Mul(prevBody, motion.m_PrevRightFootX), goalDeltaAt(1, uPrev));

    // Match target.
    int32_t part = std::clamp(request.m_TargetPart, 0, 5);
    // The target is sampled from the unmirrored clip, so a mirrored request must read the opposite
    // limb and is reflected afterwards.
    if (mirror && part >= 2)
        part = part ^ 1; // 2 <-> 3, 4 <-> 5
    // A target of exactly 1 means the end of the clip, so the stop time and the full correction
    // are used directly instead of the computed time.
    const bool atEnd = request.m_TargetNormalizedTime == 1.0f;
    const float tT =
        ComputeClipTime(request.m_TargetNormalizedTime, clip.m_StartTime, clip.m_StopTime, offset,
                        clip.m_LoopTime, request.m_Reverse, uT, whole);
    const float sampleTime = atEnd ? clip.m_StopTime : tT;
    const float uTarget = atEnd ? 1.0f : uT;
    xform targetBody;
    if (atEnd)
        targetBody = Mul(clip.m_StartX, Inverse(deltaBody));
    else
        SampleClipRootX(targetBody, clip, memory, sampleTime);
    xform target;
    // Part 0 targets the motion frame, 1 the body, and 2 to 5 the goals 0 to 3. Each result is
    // expressed relative to the current frame mc.
    if (part == 0) {
        if (hasMotion) {
            if (atEnd)
                target = clip.m_MotionStopX;
            else
                SampleClipMotionX(target, clip, memory, tT);
        } else {
            xform left, right;
            SampleClipGoalX(left, clip, memory, sampleTime, 0);
            SampleClipGoalX(right, clip, memory, sampleTime, 1);
            target = frames.Of(targetBody, left, right);
        }
        target = Rel(mc, target);
    } else if (part == 1) {
        target = Rel(mc, Mul(targetBody, cycleAt(uTarget)));
    } else {
        const uint32_t g = static_cast<uint32_t>(part - 2);
        xform goal;
        SampleClipGoalX(goal, clip, memory, sampleTime, g);
        target =
            Rel(mc, Mul(Mul(Mul(targetBody, cycleAt(uTarget)), goal), goalDeltaAt(g, uTarget)));
    }
    motion.m_TargetX = target;

    if (mirror) {
        human::HumanPose::Mirror(pose);
        motion.m_DX = Reflect(motion.m_DX);
        // The feet trade places before being reflected, since the left foot of a mirrored pose
        // comes from the right one.
        std::swap(motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
        for (xform* foot : {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX}) {
            *foot = Reflect(*foot);
            // Reflection alone leaves the foot's axes facing the wrong way; a half turn about its
            // own y corrects them. Targets 2 and 3 get the same turn, while 4 and 5 turn about z.
            foot->q = math::QuatMul(foot->q, float4(0, 1, 0, 0));
        }
        motion.m_TargetX = Reflect(motion.m_TargetX);
        if (part == 2 || part == 3)
            motion.m_TargetX.q = math::QuatMul(motion.m_TargetX.q, float4(0, 1, 0, 0));
        else if (part == 4 || part == 5)
            motion.m_TargetX.q = math::QuatMul(motion.m_TargetX.q, float4(0, 0, 1, 0));
    }
    return true;
}

} // namespace animation
} // namespace tendrix
