/*
 * Does arithmetic on humanoid poses (add, subtract, weight, blend, layer, mirror) and holds the
 * constant tables that tie bones, muscles and goals to index numbers. Two kinds of value are
 * handled apart: muscles are plain floats, mostly walked by EachMuscle over the body and both
 * hands, while the root and the four goals are transforms combined through the math helpers.
 * Subtract and Add pair up, since a difference taken against a base goes back on the right of that
 * base, which is also where BlendLayerAdditive puts it. Masked operations test one bit per body
 * muscle, hand, goal and root. Nothing is kept between calls; results go into the caller's poses.
 */
#include <cmath>

#include "Animation/Tendrix/Hand.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace human {
namespace {

using math::float4;
using math::xform;

// The position in this list is the bone's index, and kBoneMuscles and kBoneMass use the same
// order, so a bone moved here must move there too. Spine is index 7, for example, which gives it
// muscles 2, 1, 0 and mass 2.5.
const char* const kBoneNames[kHumanBoneCount] = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
    "RightToes",    "LeftEye",       "RightEye",      "Jaw"};

// The order is the layout of m_DoFArray: 0 to 17 trunk, head, eyes and jaw, 18 to 25 left leg, 26
// to 33 right leg, 34 to 42 left arm, 43 to 51 right arm. Mirror relies on each right limb
// repeating its left limb's order at a fixed distance, 8 for legs and 9 for arms.
const char* const kMuscleNames[kHumanDoFCount] = {"Spine Front-Back",
                                                  "Spine Left-Right",
                                                  "Spine Twist Left-Right",
                                                  "Chest Front-Back",
                                                  "Chest Left-Right",
                                                  "Chest Twist Left-Right",
                                                  "Neck Nod Down-Up",
                                                  "Neck Tilt Left-Right",
                                                  "Neck Turn Left-Right",
                                                  "Head Nod Down-Up",
                                                  "Head Tilt Left-Right",
                                                  "Head Turn Left-Right",
                                                  "Left Eye Down-Up",
                                                  "Left Eye In-Out",
                                                  "Right Eye Down-Up",
                                                  "Right Eye In-Out",
                                                  "Jaw Close",
                                                  "Jaw Left-Right",
                                                  "Left Upper Leg Front-Back",
                                                  "Left Upper Leg In-Out",
                                                  "Left Upper Leg Twist In-Out",
                                                  "Left Lower Leg Stretch",
                                                  "Left Lower Leg Twist In-Out",
                                                  "Left Foot Up-Down",
                                                  "Left Foot Twist In-Out",
                                                  "Left Toes Up-Down",
                                                  "Right Upper Leg Front-Back",
                                                  "Right Upper Leg In-Out",
                                                  "Right Upper Leg Twist In-Out",
                                                  "Right Lower Leg Stretch",
                                                  "Right Lower Leg Twist In-Out",
                                                  "Right Foot Up-Down",
                                                  "Right Foot Twist In-Out",
                                                  "Right Toes Up-Down",
                                                  "Left Shoulder Down-Up",
                                                  "Left Shoulder Front-Back",
                                                  "Left Arm Down-Up",
                                                  "Left Arm Front-Back",
                                                  "Left Arm Twist In-Out",
                                                  "Left Forearm Stretch",
                                                  "Left Forearm Twist In-Out",
                                                  "Left Hand Down-Up",
                                                  "Left Hand In-Out",
                                                  "Right Shoulder Down-Up",
                                                  "Right Shoulder Front-Back",
                                                  "Right Arm Down-Up",
                                                  "Right Arm Front-Back",
                                                  "Right Arm Twist In-Out",
                                                  "Right Forearm Stretch",
                                                  "Right Forearm Twist In-Out",
                                                  "Right Hand Down-Up",
                                                  "Right Hand In-Out"};

// Muscle per bone on x, y, z (-1: none).
const int32_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23},
    {-1, 32, 31}, {2, 1, 0},    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34},
    {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39}, {49, -1, 48}, {-1, 42, 41},
    {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16}};

// Relative masses, not fractions: they add up to 82.5 and Human::Construct divides by that sum.
// Eyes and jaw weigh nothing.
const float kBoneMass[kHumanBoneCount] = {12,   10,   10,   4,    4,    0.8f, 0.8f, 2.5f,
                                          24,   1,    4,    0.5f, 0.5f, 2,    2,    1.5f,
                                          1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0,    0,    0};

