/*
 * Bends a human pose toward its look-at point and limb goals. ApplyLookAtAndGoals works in a fixed
 * order: limit the look target, turn spine and chest, then neck and head, then the eyes, then
 * place the limb ends and finally rotate them. The stages share a local and a global pose through
 * Pass. A turn is made in global space and written back to that bone's local rotation, so later
 * stages refresh the global chain they read. The work pose is scratch space for
 * MoveEndTwistToMiddle.
 */
#include "Animation/Tendrix/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/LimbSolver.h"
#include "Animation/Tendrix/SkeletonAxes.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace human {
namespace {

using math::float4;
using math::xform;

// Null for a node out of range and for one without valid axes; callers then go on as if the axes
// were identity.
const skeleton::Axes* NodeAxes(const Human& human, int32_t node) {
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    if (s == nullptr || node < 0 || uint32_t(node) >= s->m_Count)
        return nullptr;
    const int32_t id = s->m_Node[uint32_t(node)].m_AxesId;
    return id >= 0 && uint32_t(id) < s->m_AxesCount ? &s->m_AxesArray[uint32_t(id)] : nullptr;
}

float4 Rotate(const float4& q, const float4& v) {
    xform r;
    r.q = q;
    xform p;
    p.t = float4(v.x, v.y, v.z, 0.0f);
    const float4 t = math::XformMul(r, p).t;
    return float4(t.x, t.y, t.z, 0.0f);
}

float4 Diff(const float4& a, const float4& b) {
    return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}

float Length3(const float4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero instead of being divided by its length. LookAtBoneRotation relies on
// this to detect a missing direction.
float4 Unit(const float4& v) {
    const float l = Length3(v);
    return l > 0.0f ? float4(v.x / l, v.y / l, v.z / l, 0.0f) : float4(0, 0, 0, 0);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Ties a human to the two poses for one call. The constructor dereferences m_Skeleton, so it must
// not be null. G and Apply index by Node without a test, so check Has first.
class Pass {
public:
    Pass(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
        : h(human), s(*human.m_Skeleton), local(local), global(global) {}

    int32_t Node(uint32_t bone) const { return h.m_HumanBoneIndex[bone]; }
    bool Has(uint32_t bone) const { return Node(bone) >= 0; }
    const xform& G(uint32_t bone) const { return global.m_X[uint32_t(Node(bone))]; }

    // Recomputes globals from locals between the two bones, and does nothing if either is
    // unmapped. It is needed after Apply, which leaves the globals of the bones below as they
    // were.
    void Refresh(uint32_t fromBone, uint32_t toBone) {
        if (Has(fromBone) && Has(toBone))
            skeleton::LocalToGlobalChain(s, local, global, Node(toBone), Node(fromBone));
    }

    void Apply(uint32_t bone, const float4& turn) {
        const int32_t n = Node(bone);
        xform& g = global.m_X[uint32_t(n)];
        // With turn on the left it acts in global space, on top of the present rotation.
        g.q = math::QuatNormalize(math::QuatMul(turn, g.q));
        // Both ends of the chain are n, so only this bone's local rotation is rewritten.
        skeleton::GlobalToLocalRotationChain(s, global, local, n, n);
    }

    // The head's look origin: the eyes' midpoint when both are mapped, else the head.
    float4 EyesOrigin() const {
        const xform& head = G(kHead);
        if (!Has(kLeftEye) || !Has(kRightEye) || h.m_SkeletonPose.IsNull())
            return head.t;
        // The eyes' default local translations serve as points in head space, so the origin
        // follows the head but not the eyes' own motion.
        const skeleton::SkeletonPose& defaults = *h.m_SkeletonPose;
        const float4& l = defaults.m_X[uint32_t(Node(kLeftEye))].t;
        const float4& r = defaults.m_X[uint32_t(Node(kRightEye))].t;
        xform mid;
        mid.t = float4((l.x + r.x) * 0.5f, (l.y + r.y) * 0.5f, (l.z + r.z) * 0.5f, 0.0f);
        return math::XformMul(head, mid).t;
    }

    void LookWithHead(uint32_t bone, const float4& origin, const float4& target, float weight) {
        const xform& head = G(kHead);
        // The look direction is the head's even when the bone being turned is the spine, chest or
        // neck.
        const float4 frame = AxesFrameRotation(h, Node(kHead), head.q);
        Apply(bone, LookAtBoneRotation(G(bone), origin, frame, float4(0, 1, 0, 0), target,
                                       float4(weight, weight, weight, weight)));
    }

    const Human& h;
    const skeleton::Skeleton& s;
    skeleton::SkeletonPose& local;
    skeleton::SkeletonPose& global;
};

} // namespace

// RotationFromAxesFrame is the inverse of this: it multiplies by the conjugate of the same PostQ,
// which undoes it for a unit quaternion.
float4 AxesFrameRotation(const Human& human, int32_t node, const float4& rotation) {
    const skeleton::Axes* axes = NodeAxes(human, node);
    return axes != nullptr ? math::QuatNormalize(math::QuatMul(rotation, axes->m_PostQ))
                           : math::QuatNormalize(rotation);
}

float4 RotationFromAxesFrame(const Human& human, int32_t node, const float4& rotation) {
    const skeleton::Axes* axes = NodeAxes(human, node);
    return axes != nullptr
               ? math::QuatNormalize(math::QuatMul(rotation, math::QuatConj(axes->m_PostQ)))
               : math::QuatNormalize(rotation);
}

float4 LookAtBoneRotation(const xform& bone, const float4& origin, const float4& frame,
                          const float4& axis, const float4& target, const float4& weight) {
    const float dist = Length3(Diff(target, origin));
    const float4 along = Rotate(frame, axis);
    // The look runs along minus axis. aim is where it now arrives at the target's distance, and
    // the bone is turned to carry aim toward target as seen from its own pivot, which may lie away
    // from origin.
    const float4 aim(origin.x - dist * along.x, origin.y - dist * along.y,
                     origin.z - dist * along.z, 0.0f);
    const float4 a = Unit(Diff(aim, bone.t));
    const float4 b = Unit(Diff(target, bone.t));
    // A look from the pivot itself has no direction: no turn.
    if (Length3(a) == 0.0f || Length3(b) == 0.0f)
        return math::Identity();
    const float4 r = skeleton::ShortestArc(a, b);
    // Only the vector part is weighted, so the angle is not linear in the weight: 0.5 of a 90
    // degree arc gives 0.354 and 0.707, a turn of about 53 degrees.
    return math::QuatNormalize(float4(weight.x * r.x, weight.x * r.y, weight.x * r.z, r.w));
}

void MoveEndTwistToMiddle(const Human& human, skeleton::SkeletonPose& local,
                          skeleton::SkeletonPose& work, uint32_t middle, uint32_t end) {
    const skeleton::Skeleton& s = *human.m_Skeleton;
    const int32_t m = human.m_HumanBoneIndex[middle];
    const int32_t e = human.m_HumanBoneIndex[end];
    if (m < 0 || e < 0)
        return;
    const int32_t p = s.m_Node[uint32_t(m)].m_ParentId;
    // With identity in the parent's place, chain comes out relative to that parent, whatever work
    // held before.
    if (p >= 0)
        work.m_X[uint32_t(p)].q = math::Identity();
    skeleton::LocalToGlobalRotationChain(s, local, work, e, m);
    const float4 chain = work.m_X[uint32_t(e)].q;
    const float4 oldMiddle = local.m_X[uint32_t(m)].q;
    const skeleton::Axes* endAxes = NodeAxes(human, e);
    const float4 e0 =
        endAxes != nullptr
            ? math::QuatNormalize(math::QuatMul(endAxes->m_PreQ, math::QuatConj(endAxes->m_PostQ)))
            : math::Identity();
    // The middle rotation that would give chain by itself if the end bone sat directly below it at
    // e0.
    float4 pq = math::QuatNormalize(math::QuatMul(chain, math::QuatConj(e0)));
    skeleton::AlignBoneAxis(s, oldMiddle, pq, m);
    local.m_X[uint32_t(m)].q = pq;
    // The middle bone has changed, so work is rebuilt and the saved chain put back for the end
    // bone. Its new local rotation makes up for the change, and its orientation stays the same.
    skeleton::LocalToGlobalRotationChain(s, local, work, e, m);
    work.m_X[uint32_t(e)].q = chain;
    skeleton::GlobalToLocalRotationChain(s, work, local, e, e);
}

void SetEndBoneRotation(const Human& human, const float4& rotation, uint32_t goal,
                        skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
                        skeleton::SkeletonPose& work) {
    const GoalInfo& info = GetGoalInfo(goal);
    const int32_t e = human.m_HumanBoneIndex[info.end];
    if (e < 0)
        return;
    const int32_t p = human.m_Skeleton->m_Node[uint32_t(e)].m_ParentId;
    if (p < 0)
        return;
    // The wanted rotation is global, so the parent's global rotation is taken off. That global
    // must be current, which is why the caller refreshes from the hips first.
    local.m_X[uint32_t(e)].q =
        math::QuatNormalize(math::QuatMul(math::QuatConj(global.m_X[uint32_t(p)].q), rotation));
    MoveEndTwistToMiddle(human, local, work, info.middle, info.end);
}

void ApplyLookAtAndGoals(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                         skeleton::SkeletonPose& global, skeleton::SkeletonPose& work) {
    if (human.m_Skeleton.IsNull())
        return;
    Pass pass(human, local, global);
    // x limits how far the look may turn, y drives spine and chest, z neck and head, and w the
    // eyes.
    const float c = Clamp01(pose.m_LookAtWeight.x), body = Clamp01(pose.m_LookAtWeight.y);
    const float head = Clamp01(pose.m_LookAtWeight.z), eyes = Clamp01(pose.m_LookAtWeight.w);
    float4 target = pose.m_LookAtPosition;
    target.w = 0.0f;

    if (c > 0.0f && pass.Has(kHead)) {
        const float4 frame = AxesFrameRotation(human, pass.Node(kHead), pass.G(kHead).q);
        const float4 origin = pass.EyesOrigin();
        const float4 up = Rotate(frame, float4(0, 1, 0, 0));
        const float4 look(-up.x, -up.y, -up.z, 0.0f);
        const float4 d = Diff(target, origin);
        const float dl = Length3(d);
        const float4 v(dl * look.x, dl * look.y, dl * look.z, 0.0f);
        float4 q =
            Length3(d) > 0.0f ? skeleton::ShortestArc(Unit(look), Unit(d)) : math::Identity();
        // q and -q are the same rotation; a non-negative w keeps k below between 0 and 1.
        if (q.w < 0.0f)
            q = float4(-q.x, -q.y, -q.z, -q.w);
        // q.w is the cosine of half the turn, so the limit is halved as well: c = 0.5 allows 90
        // degrees, a cosLimit of 0.707.
        const float cosLimit = std::cos((1.0f - c) * 180.0f * 0.017453292f * 0.5f);
        if (cosLimit > q.w) {
            // Past the limit the turn eases back. At c = 0.5 a 120 degree turn has w 0.5, so k is
            // 0.293 and w becomes 0.793. At 180 degrees k is 1, the vector part vanishes and the
            // target lands straight ahead.
            const float k = (cosLimit - q.w) / cosLimit;
            q = float4(q.x * (1 - k), q.y * (1 - k), q.z * (1 - k), cosLimit + (1 - cosLimit) * k);
        }
        const float4 u(q.x, q.y, q.z, 0.0f);
        const float uv = u.x * v.x + u.y * v.y + u.z * v.z;
        const float4 cr(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0);
        // The quaternion rotation of v written out: (2ww - 1) v + 2 (u.v) u + 2w (u x v), added to
        // the origin.
        const float a = 2.0f * q.w * q.w - 1.0f;
        target = float4(origin.x + a * v.x + 2 * uv * u.x + 2 * q.w * cr.x,
                        origin.y + a * v.y + 2 * uv * u.y + 2 * q.w * cr.y,
                        origin.z + a * v.z + 2 * uv * u.z + 2 * q.w * cr.z, 0.0f);
    }

    if (body > 0.0f && pass.Has(kHead) && pass.Has(kSpine)) {
        // The spine takes half the weight when a chest follows with its own turn.
        pass.LookWithHead(kSpine, pass.G(kHead).t, target, pass.Has(kChest) ? body * 0.5f : body);
        if (pass.Has(kChest)) {
            // The globals of chest and head still predate the spine's turn.
            pass.Refresh(kSpine, kHead);
            pass.LookWithHead(kChest, pass.G(kHead).t, target, body);
        }
    }

    if (head > 0.0f && pass.Has(kHead) && pass.Has(kSpine)) {
        pass.Refresh(kSpine, kHead);
        if (pass.Has(kNeck))
            pass.LookWithHead(kNeck, pass.EyesOrigin(), target, head * 0.5f);
        // Turning the head moves the eyes' origin, so the aim is taken again on each pass. The
        // weight is squared: 0.5 turns by 0.25 per pass.
        for (int i = 0; i < 3; ++i) {
            pass.LookWithHead(kHead, pass.EyesOrigin(), target, head * head);
            pass.Refresh(kHead, kHead);
        }
    }

    if (eyes > 0.0f && pass.Has(kSpine)) {
        for (uint32_t eye : {uint32_t(kLeftEye), uint32_t(kRightEye)}) {
            if (!pass.Has(eye))
                continue;
            // Brings in the turns made by the body and head stages above.
            pass.Refresh(kSpine, eye);
            const xform& g = pass.G(eye);
            const float4 frame = AxesFrameRotation(human, pass.Node(eye), g.q);
            pass.Apply(eye, LookAtBoneRotation(g, g.t, frame, float4(-1, 0, 0, 0), target,
                                               float4(eyes, eyes, eyes, eyes)));
        }
    }

    for (uint32_t k = 0; k < kGoalCount; ++k) {
        const HumanGoal& goal = pose.m_GoalArray[k];
        const GoalInfo& info = GetGoalInfo(k);
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!(goal.m_WeightT > 0.0f) || !pass.Has(info.top) || !pass.Has(info.middle) ||
            !pass.Has(info.end) || !pass.Has(kHips))
            continue;
        const float w = Clamp01(goal.m_WeightT);
        pass.Refresh(kHips, info.end);
        const float4& end = pass.G(info.end).t;
        const float4 p(end.x + (goal.m_X.t.x - end.x) * w, end.y + (goal.m_X.t.y - end.y) * w,
                       end.z + (goal.m_X.t.z - end.z) * w, 0.0f);
        // Goals 0 and 1 are the feet, 2 and 3 the hands.
        const float stretch = w * (k < 2 ? human.m_LegStretch : human.m_ArmStretch);
        skeleton::StretchLimb(pass.s, pass.Node(info.top), pass.Node(info.middle),
                              pass.Node(info.end), p, float4(stretch, stretch, stretch, stretch),
                              local, global);
        // The two-bone solve must start from the stretched limb.
        pass.Refresh(info.top, info.end);
        float4 goalT = goal.m_X.t;
        goalT.w = 0.0f;
        skeleton::SolveTwoBoneLimb(pass.s, pass.Node(info.top), pass.Node(info.middle),
                                   pass.Node(info.end), goalT, w, local, global);
    }

    // A separate loop after the positions, because solving a limb turns the bones above its end
    // and would disturb a rotation already set.
    for (uint32_t k = 0; k < kGoalCount; ++k) {
        const HumanGoal& goal = pose.m_GoalArray[k];
        const GoalInfo& info = GetGoalInfo(k);
        if (!(goal.m_WeightR > 0.0f) || !pass.Has(info.middle) || !pass.Has(info.end) ||
            !pass.Has(kHips))
            continue;
        const float w = Clamp01(goal.m_WeightR);
        pass.Refresh(kHips, info.end);
        // The goal's rotation is given in the end bone's axes frame, so the current one is brought
        // there for the blend and the result taken back.
        const float4 current = AxesFrameRotation(human, pass.Node(info.end), pass.G(info.end).q);
        // Blending components between opposite signs of a quaternion would go the long way round,
        // so the signs are matched first.
        const float4 g = math::QuatAlign(goal.m_X.q, current);
        const float4 t = math::QuatNormalize(math::Lerp(current, g, float4(w, w, w, w)));
        // Changes local and work only; this limb's globals keep their earlier values until they
        // are refreshed.
        SetEndBoneRotation(human, RotationFromAxesFrame(human, pass.Node(info.end), t), k, local,
                           global, work);
    }
}

} // namespace human
} // namespace tendrix
