// Compressed rotation curves: times in hundredths (deltas, relative to a negative first key),
// packed quaternion values, 6-bit slopes stored once per key when in- and out-slopes agree,
// and refusal of stored vectors that do not match their keys.
#include "Meshes/CompressedRotationCurve.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Takes the components in x, y, z, w order and does not normalise, so it serves for slopes, which
// are not unit length, as well as for rotations.
Quaternionf Q(float x, float y, float z, float w) {
    Quaternionf q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

// Key i gets the value (0, sin 0.3i, 0, cos 0.3i), which has unit length by construction: key 2 is
// about (0, 0.565, 0, 0.825). An empty list of times gives a record without keys that still has
// its path and infinity modes, which the test of the empty curve relies on.
RotationCurveRecord MakeCurve(const std::vector<float>& times, bool splitSlopes) {
    std::vector<KeyframeQuat> keys;
    for (size_t i = 0; i < times.size(); ++i) {
        const float a = 0.3f * float(i);
        const Quaternionf value = Q(0, std::sin(a), 0, std::cos(a));
        const Quaternionf slope = Q(0.1f * float(i), -0.2f, 0.05f, 0.3f);
        // Only key 1 gets an out-slope of its own, so splitSlopes has no effect on a curve of
        // fewer than two keys. One such key is enough to make the whole curve store both sets of
        // slopes.
        Quaternionf out = slope;
        if (splitSlopes && i == 1)
            out = Q(0.4f, 0.4f, -0.4f, 0.0f);
        keys.push_back(KeyframeQuat(times[i], value, slope, out));
    }
    RotationCurveRecord record;
    record.path = "Root/Arm";
    record.curve.Assign(keys.data(), keys.data() + keys.size());
    // The two modes differ, so a round trip that swapped them would fail the checks.
    record.curve.m_PreInfinity = 2;
    record.curve.m_PostInfinity = 1;
    return record;
}

TEST(CompressedRotationCurveTest, TimesDecodeToHundredths) {
    struct Case {
        std::vector<float> in;
        std::vector<float> out;
    };
    // 0.123 becomes 12 hundredths and returns as 0.12. In the third case the first key is at -0.5,
    // so the times move up by 0.5 and the curve starts at 0.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}},
        {{0.0f, 0.123f}, {0.0f, 0.12f}},
        {{-0.5f, 0.0f, 0.25f}, {0.0f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        CompressedAnimationCurve packed;
        CompressedAnimationCurve::CompressRotationCurve(packed, MakeCurve(c.in, false));
        RotationCurveRecord back;
        ASSERT_TRUE(CompressedAnimationCurve::DecompressRotationCurve(packed, back));
        // Must stop the test on a mismatch, since the loop below reads as many keys as the case
        // expects.
        ASSERT_EQ(back.curve.GetKeyCount(), int(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_FLOAT_EQ(back.curve.GetKey(int(i)).time, c.out[i]) << c.in[i];
    }
}

TEST(CompressedRotationCurveTest, ValuesAndSlopesWithinQuantisation) {
    for (bool split : {false, true}) {
        const RotationCurveRecord in = MakeCurve({0.0f, 0.5f, 1.0f, 1.5f}, split);
        CompressedAnimationCurve packed;
        CompressedAnimationCurve::CompressRotationCurve(packed, in);
        // Four keys of four components make 16 slopes when one set serves both sides, and 32 when
        // key 1 forces a second set.
        EXPECT_EQ(packed.m_Slopes.m_NumItems, split ? 32u : 16u);
        EXPECT_EQ(packed.m_Slopes.m_BitSize, 6);
        EXPECT_EQ(packed.m_Path, "Root/Arm");
        RotationCurveRecord back;
        ASSERT_TRUE(CompressedAnimationCurve::DecompressRotationCurve(packed, back));
        EXPECT_EQ(back.path, "Root/Arm");
        EXPECT_EQ(back.curve.m_PreInfinity, 2);
        EXPECT_EQ(back.curve.m_PostInfinity, 1);
        // Slopes: 64 steps over the stored range; values: 9 or 10 bits per component.
        const float slopeStep = packed.m_Slopes.m_Range / 63.0f;
        // Without the split the slope components lie between -0.2 and 0.3, so a step is 0.5 / 63,
        // about 0.008. The split widens them to -0.4 and 0.4, a step of about 0.013. The tolerance
        // is one whole step.
        for (int k = 0; k < 4; ++k) {
            const KeyframeQuat& a = in.curve.GetKey(k);
            const KeyframeQuat& b = back.curve.GetKey(k);
            // Signed components are compared, so a decoder that returned the negated quaternion,
            // though it is the same rotation, would fail here.
            EXPECT_NEAR(b.value.y, a.value.y, 0.005f);
            EXPECT_NEAR(b.value.w, a.value.w, 0.005f);
            EXPECT_NEAR(b.inSlope.x, a.inSlope.x, slopeStep);
            EXPECT_NEAR(b.outSlope.x, a.outSlope.x, slopeStep);
            EXPECT_NEAR(b.outSlope.z, a.outSlope.z, slopeStep);
        }
    }
}

TEST(CompressedRotationCurveTest, ACurveWithoutKeysStoresEmptyVectorsWithUnsetSlopeBounds) {
    CompressedAnimationCurve packed;
    CompressedAnimationCurve::CompressRotationCurve(packed, MakeCurve({}, false));
    EXPECT_EQ(packed.m_Times.m_NumItems, 0u);
    EXPECT_EQ(packed.m_Times.m_BitSize, 0);
    EXPECT_TRUE(packed.m_Times.m_Data.empty());
    EXPECT_EQ(packed.m_Values.m_NumItems, 0u);
    EXPECT_TRUE(packed.m_Values.m_Data.empty());
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 0u);
    EXPECT_TRUE(packed.m_Slopes.m_Data.empty());
    // The bounds of no values stay where the search for them starts.
    EXPECT_EQ(packed.m_Slopes.m_Range, -std::numeric_limits<float>::infinity());
    // The start is the minimum, still at plus infinity, and the range is maximum less minimum:
    // minus infinity less plus infinity stays minus infinity. Changing these starting values
    // changes what is stored for an empty curve.
    EXPECT_EQ(packed.m_Slopes.m_Start, std::numeric_limits<float>::infinity());
    RotationCurveRecord back;
    // Infinite slope bounds are no reason to refuse: with no items there is nothing to decode from
    // them, and the path still comes back.
    ASSERT_TRUE(CompressedAnimationCurve::DecompressRotationCurve(packed, back));
    EXPECT_EQ(back.curve.GetKeyCount(), 0);
    EXPECT_EQ(back.path, "Root/Arm");
}

TEST(CompressedRotationCurveTest, MismatchedVectorsAreRefused) {
    CompressedAnimationCurve packed;
    CompressedAnimationCurve::CompressRotationCurve(packed, MakeCurve({0.0f, 1.0f}, false));
    struct Case {
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        const char* what;
        void (*spoil)(CompressedAnimationCurve&);
    };
    // The sound curve has two keys, hence two values and eight slopes. Each case breaks one field:
    // three values, too few value bytes, a slope count of five that fits neither eight nor
    // sixteen, a slope width of 40 bits, or 1000 times claimed on the bytes of two.
    const Case cases[] = {
        {"values count", [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 3; }},
        {"values bytes", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize(4); }},
        {"slope count", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 5; }},
        {"slope bits", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 40; }},
        {"times bytes", [](CompressedAnimationCurve& c) { c.m_Times.m_NumItems = 1000; }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one spoiled field from hiding the effect of the next.
        CompressedAnimationCurve spoiled = packed;
        c.spoil(spoiled);
        RotationCurveRecord out;
        // Opened inside the loop, so the count below covers this case alone.
        EngineLogCapture log;
        EXPECT_FALSE(CompressedAnimationCurve::DecompressRotationCurve(spoiled, out)) << c.what;
        // A refusal must leave the output without keys, not half filled, and must be reported
        // once.
        EXPECT_EQ(out.curve.GetKeyCount(), 0) << c.what;
        EXPECT_EQ(log.Count("does not match its keys"), 1) << c.what;
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
