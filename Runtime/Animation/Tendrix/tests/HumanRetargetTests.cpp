// Human pose to skeleton pose on a small humanoid built here (no chest, neck, shoulders,
// toes, eyes or jaw): placement by centre of mass and body orientation, scale, foot length
// offset, folded muscles and the override pose.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::human;
using namespace tendrix::skeleton;
using math::float4;
using math::xform;

struct NodeSpec {
    int32_t parent;
    float4 t;
    int32_t bone;
};

const NodeSpec kNodes[] = {
    {-1, float4(0, 0, 0, 0), -1},
    {0, float4(0, 1, 0, 0), kHips},
    {1, float4(-0.1f, -0.05f, 0, 0), kLeftUpperLeg},
    {1, float4(0.1f, -0.05f, 0, 0), kRightUpperLeg},
    {2, float4(0, -0.45f, 0, 0), kLeftLowerLeg},
    {3, float4(0, -0.45f, 0, 0), kRightLowerLeg},
    {4, float4(0, -0.45f, 0, 0), kLeftFoot},
    {5, float4(0, -0.45f, 0, 0), kRightFoot},
    {1, float4(0, 0.2f, 0, 0), kSpine},
    {8, float4(0, 0.5f, 0, 0), kHead},
    {8, float4(-0.2f, 0.35f, 0, 0), kLeftUpperArm},
    {8, float4(0.2f, 0.35f, 0, 0), kRightUpperArm},
    {10, float4(-0.3f, 0, 0, 0), kLeftLowerArm},
    {11, float4(0.3f, 0, 0, 0), kRightLowerArm},
    {12, float4(-0.25f, 0, 0, 0), kLeftHand},
    {13, float4(0.25f, 0, 0, 0), kRightHand},
};
constexpr uint32_t kCount = sizeof(kNodes) / sizeof(kNodes[0]);

class Humanoid : public ::testing::Test {
protected:
    void SetUp() override {
        memory::InPlaceAllocator arena(m_Buffer.get(), 1 << 15);
        Skeleton* s = memory::Construct<Skeleton>(arena);
        Node* nodes = memory::ConstructArray<Node>(arena, kCount);
        uint32_t* ids = memory::ConstructArray<uint32_t>(arena, kCount);
        Axes* axes = memory::Construct<Axes>(arena);
        axes->m_Length = 0.1f; // the left foot's
        axes->m_Limit.m_Min = float4(-1, -1, -1, 0);
        axes->m_Limit.m_Max = float4(1, 1, 1, 0);
        s->m_Count = kCount;
        s->m_Node.Set(nodes);
        s->m_ID.Set(ids);
        s->m_AxesCount = 1;
        s->m_AxesArray.Set(axes);
        SkeletonPose* defaults = memory::Construct<SkeletonPose>(arena);
        xform* x = memory::ConstructArray<xform>(arena, kCount, 16);
        defaults->m_Count = kCount;
        defaults->m_X.Set(x);
        human = memory::Construct<Human>(arena);
        Human::Construct(*human);
        for (uint32_t i = 0; i < kCount; ++i) {
            nodes[i].m_ParentId = kNodes[i].parent;
            ids[i] = i + 1;
            x[i].t = kNodes[i].t;
            if (kNodes[i].bone >= 0)
                human->m_HumanBoneIndex[kNodes[i].bone] = int32_t(i);
        }
        nodes[6].m_AxesId = 0;
        human->m_Skeleton.Set(s);
        human->m_SkeletonPose.Set(defaults);
        skeleton = s;
        local = CreateSkeletonPose(*s, allocator);
        global = CreateSkeletonPose(*s, allocator);
        HumanPose::Construct(pose);
        HumanPose::Construct(output);
    }
    void TearDown() override {
        DestroySkeletonPose(local, allocator);
        DestroySkeletonPose(global, allocator);
    }
    // The global pose of the result and its centre of mass.
    float4 PlacedCentre() {
        LocalToGlobalPose(*skeleton, *local, *global);
        return CenterOfMass(*human, *global);
    }

