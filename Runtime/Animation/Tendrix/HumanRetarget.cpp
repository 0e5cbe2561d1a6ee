/*
 * Turns a HumanPose into local rotations for the human skeleton, then measures the result to
 * decide where the body sits. HumanPoseToSkeletonPose drives the rest: it scales and places the
 * root and goals, folds muscles of unmapped bones, writes rotations into the local pose, and
 * builds the global pose. CenterOfMass and BodyOrientation read that global pose, so they must run
 * after LocalToGlobalPose. The hips are then re-expressed against the measured body frame and node
 * 0 receives the root, which puts the body frame on the root.
 */
#include "Animation/Tendrix/HumanRetarget.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "Animation/Tendrix/Hand.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/SkeletonAxes.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace human {
namespace {

using math::float4;
using math::xform;

bool Mapped(const Human& human, uint32_t bone) {
    return human.m_HumanBoneIndex[bone] >= 0;
}

// The translation of a bone's node; an unmapped bone or a node out of range reads as 0.
float4 P(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone) {
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0 || uint32_t(node) >= global.m_Count)
        return float4(0, 0, 0, 0);
    const float4& t = global.m_X[uint32_t(node)].t;
    return float4(t.x, t.y, t.z, 0.0f);
}

float4 Add(const float4& a, const float4& b) {
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f);
}
float4 Mul(const float4& a, float k) {
    return float4(a.x * k, a.y * k, a.z * k, 0.0f);
}
float4 Mid(const float4& a, const float4& b) {
    return Mul(Add(a, b), 0.5f);
}
float4 Cross(const float4& a, const float4& b) {
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
// A zero vector comes back as zero instead of dividing by zero, so coincident joints do not spread
// NaN into the body axes.
float4 Normalize3(const float4& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? Mul(v, 1.0f / len) : float4(0, 0, 0, 0);
}

float Third() {
    // The bits are copied with memcpy because reading them through a cast pointer would break the
    // aliasing rules.
    uint32_t bits = 0x3EAAAAABu;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

float4 BoneCenter(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone) {
    auto p = [&](uint32_t b) { return P(human, global, b); };
    switch (bone) {
    case kHips:
        return Mul(Add(Add(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine)), Third());
    case kLeftUpperLeg:
        return Mid(p(kLeftUpperLeg), p(kLeftLowerLeg));
    case kRightUpperLeg:
        return Mid(p(kRightUpperLeg), p(kRightLowerLeg));
    case kLeftLowerLeg:
        return Mid(p(kLeftLowerLeg), p(kLeftFoot));
    case kRightLowerLeg:
        return Mid(p(kRightLowerLeg), p(kRightFoot));
    case kSpine:
        // P reads an unmapped bone as the origin, which would drag the mean toward it, so a
        // missing chest needs its own formula. The weights 0.1 + 0.45 + 0.45 still add up to 1:
        // with the spine at y 1.0 and both upper arms at 1.5 the centre is 0.1 + 1.35 = 1.45.
        if (Mapped(human, kChest))
            return Mid(p(kSpine), p(kChest));
        return Add(Mul(p(kSpine), 0.1f), Mul(Add(p(kLeftUpperArm), p(kRightUpperArm)), 0.45f));
    case kChest:
        // The four-point mean needs neck and both shoulders. If one is unmapped, the mean falls
        // back to the chest and the two upper arms.
        if (Mapped(human, kNeck) && Mapped(human, kLeftShoulder) && Mapped(human, kRightShoulder))
            return Mul(Add(Add(p(kNeck), p(kChest)), Add(p(kLeftShoulder), p(kRightShoulder))),
                       0.25f);
        return Mul(Add(Add(p(kLeftUpperArm), p(kChest)), p(kRightUpperArm)), Third());
    case kNeck:
        return Mid(p(kNeck), p(kHead));
    case kLeftShoulder:
        return Mid(p(kLeftShoulder), p(kLeftUpperArm));
    case kRightShoulder:
        return Mid(p(kRightShoulder), p(kRightUpperArm));
    case kLeftUpperArm:
        return Mid(p(kLeftUpperArm), p(kLeftLowerArm));
    case kRightUpperArm:
        return Mid(p(kRightUpperArm), p(kRightLowerArm));
    case kLeftLowerArm:
        return Mid(p(kLeftUpperArm), p(kLeftHand));
    case kRightLowerArm:
        return Mid(p(kRightLowerArm), p(kRightHand));
    default:
        return p(bone);
    }
}

// Mass-weighted mean of the bone centres. Unmapped bones are left out of both the sum and the
// total mass, so the result is not pulled toward the origin. Masses 1 and 3 at x 0 and 4 give a
// sum of 12, a mass of 4 and a centre at x 3.
float4 CenterOfMass(const Human& human, const skeleton::SkeletonPose& global) {
    float4 sum(0, 0, 0, 0);
    float mass = 0.0f;
    for (uint32_t b = 0; b < kHumanBoneCount; ++b) {
        if (!Mapped(human, b))
            continue;
        sum = Add(sum, Mul(BoneCenter(human, global, b), human.m_HumanBoneMass[b]));
        mass += human.m_HumanBoneMass[b];
    }
    return Mul(sum, math::Rcp(float4(mass, mass, mass, mass)).x);
}

// Builds axes from the four limb roots: x runs from left to right across hips and upper arms, y
// from the middle of the hips to the middle of the upper arms. The axes become a quaternion, which
// is then taken relative to human.m_RootX.q.
float4 BodyOrientation(const Human& human, const skeleton::SkeletonPose& global) {
    auto p = [&](uint32_t b) { return P(human, global, b); };
    auto sub = [](const float4& a, const float4& b) {
        return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
    };
    const float4 x = Normalize3(
        Add(sub(p(kRightUpperLeg), p(kLeftUpperLeg)), sub(p(kRightUpperArm), p(kLeftUpperArm))));
    const float4 y = Normalize3(
        sub(Mid(p(kLeftUpperArm), p(kRightUpperArm)), Mid(p(kLeftUpperLeg), p(kRightUpperLeg))));
    const float4 z = Cross(x, y);
    // x and y are measured separately and need not be perpendicular. Deriving x again from y and z
    // keeps the spine direction and gives up the measured x where they disagree.
    const float4 xp = Cross(y, z);
    // Columns x', y, z: m[r][c].
    const float m00 = xp.x, m10 = xp.y, m20 = xp.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    // Each branch builds the quaternion around a component that is large for that matrix. For a
    // half turn about x (m00 = 1, m11 = m22 = -1) the last formula would give w = 1 + 1 - 1 - 1 =
    // 0 and a zero quaternion, while the first gives (4, 0, 0, 0), which normalises correctly.
    if (m22 < 0.0f) {
        if (m00 > m11)
            q = float4(1 + m00 - m11 - m22, m01 + m10, m20 + m02, m21 - m12);
        else
            q = float4(m01 + m10, 1 - m00 + m11 - m22, m12 + m21, m02 - m20);
    } else {
        if (m00 < -m11)
            q = float4(m20 + m02, m12 + m21, 1 - m00 - m11 + m22, m10 - m01);
        else
            q = float4(m21 - m12, m02 - m20, m10 - m01, 1 + m00 + m11 + m22);
    }
    q = math::Dot(q, q) > 0.0f ? math::QuatNormalize(q) : math::Identity();
    // Multiplying by the conjugate removes the human's own root rotation: a measured rotation
    // equal to m_RootX.q yields identity.
    return math::QuatNormalize(math::QuatMul(q, math::QuatConj(human.m_RootX.q)));
}

// Moves the muscle values of an unmapped bone onto the neighbour that can still show them. The
// source entries are cleared after the transfer, so folding the same pose twice adds nothing the
// second time.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose) {
    float* m = pose.m_DoFArray;
    if (!Mapped(human, kNeck)) {
        for (uint32_t i = 0; i < 3; ++i) {
            m[9 + i] += m[6 + i];
            m[6 + i] = 0.0f;
        }
    }
    if (!Mapped(human, kChest)) {
        for (uint32_t i = 0; i < 3; ++i) {
            m[0 + i] += m[3 + i];
            m[3 + i] = 0.0f;
        }
    }
    if (!Mapped(human, kLeftShoulder)) {
        // Shoulder values reach the upper arm scaled down, with a different factor for each
        // muscle: 0.4 in m[34] adds 0.06 to m[36], and 0.4 in m[35] adds 0.1125 to m[37].
        m[36] += 0.15f * m[34];
        m[37] += 0.28125f * m[35];
        m[34] = m[35] = 0.0f;
    }
    if (!Mapped(human, kRightShoulder)) {
        m[45] += 0.15f * m[43];
        m[46] += 0.28125f * m[44];
        m[43] = m[44] = 0.0f;
    }
}

void BoneMusclesToRotation(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                           uint32_t bone) {
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    // The range test comes before the array read, so an invalid bone becomes node -1 and leaves
    // the pose untouched.
    const int32_t node = bone < kHumanBoneCount ? human.m_HumanBoneIndex[bone] : -1;
    if (s == nullptr || node < 0 || uint32_t(node) >= local.m_Count)
        return;
    float v[3];
    for (uint32_t a = 0; a < 3; ++a) {
        // An axis without a muscle reports a negative index and contributes 0, so bones with fewer
        // than three muscles still pass a full vector.
        const int32_t muscle = GetBoneMuscle(bone, a);
        v[a] = muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
    }
    skeleton::DoFToNodeRotation(*s, local, float4(v[0], v[1], v[2], 0.0f), node);
}

void MusclesToSkeletonRotations(const Human& human, const HumanPose& pose,
                                skeleton::SkeletonPose& local) {
    // Starts at 1: bone 0 gets no muscle rotation here and keeps what local already holds.
    for (uint32_t b = 1; b < kHumanBoneCount; ++b)
        BoneMusclesToRotation(human, pose, local, b);
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    if (s == nullptr)
        return;
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        hand::HandPoseToSkeletonRotations(*human.m_LeftHand, *s, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        hand::HandPoseToSkeletonRotations(*human.m_RightHand, *s, pose.m_RightHandPose, local);
}

// Produces output and local. The global pose is computed before the hips and node 0 are rewritten,
// so on return it does not match local and must be rebuilt before use as final positions.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* override,
                             const xform& avatarX, HumanPose& output, skeleton::SkeletonPose& local,
                             skeleton::SkeletonPose& global) {
    assert(ValidateHuman(human));
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    HumanPose::Copy(output, pose, false);
    // The scale is applied before avatarX, so the avatar's own translation is not scaled.
    output.m_RootX.t = Mul(output.m_RootX.t, human.m_Scale);
    output.m_RootX = math::XformMul(avatarX, output.m_RootX);

    const HumanPose& source = override != nullptr ? *override : pose;
    for (uint32_t k = 0; k < kGoalCount; ++k) {
        xform g = source.m_GoalArray[k].m_X;
        g.t = Mul(g.t, human.m_Scale);
        g = math::XformMul(avatarX, g);
        // The first two goals are the feet. Each is moved by the foot's axis length along the
        // goal's own negative x, so the turn of the goal decides the direction. Without valid axes
        // the goal stays where it is.
        if (k < 2 && s != nullptr) {
            const int32_t node = human.m_HumanBoneIndex[k == 0 ? kLeftFoot : kRightFoot];
            const int32_t axes =
                node >= 0 && uint32_t(node) < s->m_Count ? s->m_Node[uint32_t(node)].m_AxesId : -1;
            if (axes >= 0 && uint32_t(axes) < s->m_AxesCount) {
                const float length = s->m_AxesArray[uint32_t(axes)].m_Length;
                xform offset;
                offset.t = float4(-length, 0, 0, 0);
                g.t = math::XformMul(g, offset).t;
            }
        }
        output.m_GoalArray[k].m_X = g;
    }
    // At this point output already has its root and goals, but local and global have not been
    // written.
    if (s == nullptr || human.m_SkeletonPose.IsNull())
        return;
    // Starting from the stored pose resets earlier results and supplies the translations and the
    // nodes that no muscle drives.
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, local);
    FoldMissingBoneMuscles(human, output);
    MusclesToSkeletonRotations(human, output, local);
    skeleton::LocalToGlobalPose(*s, local, global);

    xform body;
    body.t = CenterOfMass(human, global);
    body.q = BodyOrientation(human, global);
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    if (hips >= 0 && uint32_t(hips) < local.m_Count) {
        // Stores the hips relative to the measured body. With no rotation, a body at y 1.0 and
        // hips at 0.9 give a local y of -0.1; under a root at y 1.0 the hips return to 0.9 and the
        // centre of mass lands on the root.
        local.m_X[uint32_t(hips)] = math::XformInvMul(body, global.m_X[uint32_t(hips)]);
        local.m_X[uint32_t(hips)].s = global.m_X[uint32_t(hips)].s;
    }
    // The override's muscles are applied after the body has been measured, so the centre of mass
    // and orientation still come from pose.
    if (override != nullptr) {
        HumanPose::Copy(output, *override, true);
        FoldMissingBoneMuscles(human, output);
        MusclesToSkeletonRotations(human, output, local);
    }
    if (local.m_Count != 0)
        local.m_X[0] = output.m_RootX;
}

} // namespace human
} // namespace tendrix