// Upper, middle and end bone of each limb, indexed by goal. Mirror depends on this order: feet are
// 0 and 1, hands 2 and 3, left before right.
const GoalInfo kGoals[kGoalCount] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                     {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                     {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                     {kRightUpperArm, kRightLowerArm, kRightHand}};

// The square root of one half, so that a quaternion with two such components has unit length.
constexpr float kHalfRoot = 0.707107f;

// Muscle signs of a mirror for 0..17: twist and left-right negated, front-back kept.
const float kMirrorSign[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};

// The order of the factors matters: a is the base and b is applied within it, so differences
// belong in b.
xform Product(const xform& a, const xform& b) {
    return math::XformMul(a, b);
}

// a relative to b, unit scale.
xform Relative(const xform& a, const xform& b) {
    // A copy with unit scale, so that the inverse does not bring the scale of b into the
    // translation and rotation.
    xform b1 = b;
    b1.s = float4(1, 1, 1, 1);
    xform r = math::XformInvMul(b1, a);
    // The fourth component is no part of a translation, so it is cleared rather than carried into
    // later sums.
    r.t.w = 0.0f;
    r.s = float4(1, 1, 1, 1);
    return r;
}

// Calls f(slot, index, part) for 52 + 2 * 20 = 92 muscles; part is 0 for the body, 1 for the left
// hand and 2 for the right. The slot is a reference into out, so f can read the old value before
// it writes the new one, which the layer blends need.
template <class F> void EachMuscle(HumanPose& out, F&& f) {
    for (uint32_t i = 0; i < kHumanDoFCount; ++i)
        f(out.m_DoFArray[i], i, 0);
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        f(out.m_LeftHandPose.m_DoFArray[i], i, 1);
        f(out.m_RightHandPose.m_DoFArray[i], i, 2);
    }
}

// Reads the slot that EachMuscle names with the same index and part, so both must keep the same
// part numbers. The index is not checked: below 52 for part 0, below 20 for a hand.
const float& MuscleOf(const HumanPose& p, uint32_t i, int part) {
    return part == 0
               ? p.m_DoFArray[i]
               : (part == 1 ? p.m_LeftHandPose.m_DoFArray[i] : p.m_RightHandPose.m_DoFArray[i]);
}

// Body muscles have a bit each, but a hand has a single bit for its 20 finger muscles, so i plays
// no role there.
bool MuscleSelected(const HumanPoseMask& mask, uint32_t i, int part) {
    if (part == 0)
        return MaskHasBit(mask, kMaskMuscleBit + i);
    return MaskHasBit(mask, part == 1 ? kMaskLeftHandBit : kMaskRightHandBit);
}

} // namespace

// Indexes the table directly, so bone must be below kHumanBoneCount; GetMuscleName and GetGoalInfo
// likewise expect a valid index.
const char* GetBoneName(uint32_t bone) {
    return kBoneNames[bone];
}
const char* GetMuscleName(uint32_t muscle) {
    return kMuscleNames[muscle];
}
// Unlike the name lookups this accepts an index out of range and answers -1, the same value as for
// an axis without a muscle.
int32_t GetBoneMuscle(uint32_t bone, uint32_t axis) {
    return bone < kHumanBoneCount && axis < 3 ? kBoneMuscles[bone][axis] : -1;
}
const GoalInfo& GetGoalInfo(uint32_t goal) {
    return kGoals[goal];
}

// Both feet share one rotation, while the hands differ. The right hand has no case of its own and
// is served by the default, as is a goal number out of range. Each result is a unit quaternion.
float4 GoalOrientationOffset(uint32_t goal) {
    switch (goal) {
    case kLeftFootGoal:
    case kRightFootGoal:
        return float4(0.5f, -0.5f, 0.5f, 0.5f);
    case kLeftHandGoal:
        return float4(kHalfRoot, 0.0f, kHalfRoot, 0.0f);
    default:
        return float4(0.0f, kHalfRoot, 0.0f, kHalfRoot);
    }
}

// Bits 0 to 31 are in word0 and the rest in word1, so bit 34 is bit 2 of word1. The split also
// keeps the shift below 32; bit must stay under 64.
bool MaskHasBit(const HumanPoseMask& mask, uint32_t bit) {
    return ((bit < 32 ? mask.word0 >> bit : mask.word1 >> (bit - 32)) & 1u) != 0;
}

