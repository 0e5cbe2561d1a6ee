/*
 * Moves part of a limb bone's twist to the bone below it. DistributeTwist walks a fixed table of
 * limb pairs and calls TransferBoneTwist, which scales the upper bone's twist and then corrects
 * the lower bone so that its overall rotation stays as it was. The local pose is edited in place,
 * and scratch holds chain rotations in between.
 */
#include "Animation/Tendrix/TwistDistribution.h"

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/SkeletonAxes.h"
#include "Animation/Tendrix/SkeletonPose.h"

namespace tendrix {
namespace human {

void TransferBoneTwist(const Human& human, skeleton::SkeletonPose& local,
                       skeleton::SkeletonPose& scratch, uint32_t top, uint32_t end,
                       const math::float4& share) {
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    if (s == nullptr || top >= kHumanBoneCount || end >= kHumanBoneCount)
        return;
    const int32_t t = human.m_HumanBoneIndex[top];
    const int32_t e = human.m_HumanBoneIndex[end];
    if (t < 0 || e < 0 || uint32_t(t) >= local.m_Count || uint32_t(e) >= local.m_Count ||
        local.m_Count != scratch.m_Count)
        return;
    const int32_t p = s->m_Node[uint32_t(t)].m_ParentId;
    // An identity parent makes the chain rotations relative to it, which is enough since both
    // passes use the same base.
    if (p >= 0)
        scratch.m_X[uint32_t(p)].q = math::float4(0, 0, 0, 1);
    skeleton::LocalToGlobalRotationChain(*s, local, scratch, e, t);
    const math::float4 chain = scratch.m_X[uint32_t(e)].q;

    const math::float4 old = local.m_X[uint32_t(t)].q;
    math::float4 v;
    skeleton::NodeRotationToDoF(v, *s, local, t);
    // The share is what the top bone keeps: a twist of 0.4 with share 0.5 becomes 0.2. Only
    // share.x is read.
    skeleton::DoFToNodeRotation(*s, local, math::float4(share.x * v.x, v.y, v.z, 0.0f), t);
    skeleton::AlignBoneAxis(*s, old, local.m_X[uint32_t(t)].q, t);

    // The top bone has changed, so the chain is rebuilt, and the end's saved rotation is turned
    // back into a local one.
    skeleton::LocalToGlobalRotationChain(*s, local, scratch, e, t);
    scratch.m_X[uint32_t(e)].q = chain;
    skeleton::GlobalToLocalRotationChain(*s, scratch, local, e, e);
}

void DistributeTwist(const Human& human, skeleton::SkeletonPose& local,
                     skeleton::SkeletonPose& scratch) {
    struct Pair {
        uint32_t top, end;
        float Human::*share;
    };
    // The lower pair of a limb comes before the upper one. Otherwise twist passed down from the
    // upper bone would be partly passed on again.
    static const Pair kPairs[] = {
        {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},
        {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
        {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist},
        {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},
        {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},
        {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
    };
    for (const Pair& pair : kPairs) {
        const float f = human.*pair.share;
        TransferBoneTwist(human, local, scratch, pair.top, pair.end, math::float4(f, f, f, f));
    }
}

} // namespace human
} // namespace tendrix
