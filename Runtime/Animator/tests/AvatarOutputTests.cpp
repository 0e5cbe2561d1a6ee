// The steps after the layers: a generic avatar's pose from its bound values alone (defaults
// where a component is not animated, the root and human nodes left alone), the default
// transforms into the bound values, IK at zero weight still keeping the feet, and the human
// skeleton placed below the avatar's path to the human root.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/AvatarOutput.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace tendrix::animation;

// Everything a test builds comes out of m_Chain, so the raw pointers need no delete but must not
// outlive the fixture. googletest constructs a new fixture for each test, so nothing allocated
// here carries over from one test to the next.
class AvatarOutputTest : public ::testing::Test {
protected:
    template <class T> T* Make(uint32_t n = 1) { return memory::ConstructArray<T>(m_Chain, n, 16); }

    // A chain of count nodes, node i below node i - 1, IDs 10 + i.
    skeleton::Skeleton* Chain(uint32_t count, uint32_t firstId = 10) {
        auto* s = Make<skeleton::Skeleton>();
        s->m_Count = count;
        s->m_Node.Set(Make<skeleton::Node>(count));
        s->m_ID.Set(Make<uint32_t>(count));
        for (uint32_t i = 0; i < count; ++i) {
            // Node 0 gets parent -1, which marks the root. The cast comes before the subtraction
            // so that the arithmetic is signed. The humanoid tests overwrite these parents with
            // those of their table.
            s->m_Node[i].m_ParentId = int32_t(i) - 1;
            s->m_ID[i] = firstId + i;
        }
        return s;
    }

    // Tests count on a new pose having zero translations, so a node that a call skips still reads
    // (0, 0, 0, 0).
    skeleton::SkeletonPose* Pose(const skeleton::Skeleton& s) {
        return skeleton::CreateSkeletonPose(s, m_Chain);
    }

    memory::ChainedAllocator m_Chain{65536};
};

TEST_F(AvatarOutputTest, GenericPoseComesFromTheBoundValuesOverTheDefaults) {
    skeleton::Skeleton* s = Chain(4);
    skeleton::SkeletonPose* defaults = Pose(*s);
    for (uint32_t i = 0; i < 4; ++i) {
        // Each node gets its own default, so a copied default can be told from an untouched zero:
        // node 3 defaults to (3, 0, 0, 0), and the scale of 2 differs from an identity scale.
        defaults->m_X[i].t = math::float4(float(i), 0, 0, 0);
        defaults->m_X[i].s = math::float4(2, 2, 2, 1);
    }
    // One position and one quaternion are declared, and CreateValueArray files them by type. Each
    // typed array then has one entry, so slot 0 means a different value for a position than for a
    // rotation.
    auto* constant = Make<ValueArrayConstant>();
    constant->m_Count = 2;
    constant->m_ValueArray.Set(Make<ValueConstant>(2));
    constant->m_ValueArray[0].m_Type = kPositionType;
    constant->m_ValueArray[1].m_Type = kQuaternionType;
    ValueArray* values = CreateValueArray(constant, m_Chain);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->m_PositionCount, 1u);
    ASSERT_EQ(values->m_QuaternionCount, 1u);
    values->m_PositionValues[0] = math::float4(7, 8, 9, 0);
    // A quarter turn about y: sin and cos of the half angle, 45 degrees, are both 0.7071.
    const math::float4 turn(0, 0.70710678f, 0, 0.70710678f);
    values->m_QuaternionValues[0] = turn;
    // Node 1: position slot 0; node 2: only its rotation (slot 0); node 3: a slot beyond the
    // array, which takes the default. The root (node 0) is bound but never taken from values.
    int32_t slots[12] = {0, 0, -1, 0, -1, -1, -1, 0, -1, 5, 9, 9};
    // The slots come in threes per node, at node * 3 for position, + 1 for rotation and + 2 for
    // scale, with -1 for a component that is not bound. Node 2 starts at index 6 with {-1, 0, -1},
    // so it takes rotation slot 0 and its default position and scale.
    skeleton::SkeletonPose* out = Pose(*s);
    // A marker that is neither the root's default (0, 0, 0, 0) nor its bound value (7, 8, 9, 0),
    // so either kind of write to node 0 would show.
    out->m_X[0].t = math::float4(-1, -1, -1, 0);
    // The last argument is the first node to fill. Starting at 1 leaves the root as it was,
    // although slots binds it.
    SkeletonPoseFromValues(*s, *defaults, *values, slots, *out, nullptr, 1);
    EXPECT_EQ(out->m_X[0].t, math::float4(-1, -1, -1, 0));
    EXPECT_EQ(out->m_X[1].t, math::float4(7, 8, 9, 0));
    EXPECT_EQ(out->m_X[1].q, defaults->m_X[1].q);
    EXPECT_EQ(out->m_X[2].t, defaults->m_X[2].t);
    EXPECT_EQ(out->m_X[2].q, turn);
    EXPECT_EQ(out->m_X[2].s, defaults->m_X[2].s);
    // Position slot 5 lies past the single position value, so node 3 falls back to its default (3,
    // 0, 0, 0) and the array is not read out of range.
    EXPECT_EQ(out->m_X[3].t, defaults->m_X[3].t);
    EXPECT_EQ(out->m_X[3].s, defaults->m_X[3].s);

    // Human nodes are skipped.
    const int32_t reverse[4] = {-1, 0, -1, -1};
    skeleton::SkeletonPose* partial = Pose(*s);
    // This call starts at node 0, so the root now takes its bound (7, 8, 9, 0). Node 1 has a human
    // index of 0 in reverse, so it is skipped although position slot 0 is bound to it.
    SkeletonPoseFromValues(*s, *defaults, *values, slots, *partial, reverse, 0);
    EXPECT_EQ(partial->m_X[0].t, math::float4(7, 8, 9, 0));
    // Zero is what the new pose held. The default would read (1, 0, 0, 0) and the bound value (7,
    // 8, 9, 0), so this shows that neither was written.
    EXPECT_EQ(partial->m_X[1].t, math::float4(0, 0, 0, 0));
    EXPECT_EQ(partial->m_X[2].q, turn);

    // And back: the defaults into the bound slots, out-of-range slots ignored.
    values->m_PositionValues[0] = math::float4(0, 0, 0, 0);
    values->m_QuaternionValues[0] = math::float4(0, 0, 0, 1);
    // Unlike slots, this table leaves the root unbound. Otherwise nodes 0 and 1 would both write
    // position slot 0, and the result would depend on which came last.
    const int32_t back[12] = {-1, -1, -1, 0, -1, -1, -1, 0, -1, 5, 9, 9};
    CopyDefaultTransformValues(4, *defaults, back, *values);
    EXPECT_EQ(values->m_PositionValues[0], defaults->m_X[1].t);
    EXPECT_EQ(values->m_QuaternionValues[0], defaults->m_X[2].q);
}

