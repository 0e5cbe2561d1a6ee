// The look-at part of the human IK pass on humanoids with and without chest, neck and eyes:
// the head and the eyes end up aimed at the target, the spine and neck take their share of
// the turn, and the clamp pulls a target behind the head toward the look direction.
#include <cmath>

#include <gtest/gtest.h>

#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"
#include "TendrixTestSupport.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::human;
using namespace tendrix_test;

// The humanoid in its zero-muscle pose, with the three poses the pass works on.
class LookAt {
public:
    LookAt(bool withChestNeckAndEyes)
        : h(withChestNeckAndEyes ? BuildHumanoidWithChestNeckAndEyes(arena)
                                 : BuildHumanoid(arena)) {
        EXPECT_TRUE(ValidateHuman(*h.human));
        local = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
        global = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
        work = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
        HumanPose::Construct(pose);
        HumanPose::Construct(output);
        HumanPoseToSkeletonPose(*h.human, pose, nullptr, xform(), output, *local, *global);
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
    }
    ~LookAt() {
        skeleton::DestroySkeletonPose(work, allocator);
        skeleton::DestroySkeletonPose(global, allocator);
        skeleton::DestroySkeletonPose(local, allocator);
    }
    void Run(const float4& target, const float4& weights) {
        output.m_LookAtPosition = target;
        output.m_LookAtWeight = weights;
        ApplyLookAtAndGoals(*h.human, output, *local, *global, *work);
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
    }
    const xform& G(uint32_t bone) const { return global->m_X[h.Node(bone)]; }
    // The head looks along -y of its axes frame, an eye along +x of its own.
    float4 HeadLook() const {
        return Axis(AxesFrameRotation(*h.human, int32_t(h.Node(kHead)), G(kHead).q), 1, -1.0f);
    }
    float4 EyeLook(uint32_t eye) const {
        return Axis(AxesFrameRotation(*h.human, int32_t(h.Node(eye)), G(eye).q), 0, 1.0f);
    }
    // The head's look frame and origin as the pass takes them before it turns anything.
    float4 HeadFrame() const {
        return AxesFrameRotation(*h.human, int32_t(h.Node(kHead)), G(kHead).q);
    }
    float4 EyesMidpoint() const {
        const float4& l = h.defaults->m_X[h.Node(kLeftEye)].t;
        const float4& r = h.defaults->m_X[h.Node(kRightEye)].t;
        xform mid;
        mid.t = float4((l.x + r.x) / 2, (l.y + r.y) / 2, (l.z + r.z) / 2, 0);
        return math::XformMul(G(kHead), mid).t;
    }

    static float4 Axis(const float4& q, int axis, float sign) {
        const float4 unit(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, 0.0f, 0.0f);
        return math::QuatMul(math::QuatMul(q, unit), math::QuatConj(q));
    }

    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    Humanoid h;
    skeleton::SkeletonPose* local = nullptr;
    skeleton::SkeletonPose* global = nullptr;
    skeleton::SkeletonPose* work = nullptr;
    HumanPose pose, output;
};

// The angle between two directions, in double.
double Angle(const float4& a, const float4& b) {
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, dot / (la * lb))));
}

