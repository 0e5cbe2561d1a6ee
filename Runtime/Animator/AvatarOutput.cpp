#include "Animator/AvatarOutput.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/TwistDistribution.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animation/Tendrix/XformMath.h"
#include "Animator/AnimatorRecords.h"

namespace tendrix::animation {

namespace {

// The three human skeleton poses of the scratch and the result's poses, all present.
bool HumanReady(const AvatarConstant& avatar, const AvatarResult& result,
                const AvatarScratch& scratch) {
    return IsHumanAvatar(avatar) && result.m_HumanPoses[0] != nullptr &&
           result.m_HumanPoses[1] != nullptr && scratch.m_HumanSkeletonPoses[0] != nullptr &&
           scratch.m_HumanSkeletonPoses[1] != nullptr && scratch.m_HumanSkeletonPoses[2] != nullptr;
}

template <class T> const T* Slot(const T* values, uint32_t count, int32_t index) {
    return index >= 0 && uint32_t(index) < count ? &values[index] : nullptr;
}

} // namespace

void RetargetHumanPose(const AvatarConstant& avatar, const AvatarFrameInput& input,
                       AvatarResult& result, AvatarStateRecord& state, AvatarScratch& scratch,
                       const ControllerConstant* controller) {
    if (controller == nullptr || !HumanReady(avatar, result, scratch))
        return;
    const math::xform avatarX = state.m_AvatarX;
    human::HumanPose& base = *result.m_HumanPoses[0];
    human::HumanPose& pose = *result.m_HumanPoses[1];
    human::HumanPose overridePose;
    const human::HumanPose* override = nullptr;
    if (input.m_FullPoseToBase) {
        human::HumanPose::Copy(base, pose, false);
    } else if (controller->m_LayerCount >= 2) {
        overridePose = pose;
        override = &overridePose;
    }
    human::HumanPoseToSkeletonPose(*avatar.m_Human, base, override, avatarX, pose,
                                   *scratch.m_HumanSkeletonPoses[0],
                                   *scratch.m_HumanSkeletonPoses[1]);
    if (scratch.m_StateMachineOutput) {
        StabilizeFeet(1, avatar, input, state, scratch, result);
        StabilizeFeet(0, avatar, input, state, scratch, result);
    }
}

void StabilizeFeet(int foot, const AvatarConstant& avatar, const AvatarFrameInput& input,
                   AvatarStateRecord& state, AvatarScratch& scratch, AvatarResult& result) {
    if (!IsHumanAvatar(avatar) || result.m_HumanPoses[1] == nullptr)
        return;
    // Foot 1 is the left foot (goal 0), foot 0 the right one (goal 1): the state asks for
    // IK on its feet, so the feet reach the goals the clips placed them at.
    const bool left = foot == 1;
    human::HumanGoal& goal = result.m_HumanPoses[1]->m_GoalArray[left ? 0 : 1];
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    if (!input.m_StabilizeFeet || state.m_FirstEval || !(input.m_DeltaTime > 0.0f))
        return;
    // Foot locking: a foot the clips hold still stays where it stood last frame instead of
    // sliding with the blend or the root motion. Where it stood is the goal the IK pass kept
    // (m_LeftFootX, m_RightFootX), in the same space as this frame's goals: both carry the
    // avatar transform m_AvatarX of their frame. The clips' own foot speeds this frame
    // (scratch, per foot: translation in units and rotation in radians per second) tell a
    // planted foot from a stepping one:
    // - position: held when the foot moves slower than kPlantedSpeed and the pose puts it
    //   within kHoldDistance of where it stood. Farther away (the body drifted off, or the
    //   character was placed elsewhere) the foot follows the pose again.
    // - rotation: held when the foot turns slower than kPlantedTurnRate and the pose turns it
    //   by at most kHoldAngle from how it stood.
    // A foot that is released follows the pose that frame and can be held again from there.
    constexpr float kPlantedSpeed = 0.1f;
    constexpr float kHoldDistance = 0.1f;
    constexpr float kDegree = 0.01745329252f;
    constexpr float kPlantedTurnRate = 100.0f * kDegree;
    constexpr float kHoldAngle = 10.0f * kDegree;
    const math::xform& stood = left ? state.m_LeftFootX : state.m_RightFootX;
    const float speedT = left ? scratch.m_FeetValues.x : scratch.m_FeetValues.z;
    const float speedQ = left ? scratch.m_FeetValues.y : scratch.m_FeetValues.w;
    const math::float4 gap(goal.m_X.t.x - stood.t.x, goal.m_X.t.y - stood.t.y,
                           goal.m_X.t.z - stood.t.z, 0.0f);
    if (speedT < kPlantedSpeed && math::Dot(gap, gap) <= kHoldDistance * kHoldDistance)
        goal.m_X.t = stood.t;
    const float cosHalf = std::min(std::fabs(math::Dot(goal.m_X.q, stood.q)), 1.0f);
    if (speedQ < kPlantedTurnRate && 2.0f * std::acos(cosHalf) <= kHoldAngle)
        goal.m_X.q = stood.q;
}

void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarFrameInput&, AvatarResult& result,
                      AvatarStateRecord& state, AvatarScratch& scratch,
                      const ControllerConstant* controller) {
    if (scratch.m_ControllerScratch == nullptr || scratch.m_ControllerScratch->m_IKFlag == 0)
        return;
    if (controller == nullptr || !HumanReady(avatar, result, scratch))
        return;
    human::HumanPose& pose = *result.m_HumanPoses[1];
    const math::float4& look = pose.m_LookAtWeight;
    bool solve = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        solve = solve || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    skeleton::SkeletonPose& local = *scratch.m_HumanSkeletonPoses[0];
    skeleton::SkeletonPose& global = *scratch.m_HumanSkeletonPoses[1];
    if (local.m_Count > 0)
        local.m_X[0] = pose.m_RootX;
    if (solve) {
        const human::Human& human = *avatar.m_Human;
        skeleton::LocalToGlobalPose(*human.m_Skeleton, local, global);
        human::ApplyLookAtAndGoals(human, pose, local, global, *scratch.m_HumanSkeletonPoses[2]);
    }
    state.m_LeftFootX = pose.m_GoalArray[0].m_X;
    state.m_RightFootX = pose.m_GoalArray[1].m_X;
    pose.m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (human::HumanGoal& goal : pose.m_GoalArray) {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}

void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarFrameInput&,
                            AvatarResult& result, AvatarStateRecord& state,
                            AvatarScratch& scratch) {
    if (!IsHumanAvatar(avatar) || result.m_SkeletonPose == nullptr ||
        scratch.m_HumanSkeletonPoses[0] == nullptr || scratch.m_HumanSkeletonPoses[1] == nullptr ||
        scratch.m_HumanSkeletonPoses[2] == nullptr || avatar.m_AvatarSkeleton.IsNull() ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_HumanSkeletonIndexArray.IsNull())
        return;
    const skeleton::Skeleton& humanSkeleton = *avatar.m_Human->m_Skeleton;
    const skeleton::Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    skeleton::SkeletonPose& out = *result.m_SkeletonPose;
    skeleton::SkeletonPose& working = *scratch.m_HumanSkeletonPoses[1];
    const int32_t h = avatar.m_HumanSkeletonIndexArray[0];
    if (h < 0 || uint32_t(h) >= out.m_Count || uint32_t(h) >= avatarSkeleton.m_Count ||
        out.m_Count == 0 || working.m_Count < 2 || humanSkeleton.m_Count < 2)
        return;

    skeleton::CopySkeletonPose(*scratch.m_HumanSkeletonPoses[0], working);
    human::DistributeTwist(*avatar.m_Human, working, *scratch.m_HumanSkeletonPoses[2]);
    skeleton::CopySkeletonPose(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = state.m_AvatarX;

    // The human root's node becomes global with respect to the avatar, node 1 of the human
    // skeleton global with respect to the human root as it stands; then both go local again,
    // node 1 now below the avatar's human root node.
    skeleton::LocalToGlobalChain(avatarSkeleton, out, out, h, 0);
    skeleton::LocalToGlobalChain(humanSkeleton, working, working, 1, 1);
    working.m_X[0] = out.m_X[h];
    skeleton::GlobalToLocalChain(avatarSkeleton, out, out, h, 0);
    skeleton::GlobalToLocalChain(humanSkeleton, working, working, 1, 1);
    working.m_X[0] = out.m_X[h];

    const uint32_t n = std::min(working.m_Count, avatar.m_HumanSkeletonIndexCount);
    skeleton::CopySkeletonPoseToIndices(working, out, n, avatar.m_HumanSkeletonIndexArray.Get());
}

void SkeletonPoseFromValues(const skeleton::Skeleton& skeleton,
                            const skeleton::SkeletonPose& defaultPose, const ValueArray& values,
                            const int32_t* nodeValueIndices, skeleton::SkeletonPose& output,
                            const int32_t* humanReverse, uint32_t first) {
    const uint32_t count = std::min({skeleton.m_Count, defaultPose.m_Count, output.m_Count});
    for (uint32_t i = first; i < count; ++i) {
        if (humanReverse != nullptr && humanReverse[i] != -1)
            continue;
        const math::xform& d = defaultPose.m_X[i];
        math::xform& x = output.m_X[i];
        const int32_t* slots = nodeValueIndices != nullptr ? nodeValueIndices + 3 * i : nullptr;
        const math::float4* t =
            slots ? Slot(values.m_PositionValues.Get(), values.m_PositionCount, slots[0]) : nullptr;
        const math::float4* q =
            slots ? Slot(values.m_QuaternionValues.Get(), values.m_QuaternionCount, slots[1])
                  : nullptr;
        const math::float4* s =
            slots ? Slot(values.m_ScaleValues.Get(), values.m_ScaleCount, slots[2]) : nullptr;
        x.t = t != nullptr ? *t : d.t;
        x.q = q != nullptr ? *q : d.q;
        x.s = s != nullptr ? *s : d.s;
    }
}

} // namespace tendrix::animation

namespace tendrix {

void CopyDefaultTransformValues(uint32_t nodeCount, const skeleton::SkeletonPose& pose,
                                const int32_t* nodeValueIndices, ValueArray& values) {
    if (nodeValueIndices == nullptr)
        return;
    const uint32_t count = std::min(nodeCount, pose.m_Count);
    auto put = [](math::float4* array, uint32_t size, int32_t index, const math::float4& v) {
        if (index >= 0 && uint32_t(index) < size)
            array[index] = v;
    };
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t* slots = nodeValueIndices + 3 * i;
        const math::xform& x = pose.m_X[i];
        put(values.m_PositionValues.Get(), values.m_PositionCount, slots[0], x.t);
        put(values.m_QuaternionValues.Get(), values.m_QuaternionCount, slots[1], x.q);
        put(values.m_ScaleValues.Get(), values.m_ScaleCount, slots[2], x.s);
    }
}

} // namespace tendrix