TEST_F(AvatarOutputTest, GenericAvatarSkipsRetargetIKAndHumanWrite) {
    skeleton::Skeleton* s = Chain(2);
    // The null fourth argument is the human, and without one the avatar is generic. The three
    // steps called below must then leave the skeleton pose alone.
    AvatarConstant* avatar =
        BuildAvatarConstant(s, Pose(*s), nullptr, nullptr, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, false, m_Chain);
    ASSERT_NE(result->m_SkeletonPose, nullptr);
    result->m_SkeletonPose->m_X[1].t = math::float4(3, 3, 3, 0);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    // An avatar position away from the origin makes a wrong write visible: for a human avatar,
    // WriteHumanSkeletonPose puts m_AvatarX into node 0, which would then read (1, 0, 0, 0).
    state->m_AvatarX.t = math::float4(1, 0, 0, 0);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    // A real controller is passed because a null one also stops retargeting and IK, and the test
    // would then not show that the missing human is what stops them.
    ControllerConstant controller;
    RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
    EvaluateAvatarIK(*avatar, *input, *result, *state, *scratch, &controller);
    WriteHumanSkeletonPose(*avatar, *input, *result, *state, *scratch);
    EXPECT_EQ(result->m_SkeletonPose->m_X[0].t, math::float4(0, 0, 0, 0));
    EXPECT_EQ(result->m_SkeletonPose->m_X[1].t, math::float4(3, 3, 3, 0));
}