HumanPoseMask FullHumanPoseMask() {
    HumanPoseMask m;
    m.word0 = 0xFFFFFFFFu;
    // 27 bits here and 32 in word0 make 59: 52 body muscles, 4 goals, 2 hands and the root. A new
    // maskable part needs another bit, or MaskedCopy's shortcut would no longer stand for a full
    // copy.
    m.word1 = 0x07FFFFFFu;
    return m;
}

// True only when both legs are selected completely; one cleared bit gives 0. The 16 bits are
// written out as numbers, and they match leg muscles 18 to 33 as long as kMaskMuscleBit is 1.
int32_t MaskHasLegMuscles(const HumanPoseMask& mask) {
    for (uint32_t bit = 19; bit <= 34; ++bit)
        if (!MaskHasBit(mask, bit))
            return 0;
    return 1;
}

// Puts every member it touches into the state of a human with nothing attached: null pointers with
// zero counts, and -1 for each bone and collider index, since 0 would be a valid index.
Human& Human::Construct(Human& human) {
    human.m_RootX = xform();
    human.m_Skeleton.Set(nullptr);
    human.m_SkeletonPose.Set(nullptr);
    human.m_LeftHand.Set(nullptr);
    human.m_RightHand.Set(nullptr);
    human.m_HandlesCount = 0;
    human.m_Handles.Set(nullptr);
    human.m_ColliderCount = 0;
    human.m_ColliderArray.Set(nullptr);
    // The sum has to be known before the first division, hence the separate pass. The stored
    // masses then add up to 1; the hips get 12 / 82.5, about 0.145.
    float total = 0.0f;
    for (float m : kBoneMass)
        total += m;
    for (uint32_t b = 0; b < kHumanBoneCount; ++b) {
        human.m_HumanBoneIndex[b] = -1;
        human.m_HumanBoneMass[b] = kBoneMass[b] / total;
        human.m_ColliderIndex[b] = -1;
    }
    human.m_Scale = 1.0f;
    human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 0.5f;
    human.m_ArmStretch = human.m_LegStretch = 0.05f;
    human.m_FeetSpacing = 0.0f;
    human.m_HasLeftHand = human.m_HasRightHand = false;
    return human;
}

HumanPose& HumanPose::Construct(HumanPose& pose) {
    pose.m_RootX = xform();
    pose.m_LookAtPosition = float4(0, 0, 0, 0);
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    for (HumanGoal& g : pose.m_GoalArray) {
        g.m_X = xform();
        g.m_WeightT = g.m_WeightR = 0.0f;
    }
    hand::HandPose::Construct(pose.m_LeftHandPose);
    hand::HandPose::Construct(pose.m_RightHandPose);
    for (float& m : pose.m_DoFArray)
        m = 0.0f;
    return pose;
}

// Clears what the pose operations work on, so unlike Construct it keeps goal weights and look-at
// values already set.
void HumanPose::Reset(HumanPose& pose) {
    pose.m_RootX = xform();
    for (HumanGoal& g : pose.m_GoalArray)
        g.m_X = xform();
    EachMuscle(pose, [](float& m, uint32_t, int) { m = 0.0f; });
}