    std::unique_ptr<uint8_t[]> m_Buffer{new uint8_t[1 << 15]};
    memory::TendrixAllocator allocator{kMemAnimation};
    Skeleton* skeleton = nullptr;
    Human* human = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    HumanPose pose;
    HumanPose output;
};

void ExpectNear3(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(Humanoid, ZeroPosePutsTheCentreOfMassAtTheRoot) {
    ASSERT_TRUE(ValidateSkeleton(*skeleton));
    EXPECT_TRUE(ValidateHuman(*human));
    HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), output, *local, *global);
    EXPECT_EQ(local->m_X[0], xform());
    EXPECT_EQ(local->m_X[9].q, float4(0, 0, 0, 1));
    EXPECT_EQ(local->m_X[9].t, kNodes[9].t);
    ExpectNear3(PlacedCentre(), float4(0, 0, 0, 0), 1e-5f);
    EXPECT_NEAR(std::fabs(BodyOrientation(*human, *global).w), 1.0f, 1e-6f);
}

TEST_F(Humanoid, RootPlacementScaleAndFootOffset) {
    human->m_Scale = 2.0f;
    pose.m_RootX.t = float4(0.5f, 0.4f, 1.0f, 0);
    pose.m_RootX.q = float4(0, std::sin(0.25f), 0, std::cos(0.25f));
    pose.m_GoalArray[0].m_X.t = float4(0.1f, 0, 0.2f, 0);
    pose.m_GoalArray[2].m_X.t = float4(0.3f, 1, 0, 0);
    HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), output, *local, *global);
    ExpectNear3(output.m_RootX.t, float4(1.0f, 0.8f, 2.0f, 0), 1e-6f);
    ExpectNear3(output.m_GoalArray[2].m_X.t, float4(0.6f, 2, 0, 0), 1e-6f);
    // The left foot goal moves to (-L, 0, 0) of its transform (L not scaled).
    ExpectNear3(output.m_GoalArray[0].m_X.t, float4(0.2f - 0.1f, 0, 0.4f, 0), 1e-6f);
    ExpectNear3(PlacedCentre(), float4(1.0f, 0.8f, 2.0f, 0), 1e-4f);
    EXPECT_NEAR(std::fabs(math::Dot(BodyOrientation(*human, *global), pose.m_RootX.q)), 1.0f,
                1e-5f);

    // An avatar transform carries root and goals.
    xform avatar;
    avatar.t = float4(10, 0, 0, 0);
    HumanPoseToSkeletonPose(*human, pose, nullptr, avatar, output, *local, *global);
    ExpectNear3(PlacedCentre(), float4(11.0f, 0.8f, 2.0f, 0), 1e-4f);
    ExpectNear3(output.m_GoalArray[2].m_X.t, float4(10.6f, 2, 0, 0), 1e-5f);
}

TEST_F(Humanoid, FoldedMusclesAndOverride) {
    pose.m_DoFArray[3] = 0.5f; // chest front-back onto spine front-back
    pose.m_DoFArray[0] = 0.25f;
    pose.m_DoFArray[34] = 1.0f; // left shoulder down-up: 15 % onto the arm's
    pose.m_DoFArray[35] = 1.0f; // front-back: 28.125 %
    HumanPose folded = pose;
    FoldMissingBoneMuscles(*human, folded);
    EXPECT_EQ(folded.m_DoFArray[0], 0.75f);
    EXPECT_EQ(folded.m_DoFArray[3], 0.0f);
    EXPECT_EQ(folded.m_DoFArray[36], 0.15f);
    EXPECT_EQ(folded.m_DoFArray[37], 0.28125f);
    EXPECT_EQ(folded.m_DoFArray[34], 0.0f);

    // Override: bones from its muscles, root from pose.
    HumanPose other;
    HumanPose::Construct(other);
    other.m_DoFArray[GetBoneMuscle(kHead, 2)] = 0.4f;
    pose.m_RootX.t = float4(0, 0.3f, 0, 0);
    HumanPoseToSkeletonPose(*human, pose, &other, xform(), output, *local, *global);
    EXPECT_NEAR(local->m_X[9].q.z, math::QuatNormalize(float4(0, 0, 0.4f, 1)).z, 1e-6f);
    EXPECT_EQ(local->m_X[0].t, float4(0, 0.3f, 0, 0));
    EXPECT_EQ(output.m_DoFArray[GetBoneMuscle(kHead, 2)], 0.4f);
}

