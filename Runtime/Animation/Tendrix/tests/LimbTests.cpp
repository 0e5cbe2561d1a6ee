// Skeleton axes (values <-> rotations, bone-axis alignment) and the two-bone limb (stretch,
// law-of-cosines solve checked in double), with finite results for degenerate limbs.
#include <cmath>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "Animation/Tendrix/Hand.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/LimbSolver.h"
#include "Animation/Tendrix/SkeletonAxes.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/TwistDistribution.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::skeleton;
using math::float4;
using math::xform;
using memory::TendrixAllocator;

// A chain of n nodes (each the child of the one before), optionally with one Axes record
// used by every node but the root.
class Chain {
public:
    explicit Chain(uint32_t n, const Axes* axes = nullptr)
        : m_Buffer(new uint8_t[8192]), m_Allocator(m_Buffer.get(), 8192) {
        skeleton = memory::Construct<Skeleton>(m_Allocator);
        Node* nodes = memory::ConstructArray<Node>(m_Allocator, n);
        uint32_t* ids = memory::ConstructArray<uint32_t>(m_Allocator, n);
        for (uint32_t i = 0; i < n; ++i) {
            nodes[i].m_ParentId = int32_t(i) - 1;
            ids[i] = i + 1;
        }
        skeleton->m_Count = n;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        if (axes != nullptr) {
            Axes* a = memory::Construct<Axes>(m_Allocator);
            *a = *axes;
            skeleton->m_AxesCount = 1;
            skeleton->m_AxesArray.Set(a);
            for (uint32_t i = 1; i < n; ++i)
                nodes[i].m_AxesId = 0;
        }
        pose = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
    }
    ~Chain() {
        DestroySkeletonPose(pose, allocator);
        DestroySkeletonPose(global, allocator);
    }
    // Blob records that point at the skeleton live in the same region.
    template <class T> T* New() { return memory::Construct<T>(m_Allocator); }

    TendrixAllocator allocator{kMemAnimation};
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
    SkeletonPose* global = nullptr;

private:
    std::unique_ptr<uint8_t[]> m_Buffer;
    memory::InPlaceAllocator m_Allocator;
};

Axes MakeAxes(uint32_t type, float min, float max) {
    Axes a;
    a.m_Type = type;
    a.m_Limit.m_Min = float4(min, min, min, 0);
    a.m_Limit.m_Max = float4(max, max, max, 0);
    return a;
}

void ExpectNear4(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

float4 AxisAngle(float x, float y, float z, float angle) {
    return float4(x * std::sin(angle / 2), y * std::sin(angle / 2), z * std::sin(angle / 2),
                  std::cos(angle / 2));
}

TEST(SkeletonAxes, NodeWithoutAxes) {
    Chain c(2);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(0.3f, 0.2f, 0.1f, 7.0f), 1);
    ExpectNear4(c.pose->m_X[1].q, float4(0.28098f, 0.18732f, 0.09366f, 0.93659f), 1e-5f);
    float4 back;
    NodeRotationToDoF(back, *c.skeleton, *c.pose, 1);
    ExpectNear4(back, float4(0.3f, 0.2f, 0.1f, 0.0f), 1e-5f);
}

// The tangent is a rational approximation: angles agree to about 1e-4 rad.
TEST(SkeletonAxes, LimitsSignsAndTypes) {
    Axes x0 = MakeAxes(0, -0.5f, 0.8f);
    Chain c(2, &x0);
    struct Case {
        float4 v;
        float4 q;
    };
    const Case cases[] = {
        {float4(1, 0, 0, 0), AxisAngle(1, 0, 0, 0.8f)},
        {float4(-1, 0, 0, 0), AxisAngle(1, 0, 0, -0.5f)},
        {float4(0, 0.5f, 0, 0), AxisAngle(0, 1, 0, 0.4f)},
    };
    for (const Case& k : cases) {
        DoFToNodeRotation(*c.skeleton, *c.pose, k.v, 1);
        ExpectNear4(c.pose->m_X[1].q, k.q, 2e-4f);
    }
    // A zero limit on the value's side gives 0; a minimum above 0 passes a negative value.
    c.skeleton->m_AxesArray[0].m_Limit.m_Min = float4(0.0f, 0.3f, 0, 0);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(-1, -0.2f, 0, 0), 1);
    ExpectNear4(c.pose->m_X[1].q, AxisAngle(0, 1, 0, -0.2f), 2e-4f);
    // A negative sign lane mirrors that axis.
    c.skeleton->m_AxesArray[0] = MakeAxes(0, -1, 1);
    c.skeleton->m_AxesArray[0].m_Sgn = float4(-1, 1, 1, 1);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(0.5f, 0, 0, 0), 1);
    ExpectNear4(c.pose->m_X[1].q, AxisAngle(1, 0, 0, -0.5f), 2e-4f);
    // ... but not for type 3 (Euler angles as they are).
    c.skeleton->m_AxesArray[0].m_Type = 3;
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(0.5f, 0, 0, 0), 1);
    ExpectNear4(c.pose->m_X[1].q, AxisAngle(1, 0, 0, 0.5f), 1e-6f);
    // Type 3 at +90 degrees about y: the second singular case.
    c.pose->m_X[1].q = AxisAngle(0, 1, 0, 1.57079637f);
    float4 angles;
    NodeRotationToDoF(angles, *c.skeleton, *c.pose, 1);
    ExpectNear4(angles, float4(0, 1.57079637f, 0, 0), 1e-5f);
}

