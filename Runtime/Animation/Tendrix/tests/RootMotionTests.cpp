// Root-motion records: which groups each avatar and body mask selects, and the blend,
// override and additive arithmetic.
#include <cmath>

#include <gtest/gtest.h>

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/RootMotion.h"
#include "Animation/Tendrix/XformMath.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using animation::ClipRootMotion;
using human::HumanPoseMask;
using math::float4;
using math::xform;

// Every transform of a record set apart by k.
ClipRootMotion Filled(float k, float gravity) {
    ClipRootMotion r;
    xform* fields[] = {&r.m_DX,        &r.m_MotionX,       &r.m_MotionStartX,   &r.m_MotionStopX,
                       &r.m_PrevRootX, &r.m_PrevLeftFootX, &r.m_PrevRightFootX, &r.m_TargetX};
    // The bound has to match the number of entries in fields. The index keeps the transforms of
    // one record apart: with k = 2, m_DX gets an x translation of 2 and m_TargetX one of 2 + 7 =
    // 9.
    for (int i = 0; i < 8; ++i) {
        fields[i]->t = float4(k + float(i), k, -k, 0);
        // For the positive k used in these tests no lane is negative and w is above zero, so any
        // two of these rotations lie in the same hemisphere and the expected sums need no sign
        // flip.
        fields[i]->q = math::QuatNormalize(float4(0.1f * k, 0.2f, 0.1f * float(i), 1));
        fields[i]->s = float4(1, 1, 1, 1);
    }
    r.m_GravityWeight = gravity;
    return r;
}

// Sets bit 0 of word0, the root bit. On a human avatar this selects the delta and target groups
// but not the feet, which need the leg-muscle bits too.
HumanPoseMask RootOnly() {
    HumanPoseMask m;
    m.word0 = 1;
    return m;
}

TEST(RootMotion, GroupsFollowTheAvatarAndMask) {
    const ClipRootMotion source = Filled(2, 0.75f);
    struct Case {
        bool rootBone, human;
        HumanPoseMask mask;
        bool delta, motion, feet, target;
    };
    HumanPoseMask noToes = human::FullHumanPoseMask();
    // Bit 2 of word1 is mask bit 32 + 2 = 34, the last of the leg-muscle bits, so clearing it
    // alone is enough to drop the feet group.
    noToes.word1 &= ~(1u << 2);
    // Each row gives the inputs, then the groups expected to be copied. The first row shows that a
    // root-motion bone selects delta and motion even with an empty mask, the last that a full mask
    // selects nothing when the avatar has neither a root-motion bone nor a human.
    const Case cases[] = {
        {true, false, HumanPoseMask(), true, true, false, false},
        {false, true, RootOnly(), true, false, false, true},
        {false, true, human::FullHumanPoseMask(), true, false, true, true},
        {false, true, noToes, true, false, false, true},
        {false, false, human::FullHumanPoseMask(), false, false, false, false},
    };
    for (const Case& c : cases) {
        ClipRootMotion d;
        // The reset gives d values that differ from source, so a group that was not copied can be
        // told from one that was.
        animation::ResetClipRootMotion(d);
        animation::CopyClipRootMotion(d, source, c.rootBone, c.human, c.mask);
        // Comparing the equality with the expected flag checks both directions: a selected group
        // must match the source and an unselected one must not. Gravity weight follows the delta
        // group.
        EXPECT_EQ(d.m_DX == source.m_DX, c.delta);
        EXPECT_EQ(d.m_GravityWeight == 0.75f, c.delta);
        EXPECT_EQ(d.m_MotionStopX == source.m_MotionStopX, c.motion);
        EXPECT_EQ(d.m_PrevLeftFootX == source.m_PrevLeftFootX, c.feet);
        EXPECT_EQ(d.m_TargetX == source.m_TargetX, c.target);
    }
}

