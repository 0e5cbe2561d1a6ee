// BoneWeight's equality and hash: exact Equals against the tolerant == operator, and the hash's
// shifts over the bit patterns of the weights.
#include "engine-api/Meshes/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::BoneWeight;

TEST(BoneWeight, EqualsIsExactWhereTheOperatorHasATolerance) {
    const BoneWeight zero{};
    BoneWeight nudged = zero;
    nudged.set_weight0(1e-6f);
    BoneWeight otherBone = zero;
    otherBone.set_boneIndex2(1);
    BoneWeight negativeZero = zero;
    negativeZero.set_weight3(-0.0f);
    BoneWeight notANumber = zero;
    notANumber.set_weight1(NAN);
    const struct {
        const char* what;
        BoneWeight a, b;
        bool equals, equalOperator;
    } cases[] = {
        {"the same", zero, zero, true, true},
        {"a weight 1e-6 apart", zero, nudged, false, true},
        {"another bone", zero, otherBone, false, false},
        {"+0 and -0", zero, negativeZero, true, true},
        {"NaN and NaN", notANumber, notANumber, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equals) << c.what;
        EXPECT_EQ(c.a == c.b, c.equalOperator) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equalOperator) << c.what;
    }
    EXPECT_FALSE(zero.Equals(static_cast<const System::Object*>(nullptr)));
}

TEST(BoneWeight, HashShiftsEachFieldItsOwnWay) {
    BoneWeight last{};
    last.set_boneIndex3(8);
    EXPECT_EQ(last.GetHashCode(), 4);
    BoneWeight first{};
    first.set_boneIndex0(-7);
    first.set_boneIndex1(3);
    EXPECT_EQ(first.GetHashCode(), -7 ^ 12);
    BoneWeight negativeZero{};
    negativeZero.set_weight3(-0.0f);
    // -0's bit pattern is the sign bit alone: an arithmetic shift right by 3.
    EXPECT_EQ(negativeZero.GetHashCode(), static_cast<std::int32_t>(0xF0000000u));
    EXPECT_NE(negativeZero.GetHashCode(), BoneWeight{}.GetHashCode());
    BoneWeight one{};
    one.set_weight0(1.0f); // 0x3F800000, shifted left 5 wraps
    EXPECT_EQ(one.GetHashCode(), static_cast<std::int32_t>(0x3F800000u << 5));
}

} // namespace TARNWICK_TEST_UNIT