TEST(SkeletonAxes, RoundTripsAndTwistOrder) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (uint32_t type : {0u, 1u, 2u}) {
        Axes axes = MakeAxes(type, -1.2f, 0.9f);
        axes.m_PreQ = math::QuatNormalize(float4(0.1f, 0.2f, -0.1f, 1));
        axes.m_PostQ = math::QuatNormalize(float4(-0.2f, 0.1f, 0.3f, 1));
        axes.m_Sgn = float4(1, -1, 1, 1);
        Chain c(2, &axes);
        for (int i = 0; i < 50; ++i) {
            const float4 v(d(rng), d(rng), d(rng), 0);
            DoFToNodeRotation(*c.skeleton, *c.pose, v, 1);
            float4 back;
            NodeRotationToDoF(back, *c.skeleton, *c.pose, 1);
            ExpectNear4(back, v, 1e-3f);
        }
    }
    for (float4 v : {float4(0.7f, 0, 0, 0), float4(0, 0.4f, -0.3f, 0)}) {
        Axes t1 = MakeAxes(1, -1, 1), t2 = MakeAxes(2, -1, 1);
        Chain c1(2, &t1), c2(2, &t2);
        DoFToNodeRotation(*c1.skeleton, *c1.pose, v, 1);
        DoFToNodeRotation(*c2.skeleton, *c2.pose, v, 1);
        ExpectNear4(c1.pose->m_X[1].q, c2.pose->m_X[1].q, 1e-6f);
    }
}

TEST(SkeletonAxes, AlignBoneAxis) {
    Axes axes = MakeAxes(0, -1, 1);
    Chain c(2, &axes);
    const float4 target = AxisAngle(0, 1, 0, 0.6f);
    float4 p(0, 0, 0, 1);
    AlignBoneAxis(*c.skeleton, target, p, 1);
    ExpectNear4(p, target, 1e-6f);
    float4 same = target;
    AlignBoneAxis(*c.skeleton, target, same, 1);
    ExpectNear4(same, target, 1e-6f);
    // Opposite bone axes: a half turn, finite.
    float4 q(0, 0, 0, 1);
    AlignBoneAxis(*c.skeleton, AxisAngle(0, 0, 1, 3.14159265f), q, 1);
    for (float f : {q.x, q.y, q.z, q.w})
        EXPECT_TRUE(std::isfinite(f));
    EXPECT_NEAR(q.w, 0.0f, 1e-3f);
    // No axes: unchanged.
    Chain bare(2);
    float4 r(0, 0, 0, 1);
    AlignBoneAxis(*bare.skeleton, target, r, 1);
    EXPECT_EQ(r, float4(0, 0, 0, 1));
}

// Root, top at the origin, middle and end one unit along x, the middle bent 0.5 rad about z.
void MakeLimb(Chain& c) {
    c.pose->m_X[2].t = float4(1, 0, 0, 0);
    c.pose->m_X[2].q = AxisAngle(0, 0, 1, 0.5f);
    c.pose->m_X[3].t = float4(1, 0, 0, 0);
    LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
}