TEST(RootMotion, BlendOfLeaves) {
    const ClipRootMotion a = Filled(1, 0.5f), b = Filled(3, 1.5f);
    const ClipRootMotion* records[] = {&a, &b};
    const float weights[] = {0.3f, 0.5f};
    // The destination starts with unrelated values, so anything the blend fails to overwrite shows
    // up.
    ClipRootMotion d = Filled(9, 9);
    animation::BlendClipRootMotions(d, records, weights, 2, true, false, HumanPoseMask());
    // Translations are a plain weighted sum, not divided by the total weight: 0.3 * 1 + 0.5 * 3 =
    // 1.8.
    EXPECT_NEAR(d.m_DX.t.x, 0.3f * a.m_DX.t.x + 0.5f * b.m_DX.t.x, 1e-6f);
    // Gravity is divided by the total weight: (0.3 * 0.5 + 0.5 * 1.5) / 0.8 = 0.9 / 0.8 = 1.125.
    EXPECT_NEAR(d.m_GravityWeight, 1.125f, 1e-6f);
    // The weights add up to 0.8, and the missing 0.2 goes to the identity rotation, so a partly
    // weighted blend leans toward no rotation.
    const float4 sum = math::MulAdd(
        math::MulAdd(float4(0, 0, 0, 0.2f), a.m_MotionX.q, float4(0.3f, 0.3f, 0.3f, 0.3f)),
        b.m_MotionX.q, float4(0.5f, 0.5f, 0.5f, 0.5f));
    const float4 expected = math::QuatNormalize(sum);
    EXPECT_NEAR(math::Dot(d.m_MotionX.q, expected), 1.0f, 1e-6f);
    // Unselected groups keep step one's zero rotation.
    EXPECT_EQ(d.m_TargetX.q, float4(0, 0, 0, 0));

    // With a total weight of zero the selected rotation must become the identity, and gravity must
    // be 0 and not the NaN of 0 / 0.
    const float zero[] = {0.0f, 0.0f};
    animation::BlendClipRootMotions(d, records, zero, 2, true, false, HumanPoseMask());
    EXPECT_EQ(d.m_DX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(d.m_DX.t, float4(0, 0, 0, 0));
    EXPECT_EQ(d.m_GravityWeight, 0.0f);
}

TEST(RootMotion, OverrideAndAdditiveLayers) {
    const ClipRootMotion layer = Filled(3, 0.75f);
    ClipRootMotion d = Filled(1, 0.25f);
    const ClipRootMotion before = d;
    animation::BlendRootMotionLayer(d, layer, 0.4f, false, true, RootOnly());
    // The override moves from the old value toward the layer: 0.25 + 0.4 * (0.75 - 0.25) = 0.45.
    // The motion group stays untouched because this call has no root-motion bone.
    EXPECT_NEAR(d.m_GravityWeight, 0.45f, 1e-6f);
    EXPECT_NEAR(d.m_DX.t.x, before.m_DX.t.x + 0.4f * (layer.m_DX.t.x - before.m_DX.t.x), 1e-6f);
    EXPECT_EQ(d.m_MotionX, before.m_MotionX);

    ClipRootMotion add = before;
    animation::AddRootMotionLayer(add, layer, 0.4f, false, true, RootOnly());
    // The additive layer adds its weighted value on top of the old one: 0.25 + 0.4 * 0.75 = 0.55.
    EXPECT_NEAR(add.m_GravityWeight, 0.55f, 1e-6f);
    // The existing transform is on the left, so the layer's weighted translation is turned by the
    // existing rotation before it is added. Swapping the operands would give another position.
    const xform expected = math::XformMul(
        before.m_TargetX, math::XformWeight(layer.m_TargetX, float4(0.4f, 0.4f, 0.4f, 0.4f)));
    EXPECT_NEAR(add.m_TargetX.t.x, expected.t.x, 1e-6f);

    ClipRootMotion full = before;
    animation::BlendRootMotionLayer(full, layer, 1.0f, true, false, HumanPoseMask());
    // At full weight the override has to land exactly on the layer, with no rounding left over
    // from the old value.
    EXPECT_EQ(full.m_MotionStartX, layer.m_MotionStartX);
    EXPECT_EQ(full.m_PrevRootX, before.m_PrevRootX);
}

// The feet group needs every leg-muscle bit, 19 to 34: a mask missing any one of them leaves the
// feet transforms alone while the root bit still selects the delta and target groups.
TEST(RootMotion, EveryLegMuscleBitGuardsTheFeetGroup) {
    const ClipRootMotion source = Filled(2, 0.75f);
    for (uint32_t bit = 19; bit <= 34; ++bit) {
        HumanPoseMask mask = human::FullHumanPoseMask();
        // Bits 19 to 31 are in word0 and 32 to 34 in word1, at the bit number modulo 32: bit 33 is
        // bit 1 of word1.
        uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
        word &= ~(1u << (bit % 32));
        ClipRootMotion d = Filled(5, 0.25f);
        const ClipRootMotion before = d;
        animation::CopyClipRootMotion(d, source, false, true, mask);
        EXPECT_EQ(d.m_PrevRootX, before.m_PrevRootX) << bit;
        EXPECT_EQ(d.m_PrevRightFootX, before.m_PrevRightFootX) << bit;
        EXPECT_EQ(d.m_TargetX, source.m_TargetX) << bit;
        // Starts from before and not from d, since the copy has already overwritten the delta and
        // target groups of d.
        ClipRootMotion add = before;
        animation::AddRootMotionLayer(add, source, 0.5f, false, true, mask);
        EXPECT_EQ(add.m_PrevLeftFootX, before.m_PrevLeftFootX) << bit;
        // The result, 0.25 + 0.375 = 0.625, shows that the delta group is still added while the
        // feet are held back.
        EXPECT_NEAR(add.m_GravityWeight, 0.25f + 0.5f * 0.75f, 1e-6f) << bit;
    }
}

// A generic avatar with a root-motion bone: the blend leaves the feet and target transforms with
// step one's zero translation and rotation, and the override and additive layers leave them as
// they were.
TEST(RootMotion, GenericAvatarTouchesOnlyTheDeltaAndMotionGroups) {
    const ClipRootMotion a = Filled(1, 0.5f), b = Filled(3, 1.5f);
    const ClipRootMotion* records[] = {&a, &b};
    const float weights[] = {0.5f, 0.5f};
    ClipRootMotion d = Filled(9, 9);
    animation::BlendClipRootMotions(d, records, weights, 2, true, false,
                                    human::FullHumanPoseMask());
    // The mask is full, yet none of these groups is blended, because the avatar is not human. The
    // zero quaternion is not a rotation, unlike the identity that a selected group gets at zero
    // total weight.
    for (const xform* x : {&d.m_PrevRootX, &d.m_PrevLeftFootX, &d.m_PrevRightFootX, &d.m_TargetX}) {
        EXPECT_EQ(x->t, float4(0, 0, 0, 0));
        EXPECT_EQ(x->q, float4(0, 0, 0, 0));
    }
    EXPECT_NEAR(d.m_MotionStopX.t.x, 0.5f * a.m_MotionStopX.t.x + 0.5f * b.m_MotionStopX.t.x,
                1e-6f);
    // The weights add up to 1, so the division changes nothing: 0.5 * 0.5 + 0.5 * 1.5 = 1.
    EXPECT_NEAR(d.m_GravityWeight, 1.0f, 1e-6f);

    // Pass 0 runs the override layer and pass 1 the additive one, each on a fresh copy of a. The
    // pass number is printed when a check fails.
    for (int additive = 0; additive < 2; ++additive) {
        ClipRootMotion layered = a;
        if (additive != 0)
            animation::AddRootMotionLayer(layered, b, 0.4f, true, false,
                                          human::FullHumanPoseMask());
        else
            animation::BlendRootMotionLayer(layered, b, 0.4f, true, false,
                                            human::FullHumanPoseMask());
        EXPECT_EQ(layered.m_PrevRootX, a.m_PrevRootX) << additive;
        EXPECT_EQ(layered.m_TargetX, a.m_TargetX) << additive;
        // It is enough here that the motion group changed at all, which proves the layer was
        // applied and the equalities above are not the result of a call that did nothing.
        EXPECT_FALSE(layered.m_MotionX == a.m_MotionX) << additive;
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