// With musclesOnly the destination keeps its own root and goal transforms.
void HumanPose::Copy(HumanPose& destination, const HumanPose& source, bool musclesOnly) {
    if (!musclesOnly) {
        destination.m_RootX = source.m_RootX;
        for (uint32_t k = 0; k < kGoalCount; ++k)
            destination.m_GoalArray[k].m_X = source.m_GoalArray[k].m_X;
    }
    for (uint32_t i = 0; i < kHumanDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
    hand::HandPose::CopyMuscles(source.m_LeftHandPose, destination.m_LeftHandPose);
    hand::HandPose::CopyMuscles(source.m_RightHandPose, destination.m_RightHandPose);
}

// What the mask leaves out is not kept from the destination but set to neutral: 0 for a muscle,
// the identity for a transform. The layer blends differ here, as they leave unselected values
// untouched.
void HumanPose::MaskedCopy(HumanPose& destination, const HumanPose& source,
                           const HumanPoseMask& mask) {
    const HumanPoseMask full = FullHumanPoseMask();
    // A shortcut for the common full mask that avoids testing bits muscle by muscle.
    if (mask.word0 == full.word0 && mask.word1 == full.word1) {
        Copy(destination, source, false);
        return;
    }
    EachMuscle(destination, [&](float& m, uint32_t i, int part) {
        m = MuscleSelected(mask, i, part) ? MuscleOf(source, i, part) : 0.0f;
    });
    for (uint32_t k = 0; k < kGoalCount; ++k)
        destination.m_GoalArray[k].m_X =
            MaskHasBit(mask, kMaskGoalBit + k) ? source.m_GoalArray[k].m_X : xform();
    destination.m_RootX = MaskHasBit(mask, kMaskRootBit) ? source.m_RootX : xform();
}

// b is the difference and goes on the right, so Add(out, base, d) undoes Subtract(d, pose, base)
// for poses of unit scale. Swapping a and b changes the transforms, though not the muscles. Each
// slot is read before it is written, so output may be a or b.
void HumanPose::Add(HumanPose& output, const HumanPose& a, const HumanPose& b) {
    output.m_RootX = Product(a.m_RootX, b.m_RootX);
    for (uint32_t k = 0; k < kGoalCount; ++k)
        output.m_GoalArray[k].m_X = Product(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    EachMuscle(output, [&](float& m, uint32_t i, int part) {
        m = MuscleOf(a, i, part) + MuscleOf(b, i, part);
    });
}

void HumanPose::Subtract(HumanPose& output, const HumanPose& a, const HumanPose& b) {
    output.m_RootX = Relative(a.m_RootX, b.m_RootX);
    for (uint32_t k = 0; k < kGoalCount; ++k)
        output.m_GoalArray[k].m_X = Relative(a.m_GoalArray[k].m_X, b.m_GoalArray[k].m_X);
    EachMuscle(output, [&](float& m, uint32_t i, int part) {
        m = MuscleOf(a, i, part) - MuscleOf(b, i, part);
    });
}

// Muscles scale linearly, but a rotation cannot be scaled component by component, so transforms go
// through XformWeight.
void HumanPose::Weight(HumanPose& output, const HumanPose& source, float weight) {
    const float4 w(weight, weight, weight, weight);
    output.m_RootX = math::XformWeight(source.m_RootX, w);
    for (uint32_t k = 0; k < kGoalCount; ++k)
        output.m_GoalArray[k].m_X = math::XformWeight(source.m_GoalArray[k].m_X, w);
    EachMuscle(output,
               [&](float& m, uint32_t i, int part) { m = weight * MuscleOf(source, i, part); });
}

// Accumulates weighted sums in output, which is cleared before the poses are read; output must
// therefore not be among them. Muscles and translations are not divided by the total weight: a
// single pose at weight 0.5 gives half its muscle values.
void HumanPose::Blend(HumanPose& output, const HumanPose* const* poses, const float* weights,
                      uint32_t count) {
    // Slot 0 is the root and slots 1 to 4 are the goals; the source lookup in the loop below uses
    // the same numbering.
    xform* transforms[1 + kGoalCount] = {&output.m_RootX};
    for (uint32_t k = 0; k < kGoalCount; ++k)
        transforms[1 + k] = &output.m_GoalArray[k].m_X;
    for (xform* x : transforms) {
        // The rotation starts at zero as well, not at the identity, which would bias the sum
        // towards no turn.
        x->t = x->q = x->s = float4(0, 0, 0, 0);
    }
    EachMuscle(output, [](float& m, uint32_t, int) { m = 0.0f; });
    float total = 0.0f;
    for (uint32_t p = 0; p < count; ++p) {
        const HumanPose& pose = *poses[p];
        const float w = weights[p];
        const float4 wv(w, w, w, w);
        total += w;
        EachMuscle(output,
                   [&](float& m, uint32_t i, int part) { m += w * MuscleOf(pose, i, part); });
        for (uint32_t k = 0; k <= kGoalCount; ++k) {
            const xform& src = k == 0 ? pose.m_RootX : pose.m_GoalArray[k - 1].m_X;
            xform& acc = *transforms[k];
            acc.t = math::MulAdd(acc.t, src.t, wv);
            acc.s = math::MulAdd(acc.s, src.s, wv);
            // q and -q are the same rotation, but summed with opposite signs they would cancel, so
            // each rotation is aligned with the running sum first.
            acc.q = math::MulAdd(acc.q, math::QuatAlign(src.q, acc.q), wv);
        }
    }
    // Weight missing from 1 is given to the identity rotation, whose only nonzero component is w.
    // A half turn about y at weight 0.25 becomes (0, 0.25, 0, 0.75) before normalising, a turn of
    // about 37 degrees. For totals above 1 fmax gives 0, and normalising alone brings the length
    // back.
    const float pull = std::fmax(0.0f, 1.0f - total);
    for (xform* x : transforms) {
        x->q.w += pull;
        // A zero sum (no poses, or weights that cancel) stays the identity.
        x->q = math::Dot(x->q, x->q) > 0.0f ? math::QuatNormalize(x->q) : math::Identity();
    }
}

// Moves selected values from destination towards source. With muscle 0.2, source 1.0 and weight
// 0.25 the result is 0.25 * 1.0 + 0.75 * 0.2 = 0.4.
void HumanPose::BlendLayerOverride(HumanPose& destination, const HumanPose& source, float weight,
                                   const HumanPoseMask& mask) {
    if (weight <= 0.0f)
        return;
    // Weights of 1 and more copy the source exactly, so a weight such as 1.5 cannot push a value
    // past it.
    const bool full = weight >= 1.0f;
    EachMuscle(destination, [&](float& m, uint32_t i, int part) {
        if (MuscleSelected(mask, i, part))
            m = full ? MuscleOf(source, i, part)
                     : weight * MuscleOf(source, i, part) + (1.0f - weight) * m;
    });
    const float4 w(weight, weight, weight, weight);
    for (uint32_t k = 0; k < kGoalCount; ++k)
        if (MaskHasBit(mask, kMaskGoalBit + k)) {
            xform& d = destination.m_GoalArray[k].m_X;
            d = full ? source.m_GoalArray[k].m_X
                     : math::XformBlend(d, source.m_GoalArray[k].m_X, w);
        }
    if (MaskHasBit(mask, kMaskRootBit))
        destination.m_RootX =
            full ? source.m_RootX : math::XformBlend(destination.m_RootX, source.m_RootX, w);
}

// Expects source to be a difference, such as Subtract makes, not a full pose. Muscle 0.2 with
// difference 0.6 at weight 0.5 becomes 0.5. Weights above 1 exaggerate the muscle difference,
// while zero and negative weights do nothing.
void HumanPose::BlendLayerAdditive(HumanPose& destination, const HumanPose& source, float weight,
                                   const HumanPoseMask& mask) {
    if (weight <= 0.0f)
        return;
    EachMuscle(destination, [&](float& m, uint32_t i, int part) {
        if (MuscleSelected(mask, i, part))
            m += weight * MuscleOf(source, i, part);
    });
    const float4 w(weight, weight, weight, weight);
    for (uint32_t k = 0; k < kGoalCount; ++k)
        if (MaskHasBit(mask, kMaskGoalBit + k)) {
            xform& d = destination.m_GoalArray[k].m_X;
            // The weighted difference is the right factor, as in Add, so it acts relative to the
            // pose built up so far.
            d = Product(d, math::XformWeight(source.m_GoalArray[k].m_X, w));
        }
    if (MaskHasBit(mask, kMaskRootBit))
        destination.m_RootX = Product(destination.m_RootX, math::XformWeight(source.m_RootX, w));
}

// Reflects the pose across the x = 0 plane in place. Mirroring twice gives the starting pose
// again, which is a handy check after a change.
void HumanPose::Mirror(HumanPose& pose) {
    for (uint32_t i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kMirrorSign[i];
    // Limbs trade places without a sign change, 18 with 26 up to 25 with 33. The arms follow with
    // nine each, 34 with 43 up to 42 with 51.
    for (uint32_t i = 0; i < 8; ++i)
        std::swap(pose.m_DoFArray[18 + i], pose.m_DoFArray[26 + i]);
    for (uint32_t i = 0; i < 9; ++i)
        std::swap(pose.m_DoFArray[34 + i], pose.m_DoFArray[43 + i]);
    // Left and right goals change places first; the loop then reflects each one in its new slot.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (uint32_t k = 0; k < kGoalCount; ++k) {
        xform& x = pose.m_GoalArray[k].m_X;
        x.t.x = -x.t.x;
        // A half turn, about y for feet and about z for hands, is applied after the reflection.
        // Reflecting that half turn negates it, so on a second mirror the two cancel.
        const float4 r = k < 2 ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
        x.q = math::QuatMul(float4(x.q.x, -x.q.y, -x.q.z, x.q.w), r);
    }
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    // Reflection in x keeps the turn about x and reverses those about y and z: 30 degrees about y
    // becomes -30, while a turn about x stays as it is.
    pose.m_RootX.q =
        float4(pose.m_RootX.q.x, -pose.m_RootX.q.y, -pose.m_RootX.q.z, pose.m_RootX.q.w);
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

} // namespace human
} // namespace tendrix