double Distance(const float4& a, const float4& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(TwoBoneLimb, ReachesOrPointsAtTheTarget) {
    Chain c(4);
    MakeLimb(c);
    const float4 near(0.3f, 1.2f, std::sqrt(1.5f * 1.5f - 0.09f - 1.44f), 0);
    SolveTwoBoneLimb(*c.skeleton, 1, 2, 3, near, 1.0f, *c.pose, *c.global);
    LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
    EXPECT_NEAR(Distance(c.global->m_X[3].t, near), 0.0, 1e-4);
    // The interior angle matches the law of cosines: l1 = l2 = 1, lt = 1.5.
    const double interior = std::acos((1.0 + 1.0 - 2.25) / 2.0);
    EXPECT_NEAR(Distance(c.global->m_X[1].t, c.global->m_X[3].t), 2.0 * std::sin(interior / 2),
                1e-4);
    // Translations survive the solve up to rounding.
    ExpectNear4(c.pose->m_X[2].t, float4(1, 0, 0, 0), 1e-6f);
    ExpectNear4(c.pose->m_X[3].t, float4(1, 0, 0, 0), 1e-6f);

    Chain far(4);
    MakeLimb(far);
    const float4 away(0, 3, 0, 0);
    SolveTwoBoneLimb(*far.skeleton, 1, 2, 3, away, 1.0f, *far.pose, *far.global);
    LocalToGlobalPose(*far.skeleton, *far.pose, *far.global);
    EXPECT_NEAR(Distance(far.global->m_X[3].t, float4(0, 2, 0, 0)), 0.0, 1e-4);
    EXPECT_NEAR(Distance(far.global->m_X[3].t, away), 1.0, 1e-4);
}

TEST(TwoBoneLimb, WeightZeroKeepsTheRotations) {
    Chain c(4);
    MakeLimb(c);
    const float4 qa0 = c.pose->m_X[1].q, qb0 = c.pose->m_X[2].q;
    SolveTwoBoneLimb(*c.skeleton, 1, 2, 3, float4(0, 1.5f, 0, 0), 0.0f, *c.pose, *c.global);
    EXPECT_NEAR(std::fabs(math::Dot(c.pose->m_X[1].q, qa0)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(math::Dot(c.pose->m_X[2].q, qb0)), 1.0f, 1e-5f);
}

// q0 + t (sign q1 - q0), normalised, in double: the weighted blend of both joints.
float4 WeightedToward(const float4& q0, const float4& q1, double t) {
    const double dot =
        double(q0.x) * q1.x + double(q0.y) * q1.y + double(q0.z) * q1.z + double(q0.w) * q1.w;
    const double s = dot < 0 ? -1.0 : 1.0;
    double r[4] = {q0.x + t * (s * q1.x - q0.x), q0.y + t * (s * q1.y - q0.y),
                   q0.z + t * (s * q1.z - q0.z), q0.w + t * (s * q1.w - q0.w)};
    const double len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
    return float4(float(r[0] / len), float(r[1] / len), float(r[2] / len), float(r[3] / len));
}

TEST(TwoBoneLimb, HalfWeightBlendsBothJoints) {
    const float4 target(0.2f, 1.1f, 0.6f, 0);
    Chain full(4);
    MakeLimb(full);
    const float4 qa0 = full.pose->m_X[1].q, qb0 = full.pose->m_X[2].q;
    SolveTwoBoneLimb(*full.skeleton, 1, 2, 3, target, 1.0f, *full.pose, *full.global);
    const float4 bent = full.pose->m_X[2].q; // the solved middle, whatever the weight

    Chain half(4);
    MakeLimb(half);
    SolveTwoBoneLimb(*half.skeleton, 1, 2, 3, target, 0.5f, *half.pose, *half.global);
    const float4 middle = half.pose->m_X[2].q;
    EXPECT_NEAR(std::fabs(math::Dot(middle, WeightedToward(qb0, bent, 0.5))), 1.0f, 1e-5f);

    // The top aims the half-bent limb at the target, then returns (1 - 0.5)^4 of the way.
    Chain aimed(4);
    MakeLimb(aimed);
    aimed.pose->m_X[2].q = middle;
    LocalToGlobalPose(*aimed.skeleton, *aimed.pose, *aimed.global);
    const float4 a = aimed.global->m_X[1].t, end = aimed.global->m_X[3].t;
    auto unit = [](const float4& v) {
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return float4(v.x / len, v.y / len, v.z / len, 0);
    };
    const float4 arc = ShortestArc(unit(math::Sub(end, a)), unit(math::Sub(target, a)));
    const float4 aim = math::QuatNormalize(math::QuatMul(arc, qa0)); // the root is the identity
    EXPECT_NEAR(std::fabs(math::Dot(half.pose->m_X[1].q, WeightedToward(aim, qa0, 0.0625))), 1.0f,
                1e-5f);
    // Not the fully aimed top: the weight held part of the old rotation.
    EXPECT_LT(std::fabs(math::Dot(half.pose->m_X[1].q, aim)), 1.0f - 1e-6f);
}

TEST(TwoBoneLimb, DegenerateLimbsStayFinite) {
    struct Case {
        float bend;
        float4 target;
    };
    const Case cases[] = {
        {0.0f, float4(0, 1.5f, 0, 0)},   // straight middle joint: no bend plane
        {0.5f, float4(0, 0, 0, 0)},      // target at the top node
        {0.5f, float4(-2, -0.5f, 0, 0)}, // target behind the limb
        {0.0f, float4(-1, 0, 0, 0)},     // straight and exactly opposite
    };
    for (const Case& k : cases) {
        Chain c(4);
        MakeLimb(c);
        c.pose->m_X[2].q = AxisAngle(0, 0, 1, k.bend);
        LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
        SolveTwoBoneLimb(*c.skeleton, 1, 2, 3, k.target, 1.0f, *c.pose, *c.global);
        LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
        for (uint32_t n = 0; n < 4; ++n)
            for (float f : {c.global->m_X[n].t.x, c.global->m_X[n].t.y, c.global->m_X[n].t.z,
                            c.global->m_X[n].q.x, c.global->m_X[n].q.y, c.global->m_X[n].q.z,
                            c.global->m_X[n].q.w})
                EXPECT_TRUE(std::isfinite(f)) << k.bend << " node " << n;
    }
}

TEST(TwoBoneLimb, StretchTable) {
    struct Case {
        float distance, factor;
    };
    const Case cases[] = {
        {1.8f, 1.0f}, {1.9f, 1.00625f}, {2.0f, 1.025f}, {2.2f, 1.1f}, {3.0f, 1.1f}};
    for (const Case& k : cases) {
        Chain c(4);
        MakeLimb(c);
        StretchLimb(*c.skeleton, 1, 2, 3, float4(0, k.distance, 0, 0),
                    float4(0.1f, 0.1f, 0.1f, 0.1f), *c.pose, *c.global);
        EXPECT_NEAR(c.pose->m_X[2].t.x, k.factor, 1e-5f) << k.distance;
        EXPECT_NEAR(c.pose->m_X[3].t.x, k.factor, 1e-5f) << k.distance;
    }
}

TEST(Hands, VocabularyDefaultsAndFingerRotations) {
    EXPECT_STREQ(hand::FingerName(4), "Little");
    EXPECT_STREQ(hand::PhalanxName(1), "Intermediate");
    EXPECT_STREQ(hand::FingerMuscleName(3), "3 Stretched");

    // Five fingers of three phalanges on nodes 1..15 of a 16-node chain, no axes.
    Chain c(16);
    hand::Hand h;
    hand::Hand::Construct(h);
    hand::HandPose pose;
    hand::HandPose::Construct(pose);
    pose.m_DoFArray[1] = 0.5f; // thumb spread
    hand::HandPoseToSkeletonRotations(h, *c.skeleton, pose, *c.pose);
    for (uint32_t n = 0; n < 16; ++n)
        EXPECT_EQ(c.pose->m_X[n].q, float4(0, 0, 0, 1)); // a constructed hand writes nothing
    for (uint32_t i = 0; i < 15; ++i)
        h.m_HandBoneIndex[i] = int32_t(i + 1);
    hand::HandPoseToSkeletonRotations(h, *c.skeleton, pose, *c.pose);
    ExpectNear4(c.pose->m_X[1].q, math::QuatNormalize(float4(0, 0.5f, 0, 1)), 1e-6f);
    EXPECT_EQ(c.pose->m_X[2].q, float4(0, 0, 0, 1)); // intermediate: no spread
    // Stretches: index finger muscles 1, 2 and 3 Stretched on its three phalanges.
    pose.m_DoFArray[4] = 0.1f;
    pose.m_DoFArray[6] = 0.2f;
    pose.m_DoFArray[7] = 0.3f;
    hand::HandPoseToSkeletonRotations(h, *c.skeleton, pose, *c.pose);
    ExpectNear4(c.pose->m_X[4].q, math::QuatNormalize(float4(0, 0, 0.1f, 1)), 1e-6f);
    ExpectNear4(c.pose->m_X[5].q, math::QuatNormalize(float4(0, 0, 0.2f, 1)), 1e-6f);
    ExpectNear4(c.pose->m_X[6].q, math::QuatNormalize(float4(0, 0, 0.3f, 1)), 1e-6f);

    hand::HandPose other;
    other.m_Grab = 0.7f;
    other.m_GrabX.t = float4(1, 2, 3, 0);
    hand::HandPose::CopyMuscles(pose, other);
    EXPECT_EQ(other.m_DoFArray[7], 0.3f);
    EXPECT_EQ(other.m_Grab, 0.7f);
    EXPECT_EQ(other.m_GrabX.t, float4(1, 2, 3, 0));
}

// A stored hand whose bone indices pass the skeleton pose moves only the nodes it has.
TEST(Hands, BonesOutsideTheSkeletonPoseAreSkipped) {
    Chain c(4);
    hand::Hand h;
    hand::Hand::Construct(h);
    h.m_HandBoneIndex[0] = 2;   // thumb proximal
    h.m_HandBoneIndex[3] = 4;   // index proximal: one past the last node
    h.m_HandBoneIndex[4] = 999; // index intermediate
    hand::HandPose pose;
    hand::HandPose::Construct(pose);
    for (float& v : pose.m_DoFArray)
        v = 0.25f;
    hand::HandPoseToSkeletonRotations(h, *c.skeleton, pose, *c.pose);
    ExpectNear4(c.pose->m_X[2].q, math::QuatNormalize(float4(0, 0.25f, 0.25f, 1)), 1e-6f);
    for (uint32_t n : {0u, 1u, 3u})
        EXPECT_EQ(c.pose->m_X[n].q, float4(0, 0, 0, 1)) << n;
}

// An arm: root, upper arm, forearm (axes type 1, limits of 1 radian) and hand.
TEST(TwistDistribution, ForearmKeepsItsShare) {
    Axes axes = MakeAxes(1, -1, 1);
    axes.m_PostQ = math::QuatNormalize(float4(0.1f, -0.2f, 0.05f, 1));
    Chain c(4, &axes);
    human::Human& h = *c.New<human::Human>();
    human::Human::Construct(h);
    h.m_Skeleton.Set(c.skeleton);
    h.m_HumanBoneIndex[human::kLeftUpperArm] = 1;
    h.m_HumanBoneIndex[human::kLeftLowerArm] = 2;
    h.m_HumanBoneIndex[human::kLeftHand] = 3;
    h.m_ArmTwist = 1.0f;
    c.pose->m_X[2].t = c.pose->m_X[3].t = float4(1, 0, 0, 0);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(0.3f, -0.2f, 0.4f, 0), 1);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(0.6f, 0.2f, -0.1f, 0), 2);
    DoFToNodeRotation(*c.skeleton, *c.pose, float4(-0.2f, 0.3f, 0.1f, 0), 3);
    LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
    const xform handBefore = c.global->m_X[3];
    const xform upperBefore = c.pose->m_X[1];

    SkeletonPose* scratch = CreateSkeletonPose(*c.skeleton, c.allocator);
    human::DistributeTwist(h, *c.pose, *scratch);
    float4 v;
    NodeRotationToDoF(v, *c.skeleton, *c.pose, 2);
    ExpectNear4(v, float4(0.3f, 0.2f, -0.1f, 0), 1e-3f);
    EXPECT_NEAR(std::fabs(math::Dot(c.pose->m_X[1].q, upperBefore.q)), 1.0f, 1e-6f); // share 1
    LocalToGlobalPose(*c.skeleton, *c.pose, *c.global);
    EXPECT_NEAR(std::fabs(math::Dot(c.global->m_X[3].q, handBefore.q)), 1.0f, 1e-5f);
    ExpectNear4(c.pose->m_X[3].t, float4(1, 0, 0, 0), 0.0f);

    // All shares 1: nothing changes.
    h.m_ForeArmTwist = 1.0f;
    const xform forearm = c.pose->m_X[2], hand = c.pose->m_X[3];
    human::DistributeTwist(h, *c.pose, *scratch);
    EXPECT_NEAR(std::fabs(math::Dot(c.pose->m_X[2].q, forearm.q)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(math::Dot(c.pose->m_X[3].q, hand.q)), 1.0f, 1e-5f);
    DestroySkeletonPose(scratch, c.allocator);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
