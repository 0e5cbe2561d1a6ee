// The human vocabulary, the Human and HumanPose defaults and the pose algebra.
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/XformMath.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::human;
using math::float4;
using math::xform;

// Checks the muscle, bone, goal and mask tables against each other, then runs the HumanPose
// operations on poses whose results can be worked out by hand. Poses come from fixed-seed
// generators, so a failure repeats on the same standard library. Plain copies, resets and sign
// flips are compared exactly, while blends and transform products get a small tolerance. Within a
// test, later steps often reuse the pose left by earlier ones, so the order of the calls matters.
void ExpectNear4(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Rotations are compared lane by lane, so q and -q fail here although they turn the same way.
// Callers therefore also check the sign a function returns.
void ExpectNearXform(const xform& a, const xform& b, float tolerance) {
    ExpectNear4(a.t, b.t, tolerance);
    ExpectNear4(a.q, b.q, tolerance);
    ExpectNear4(a.s, b.s, tolerance);
}

// The order in which the four draws are evaluated is unspecified, so the lanes may differ between
// compilers. Tests must compare against the pose they drew, not against stored numbers.
float4 RandomQuat(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1, 1);
    return math::QuatNormalize(float4(d(rng), d(rng), d(rng), d(rng)));
}

// Construct runs first because the draws leave some fields alone, such as the rotation weights and
// the look-at values; these keep their defaults.
HumanPose RandomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1, 1);
    HumanPose p;
    HumanPose::Construct(p);
    p.m_RootX.t = float4(d(rng), d(rng), d(rng), 0);
    p.m_RootX.q = RandomQuat(rng);
    for (HumanGoal& g : p.m_GoalArray) {
        g.m_X.t = float4(d(rng), d(rng), d(rng), 0);
        g.m_X.q = RandomQuat(rng);
        // Nonzero, so that a copy which wrongly clears goal weights shows up.
        g.m_WeightT = 0.5f;
    }
    for (float& m : p.m_DoFArray)
        m = d(rng);
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        p.m_LeftHandPose.m_DoFArray[i] = d(rng);
        p.m_RightHandPose.m_DoFArray[i] = d(rng);
    }
    return p;
}

TEST(HumanDescription, TablesAndDefaults) {
    Human human;
    Human::Construct(human);
    float sum = 0.0f;
    for (uint32_t b = 0; b < kHumanBoneCount; ++b) {
        sum += human.m_HumanBoneMass[b];
        EXPECT_EQ(human.m_HumanBoneIndex[b], -1);
        EXPECT_EQ(human.m_ColliderIndex[b], -1);
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_EQ(human.m_HumanBoneMass[kLeftEye], 0.0f);
    EXPECT_NEAR(human.m_HumanBoneMass[kChest], 24.0f / 82.5f, 1e-7f);
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);

    // Every muscle once; the x and y holes match the two bit sets.
    std::set<int32_t> seen;
    for (uint32_t b = 0; b < kHumanBoneCount; ++b) {
        // Bit b of each mask says whether bone b has a muscle on that axis. Bone 3 has its bit set
        // in the x mask but clear in the y mask, so it has an x muscle and no y muscle.
        EXPECT_EQ(GetBoneMuscle(b, 0) >= 0, ((0x1E79Eu >> b) & 1u) != 0) << b;
        EXPECT_EQ(GetBoneMuscle(b, 1) >= 0, ((0xE67FE6u >> b) & 1u) != 0) << b;
        EXPECT_EQ(GetBoneMuscle(b, 2) >= 0, b != kHips) << b;
        for (uint32_t a = 0; a < 3; ++a)
            if (GetBoneMuscle(b, a) >= 0) {
                // insert reports false for a muscle already seen. Together with the size check
                // below, this catches both shared and missing muscles.
                EXPECT_TRUE(seen.insert(GetBoneMuscle(b, a)).second);
            }
    }
    EXPECT_EQ(seen.size(), size_t(kHumanDoFCount));
    EXPECT_STREQ(GetBoneName(kJaw), "Jaw");
    EXPECT_STREQ(GetMuscleName(25), "Left Toes Up-Down");
    EXPECT_STREQ(GetMuscleName(GetBoneMuscle(kRightUpperArm, 0)), "Right Arm Twist In-Out");
    const float4 offset = GoalOrientationOffset(kLeftHandGoal);
    uint32_t bits;
    // Comparing the stored bits pins the constant to its last place, which a tolerance would not.
    std::memcpy(&bits, &offset.x, 4);
    EXPECT_EQ(bits, 0x3F3504F7u);
    EXPECT_EQ(GetGoalInfo(kRightFootGoal).middle, uint32_t(kRightLowerLeg));

    const HumanPoseMask full = FullHumanPoseMask();
    EXPECT_EQ(MaskHasLegMuscles(full), 1);
    HumanPoseMask noRightToes = full;
    // Muscle k sits at mask bit 1 + k, so muscle 33 is bit 34, which is bit 2 of the second word.
    // Clearing this one bit is enough to make the leg test fail.
    noRightToes.word1 &= ~(1u << (34 - 32));
    EXPECT_EQ(MaskHasLegMuscles(noRightToes), 0);

    HumanPose pose;
    // Dirty values first, so that the reset by Construct is visible.
    pose.m_DoFArray[3] = 5;
    pose.m_LookAtWeight = float4(1, 1, 1, 1);
    HumanPose::Construct(pose);
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight, float4(0, 0, 0, 0));
    EXPECT_EQ(pose.m_GoalArray[2].m_X, xform());
    EXPECT_EQ(pose.m_GoalArray[2].m_WeightR, 0.0f);
}

