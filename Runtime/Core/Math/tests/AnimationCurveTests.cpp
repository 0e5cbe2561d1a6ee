/*
 * Checks the animation curve and its vector and quaternion variants: interpolation between keys,
 * wrapping outside the key range, key editing and the repair of non-finite keys. Many tests also
 * look into the curve's caches, where a time of +infinity marks a cache that holds nothing, to see
 * whether a call filled, kept or dropped it. LinearUnitCurve supplies the usual fixture and
 * Hermite an independent reference to compare with.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <random>

#include <gtest/gtest.h>

#include "Core/Math/AnimationCurve.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Two keys joined by slope 1, so inside 0 to 1 the value equals the time. An expected value in the
// tests that use it can therefore be read directly as the wrapped time.
AnimationCurve LinearUnitCurve(int pre, int post) {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0, 1, 1));
    curve.AddKey(Keyframe(1, 1, 1, 1));
    curve.m_PreInfinity = pre;
    curve.m_PostInfinity = post;
    return curve;
}

// Reference: the Hermite segment evaluated directly from the keys.
float Hermite(const Keyframe& l, const Keyframe& r, float t) {
    // Slopes are per unit of time, so they are multiplied by dx to fit the normalised s. For keys
    // (0, 1, out 2) and (0.5, -1, in -3) at t = 0.25, s is 0.5 and the terms are 0.5 + 0.125 - 0.5
    // + 0.1875 = 0.3125.
    const float dx = r.time - l.time;
    const float s = (t - l.time) / dx;
    const float s2 = s * s, s3 = s2 * s;
    return l.value * (2 * s3 - 3 * s2 + 1) + l.outSlope * dx * (s3 - 2 * s2 + s) +
           r.value * (3 * s2 - 2 * s3) + r.inSlope * dx * (s3 - s2);
}

TEST(AnimationCurve, NewCurveClampsAndHasNoKeys) {
    AnimationCurve curve;
    EXPECT_EQ(curve.m_PreInfinity, kCurveWrapClamp);
    EXPECT_EQ(curve.m_PostInfinity, kCurveWrapClamp);
    EXPECT_EQ(curve.m_Curve.label().identifier, static_cast<int>(kMemDynamicArray));
    // The range of an empty curve is inverted, with its start above its end, so no time lies
    // inside it.
    EXPECT_EQ(curve.GetRange(), std::make_pair(kInf, -kInf));
    for (float t : {-10.0f, 0.0f, 3.0f})
        EXPECT_EQ(curve.Evaluate(t), 0.0f);
    // A single key makes the curve constant: the same 7 is expected before, at and after its time.
    curve.AddKey(Keyframe(2, 7));
    for (float t : {-10.0f, 2.0f, 3.0f})
        EXPECT_EQ(curve.Evaluate(t), 7.0f);
    EXPECT_EQ(curve.m_Cache.time, kInf); // one key: the cache is not touched
}

TEST(AnimationCurve, InsideTheRangeMatchesHermite) {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 1, 0, 2));
    curve.AddKey(Keyframe(0.5f, -1, -3, 1));
    curve.AddKey(Keyframe(2, 4, 0.5f, 0));
    // The step 0.0625 is exact in binary, so t lands precisely on the key at 0.5, which counts as
    // the start of the second segment. The last key's time is left out.
    for (float t = 0; t < 2; t += 0.0625f) {
        const int seg = t < 0.5f ? 0 : 1;
        EXPECT_NEAR(curve.Evaluate(t), Hermite(curve.GetKey(seg), curve.GetKey(seg + 1), t), 1e-5f)
            << t;
        EXPECT_NEAR(curve.EvaluateWithoutCache(t),
                    Hermite(curve.GetKey(seg), curve.GetKey(seg + 1), t), 1e-5f);
    }
}

TEST(AnimationCurve, RandomOrderMatchesSequentialOrder) {
    AnimationCurve curve;
    for (int i = 0; i < 20; ++i)
        curve.AddKey(
            Keyframe(i * 0.5f, std::sin(i * 1.3f), std::cos(i * 0.7f), std::cos(i * 0.9f)));
    // The copy is the control: its cache is cleared before every sample, while `curve` keeps the
    // segment of the previous random time. A cached segment used outside its span would make the
    // two differ.
    AnimationCurve fresh = curve;
    std::mt19937 rng(7);
    // Spans exactly the keys, from 0 to 19 * 0.5 = 9.5, so wrapping plays no part.
    std::uniform_real_distribution<float> time(0, 9.5f);
    for (int i = 0; i < 500; ++i) {
        const float t = time(rng);
        fresh.InvalidateCache();
        EXPECT_FLOAT_EQ(curve.Evaluate(t), fresh.Evaluate(t)) << t;
    }
}

// 2.25 wraps to 0.25, yet the cached segment is stored as 2 to 3, in the caller's time. The next
// sample at 2.75 falls into that span, and the cache start stays at 2.
TEST(AnimationCurve, RepeatCachesInUnwrappedTime) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapClamp, kCurveWrapRepeat);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-6f);
    EXPECT_EQ(curve.m_Cache.time, 2.0f);
    EXPECT_EQ(curve.m_Cache.timeEnd, 3.0f);
    EXPECT_NEAR(curve.Evaluate(2.75f), 0.75f, 1e-6f);
    EXPECT_EQ(curve.m_Cache.time, 2.0f);
}

// Odd periods run backwards: 1.25 reads 0.75 and 2.25 reads 0.25 again. Before the start the curve
// is mirrored, so -0.25 also gives 0.25. The cache must stay empty after the first sample.
TEST(AnimationCurve, PingPongIsComputedWithoutTheCache) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapPingPong, kCurveWrapPingPong);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-6f);
    EXPECT_EQ(curve.m_Cache.time, kInf);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(-1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, WrapTimeTable) {
    struct Case {
        int mode;
        float t, wrapped;
    };
    // The range here is 1 to 2, so offsets count from 1 and not from 0. Ping-pong at 3.5 is 2.5
    // past the start, which leaves 0.5 after a full there-and-back of 2 and gives 1.5; at 0.25 the
    // offset -0.75 mirrors to 1.75.
    const Case cases[] = {
        {kCurveWrapClamp, 5, 2},
        {kCurveWrapClamp, -3, 1},
        {kCurveWrapRepeat, 2.5f, 1.5f},
        {kCurveWrapRepeat, 0.5f, 1.5f},
        {kCurveWrapPingPong, 2.5f, 1.5f},
        {kCurveWrapPingPong, 3.5f, 1.5f},
        {kCurveWrapPingPong, 0.25f, 1.75f},
        {7, 2.25f, 1.25f}, // an unknown mode repeats
        {kCurveWrapRepeat, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve;
        curve.AddKey(Keyframe(1, 0));
        curve.AddKey(Keyframe(2, 1));
        // Both sides get the same mode, so each case may lie before or after the range.
        curve.m_PreInfinity = curve.m_PostInfinity = c.mode;
        EXPECT_NEAR(curve.WrapTime(c.t), c.wrapped, 1e-6f) << c.mode << " " << c.t;
    }
}

TEST(AnimationCurve, ClampCachesConstantEnds) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapClamp, kCurveWrapClamp);
    // The last key's own time already belongs to the constant part after the curve, cached from 1
    // to infinity.
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.m_Cache.time, 1.0f);
    EXPECT_EQ(curve.m_Cache.timeEnd, kInf);

    // Before the first key the cached span runs from 1000 below the sampled time up to the range
    // start: -5 - 1000 = -1005. -2000 lies outside that span, so the cache is rebuilt from -3000.
    EXPECT_EQ(curve.Evaluate(-5), 0.0f);
    EXPECT_EQ(curve.m_Cache.time, -1005.0f);
    EXPECT_EQ(curve.m_Cache.timeEnd, 0.0f);
    EXPECT_EQ(curve.Evaluate(-2000), 0.0f);
    EXPECT_EQ(curve.m_Cache.time, -3000.0f);
}

// A mode value outside the known ones wraps like repeat, 3.5 to 0.5 and -0.75 to 0.25, but unlike
// repeat it leaves the cache empty.
TEST(AnimationCurve, UnknownModeRepeatsWithoutCache) {
    AnimationCurve curve = LinearUnitCurve(5, 5);
    EXPECT_NEAR(curve.Evaluate(3.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(-0.75f), 0.25f, 1e-6f);
    EXPECT_EQ(curve.m_Cache.time, kInf);
}

// A +infinity slope on either side of a segment, the left key's out or the right key's in, holds
// the left value until the right key's time, where the new value 5 takes over.
TEST(AnimationCurve, SteppedKeysHoldOnlyForPositiveInfinity) {
    AnimationCurve stepped;
    stepped.AddKey(Keyframe(0, 2, 0, kInf));
    stepped.AddKey(Keyframe(1, 5, 0, 0));
    EXPECT_EQ(stepped.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(stepped.Evaluate(0.999f), 2.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(stepped.EvaluateWithoutCache(0.5f), 2.0f);
    EXPECT_EQ(stepped.EvaluateClamp(0.5f), 2.0f);

    AnimationCurve steppedIn;
    steppedIn.AddKey(Keyframe(0, 2, 0, 0));
    steppedIn.AddKey(Keyframe(1, 5, kInf, 0));
    EXPECT_EQ(steppedIn.Evaluate(0.5f), 2.0f);

    AnimationCurve negative;
    negative.AddKey(Keyframe(0, 2, 0, -kInf));
    negative.AddKey(Keyframe(1, 5, 0, 0));
    // -infinity is no step marker. The check merely demands something other than the held 2, which
    // a non-finite result also meets.
    EXPECT_NE(negative.EvaluateWithoutCache(0.5f), 2.0f);
}

// With the true spacing of 0.00005 the sample would sit at s = 0.5 and give 0.5. With the widened
// segment s is 0.25, and the expected value is 0.1875 - 0.03125 = 0.15625.
TEST(AnimationCurve, VeryCloseKeysUseTheMinimumSegmentLength) {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0));
    curve.AddKey(Keyframe(0.00005f, 1));
    const float v = curve.Evaluate(0.000025f);
    EXPECT_TRUE(std::isfinite(v));
    // dx = 0.0001: halfway through the real keys is a quarter of the widened segment.
    const float s = 0.25f;
    EXPECT_NEAR(v, 3 * s * s - 2 * s * s * s, 1e-4f);
}

TEST(AnimationCurve, ZeroLengthRangeDoesNotDivideByZero) {
    for (int mode : {0, 1, 9}) {
        AnimationCurve curve;
        const Keyframe keys[] = {Keyframe(1, 3), Keyframe(1, 8)};
        // Assign accepts two keys at the same time, which AddKey refuses, and so produces a range
        // of length 0. Times after it must give the last key's value, times before it the first's,
        // in each mode.
        curve.Assign(keys, keys + 2);
        curve.m_PreInfinity = curve.m_PostInfinity = mode;
        EXPECT_EQ(curve.Evaluate(5), 8.0f) << mode;
        EXPECT_EQ(curve.Evaluate(-5), 3.0f) << mode;
        EXPECT_TRUE(std::isfinite(curve.EvaluateWithoutCache(5)));
        EXPECT_EQ(curve.WrapTime(5), 1.0f);
    }
}

// AddKey returns the index where the key ended up: 3 goes in front of 4 and gets index 3, and -1
// goes to the front. A time that is already present returns -1 and adds nothing.
TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 0)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 0)), 2);
    EXPECT_EQ(curve.AddKey(Keyframe(4, 0)), 3);
    EXPECT_EQ(curve.AddKey(Keyframe(3, 0)), 3);
    EXPECT_EQ(curve.AddKey(Keyframe(-1, 0)), 0);
    // Fills the cache first; otherwise the check after the refused key would pass without AddKey
    // clearing anything.
    curve.Evaluate(0.5f);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 9)), -1);
    EXPECT_EQ(curve.m_Cache.time, kInf); // invalidated even when refused
    ASSERT_EQ(curve.GetKeyCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(curve.GetKey(i).time, i - 1.0f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(-1.0f, 4.0f));
}

TEST(AnimationCurve, ScaleTime) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapClamp, kCurveWrapClamp);
    curve.Evaluate(0.5f);
    curve.ScaleTime(2);
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    EXPECT_EQ(curve.GetKey(0).inSlope, 0.5f);
    EXPECT_EQ(curve.GetKey(1).outSlope, 0.5f);
    EXPECT_EQ(curve.m_Cache.time, kInf);
    EXPECT_NEAR(curve.Evaluate(1), 0.5f, 1e-6f);
}

// The curve is set to repeat on both sides, so the end values at 5 and -5 show that EvaluateClamp
// ignores the wrap modes. It works with m_ClampCache, separate from the cache of Evaluate.
TEST(AnimationCurve, EvaluateClampIsStrictAtBothEnds) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapRepeat, kCurveWrapRepeat);
    EXPECT_EQ(curve.EvaluateClamp(5), 1.0f);
    EXPECT_EQ(curve.m_ClampCache.time, 1.0f);
    EXPECT_EQ(curve.EvaluateClamp(-5), 0.0f);
    EXPECT_EQ(curve.m_ClampCache.time, -1005.0f);
    EXPECT_NEAR(curve.EvaluateClamp(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.EvaluateClamp(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(curve.m_Cache.time, kInf); // the evaluation cache is left alone
}

TEST(AnimationCurve, StaleCacheIndexIsNotReadPastTheEnd) {
    AnimationCurve curve = LinearUnitCurve(kCurveWrapClamp, kCurveWrapClamp);
    AnimationCurve::Cache cache;
    cache.Invalidate();
    // Index 50 lies far beyond the two keys, as could remain from a longer curve; the search must
    // still find segment 0 to 1. Starting lhs and rhs at -1 reveals outputs that were never
    // written.
    cache.index = 50;
    int lhs = -1, rhs = -1;
    curve.FindIndexForSampling(cache, 0.5f, lhs, rhs);
    EXPECT_EQ(lhs, 0);
    EXPECT_EQ(rhs, 1);
    cache.index = -1;
    curve.FindIndexForSampling(cache, -3.0f, lhs, rhs);
    EXPECT_EQ(lhs, 0);
}

// Each component steps by itself: the infinite out slope in y holds 0, while x and z run linearly
// to 0.5 at the midpoint.
TEST(AnimationCurveVariants, Vec3StepsPerComponent) {
    AnimationCurveVec3 curve;
    const KeyframeVec3 keys[] = {
        KeyframeVec3(0, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(1, kInf, 1)),
        KeyframeVec3(1, Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(0, 0, 0))};
    curve.Assign(keys, keys + 2);
    const Vector3f v = curve.EvaluateClamp(0.5f);
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, 0.5f, 1e-6f);
    EXPECT_EQ(curve.EvaluateClamp(3.0f), Vector3f(1, 1, 1));
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 1.0f));
}

TEST(AnimationCurveVariants, QuatStepsWholeAndIsNotNormalised) {
    const Quaternionf a = Quaternionf::identity();
    const Quaternionf b(0, 0, 1, 0);
    const Quaternionf zero(0, 0, 0, 0);
    AnimationCurveQuat curve;
    const KeyframeQuat keys[] = {KeyframeQuat(0, a, zero, zero), KeyframeQuat(1, b, zero, zero)};
    curve.Assign(keys, keys + 2);
    // With flat slopes the midpoint is half of each key, so its length is about 0.707; a
    // normalising evaluation would return 1.
    const Quaternionf mid = curve.EvaluateClamp(0.5f);
    EXPECT_LT(Magnitude(mid), 0.99f);

    // One infinite component holds the entire rotation, unlike the vector curve. The same time is
    // sampled before and after Assign, so a segment cached from the old keys would fail here.
    const KeyframeQuat stepped[] = {KeyframeQuat(0, a, zero, Quaternionf(0, 0, kInf, 0)),
                                    KeyframeQuat(1, b, zero, zero)};
    curve.Assign(stepped, stepped + 2);
    const Quaternionf held = curve.EvaluateClamp(0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(held[i], a[i]);
}

// Keys default-constructed over storage full of all-ones bytes (a not-a-number pattern), as a
// stack slot left by earlier calls may hold.
template <class T> struct KeysOverDirtyStorage {
    static constexpr int kCount = 3;
    alignas(KeyframeTpl<T>) unsigned char bytes[kCount * sizeof(KeyframeTpl<T>)];
    // These point into `bytes` of the same object, so a copy of the struct would still refer to
    // the original's storage.
    KeyframeTpl<T>* keys[kCount];
    KeysOverDirtyStorage() {
        std::memset(bytes, 0xFF, sizeof(bytes));
        // Created without parentheses on purpose: `KeyframeTpl<T>()` could zero the memory by
        // itself and hide a member that the default constructor leaves unset.
        for (int i = 0; i < kCount; ++i)
            keys[i] = ::new (bytes + i * sizeof(KeyframeTpl<T>)) KeyframeTpl<T>;
    }
    // Looks at raw bytes and not at float values, so a leftover 0xFF anywhere in the keys is
    // noticed, and so is a negative zero.
    bool AllZero() const {
        return std::all_of(std::begin(bytes), std::end(bytes),
                           [](unsigned char b) { return b == 0; });
    }
};

TEST(AnimationCurveVariants, DefaultKeysAreFlatAtZeroWhateverTheStorageHeld) {
    // Every key type: time, value and both slopes 0 (no padding: the sizes are asserted).
    EXPECT_TRUE(KeysOverDirtyStorage<float>().AllZero());
    EXPECT_TRUE(KeysOverDirtyStorage<Vector3f>().AllZero());
    EXPECT_TRUE(KeysOverDirtyStorage<Quaternionf>().AllZero());
}

TEST(AnimationCurve, KeysGivenOnlyTimesAndValuesEvaluateFlat) {
    // Only time and value set: the slopes are 0, so the curve passes through its keys and
    // follows the flat Hermite segments between them instead of turning into not-a-number.
    KeysOverDirtyStorage<float> storage;
    const float times[] = {0.0f, 0.5f, 1.0f};
    const float values[] = {0.5f, 1.0f, 0.25f};
    Keyframe keys[3];
    for (int i = 0; i < 3; ++i) {
        storage.keys[i]->time = times[i];
        storage.keys[i]->value = values[i];
        keys[i] = *storage.keys[i];
    }
    AnimationCurve curve;
    curve.Assign(keys, keys + 3);
    for (int i = 0; i < 3; ++i) {
        // Exact equality is intended: at a key's time the curve must return the stored value
        // without rounding error.
        EXPECT_EQ(curve.EvaluateClamp(times[i]), values[i]) << times[i];
        EXPECT_EQ(curve.Evaluate(times[i]), values[i]) << times[i];
    }
    for (float t : {0.1f, 0.25f, 0.7f, 0.9f}) {
        const int l = t < 0.5f ? 0 : 1;
        // The two-argument keys have slopes of 0, which makes this the flat reference: at 0.25,
        // halfway from 0.5 to 1, it gives 0.75.
        const float flat =
            Hermite(Keyframe(times[l], values[l]), Keyframe(times[l + 1], values[l + 1]), t);
        EXPECT_FLOAT_EQ(curve.EvaluateClamp(t), flat) << t;
        EXPECT_FLOAT_EQ(curve.Evaluate(t), flat) << t;
    }
}

// Keys from data: times and values that are not finite drop the key, NaN and -infinity slopes
// read as 0, +infinity slopes stay steps; a sound curve is left alone (and keeps borrowing).
TEST(AnimationCurve, RepairKeysThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Keyframe keys[] = {Keyframe(0, 0, 1, 1),    Keyframe(nan, 5, 0, 0),
                       Keyframe(1, kInf, 0, 0), Keyframe(2, 2, nan, -kInf),
                       Keyframe(3, 3, 0, kInf), Keyframe(4, -kInf, 0, 0),
                       Keyframe(kInf, 1, 0, 0), Keyframe(5, 5, 0, 0)};
    Keyframe stored[std::size(keys)];
    // Copied bytewise so that the later memcmp can compare the NaN keys too, which never equal
    // themselves as floats.
    std::memcpy(static_cast<void*>(stored), keys, sizeof keys);
    AnimationCurve curve;
    curve.m_Curve.AssignExternal(stored, stored + std::size(stored));
    // Confirms that the bad keys really spoil evaluation before the repair, so the finite results
    // afterwards mean something.
    EXPECT_TRUE(std::isnan(curve.Evaluate(0.5f)) || std::isnan(curve.Evaluate(2.5f)));
    // Counts keys, not fields: four are dropped for their time or value, and the key at 2 counts
    // once although both its slopes are reset.
    EXPECT_EQ(curve.RepairKeysThatAreNotFinite(), 5);
    EXPECT_EQ(std::memcmp(stored, keys, sizeof keys), 0); // the borrowed storage is untouched
    // The repair had to change keys it had only borrowed, so the curve now holds its own copy.
    EXPECT_TRUE(curve.m_Curve.owns_data());
    const float times[] = {0, 2, 3, 5};
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(curve.GetKey(i).time, times[i]);
    EXPECT_EQ(curve.GetKey(1).inSlope, 0.0f);
    EXPECT_EQ(curve.GetKey(1).outSlope, 0.0f);
    EXPECT_EQ(curve.GetKey(2).outSlope, kInf);
    // Starts before the first key and ends after the last, so the clamped ends are covered as well
    // as the segments.
    for (float t = -1.0f; t <= 6.0f; t += 0.125f) {
        EXPECT_TRUE(std::isfinite(curve.Evaluate(t))) << t;
        EXPECT_TRUE(std::isfinite(curve.EvaluateClamp(t))) << t;
    }
    EXPECT_EQ(curve.Evaluate(4.0f), 3.0f); // the step after key 3 holds

    // Infinite slopes are legitimate steps, so nothing is counted and the curve goes on using the
    // caller's array.
    Keyframe sound[] = {Keyframe(0, 0, kInf, kInf), Keyframe(1, 1, 0, 0)};
    AnimationCurve kept;
    kept.m_Curve.AssignExternal(sound, sound + 2);
    EXPECT_EQ(kept.RepairKeysThatAreNotFinite(), 0);
    EXPECT_FALSE(kept.m_Curve.owns_data());

    // Vector and rotation keys: one component is enough.
    KeyframeVec3 moves[] = {
        KeyframeVec3(0, Vector3f(0, 0, 0)), KeyframeVec3(1, Vector3f(0, nan, 0)),
        KeyframeVec3(2, Vector3f(1, 1, 1), Vector3f(0, 0, -kInf), Vector3f(nan, 0, 0))};
    AnimationCurveVec3 vec;
    vec.Assign(moves, moves + 3);
    // The key at 1 is dropped for its NaN y value and the key at 2 has two slope components reset,
    // which makes two keys affected and two remaining.
    EXPECT_EQ(vec.RepairKeysThatAreNotFinite(), 2);
    ASSERT_EQ(vec.GetKeyCount(), 2);
    EXPECT_EQ(vec.GetKey(1).inSlope.z, 0.0f);
    EXPECT_EQ(vec.GetKey(1).outSlope.x, 0.0f);
    KeyframeQuat turns[] = {KeyframeQuat(0, Quaternionf::identity()),
                            KeyframeQuat(1, Quaternionf(0, 0, kInf, 1)),
                            KeyframeQuat(2, Quaternionf::identity())};
    AnimationCurveQuat quat;
    quat.Assign(turns, turns + 3);
    EXPECT_EQ(quat.RepairKeysThatAreNotFinite(), 1);
    EXPECT_EQ(quat.GetKeyCount(), 2);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