// Every bone mapped to its own node of a flat skeleton at a distinct place; the centres
// follow the centre rules, the lower left arm's from the upper arm to the hand.
TEST(HumanBodyCentres, CentreTableAndMasslessBones) {
    memory::TendrixAllocator allocator(kMemAnimation);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[1 << 14]);
    memory::InPlaceAllocator arena(buffer.get(), 1 << 14);
    Skeleton* s = memory::Construct<Skeleton>(arena);
    Node* nodes = memory::ConstructArray<Node>(arena, kHumanBoneCount);
    uint32_t* ids = memory::ConstructArray<uint32_t>(arena, kHumanBoneCount);
    s->m_Count = kHumanBoneCount;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    Human human;
    Human::Construct(human);
    SkeletonPose* global = CreateSkeletonPose(*s, allocator);
    for (uint32_t b = 0; b < kHumanBoneCount; ++b) {
        ids[b] = b + 1;
        human.m_HumanBoneIndex[b] = int32_t(b);
        global->m_X[b].t = float4(float(b), float(b % 5) * 0.5f, 1.0f / float(b + 1), 0);
    }
    auto P = [&](uint32_t b) { return global->m_X[b].t; };
    auto mix = [](std::initializer_list<std::pair<float4, float>> terms) {
        float4 r(0, 0, 0, 0);
        for (const auto& [p, k] : terms)
            r = float4(r.x + p.x * k, r.y + p.y * k, r.z + p.z * k, 0);
        return r;
    };
    const float third = 1.0f / 3.0f;
    auto expected = [&](uint32_t b) -> float4 {
        switch (b) {
        case kHips:
            return mix({{P(kLeftUpperLeg), third}, {P(kRightUpperLeg), third}, {P(kSpine), third}});
        case kLeftUpperLeg:
            return mix({{P(kLeftUpperLeg), 0.5f}, {P(kLeftLowerLeg), 0.5f}});
        case kRightUpperLeg:
            return mix({{P(kRightUpperLeg), 0.5f}, {P(kRightLowerLeg), 0.5f}});
        case kLeftLowerLeg:
            return mix({{P(kLeftLowerLeg), 0.5f}, {P(kLeftFoot), 0.5f}});
        case kRightLowerLeg:
            return mix({{P(kRightLowerLeg), 0.5f}, {P(kRightFoot), 0.5f}});
        case kSpine:
            if (human.m_HumanBoneIndex[kChest] >= 0)
                return mix({{P(kSpine), 0.5f}, {P(kChest), 0.5f}});
            return mix({{P(kSpine), 0.1f}, {P(kLeftUpperArm), 0.45f}, {P(kRightUpperArm), 0.45f}});
        case kChest:
            if (human.m_HumanBoneIndex[kLeftShoulder] >= 0)
                return mix({{P(kNeck), 0.25f},
                            {P(kChest), 0.25f},
                            {P(kLeftShoulder), 0.25f},
                            {P(kRightShoulder), 0.25f}});
            return mix({{P(kLeftUpperArm), third}, {P(kChest), third}, {P(kRightUpperArm), third}});
        case kNeck:
            return mix({{P(kNeck), 0.5f}, {P(kHead), 0.5f}});
        case kLeftShoulder:
            return mix({{P(kLeftShoulder), 0.5f}, {P(kLeftUpperArm), 0.5f}});
        case kRightShoulder:
            return mix({{P(kRightShoulder), 0.5f}, {P(kRightUpperArm), 0.5f}});
        case kLeftUpperArm:
            return mix({{P(kLeftUpperArm), 0.5f}, {P(kLeftLowerArm), 0.5f}});
        case kRightUpperArm:
            return mix({{P(kRightUpperArm), 0.5f}, {P(kRightLowerArm), 0.5f}});
        case kLeftLowerArm:
            return mix({{P(kLeftUpperArm), 0.5f}, {P(kLeftHand), 0.5f}});
        case kRightLowerArm:
            return mix({{P(kRightLowerArm), 0.5f}, {P(kRightHand), 0.5f}});
        default:
            return P(b);
        }
    };
    auto checkAll = [&](const char* where) {
        SCOPED_TRACE(where);
        for (uint32_t b = 0; b < kHumanBoneCount; ++b)
            if (human.m_HumanBoneIndex[b] >= 0)
                ExpectNear3(BoneCenter(human, *global, b), expected(b), 1e-5f);
    };
    checkAll("every bone");
    human.m_HumanBoneIndex[kLeftShoulder] = -1; // the chest falls back to the arms
    checkAll("no left shoulder");
    human.m_HumanBoneIndex[kChest] = -1; // the spine reaches up to the arms
    checkAll("no chest");

    // Eyes and jaw weigh nothing: moving them leaves the centre of mass where it was.
    const float4 before = CenterOfMass(human, *global);
    for (uint32_t b : {kLeftEye, kRightEye, kJaw})
        global->m_X[b].t = float4(1000, -1000, 1000, 0);
    const float4 after = CenterOfMass(human, *global);
    ExpectNear3(after, before, 1e-5f);
    DestroySkeletonPose(global, allocator);
}