TEST(HumanPoseAlgebra, Blend) {
    HumanPose out;
    // With no inputs the sums stay zero, scale included, but the rotation must still be a valid
    // quaternion, hence the identity.
    HumanPose::Blend(out, nullptr, nullptr, 0);
    EXPECT_EQ(out.m_DoFArray[7], 0.0f);
    EXPECT_EQ(out.m_RootX.t, float4(0, 0, 0, 0));
    EXPECT_EQ(out.m_RootX.s, float4(0, 0, 0, 0));
    EXPECT_EQ(out.m_RootX.q, float4(0, 0, 0, 1));

    std::mt19937 rng(8);
    HumanPose a = RandomPose(rng);
    const HumanPose* one[] = {&a};
    const float half[] = {0.5f};
    // Weights are not rescaled to total 1: at 0.5 a muscle of 0.8 becomes 0.4.
    HumanPose::Blend(out, one, half, 1);
    EXPECT_NEAR(out.m_DoFArray[7], a.m_DoFArray[7] * 0.5f, 1e-6f);
    EXPECT_NEAR(out.m_LeftHandPose.m_DoFArray[3], a.m_LeftHandPose.m_DoFArray[3] * 0.5f, 1e-6f);
    ExpectNear4(out.m_RootX.t,
                float4(a.m_RootX.t.x * 0.5f, a.m_RootX.t.y * 0.5f, a.m_RootX.t.z * 0.5f, 0), 1e-6f);
    const float4 q = a.m_RootX.q;
    // The missing half of the weight goes to the identity rotation, which adds 0.5 to w before
    // normalising.
    ExpectNear4(out.m_RootX.q,
                math::QuatNormalize(float4(0.5f * q.x, 0.5f * q.y, 0.5f * q.z, 0.5f * q.w + 0.5f)),
                1e-6f);

    // q and -q at equal weights: q.
    HumanPose b = a;
    // A plain weighted sum would cancel to zero here, so Blend has to align the signs before
    // adding.
    b.m_RootX.q = float4(-q.x, -q.y, -q.z, -q.w);
    const HumanPose* two[] = {&a, &b};
    const float equal[] = {0.5f, 0.5f};
    HumanPose::Blend(out, two, equal, 2);
    ExpectNear4(out.m_RootX.q, q, 1e-6f);
}