float4 Toward(const float4& from, const float4& to) {
    return float4(to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
}

bool SameRotation(const float4& a, const float4& b, float tolerance) {
    return std::fabs(std::fabs(math::Dot(a, b)) - 1.0f) < tolerance;
}

TEST(HumanLookAt, HeadWithoutEyesAimsFromItsOwnPivot) {
    // Without eyes the look starts at the head, so one full-weight pass aims it exactly.
    LookAt l(false);
    const float4 target(0.6f, 2.0f, 1.5f, 0.0f);
    const float4 head = l.G(kHead).t;
    ASSERT_GT(Angle(l.HeadLook(), Toward(head, target)), 0.5);
    l.Run(target, float4(0, 0, 1, 0));
    EXPECT_LT(Angle(l.HeadLook(), Toward(l.G(kHead).t, target)), 1e-3);
    EXPECT_LT(Angle(l.HeadLook(), Toward(head, target)), 1e-3); // the head did not move
}

TEST(HumanLookAt, EyesAimAtTheTarget) {
    LookAt l(true);
    const float4 target(0.4f, 1.2f, 2.0f, 0.0f);
    const float4 headBefore = l.G(kHead).q;
    l.Run(target, float4(0, 0, 0, 1));
    for (uint32_t eye : {uint32_t(kLeftEye), uint32_t(kRightEye)})
        EXPECT_LT(Angle(l.EyeLook(eye), Toward(l.G(eye).t, target)), 1e-3) << eye;
    EXPECT_TRUE(SameRotation(l.G(kHead).q, headBefore, 1e-6f)); // only the eyes turned
}

TEST(HumanLookAt, SpineTakesHalfTheBodyTurnWhenThereIsAChest) {
    LookAt l(true);
    const float4 target(1.5f, 2.5f, -1.0f, 0.0f);
    const xform spine = l.G(kSpine), chest = l.G(kChest);
    // The spine's turn toward the target at half weight, from the untouched pose.
    const float4 half = LookAtBoneRotation(spine, l.G(kHead).t, l.HeadFrame(), float4(0, 1, 0, 0),
                                           target, float4(0.5f, 0.5f, 0.5f, 0.5f));
    ASSERT_LT(std::fabs(half.w), 0.9999f);
    l.Run(target, float4(0, 1, 0, 0));
    EXPECT_TRUE(
        SameRotation(l.G(kSpine).q, math::QuatNormalize(math::QuatMul(half, spine.q)), 1e-5f));
    // The chest turned on top of the spine's turn.
    const float4 carried = math::QuatNormalize(math::QuatMul(half, chest.q));
    EXPECT_FALSE(SameRotation(l.G(kChest).q, carried, 1e-4f));
    // The neck and head only follow.
    EXPECT_TRUE(SameRotation(l.local->m_X[l.h.Node(kNeck)].q, float4(0, 0, 0, 1), 1e-6f));
    EXPECT_TRUE(SameRotation(l.local->m_X[l.h.Node(kHead)].q, float4(0, 0, 0, 1), 1e-6f));
}

TEST(HumanLookAt, HeadWeightHalfTurnsTheNeckAQuarterFromTheEyes) {
    LookAt l(true);
    const float4 target(-1.0f, 2.2f, 1.0f, 0.0f);
    const xform neck = l.G(kNeck);
    const float4 quarter =
        LookAtBoneRotation(neck, l.EyesMidpoint(), l.HeadFrame(), float4(0, 1, 0, 0), target,
                           float4(0.25f, 0.25f, 0.25f, 0.25f));
    ASSERT_LT(std::fabs(quarter.w), 0.9999f);
    l.Run(target, float4(0, 0, 0.5f, 0));
    EXPECT_TRUE(
        SameRotation(l.G(kNeck).q, math::QuatNormalize(math::QuatMul(quarter, neck.q)), 1e-5f));
    // The spine and chest stay, the head turns on top of the neck.
    EXPECT_TRUE(SameRotation(l.local->m_X[l.h.Node(kSpine)].q, float4(0, 0, 0, 1), 1e-6f));
    EXPECT_TRUE(SameRotation(l.local->m_X[l.h.Node(kChest)].q, float4(0, 0, 0, 1), 1e-6f));
    EXPECT_FALSE(SameRotation(l.local->m_X[l.h.Node(kHead)].q, float4(0, 0, 0, 1), 1e-4f));
}

TEST(HumanLookAt, ClampPullsATargetBehindTheHeadTowardTheLook) {
    LookAt free(false), clamped(false);
    const float4 head = free.G(kHead).t;
    const float4 look = free.HeadLook();
    // Behind the head and a little to the side.
    const float4 target(head.x - 2.0f * look.x + 0.3f, head.y - 2.0f * look.y + 0.3f,
                        head.z - 2.0f * look.z + 0.3f, 0.0f);
    free.Run(target, float4(0, 0, 1, 0));
    clamped.Run(target, float4(0.5f, 0, 1, 0));
    // Unclamped, the head turns right round to the target; clamped it turns less far.
    EXPECT_LT(Angle(free.HeadLook(), Toward(head, target)), 1e-3);
    EXPECT_GT(Angle(clamped.HeadLook(), Toward(head, target)), 0.1);
    EXPECT_LT(Angle(clamped.HeadLook(), look), Angle(free.HeadLook(), look));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