// A whole evaluation from a human pose to skeleton poses: retarget, look-at and goal IK.
TEST_F(Humanoid, LookAtAndGoalIK) {
    SkeletonPose* work = CreateSkeletonPose(*skeleton, allocator);
    HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), output, *local, *global);
    LocalToGlobalPose(*skeleton, *local, *global);
    // Nothing asked: nothing moves.
    SkeletonPose* before = CreateSkeletonPose(*skeleton, allocator);
    CopySkeletonPose(*local, *before);
    ApplyLookAtAndGoals(*human, output, *local, *global, *work);
    for (uint32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(local->m_X[i], before->m_X[i]) << i;

    // Bend the left knee a little so the solver has a plane, then pull the foot to a goal
    // within reach and turn it.
    local->m_X[4].q = math::QuatNormalize(float4(0.15f, 0, 0, 1));
    LocalToGlobalPose(*skeleton, *local, *global);
    const float4 hip = global->m_X[2].t;
    HumanGoal& goal = output.m_GoalArray[kLeftFootGoal];
    goal.m_X.t = float4(hip.x + 0.1f, hip.y - 0.7f, hip.z + 0.2f, 0);
    goal.m_X.q = math::QuatNormalize(float4(0.1f, 0.3f, 0, 1));
    goal.m_WeightT = 1.5f; // acts as 1
    ApplyLookAtAndGoals(*human, output, *local, *global, *work);
    LocalToGlobalPose(*skeleton, *local, *global);
    EXPECT_NEAR(global->m_X[6].t.x, goal.m_X.t.x, 1e-3f);
    EXPECT_NEAR(global->m_X[6].t.y, goal.m_X.t.y, 1e-3f);
    EXPECT_NEAR(global->m_X[6].t.z, goal.m_X.t.z, 1e-3f);
    // The rotation goal: the foot's axes frame takes the goal rotation (the knee, without
    // axes here, takes the twist and may move the foot).
    goal.m_WeightT = 0.0f;
    goal.m_WeightR = 1.0f;
    ApplyLookAtAndGoals(*human, output, *local, *global, *work);
    LocalToGlobalPose(*skeleton, *local, *global);
    EXPECT_NEAR(std::fabs(math::Dot(AxesFrameRotation(*human, 6, global->m_X[6].q), goal.m_X.q)),
                1.0f, 1e-4f);

    // A look-at target to the side turns the head toward it; every value stays finite.
    output.m_LookAtPosition = float4(2, 2, -1, 0);
    output.m_LookAtWeight = float4(0.5f, 1, 1, 1);
    const float4 headBefore = global->m_X[9].q;
    ApplyLookAtAndGoals(*human, output, *local, *global, *work);
    LocalToGlobalPose(*skeleton, *local, *global);
    EXPECT_LT(std::fabs(math::Dot(global->m_X[9].q, headBefore)), 0.9999f);
    for (uint32_t i = 0; i < kCount; ++i)
        for (float f : {global->m_X[i].t.x, global->m_X[i].t.y, global->m_X[i].t.z,
                        global->m_X[i].q.x, global->m_X[i].q.w})
            EXPECT_TRUE(std::isfinite(f)) << i;
    DestroySkeletonPose(before, allocator);
    DestroySkeletonPose(work, allocator);
}

