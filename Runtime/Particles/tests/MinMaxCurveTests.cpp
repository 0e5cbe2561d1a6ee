/*
 * Checks the values that particle modules draw from: seeded random numbers, curves with four
 * states, and colour gradients. Most curve tests set keys, build the fast form and compare it with
 * the plain curve or with hand-computed numbers. The fast form has the scale and the state built
 * in, so a test that changes either has to build it again before evaluating. Streaming and
 * integration are covered as well, the latter against a numeric sum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Particles/MinMaxCurve.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

namespace {

// Slopes default to 0, so two such keys are joined by a smooth step that is flat at both ends, not
// by a straight line.
Keyframe Key(float t, float v, float in = 0.0f, float out = 0.0f) {
    Keyframe k(t, v);
    k.inSlope = in;
    k.outSlope = out;
    return k;
}

// Replaces all keys. Clamping on both sides makes the curve hold its first and last value outside
// the keys, which the tests with keys off the ends depend on.
void SetKeys(AnimationCurve& curve, std::vector<Keyframe> keys) {
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.m_PreInfinity = kCurveWrapClamp;
    curve.m_PostInfinity = kCurveWrapClamp;
}

// The sink fills the vector through the cached writer, so the vector is returned only after the
// writer has been completed.
std::vector<uint8_t> Write(MinMaxCurve& c) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    c.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The reader is given the range from 0 to the full size, so it starts at the first byte that Write
// produced.
void Read(const std::vector<uint8_t>& bytes, MinMaxCurve& c) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    c.TransferRead(read);
    read.GetCachedReader().End();
}

} // namespace

// ----- random values -----

TEST(ParticleRandom, SeedZeroState) {
    const ParticleRandomState s = ParticleRandomSeed(0);
    EXPECT_EQ(s.x, 0u);
    // A zero seed must still give a state with nonzero words, because xorshift can never leave the
    // all-zero state.
    EXPECT_EQ(s.y, 1u);
    EXPECT_EQ(s.z, 1812433254u);
    EXPECT_EQ(s.w, 1900727103u);
}

TEST(ParticleRandom, DrawsFollowTheXorshiftSteps) {
    // The k-th value is the k-th step's w, reduced to 23 bits and scaled.
    const uint32_t seed = 12345u + 322376503u;
    // The state is stepped along by hand, while ParticleRandom starts from the seed on every call
    // and is told which step to return.
    ParticleRandomState s = ParticleRandomSeed(seed);
    for (int k = 1; k <= 3; ++k) {
        // One plain xorshift128 step, written out here independently.
        const uint32_t u = s.x ^ (s.x << 11);
        const uint32_t w = s.w ^ (s.w >> 19) ^ u ^ (u >> 8);
        // The words move down by one place and the new one enters as w; x drops out.
        s = ParticleRandomState{s.y, s.z, s.w, w};
        // The factor is 2^-23. The largest masked value, 8388607, therefore gives 1 - 2^-23, so
        // the result stays below 1.
        const float expected = float(w & 0x7FFFFFu) * 1.1920930e-7f;
        EXPECT_EQ(ParticleRandom(seed, k), expected) << k;
        EXPECT_GE(expected, 0.0f);
        EXPECT_LT(expected, 1.0f);
    }
    ParticleRandomState first = ParticleRandomSeed(seed);
    // Bits 15 to 22 are the top eight of the 23 bits used for the float, so the weight is the
    // first draw times 256, rounded down. A draw of 0.5 is 4194304 in bits, and shifted by 15 that
    // is 128.
    EXPECT_EQ(ParticleRandomWeight8(seed), (ParticleRandomNext(first) >> 15) & 0xFFu);
}

// ----- curves -----

TEST(MinMaxCurve, DefaultsAndConstantState) {
    MinMaxCurve c;
    EXPECT_EQ(c.scalar, 1.0f);
    EXPECT_EQ(c.minMaxState, MinMaxCurve::kConstant);
    EXPECT_FALSE(c.fastFormValid);
    ASSERT_EQ(c.maxCurve.GetKeyCount(), 2);
    EXPECT_EQ(c.minCurve.GetKey(1).value, 0.0f);
    c.scalar = 3.5f;
    // In the constant state neither the time nor the random value has an effect, and the scalar is
    // returned as it is.
    EXPECT_EQ(c.Evaluate(0.3f, 0.9f), 3.5f);
    const auto range = c.FindMinMax();
    EXPECT_EQ(range.first, 3.5f);
    EXPECT_EQ(range.second, 3.5f);
}

TEST(MinMaxCurve, FastFormMatchesCurveEvaluation) {
    // One, two and three keys are the counts tried here; a test below shows that four are refused.
    struct Case {
        const char* name;
        std::vector<Keyframe> keys;
    };
    const std::vector<Case> cases = {
        {"one key", {Key(0.4f, 2.0f)}},
        {"two keys with slopes", {Key(0.0f, 1.0f, 0.0f, 3.0f), Key(1.0f, -2.0f, 1.5f, 0.0f)}},
        {"three keys",
         {Key(0.0f, 0.0f, 0.0f, 4.0f), Key(0.3f, 1.0f, -1.0f, -1.0f), Key(1.0f, 0.5f, 2.0f, 0.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MinMaxCurve curve;
        SetKeys(curve.maxCurve, c.keys);
        curve.minMaxState = MinMaxCurve::kCurve;
        curve.scalar = 2.5f;
        // The scale goes into the coefficients. Evaluate must not apply it a second time, and the
        // expected value below therefore multiplies the plain curve by 2.5 once.
        curve.fastFormValid = curve.BuildFastForm(curve.scalar, curve.minMaxState);
        ASSERT_TRUE(curve.fastFormValid);
        // 0.0625 is exact in binary, so the loop lands on 1.0 itself and the end of the curve is
        // tested too.
        for (float t = 0.0f; t <= 1.0f; t += 0.0625f) {
            const float plain = curve.maxCurve.Evaluate(t) * 2.5f;
            // State 1 ignores r.
            EXPECT_NEAR(curve.Evaluate(t, 0.0f), plain, 1e-4f) << t;
            EXPECT_NEAR(curve.Evaluate(t, 0.77f), plain, 1e-4f) << t;
        }
    }
}

TEST(MinMaxCurve, KeysOffTheEndsFallBackToTheCurve) {
    MinMaxCurve curve;
    SetKeys(curve.maxCurve, {Key(0.001f, 1.0f), Key(1.0f, 3.0f)});
    curve.minMaxState = MinMaxCurve::kCurve;
    // The first key lies at 0.001 instead of 0, which is enough for the build to fail. The
    // returned flag has to be stored, because Evaluate picks its path by it.
    curve.fastFormValid = curve.BuildFastForm(1.0f, curve.minMaxState);
    EXPECT_FALSE(curve.fastFormValid);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f, 0.0f), 1.0f); // clamped before the first key
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f, 0.0f), 3.0f);
    // Four keys never fit the fast form.
    SetKeys(curve.maxCurve, {Key(0, 0), Key(0.2f, 1), Key(0.6f, 2), Key(1, 3)});
    EXPECT_FALSE(curve.BuildFastForm(1.0f, curve.minMaxState));
}

TEST(MinMaxCurve, RandomStatesBlendMinTowardsMax) {
    MinMaxCurve curve;
    curve.scalar = 2.0f;
    SetKeys(curve.minCurve, {Key(0, 1), Key(1, 1)});
    SetKeys(curve.maxCurve, {Key(0, 5), Key(0.5f, 9), Key(1, 5)});
    // State 3 uses the first key of each curve only.
    curve.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    curve.fastFormValid = curve.BuildFastForm(curve.scalar, curve.minMaxState);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 2.0f);
    // The first keys scale to 1 * 2 = 2 and 5 * 2 = 10, so r = 0.25 gives 1.5 + 2.5 = 4. The 9 in
    // the middle of the maximum curve must not matter, although t is 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.25f), 2.0f * 0.75f + 10.0f * 0.25f);
    EXPECT_NEAR(curve.Evaluate(0.5f, 0.9999f), 10.0f, 1e-3f);
    // State 2 blends the curves at t.
    curve.minMaxState = MinMaxCurve::kRandomBetweenCurves;
    // The form built for the previous state does not suit this one, so it is built anew after the
    // change.
    curve.fastFormValid = curve.BuildFastForm(curve.scalar, curve.minMaxState);
    ASSERT_TRUE(curve.fastFormValid);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 2.0f);
    // At t = 0.5 the curves give 1 * 2 = 2 and 9 * 2 = 18, and halfway between them lies 10.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.5f), 0.5f * 2.0f + 0.5f * 18.0f);
}

TEST(MinMaxCurve, StateThreeWithAnEmptyCurveCountsItAsZero) {
    MinMaxCurve curve;
    curve.scalar = 4.0f;
    curve.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    curve.minCurve.Assign(nullptr, nullptr);
    SetKeys(curve.maxCurve, {Key(0, 2), Key(1, 2)});
    // The missing minimum counts as 0 and the maximum is 2 * 4 = 8, so a quarter of the way is 2.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, 0.25f), 0.25f * 8.0f);
    curve.maxCurve.Assign(nullptr, nullptr);
    EXPECT_EQ(curve.Evaluate(0.3f, 0.25f), 0.0f);
    // The slow path of an empty curve is 0 too.
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.fastFormValid = false;
    EXPECT_EQ(curve.Evaluate(0.3f, 0.5f), 0.0f);
}

TEST(MinMaxCurve, IntegralsMatchNumericIntegration) {
    MinMaxCurve curve;
    SetKeys(curve.maxCurve,
            {Key(0.0f, 1.0f, 0.0f, 2.0f), Key(0.4f, 2.0f, 0.5f, 0.5f), Key(1.0f, 0.5f)});
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.scalar = 1.5f;
    curve.fastFormValid = curve.BuildFastForm(curve.scalar, curve.minMaxState);
    ASSERT_TRUE(curve.fastFormValid);
    // Integration changes a form in place. Working on copies leaves the curve's own form usable
    // for the range check at the end.
    TwoSegmentCurve once = curve.fastMax, twice = curve.fastMax;
    once.Integrate();
    twice.DoubleIntegrate();
    PiecewiseCubicCurve pOnce, pTwice, unused;
    // The maximum curve's form comes first and the minimum's second; the minimum plays no part in
    // this state.
    curve.BuildPiecewiseForms(curve.minMaxState, pOnce, unused);
    curve.BuildPiecewiseForms(curve.minMaxState, pTwice, unused);
    pOnce.Integrate();
    pTwice.DoubleIntegrate();

    // Midpoint sums of the plain curve.
    const int steps = 4000;
    double single = 0.0, doubled = 0.0;
    for (int i = 0; i < steps; ++i) {
        const float t = (float(i) + 0.5f) / steps;
        // Multiplied by the scalar here because the plain curve does not contain it, while both
        // built forms do.
        const double v = curve.maxCurve.EvaluateWithoutCache(t) * 1.5;
        single += v / steps;
        // Adds up the running integral after its update, so the sum runs slightly high, by about
        // half a step times the final integral. With 4000 steps that is far below the tolerance of
        // 2e-3.
        doubled += single / steps;
        const float end = float(i + 1) / steps;
        // Compares at eight points, 0.125 to 1.0, which fall on both sides of the key at 0.4.
        if ((i + 1) % 500 == 0) {
            EXPECT_NEAR(once.EvaluateIntegrated(end), single, 2e-3) << end;
            EXPECT_NEAR(pOnce.EvaluateIntegrated(end), single, 2e-3) << end;
            EXPECT_NEAR(twice.EvaluateDoubleIntegrated(end), doubled, 2e-3) << end;
            EXPECT_NEAR(pTwice.EvaluateDoubleIntegrated(end), doubled, 2e-3) << end;
        }
    }
    // The curve is positive, so the integral grows to its value at 1.
    const auto range = curve.FindMinMaxIntegrated();
    // The minimum is the value at time 0, where nothing has been accumulated yet.
    EXPECT_EQ(range.first, 0.0f);
    EXPECT_NEAR(range.second, single, 2e-3);
    // The piecewise form's last segment runs on to 1.01, so its range reaches a little past.
    curve.fastFormValid = false;
    // With the fast form marked invalid the range has to come from the piecewise form.
    const auto piecewise = curve.FindMinMaxIntegrated();
    EXPECT_EQ(piecewise.first, 0.0f);
    EXPECT_NEAR(piecewise.second, pOnce.EvaluateIntegrated(1.01f), 1e-5);
    EXPECT_GT(piecewise.second, single);
}

TEST(MinMaxCurve, PiecewiseFormAddsConstantEnds) {
    AnimationCurve c;
    SetKeys(c, {Key(0.25f, 2.0f), Key(0.75f, 4.0f)});
    // The keys start after 0 and stop before 1, so the one segment between them gains a constant
    // segment on each side.
    EXPECT_EQ(PiecewiseCubicCurve::SegmentsNeeded(c), 3);
    PiecewiseCubicCurve p;
    p.BuildFromCurve(c, 1.0f);
    ASSERT_EQ(p.segmentCount, 3);
    EXPECT_EQ(p.endTimes[0], 0.25f);
    // The last segment ends past 1, so evaluating at exactly 1 still falls inside it.
    EXPECT_EQ(p.endTimes[2], 1.01f);
    p.Integrate();
    // Constant 2 over [0, 0.25] then the smooth step to 4 (mean 3) over [0.25, 0.75].
    EXPECT_NEAR(p.EvaluateIntegrated(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(p.EvaluateIntegrated(0.75f), 2.0f, 1e-4f);
    // The last quarter holds the value 4 and adds 0.25 * 4 = 1 to the 2 reached at 0.75.
    EXPECT_NEAR(p.EvaluateIntegrated(1.0f), 3.0f, 1e-4f);

    MinMaxCurve m;
    std::vector<Keyframe> many;
    for (int i = 0; i < 10; ++i)
        many.push_back(Key(float(i) / 9.0f, float(i)));
    SetKeys(m.maxCurve, many);
    // Ten keys are too many for the piecewise form, whereas the default curve with its two keys
    // fits.
    EXPECT_FALSE(m.FitsPiecewiseForm());
    EXPECT_TRUE(MinMaxCurve().FitsPiecewiseForm());
}

TEST(MinMaxCurve, FindMinMaxFindsInteriorExtremes) {
    MinMaxCurve curve;
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.scalar = 2.0f;
    // A bump: 0 at both ends with slopes up and down; the peak lies inside.
    SetKeys(curve.maxCurve, {Key(0, 0, 0, 4), Key(1, 0, -4, 0)});
    // With these slopes the curve is 4t(1 - t), which peaks at 1 for t = 0.5, so the scaled
    // maximum is 2. Looking at the keys alone would give 0.
    const auto range = curve.FindMinMax();
    float highest = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f)
        highest = std::max(highest, curve.maxCurve.EvaluateWithoutCache(t) * 2.0f);
    EXPECT_EQ(range.first, 0.0f);
    // The sampled peak can miss the true one only slightly, since the curve is flat there.
    EXPECT_NEAR(range.second, highest, 1e-3f);
}

TEST(MinMaxCurve, SolveCubicRoots) {
    double roots[3];
    // (x - 1)(x - 2)(x - 3)
    ASSERT_EQ(SolveCubic(1, -6, 11, -6, roots), 3);
    std::vector<double> found(roots, roots + 3);
    // Sorted first, so the test does not depend on the order in which the solver returns the
    // roots.
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(found[0], 1.0, 1e-6);
    EXPECT_NEAR(found[1], 2.0, 1e-6);
    EXPECT_NEAR(found[2], 3.0, 1e-6);
    // Quadratic and linear fallbacks; nothing for a constant.
    EXPECT_EQ(SolveCubic(0, 1, 0, -4, roots), 2);
    ASSERT_EQ(SolveCubic(0, 0, 2, -1, roots), 1);
    EXPECT_NEAR(roots[0], 0.5, 1e-9);
    EXPECT_EQ(SolveCubic(0, 0, 0, 1, roots), 0);
    // x^3 + x has one real root.
    ASSERT_EQ(SolveCubic(1, 0, 1, 0, roots), 1);
    EXPECT_NEAR(roots[0], 0.0, 1e-9);
}

TEST(MinMaxCurve, StreamRoundTripBuildsTheFastForm) {
    MinMaxCurve curve;
    curve.scalar = 3.0f;
    curve.minMaxState = MinMaxCurve::kRandomBetweenCurves;
    SetKeys(curve.maxCurve, {Key(0, 1), Key(1, 2)});
    const std::vector<uint8_t> bytes = Write(curve);
    // scalar, two curves of two keys (4 + 32 + 8 each), state padded to 4.
    EXPECT_EQ(bytes.size(), 4u + 44u + 44u + 4u);
    MinMaxCurve back;
    Read(bytes, back);
    EXPECT_EQ(back.scalar, 3.0f);
    EXPECT_EQ(back.minMaxState, MinMaxCurve::kRandomBetweenCurves);
    // The curve that was written never had its fast form built, so a valid one here must have been
    // made while reading.
    EXPECT_TRUE(back.fastFormValid);
    // The maximum ends at 2 and the scalar is 3, which gives 6 at r = 1. The minimum curve keeps
    // its default, which is 0 at time 1, so r = 0 gives 0.
    EXPECT_FLOAT_EQ(back.Evaluate(1.0f, 1.0f), 6.0f);
    EXPECT_FLOAT_EQ(back.Evaluate(1.0f, 0.0f), 0.0f);
}

// ----- gradients -----

TEST(MinMaxGradient, StatesAndBlending) {
    MinMaxGradient g;
    EXPECT_EQ(g.Evaluate(0.5f, 0), 0xFFFFFFFFu);
    g.minColor = 0xFF000000u; // opaque black
    g.maxColor = 0xFF0000FFu; // opaque red
    g.minMaxState = MinMaxGradient::kRandomBetweenColors;
    // The low byte is red. A weight of 128 out of 256 takes 255 * 128 / 256 = 127.5, which is cut
    // to 127; a weight of 0 returns the minimum colour unchanged.
    EXPECT_EQ(g.Evaluate(0.2f, 128) & 0xFFu, 127u);
    EXPECT_EQ(g.Evaluate(0.2f, 0), 0xFF000000u);
    // White is neutral on either side of the product, so the other colour comes back exactly.
    EXPECT_EQ(TintColor(0xFFFFFFFFu, 0x80808080u), 0x80808080u);
    EXPECT_EQ(TintColor(0x80808080u, 0xFFFFFFFFu), 0x80808080u);
}

TEST(MinMaxGradient, DirectAndBakedEvaluationAgree) {
    MinMaxGradient g;
    g.minMaxState = MinMaxGradient::kGradient;
    GradientNEW& k = g.maxGradient;
    // Colour and alpha share the same key colours but have their own counts and times. Times are
    // 16-bit, so 30000 stands for about 0.46 and 65535 for 1.
    k.m_NumColorKeys = 3;
    k.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    k.m_Keys[1] = ColorRGBA32(200, 100, 50, 0);
    k.m_Keys[2] = ColorRGBA32(255, 255, 255, 255);
    k.m_ColorTimes[0] = 0;
    k.m_ColorTimes[1] = 30000;
    k.m_ColorTimes[2] = 65535;
    k.m_NumAlphaKeys = 2;
    k.m_AlphaTimes[0] = 0;
    k.m_AlphaTimes[1] = 65535;
    // At the keys the colour is exact.
    EXPECT_EQ(g.Evaluate(0.0f, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(g.Evaluate(1.0f, 0) & 0xFFFFFFu, 0xFFFFFFu);
    // t = 1 and t = 2 quantise alike; not-a-number counts as 0.
    EXPECT_EQ(g.Evaluate(1.0f, 0), g.Evaluate(2.0f, 0));
    EXPECT_EQ(g.Evaluate(std::nanf(""), 0), g.Evaluate(0.0f, 0));
    BakedGradient high{}, low{};
    // Both tables are always passed; this state has a single gradient, and only the first table is
    // read below.
    g.Bake(high, low);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        const uint32_t direct = g.Evaluate(t, 0);
        const uint32_t baked = EvaluateBaked(high, t);
        // Red, green and blue are compared one by one, with two levels of difference allowed for
        // the table's coarser steps. Alpha, at shift 24, is left out.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(double((direct >> shift) & 0xFF), double((baked >> shift) & 0xFF), 2.0)
                << t << " channel " << shift / 8;
    }
}

TEST(MinMaxGradient, FewerThanTwoKeysIsWhite) {
    GradientNEW one;
    one.m_NumColorKeys = 1;
    one.m_NumAlphaKeys = 0;
    one.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    // The single key's colour is ignored altogether, alpha included, and the time makes no
    // difference.
    EXPECT_EQ(EvaluateGradientDirect(one, 1234), 0xFFFFFFFFu);
}

// The direct alpha steps between two alpha keys in 16-bit fixed point: falling alphas round
// up, rising ones take the wrapped difference, both landing on the keys at the ends.
TEST(MinMaxGradient, AlphaBetweenTwoKeys) {
    struct Case {
        uint8_t a0, a1;
        uint32_t time;
        uint32_t alpha;
    };
    const Case cases[] = {
        {255, 0, 0, 255},     {255, 0, 32768, 127}, {255, 0, 65535, 0},   {0, 255, 16384, 63},
        {0, 255, 32768, 127}, {0, 255, 65535, 255}, {100, 50, 32768, 75},
    };
    for (const Case& c : cases) {
        GradientNEW g;
        g.m_NumColorKeys = 2;
        // Both keys have the same red, green and blue, so only the alpha can change between them
        // and the last check can ask for an exact colour.
        g.m_Keys[0] = ColorRGBA32(10, 20, 30, c.a0);
        g.m_Keys[1] = ColorRGBA32(10, 20, 30, c.a1);
        g.m_ColorTimes[0] = g.m_AlphaTimes[0] = 0;
        g.m_ColorTimes[1] = g.m_AlphaTimes[1] = 65535;
        g.m_NumAlphaKeys = 2;
        const uint32_t colour = EvaluateGradientDirect(g, c.time);
        // Alpha is the top byte. From 0 to 255 at time 16384, a quarter of the way, it is 63.75
        // and must come out as 63.
        EXPECT_EQ(colour >> 24, c.alpha) << int(c.a0) << " to " << int(c.a1) << " at " << c.time;
        EXPECT_EQ(colour & 0xFFFFFFu, ColorRGBA32(10, 20, 30, 0).AsUInt32() & 0xFFFFFFu);
    }
}