TEST(HumanPoseAlgebra, CopiesLayersAndDifferences) {
    std::mt19937 rng(12);
    const HumanPose source = RandomPose(rng);
    HumanPose d = RandomPose(rng);
    d.m_LookAtWeight = float4(0.1f, 0.2f, 0.3f, 0.4f);
    // An empty mask resets the unselected transforms and muscles instead of keeping them; goal
    // weights and look-at weights stay.
    HumanPose::MaskedCopy(d, source, HumanPoseMask());
    EXPECT_EQ(d.m_RootX, xform());
    EXPECT_EQ(d.m_GoalArray[1].m_X, xform());
    EXPECT_EQ(d.m_DoFArray[10], 0.0f);
    EXPECT_EQ(d.m_RightHandPose.m_DoFArray[10], 0.0f);
    EXPECT_EQ(d.m_GoalArray[1].m_WeightT, 0.5f);
    EXPECT_EQ(d.m_LookAtWeight, float4(0.1f, 0.2f, 0.3f, 0.4f));
    HumanPoseMask some;
    // Bit 0 selects the root and bit 11 muscle 10. Muscle 11 is checked as the unselected
    // neighbour.
    some.word0 = 1u | (1u << (1 + 10));
    some.word1 = 1u << (kMaskLeftHandBit - 32);
    HumanPose::MaskedCopy(d, source, some);
    EXPECT_EQ(d.m_RootX, source.m_RootX);
    EXPECT_EQ(d.m_DoFArray[10], source.m_DoFArray[10]);
    EXPECT_EQ(d.m_DoFArray[11], 0.0f);
    EXPECT_EQ(d.m_LeftHandPose.m_DoFArray[5], source.m_LeftHandPose.m_DoFArray[5]);

    // Override: 1.2 copies exactly, 0 changes nothing.
    HumanPose o = RandomPose(rng);
    const HumanPose before = o;
    HumanPose::BlendLayerOverride(o, source, 0.0f, FullHumanPoseMask());
    EXPECT_EQ(o.m_RootX, before.m_RootX);
    EXPECT_EQ(o.m_GoalArray[3].m_X, before.m_GoalArray[3].m_X);
    for (uint32_t k = 0; k < kHumanDoFCount; ++k)
        EXPECT_EQ(o.m_DoFArray[k], before.m_DoFArray[k]);
    HumanPose::BlendLayerOverride(o, source, 1.2f, FullHumanPoseMask());
    EXPECT_EQ(o.m_GoalArray[3].m_X, source.m_GoalArray[3].m_X);
    EXPECT_EQ(o.m_DoFArray[40], source.m_DoFArray[40]);
    // The pose equals the source after the previous call, so half weight toward the old pose gives
    // the midpoint.
    HumanPose::BlendLayerOverride(o, before, 0.5f, FullHumanPoseMask());
    EXPECT_NEAR(o.m_DoFArray[40], 0.5f * (source.m_DoFArray[40] + before.m_DoFArray[40]), 1e-6f);

    // Additive at 1: muscles added, transforms multiplied by the source's.
    HumanPose add = before;
    HumanPose::BlendLayerAdditive(add, source, 1.0f, FullHumanPoseMask());
    EXPECT_NEAR(add.m_DoFArray[2], before.m_DoFArray[2] + source.m_DoFArray[2], 1e-6f);
    xform unitSource = source.m_RootX;
    // The expected product uses unit scale, so the source's scale plays no part in it.
    unitSource.s = float4(1, 1, 1, 1);
    ExpectNearXform(add.m_RootX, math::XformMul(before.m_RootX, unitSource), 1e-5f);

    // Subtract(a, a) is the identity; Add(identity, x) is x.
    HumanPose diff;
    HumanPose::Subtract(diff, source, source);
    ExpectNearXform(diff.m_RootX, xform(), 1e-5f);
    ExpectNearXform(diff.m_GoalArray[2].m_X, xform(), 1e-5f);
    EXPECT_EQ(diff.m_DoFArray[30], 0.0f);
    HumanPose identity;
    HumanPose::Construct(identity);
    HumanPose sum;
    HumanPose::Add(sum, identity, source);
    ExpectNearXform(sum.m_RootX, source.m_RootX, 1e-5f);
    // Adding to zero does not round, so the muscle can match exactly while the transform needs a
    // tolerance.
    EXPECT_EQ(sum.m_DoFArray[30], source.m_DoFArray[30]);

    HumanPose weighted;
    HumanPose::Weight(weighted, source, 0.0f);
    ExpectNear4(weighted.m_RootX.t, float4(0, 0, 0, 0), 0.0f);
    // Either sign of w is the identity rotation.
    EXPECT_NEAR(std::fabs(weighted.m_RootX.q.w), 1.0f, 1e-6f);
    EXPECT_EQ(weighted.m_DoFArray[1], 0.0f);
}

TEST(HumanPoseAlgebra, MirrorTwiceRestores) {
    std::mt19937 rng(21);
    for (int i = 0; i < 20; ++i) {
        const HumanPose p = RandomPose(rng);
        HumanPose m = p;
        HumanPose::Mirror(m);
        // Paired side muscles swap without a sign change, muscle 1 on the body's middle flips its
        // sign, and muscle 0 stays.
        EXPECT_EQ(m.m_DoFArray[18], p.m_DoFArray[26]);
        EXPECT_EQ(m.m_DoFArray[1], -p.m_DoFArray[1]);
        EXPECT_EQ(m.m_DoFArray[0], p.m_DoFArray[0]);
        EXPECT_EQ(m.m_LeftHandPose.m_DoFArray[4], p.m_RightHandPose.m_DoFArray[4]);
        // Goals 0 and 1 trade places and their x is negated, so both steps show in one comparison.
        EXPECT_EQ(m.m_GoalArray[0].m_X.t.x, -p.m_GoalArray[1].m_X.t.x);
        EXPECT_EQ(m.m_GoalArray[0].m_WeightT, p.m_GoalArray[0].m_WeightT);
        HumanPose::Mirror(m);
        // Swaps and sign flips lose no bits, so two mirrors must give back the exact muscles.
        for (uint32_t k = 0; k < kHumanDoFCount; ++k)
            EXPECT_EQ(m.m_DoFArray[k], p.m_DoFArray[k]);
        ExpectNearXform(m.m_RootX, p.m_RootX, 1e-6f);
        for (uint32_t k = 0; k < kGoalCount; ++k)
            ExpectNearXform(m.m_GoalArray[k].m_X, p.m_GoalArray[k].m_X, 1e-6f);
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