// Adds a minimal human to the base fixture, enough to test the ID mapping and the copying of
// transforms. It has no bones mapped; the tests that need a body to solve build one from
// kHumanoid.
class HumanOutputTest : public AvatarOutputTest {
protected:
    // Avatar: root, an armature at (0, 0, 1), hips below it. Human skeleton: the armature
    // (its root) and the hips, by ID.
    void SetUp() override {
        m_AvatarSkeleton = Chain(3);
        m_AvatarPose = Pose(*m_AvatarSkeleton);
        m_AvatarPose->m_X[1].t = math::float4(0, 0, 1, 0);
        m_AvatarPose->m_X[2].t = math::float4(0, 4, 0, 0);
        // IDs start at 11, so the two human nodes match avatar nodes 1 and 2 (IDs 11 and 12),
        // while the avatar's root, ID 10, has no human counterpart.
        m_HumanSkeleton = Chain(2, 11);
        m_Human = Make<human::Human>();
        human::Human::Construct(*m_Human);
        m_Human->m_Skeleton.Set(m_HumanSkeleton);
        m_Avatar = BuildAvatarConstant(m_AvatarSkeleton, m_AvatarPose, nullptr, m_Human, nullptr,
                                       -1, math::xform{}, m_Chain);
        m_Result = NewAvatarResult(*m_Avatar, true, m_Chain);
        m_State = NewAvatarStateRecord(m_Chain);
        m_Scratch = NewAvatarScratch(*m_Avatar, m_Chain);
        m_Input = NewAvatarFrameInput(m_Chain);
        // EvaluateAvatarIK finds its request flag, m_IKFlag, through this record, so the fixture
        // attaches one here.
        m_Scratch->m_ControllerScratch = Make<ControllerScratch>();
    }

    skeleton::Skeleton* m_AvatarSkeleton = nullptr;
    skeleton::SkeletonPose* m_AvatarPose = nullptr;
    skeleton::Skeleton* m_HumanSkeleton = nullptr;
    human::Human* m_Human = nullptr;
    AvatarConstant* m_Avatar = nullptr;
    AvatarResult* m_Result = nullptr;
    AvatarStateRecord* m_State = nullptr;
    AvatarScratch* m_Scratch = nullptr;
    AvatarFrameInput* m_Input = nullptr;
    ControllerConstant m_Controller;
};

TEST_F(HumanOutputTest, IKAtZeroWeightKeepsTheFeetAndClearsNothingElse) {
    ASSERT_NE(m_Result->m_HumanPoses[1], nullptr);
    // Pose 1 is the one whose goals and look-at IK reads and whose weights it clears. Pose 0 is
    // the base that retargeting starts from.
    human::HumanPose& pose = *m_Result->m_HumanPoses[1];
    pose.m_RootX.t = math::float4(0, 1, 0, 0);
    pose.m_GoalArray[0].m_X.t = math::float4(-1, 0, 0, 0);
    pose.m_GoalArray[1].m_X.t = math::float4(1, 0, 0, 0);
    // Without the controller scratch's IK request nothing happens.
    EvaluateAvatarIK(*m_Avatar, *m_Input, *m_Result, *m_State, *m_Scratch, &m_Controller);
    EXPECT_EQ(m_State->m_LeftFootX.t, math::float4(0, 0, 0, 0));
    // The request alone is not enough: the first call after it passes a null controller and must
    // still leave the feet unset. Flag and controller are both needed.
    m_Scratch->m_ControllerScratch->m_IKFlag = 1;
    EvaluateAvatarIK(*m_Avatar, *m_Input, *m_Result, *m_State, *m_Scratch, nullptr);
    EXPECT_EQ(m_State->m_LeftFootX.t, math::float4(0, 0, 0, 0)) << "no controller, no IK";
    EvaluateAvatarIK(*m_Avatar, *m_Input, *m_Result, *m_State, *m_Scratch, &m_Controller);
    // Goal 0 ends up in m_LeftFootX and goal 1 in m_RightFootX, even though no weight was set.
    // StabilizeFeet later compares against these stored transforms, so they have to be kept when
    // there is nothing to solve.
    EXPECT_EQ(m_State->m_LeftFootX.t, math::float4(-1, 0, 0, 0));
    EXPECT_EQ(m_State->m_RightFootX.t, math::float4(1, 0, 0, 0));
    // The pose's m_RootX is carried into node 0 of the first human skeleton pose.
    EXPECT_EQ(m_Scratch->m_HumanSkeletonPoses[0]->m_X[0].t, math::float4(0, 1, 0, 0));
    EXPECT_EQ(pose.m_LookAtWeight, math::float4(0, 0, 0, 0));
    for (const human::HumanGoal& goal : pose.m_GoalArray) {
        EXPECT_EQ(goal.m_WeightT, 0.0f);
        EXPECT_EQ(goal.m_WeightR, 0.0f);
    }
}