// Goal weights are clamped to 0..1: above 1 a goal acts as at 1, at or below 0 it is skipped
// (the pose comes out as with no goal at all).
TEST_F(Humanoid, GoalWeightsOutsideZeroToOneActAsTheirBounds) {
    SkeletonPose* work = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* start = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* result = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* reference = CreateSkeletonPose(*skeleton, allocator);
    HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), output, *local, *global);
    local->m_X[4].q = math::QuatNormalize(float4(0.15f, 0, 0, 1));
    CopySkeletonPose(*local, *start);
    LocalToGlobalPose(*skeleton, *start, *global);
    const float4 hip = global->m_X[2].t;
    HumanGoal& goal = output.m_GoalArray[kLeftFootGoal];
    goal.m_X.t = float4(hip.x + 0.1f, hip.y - 0.7f, hip.z + 0.2f, 0);
    goal.m_X.q = math::QuatNormalize(float4(0.1f, 0.3f, 0, 1));
    auto run = [&](float weightT, float weightR, SkeletonPose& into) {
        CopySkeletonPose(*start, *local);
        LocalToGlobalPose(*skeleton, *local, *global);
        goal.m_WeightT = weightT;
        goal.m_WeightR = weightR;
        ApplyLookAtAndGoals(*human, output, *local, *global, *work);
        CopySkeletonPose(*local, into);
    };
    const struct {
        float weightT, weightR, sameAsT, sameAsR;
    } cases[] = {
        {2.0f, 0.0f, 1.0f, 0.0f},  {0.0f, 3.0f, 0.0f, 1.0f},  {1.5f, 1.5f, 1.0f, 1.0f},
        {-0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {-2.0f, -2.0f, 0.0f, 0.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.weightT << " " << test.weightR);
        run(test.weightT, test.weightR, *result);
        run(test.sameAsT, test.sameAsR, *reference);
        for (uint32_t i = 0; i < kCount; ++i)
            EXPECT_EQ(result->m_X[i], reference->m_X[i]) << i;
    }
    // Without any goal nothing moved: the skipped goals left the start pose.
    for (uint32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(result->m_X[i], start->m_X[i]) << i;
    DestroySkeletonPose(reference, allocator);
    DestroySkeletonPose(result, allocator);
    DestroySkeletonPose(start, allocator);
    DestroySkeletonPose(work, allocator);
}

TEST(HumanIKParts, LookAtBoneRotationTurnsTheLook) {
    // A bone at the origin looking along +x (axis given negated) toward a target on +y.
    xform bone;
    const float4 r =
        LookAtBoneRotation(bone, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(-1, 0, 0, 0),
                           float4(0, 3, 0, 0), float4(1, 1, 1, 1));
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(r.z, h, 1e-5f);
    EXPECT_NEAR(r.w, h, 1e-5f);
    const float4 half =
        LookAtBoneRotation(bone, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(-1, 0, 0, 0),
                           float4(0, 3, 0, 0), float4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(half.z, math::QuatNormalize(float4(0, 0, 0.5f * h, h)).z, 1e-5f);
    // Target at the pivot: no turn, no NaN.
    EXPECT_EQ(LookAtBoneRotation(bone, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(-1, 0, 0, 0),
                                 float4(0, 0, 0, 0), float4(1, 1, 1, 1)),
              float4(0, 0, 0, 1));
}

TEST(HumanValidation, RequiredBones) {
    Human h;
    Human::Construct(h);
    EXPECT_FALSE(ValidateHuman(h)); // no skeleton, no bones
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