TEST_F(HumanOutputTest, HumanSkeletonLandsBelowTheAvatarsHumanRoot) {
    // The array maps a human node to an avatar node by ID: human node 0 has ID 11, which is avatar
    // node 1.
    ASSERT_EQ(m_Avatar->m_HumanSkeletonIndexArray[0], 1);
    ASSERT_EQ(m_Avatar->m_HumanSkeletonIndexArray[1], 2);
    ASSERT_NE(m_Result->m_SkeletonPose, nullptr);
    m_State->m_AvatarX.t = math::float4(5, 0, 0, 0);
    // The human root at the origin with the hips one up: in space (0, 1, 0), while the
    // armature sits at (5, 0, 1).
    skeleton::SkeletonPose& local = *m_Scratch->m_HumanSkeletonPoses[0];
    // The hips' default in the avatar pose is (0, 4, 0), so a result with y at 1 must have come
    // from this pose and not from the default.
    local.m_X[1].t = math::float4(0, 1, 0, 0);
    WriteHumanSkeletonPose(*m_Avatar, *m_Input, *m_Result, *m_State, *m_Scratch);
    const skeleton::SkeletonPose& out = *m_Result->m_SkeletonPose;
    // The avatar's root takes m_AvatarX, while the armature keeps its default of one along z below
    // it.
    EXPECT_EQ(out.m_X[0].t, math::float4(5, 0, 0, 0));
    EXPECT_NEAR(out.m_X[1].t.z, 1.0f, 1e-5f);
    const math::float4 hips = out.m_X[2].t;
    // The hips are written relative to the armature. No rotation is set, so the local translation
    // is a plain difference: (0, 1, 0) - (5, 0, 1) = (-5, 1, -1).
    EXPECT_NEAR(hips.x, -5.0f, 1e-5f);
    EXPECT_NEAR(hips.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hips.z, -1.0f, 1e-5f);
}

// A small humanoid (no chest, neck, shoulders, toes, eyes or jaw), its avatar skeleton the
// human skeleton itself.
struct HumanoidNode {
    // Index of the parent's row in kHumanoid, or -1 for the root.
    int32_t parent;
    // Translation relative to the parent, not a position in space.
    math::float4 t;
    // Index into m_HumanBoneIndex, or -1 for a node that is not a human bone.
    int32_t bone;
};
const HumanoidNode kHumanoid[] = {
    {-1, math::float4(0, 0, 0, 0), -1},
    {0, math::float4(0, 1, 0, 0), human::kHips},
    {1, math::float4(-0.1f, -0.05f, 0, 0), human::kLeftUpperLeg},
    {1, math::float4(0.1f, -0.05f, 0, 0), human::kRightUpperLeg},
    {2, math::float4(0, -0.45f, 0, 0), human::kLeftLowerLeg},
    {3, math::float4(0, -0.45f, 0, 0), human::kRightLowerLeg},
    {4, math::float4(0, -0.45f, 0, 0), human::kLeftFoot},
    {5, math::float4(0, -0.45f, 0, 0), human::kRightFoot},
    {1, math::float4(0, 0.2f, 0, 0), human::kSpine},
    {8, math::float4(0, 0.5f, 0, 0), human::kHead},
    {8, math::float4(-0.2f, 0.35f, 0, 0), human::kLeftUpperArm},
    {8, math::float4(0.2f, 0.35f, 0, 0), human::kRightUpperArm},
    {10, math::float4(-0.3f, 0, 0, 0), human::kLeftLowerArm},
    {11, math::float4(0.3f, 0, 0, 0), human::kRightLowerArm},
    {12, math::float4(-0.25f, 0, 0, 0), human::kLeftHand},
    {13, math::float4(0.25f, 0, 0, 0), human::kRightHand},
};
constexpr uint32_t kHumanoidCount = sizeof(kHumanoid) / sizeof(kHumanoid[0]);

TEST_F(AvatarOutputTest, HumanoidRetargetsSolvesAndWritesItsPose) {
    // Chain supplies the node count and the IDs; its straight line of parents is replaced in the
    // loop below.
    skeleton::Skeleton* s = Chain(kHumanoidCount);
    skeleton::SkeletonPose* defaults = Pose(*s);
    auto* h = Make<human::Human>();
    human::Human::Construct(*h);
    for (uint32_t i = 0; i < kHumanoidCount; ++i) {
        s->m_Node[i].m_ParentId = kHumanoid[i].parent;
        defaults->m_X[i].t = kHumanoid[i].t;
        // The root's bone is -1, which would index before the start of the array.
        if (kHumanoid[i].bone >= 0)
            h->m_HumanBoneIndex[kHumanoid[i].bone] = int32_t(i);
    }
    h->m_Skeleton.Set(s);
    h->m_SkeletonPose.Set(defaults);
    // The same skeleton serves as avatar and human, so each ID finds its own index and the two can
    // be compared node by node at the end.
    AvatarConstant* avatar =
        BuildAvatarConstant(s, defaults, nullptr, h, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    scratch->m_ControllerScratch = Make<ControllerScratch>();
    scratch->m_ControllerScratch->m_IKFlag = 1;
    ControllerConstant controller;
    controller.m_LayerCount = 2;

    human::HumanPose& base = *result->m_HumanPoses[0];
    human::HumanPose& pose = *result->m_HumanPoses[1];
    // Without a controller nothing is retargeted.
    scratch->m_HumanSkeletonPoses[0]->m_X[9].t = math::float4(9, 9, 9, 0);
    // The marker on node 9 must survive this call. The next one, with a controller, replaces it
    // with the table's (0, 0.5, 0).
    RetargetHumanPose(*avatar, *input, *result, *state, *scratch, nullptr);
    EXPECT_EQ(scratch->m_HumanSkeletonPoses[0]->m_X[9].t, math::float4(9, 9, 9, 0));
    // The zero pose puts every node at its default translation.
    RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
    EXPECT_EQ(scratch->m_HumanSkeletonPoses[0]->m_X[9].t, kHumanoid[9].t);
    // The full pose becomes the base.
    pose.m_DoFArray[3] = 0.5f;
    // With this flag the muscles of pose 1 are copied into pose 0, which is why base reads 0.5
    // afterwards.
    input->m_FullPoseToBase = true;
    RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
    EXPECT_EQ(base.m_DoFArray[3], 0.5f);

    // A look-at weight solves, then every weight reads 0.
    pose.m_LookAtWeight = math::float4(1, 0.5f, 0.5f, 0.5f);
    pose.m_LookAtPosition = math::float4(0, 1.7f, 3, 0);
    // Goal 2 comes after the two foot goals, so this covers a goal that is not a foot.
    pose.m_GoalArray[2].m_WeightT = 1.0f;
    pose.m_GoalArray[2].m_X.t = math::float4(-0.4f, 1.2f, 0.3f, 0);
    EvaluateAvatarIK(*avatar, *input, *result, *state, *scratch, &controller);
    // Weights are requests for a single evaluation. They are cleared after solving, so a goal that
    // is not set again does not keep pulling.
    EXPECT_EQ(pose.m_LookAtWeight, math::float4(0, 0, 0, 0));
    EXPECT_EQ(pose.m_GoalArray[2].m_WeightT, 0.0f);

    state->m_AvatarX.t = math::float4(0, 0, 2, 0);
    WriteHumanSkeletonPose(*avatar, *input, *result, *state, *scratch);
    const skeleton::SkeletonPose& out = *result->m_SkeletonPose;
    EXPECT_EQ(out.m_X[0].t, math::float4(0, 0, 2, 0));
    // Both poses hold local transforms, so the translations below the hips must agree wherever the
    // avatar stands. Nodes 0 and 1 are left out: the root now carries the avatar's transform, and
    // the hips are expressed relative to it.
    for (uint32_t i = 2; i < kHumanoidCount; ++i) {
        const math::float4& a = out.m_X[i].t;
        const math::float4& b = scratch->m_HumanSkeletonPoses[0]->m_X[i].t;
        EXPECT_NEAR(a.x, b.x, 1e-5f) << i;
        EXPECT_NEAR(a.y, b.y, 1e-5f) << i;
        EXPECT_NEAR(a.z, b.z, 1e-5f) << i;
    }
}

// The upper layers' pose overrides the base only with two layers or more; the full-pose-to-base
// flag makes the pose the base and passes no override.
TEST_F(AvatarOutputTest, RetargetPassesTheOverrideOnlyForSeveralLayers) {
    skeleton::Skeleton* s = Chain(kHumanoidCount);
    skeleton::SkeletonPose* defaults = Pose(*s);
    auto* h = Make<human::Human>();
    human::Human::Construct(*h);
    for (uint32_t i = 0; i < kHumanoidCount; ++i) {
        s->m_Node[i].m_ParentId = kHumanoid[i].parent;
        defaults->m_X[i].t = kHumanoid[i].t;
        if (kHumanoid[i].bone >= 0)
            h->m_HumanBoneIndex[kHumanoid[i].bone] = int32_t(i);
    }
    h->m_Skeleton.Set(s);
    h->m_SkeletonPose.Set(defaults);
    AvatarConstant* avatar =
        BuildAvatarConstant(s, defaults, nullptr, h, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    human::HumanPose& base = *result->m_HumanPoses[0];
    human::HumanPose& pose = *result->m_HumanPoses[1];
    // A reference to the live scratch pose, which each retargeting overwrites. The rotations to
    // compare against are therefore copied into zeroRotations.
    const skeleton::SkeletonPose& local = *scratch->m_HumanSkeletonPoses[0];

    // The local pose of the base's zero muscles, to tell whether the upper pose took effect.
    ControllerConstant controller;
    controller.m_LayerCount = 1;
    RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
    std::vector<math::float4> zeroRotations;
    for (uint32_t i = 0; i < local.m_Count; ++i)
        zeroRotations.push_back(local.m_X[i].q);

    // A muscle of a bone the humanoid has (those of missing bones are folded away).
    int32_t muscle = -1;
    // Takes the first axis of the upper leg that has a muscle; a negative index means that the
    // axis has none.
    for (uint32_t axis = 0; axis < 3 && muscle < 0; ++axis)
        muscle = human::GetBoneMuscle(human::kLeftUpperLeg, axis);
    // Stops the test here, since a negative index would read outside m_DoFArray below.
    ASSERT_GE(muscle, 0);

    struct Case {
        uint32_t layers;
        bool fullPoseToBase;
        float poseMuscle; // what the pose's muscles read afterwards
        float baseMuscle; // and the base's
        bool bent;        // the upper pose's muscles reached the human skeleton
    };
    // With one layer and no flag, pose 1 is rebuilt from the base, so its 0.5 drops to 0 and
    // nothing bends. From two layers on it overrides the base, so it keeps 0.5 and bends the
    // skeleton while the base stays at 0. With the flag the base itself becomes 0.5, whatever the
    // layer count.
    const Case cases[] = {
        {1, false, 0.0f, 0.0f, false}, {2, false, 0.5f, 0.0f, true}, {3, false, 0.5f, 0.0f, true},
        {1, true, 0.5f, 0.5f, true},   {2, true, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases) {
        // Retargeting writes to both poses, so each case has to set all the muscles again or it
        // would start from the previous case's result.
        for (uint32_t m = 0; m < human::kHumanDoFCount; ++m) {
            base.m_DoFArray[m] = 0.0f;
            pose.m_DoFArray[m] = 0.5f;
        }
        controller.m_LayerCount = c.layers;
        input->m_FullPoseToBase = c.fullPoseToBase;
        RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
        EXPECT_EQ(pose.m_DoFArray[muscle], c.poseMuscle) << c.layers << c.fullPoseToBase;
        EXPECT_EQ(base.m_DoFArray[muscle], c.baseMuscle) << c.layers << c.fullPoseToBase;
        bool bent = false;
        for (uint32_t i = 0; i < local.m_Count; ++i) {
            const math::float4 a = local.m_X[i].q, b = zeroRotations[i];
            // Adds up the differences of the four quaternion components for each node. The
            // threshold of 1e-4 lets rounding pass, and one node above it is enough to count as
            // bent.
            bent = bent || std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) +
                                   std::fabs(a.w - b.w) >
                               1e-4f;
        }
        EXPECT_EQ(bent, c.bent) << c.layers << c.fullPoseToBase;
    }
}

TEST_F(AvatarOutputTest, StatesAskingForFeetIKPutTheFeetOnTheirGoals) {
    skeleton::Skeleton* s = Chain(kHumanoidCount);
    skeleton::SkeletonPose* defaults = Pose(*s);
    auto* h = Make<human::Human>();
    human::Human::Construct(*h);
    for (uint32_t i = 0; i < kHumanoidCount; ++i) {
        s->m_Node[i].m_ParentId = kHumanoid[i].parent;
        defaults->m_X[i].t = kHumanoid[i].t;
        if (kHumanoid[i].bone >= 0)
            h->m_HumanBoneIndex[kHumanoid[i].bone] = int32_t(i);
    }
    h->m_Skeleton.Set(s);
    h->m_SkeletonPose.Set(defaults);
    AvatarConstant* avatar =
        BuildAvatarConstant(s, defaults, nullptr, h, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    scratch->m_ControllerScratch = Make<ControllerScratch>();
    scratch->m_ControllerScratch->m_IKFlag = 1;
    ControllerConstant controller;
    controller.m_LayerCount = 1;
    human::HumanPose& pose = *result->m_HumanPoses[1];
    // The left foot's goal a little up and forward of where the leg leaves it (the pose
    // stands the hips near the origin, the foot 0.88 below).
    const math::float4 goal(-0.1f, -0.6f, 0.2f, 0);

    // Distance from the left foot to its goal: [0] when no state asks for foot IK, [1] when one
    // does.
    float misses[2] = {};
    for (bool asked : {false, true}) {
        // Retargeting reads this flag and, when it is set, raises both weights of goals 0 and 1 to
        // 1. That has to happen before EvaluateAvatarIK, which solves by those weights and then
        // clears them.
        scratch->m_StateMachineOutput = asked;
        for (human::HumanGoal& g : pose.m_GoalArray)
            g.m_WeightT = g.m_WeightR = 0.0f;
        pose.m_GoalArray[0].m_X.t = goal;
        RetargetHumanPose(*avatar, *input, *result, *state, *scratch, &controller);
        pose.m_GoalArray[0].m_X.t = goal; // the retargeting rebuilds the goals from the pose
        for (uint32_t g = 0; g < 4; ++g) {
            // Groups as (asked && g < 2) ? 1 : 0, so goals 2 and 3 stay at 0 even when foot IK is
            // asked for.
            const float expected = asked && g < 2 ? 1.0f : 0.0f;
            EXPECT_EQ(pose.m_GoalArray[g].m_WeightT, expected) << asked << g;
            EXPECT_EQ(pose.m_GoalArray[g].m_WeightR, expected) << asked << g;
        }
        EvaluateAvatarIK(*avatar, *input, *result, *state, *scratch, &controller);
        skeleton::SkeletonPose& local = *scratch->m_HumanSkeletonPoses[0];
        skeleton::SkeletonPose& global = *scratch->m_HumanSkeletonPoses[1];
        // IK leaves its result as local transforms in pose 0. They have to be chained down from
        // the root before the foot can be compared with the goal; pose 1 receives the result.
        skeleton::LocalToGlobalPose(*s, local, global);
        const math::float4 foot = global.m_X[6].t;
        // Unasked, the foot is near (-0.1, -0.88, 0), so dy is about -0.28 and dz is -0.2, and the
        // distance is sqrt(0.0784 + 0.04) = 0.344.
        const float dx = foot.x - goal.x, dy = foot.y - goal.y, dz = foot.z - goal.z;
        misses[asked ? 1 : 0] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Unasked, the leg stays as the pose has it (0.34 from the goal); asked, the leg solver
    // bends it toward the goal.
    EXPECT_NEAR(misses[0], 0.344f, 0.01f);
    // The foot has to come at least 0.05 closer, to below about 0.294. Reaching the goal exactly
    // is not required.
    EXPECT_LT(misses[1], misses[0] - 0.05f);
}

TEST_F(AvatarOutputTest, StabilisedFeetStayWhereTheyStoodWhileTheClipsHoldThemStill) {
    skeleton::Skeleton* s = Chain(kHumanoidCount);
    skeleton::SkeletonPose* defaults = Pose(*s);
    auto* h = Make<human::Human>();
    human::Human::Construct(*h);
    for (uint32_t i = 0; i < kHumanoidCount; ++i) {
        s->m_Node[i].m_ParentId = kHumanoid[i].parent;
        defaults->m_X[i].t = kHumanoid[i].t;
        if (kHumanoid[i].bone >= 0)
            h->m_HumanBoneIndex[kHumanoid[i].bone] = int32_t(i);
    }
    h->m_Skeleton.Set(s);
    h->m_SkeletonPose.Set(defaults);
    AvatarConstant* avatar =
        BuildAvatarConstant(s, defaults, nullptr, h, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    auto& goals = result->m_HumanPoses[1]->m_GoalArray;

    const float deg = 0.01745329252f;
    // A rotation of a degrees about y.
    const auto turn = [&](float a) {
        // A quaternion holds the sine and cosine of half the angle, hence the division by 2.
        return math::float4(0, std::sin(a * deg / 2), 0, std::cos(a * deg / 2));
    };
    const math::float4 stoodT(0.3f, 0.0f, 1.0f, 0), stoodQ = turn(0);
    // Position and rotation are held or released separately, so each has its own speed, its own
    // distance from the stored foot and its own expectation.
    struct Case {
        const char* what;
        bool stabilise, first;
        float dt;
        float speedT, speedQ; // of the foot, per second (radians for the turn)
        float offset, angle;  // of the pose's goal from where the foot stood
        bool heldT, heldQ;
    };
    // The rows bracket the limits. Position is held at a speed of 0.09 and an offset of 0.099 but
    // released at 0.5 or 0.11. Rotation is held at 99 degrees per second and 9.9 degrees but
    // released at 110 or 11. "stepping" frees the position and keeps the rotation; "turning" does
    // the reverse.
    const Case cases[] = {
        {"planted", true, false, 0.02f, 0.0f, 0.0f, 0.05f, 5.0f, true, true},
        {"not asked", false, false, 0.02f, 0.0f, 0.0f, 0.05f, 5.0f, false, false},
        {"first evaluation", true, true, 0.02f, 0.0f, 0.0f, 0.05f, 5.0f, false, false},
        {"no time passed", true, false, 0.0f, 0.0f, 0.0f, 0.05f, 5.0f, false, false},
        {"just within reach", true, false, 0.02f, 0.09f, 99.0f * deg, 0.099f, 9.9f, true, true},
        {"stepping", true, false, 0.02f, 0.5f, 0.0f, 0.05f, 5.0f, false, true},
        {"drifted off", true, false, 0.02f, 0.0f, 0.0f, 0.11f, 5.0f, false, true},
        {"turning", true, false, 0.02f, 0.0f, 110.0f * deg, 0.05f, 5.0f, true, false},
        {"turned off", true, false, 0.02f, 0.0f, 0.0f, 0.05f, 11.0f, true, false},
    };
    for (const Case& c : cases) {
        for (int foot : {1, 0}) {
            // The foot argument and the goal index run opposite ways: foot 1 is the left foot with
            // goal 0, foot 0 the right foot with goal 1.
            const int g = foot == 1 ? 0 : 1;
            input->m_StabilizeFeet = c.stabilise;
            input->m_DeltaTime = c.dt;
            state->m_FirstEval = c.first;
            // The transform stored by the previous evaluation, which is what a held foot returns
            // to. On a first evaluation there is no such earlier foot, so that case expects the
            // pose's goal to stay.
            math::xform& stood = foot == 1 ? state->m_LeftFootX : state->m_RightFootX;
            stood.t = stoodT;
            stood.q = stoodQ;
            // The other foot stood elsewhere and moves fast: it must not decide for this one.
            math::xform& other = foot == 1 ? state->m_RightFootX : state->m_LeftFootX;
            other.t = math::float4(5, 5, 5, 0);
            // x and y are the left foot's linear and angular speed, z and w the right foot's. The
            // other foot gets 9 for both, far above the limits, so reading the wrong pair would
            // release a foot that should be held.
            scratch->m_FeetValues = foot == 1 ? math::float4(c.speedT, c.speedQ, 9, 9)
                                              : math::float4(9, 9, c.speedT, c.speedQ);
            const math::float4 poseT(stoodT.x + c.offset, stoodT.y, stoodT.z, 0);
            const math::float4 poseQ = turn(c.angle);
            // All the goals start with the same transform and zero weights, so a change to a goal
            // other than g shows up in the checks below.
            for (human::HumanGoal& goal : goals) {
                goal.m_X.t = poseT;
                goal.m_X.q = poseQ;
                goal.m_WeightT = goal.m_WeightR = 0.0f;
            }
            StabilizeFeet(foot, *avatar, *input, *state, *scratch, *result);
            const human::HumanGoal& goal = goals[g];
            // The foot's weights become 1 in every case, even when stabilising is not asked for.
            // The conditions decide which transform the goal holds, not whether IK follows it.
            EXPECT_EQ(goal.m_WeightT, 1.0f) << c.what << foot;
            EXPECT_EQ(goal.m_WeightR, 1.0f) << c.what << foot;
            // The comparison is exact because a held foot takes the stored transform as it is,
            // with no blending: the goal returns from x = 0.35 to 0.3 in the "planted" case.
            EXPECT_EQ(goal.m_X.t, c.heldT ? stoodT : poseT) << c.what << foot;
            EXPECT_EQ(goal.m_X.q, c.heldQ ? stoodQ : poseQ) << c.what << foot;
            // The other goals are left as the pose has them.
            EXPECT_EQ(goals[1 - g].m_X.t, poseT) << c.what << foot;
            EXPECT_EQ(goals[1 - g].m_WeightT, 0.0f) << c.what << foot;
            EXPECT_EQ(goals[2].m_X.t, poseT) << c.what << foot;
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
