// The four-lane primitives against Eigen and glm on random data. Normalisation and
// reciprocals are estimates refined by Newton steps: tolerances are stated per test.
#include <cfloat>
#include <cmath>
#include <random>

#include <Eigen/Geometry>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Animation/Tendrix/XformMath.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using tendrix::math::float4;
using tendrix::math::xform;
namespace tm = tendrix::math;

// Normalises with a scalar square root and not with QuatNormalize, so the inputs don't depend on a
// function under test. The order in which the four d(rng) arguments run is unspecified in C++, so
// one seed can fill the lanes in a different order with another compiler.
float4 RandomQuat(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    float4 q(d(rng), d(rng), d(rng), d(rng));
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return float4(q.x / n, q.y / n, q.z / n, q.w / n);
}

// Fills w as well as x, y and z, so the tests that use it also exercise the fourth lane of
// translations and scales.
float4 RandomVec(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    return float4(d(rng), d(rng), d(rng), d(rng));
}

// This comparison is sign-sensitive: q and -q fail here although they are the same rotation. A
// tolerance of 0 demands equal values but still accepts -0 against 0, and a NaN lane fails.
void ExpectNear4(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Same rotation: q or -q.
void ExpectSameRotation(const float4& a, const float4& b, float tolerance) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so the
    // check is loose in angle: a tolerance of 1e-6 still admits about 0.003 radians.
    const float d = std::fabs(tm::Dot(a, b));
    EXPECT_NEAR(d, 1.0f, tolerance);
}

TEST(TendrixPrimitives, HamiltonProductMatchesEigenAndGlm) {
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        const float4 a = RandomQuat(rng), b = RandomQuat(rng);
        const float4 ours = tm::QuatMul(a, b);
        // Eigen and glm both take w first in their constructors, while float4 keeps it last, hence
        // the reordering here and again when the results are read back.
        const Eigen::Quaternionf ea(a.w, a.x, a.y, a.z), eb(b.w, b.x, b.y, b.z);
        const Eigen::Quaternionf e = ea * eb;
        // The Hamilton product has a definite sign, so the lanes are compared directly and not up
        // to q or -q.
        ExpectNear4(ours, float4(e.x(), e.y(), e.z(), e.w()), 1e-6f);
        const glm::quat g = glm::quat(a.w, a.x, a.y, a.z) * glm::quat(b.w, b.x, b.y, b.z);
        ExpectNear4(ours, float4(g.x, g.y, g.z, g.w), 1e-6f);
    }
    // Order matters: i * j = k, j * i = -k.
    ExpectNear4(tm::QuatMul(float4(1, 0, 0, 0), float4(0, 1, 0, 0)), float4(0, 0, 1, 0), 0.0f);
    ExpectNear4(tm::QuatMul(float4(0, 1, 0, 0), float4(1, 0, 0, 0)), float4(0, 0, -1, 0), 0.0f);
}

TEST(TendrixPrimitives, ConjugateNormaliseAndWeight) {
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const float4 q = RandomQuat(rng);
        // The conjugate times q gives the squared length in w and zero elsewhere, which is the
        // identity only because RandomQuat returns unit length.
        ExpectNear4(tm::QuatMul(tm::QuatConj(q), q), tm::Identity(), 1e-6f);
        const float4 raw = RandomVec(rng, -5.0f, 5.0f);
        const Eigen::Vector4f e = Eigen::Vector4f(raw.x, raw.y, raw.z, raw.w).normalized();
        // Two Newton steps leave about one float ulp of relative error.
        ExpectNear4(tm::QuatNormalize(raw), float4(e.x(), e.y(), e.z(), e.w()), 2e-7f * 4);
        // (0, 0, 0, w) normalised: the identity rotation, of w's sign.
        ExpectSameRotation(tm::QuatWeight(raw, 0.0f), tm::Identity(), 1e-6f);
        // With a positive w the result must be the identity exactly. The random raw above can have
        // a negative w, which gives (0, 0, 0, -1), so it is only checked as a rotation.
        EXPECT_EQ(tm::QuatWeight(float4(0.3f, 0.1f, 0.2f, 0.9f), 0.0f), tm::Identity());
        ExpectNear4(tm::QuatWeight(raw, 1.0f), tm::QuatNormalize(raw), 1e-6f);
    }
}

TEST(TendrixPrimitives, AlignUsesTheHemisphereOfTheFirst) {
    const float4 a(0, 0, 0, 1);
    // The dot product with a is -0.8, so every lane is negated; in the next case it is +0.8 and
    // the input passes through. Negation is exact in float, so no tolerance is needed.
    ExpectNear4(tm::QuatAlign(float4(0, 0, 0.6f, -0.8f), a), float4(0, 0, -0.6f, 0.8f), 0.0f);
    ExpectNear4(tm::QuatAlign(float4(0, 0, 0.6f, 0.8f), a), float4(0, 0, 0.6f, 0.8f), 0.0f);
}

TEST(TendrixPrimitives, XformBlendAndWeight) {
    std::mt19937 rng(3);
    for (int i = 0; i < 100; ++i) {
        xform a, b;
        a.t = RandomVec(rng, -3, 3);
        a.q = RandomQuat(rng);
        a.s = RandomVec(rng, 0.5f, 2);
        b.t = RandomVec(rng, -3, 3);
        b.q = RandomQuat(rng);
        b.s = RandomVec(rng, 0.5f, 2);
        // At weight 0 translation and scale must come back exactly, while the rotation is allowed
        // a little rounding.
        const xform at0 = tm::XformBlend(a, b, float4(0, 0, 0, 0));
        ExpectNear4(at0.t, a.t, 0.0f);
        ExpectNear4(at0.q, a.q, 1e-6f);
        ExpectNear4(at0.s, a.s, 0.0f);

        // b = -a's rotation: blending to it stays at a's rotation.
        xform c = b;
        c.q = float4(-a.q.x, -a.q.y, -a.q.z, -a.q.w);
        ExpectNear4(tm::XformBlend(a, c, float4(1, 1, 1, 1)).q, a.q, 1e-6f);
        // Halfway is the hard case: without the sign alignment the lerp would be 0.5 * q - 0.5 *
        // q, a zero quaternion with no direction to normalise.
        ExpectNear4(tm::XformBlend(a, c, float4(0.5f, 0.5f, 0.5f, 0.5f)).q, a.q, 1e-6f);

        // Against a normalised lerp in double.
        const float t = 0.3f;
        const xform m = tm::XformBlend(a, b, float4(t, t, t, t));
        // Flips b into a's hemisphere when the dot product is negative, so the reference takes the
        // shorter arc. The result then keeps a's sign and can be compared lane by lane.
        const double sign = tm::Dot(a.q, b.q) < 0 ? -1.0 : 1.0;
        Eigen::Vector4d qa(a.q.x, a.q.y, a.q.z, a.q.w), qb(b.q.x, b.q.y, b.q.z, b.q.w);
        const Eigen::Vector4d q = (qa + t * (sign * qb - qa)).normalized();
        ExpectNear4(m.q, float4(float(q[0]), float(q[1]), float(q[2]), float(q[3])), 1e-6f);
        ExpectNear4(m.t, tm::Lerp(a.t, b.t, float4(t, t, t, t)), 1e-6f);

        const xform w = tm::XformWeight(a, float4(0.5f, 0.5f, 0.5f, 0.5f));
        // The scale is exactly one although a.s was drawn from 0.5 to 2: weighting drops the scale
        // instead of fading it. Only the translation is multiplied by the weight here, and halving
        // a float of this size is exact.
        ExpectNear4(w.s, float4(1, 1, 1, 1), 0.0f);
        ExpectNear4(w.t, float4(a.t.x * 0.5f, a.t.y * 0.5f, a.t.z * 0.5f, a.t.w * 0.5f), 0.0f);
    }
}

TEST(TendrixPrimitives, XformMulMatchesEigenAndInvMulUndoesIt) {
    std::mt19937 rng(5);
    for (int i = 0; i < 300; ++i) {
        xform a, b;
        a.t = RandomVec(rng, -3, 3);
        a.q = RandomQuat(rng);
        a.s = RandomVec(rng, 0.5f, 2);
        b.t = RandomVec(rng, -3, 3);
        b.q = RandomQuat(rng);
        b.s = RandomVec(rng, 0.5f, 2);
        const xform ab = tm::XformMul(a, b);
        const Eigen::Quaterniond eq(a.q.w, a.q.x, a.q.y, a.q.z);
        // The parent's scale is applied to the child's translation before the parent's rotation;
        // with a non-uniform scale the other order gives another point. The reference works in
        // double, so its own rounding is negligible against the tolerance.
        const Eigen::Vector3d scaled(double(a.s.x) * b.t.x, double(a.s.y) * b.t.y,
                                     double(a.s.z) * b.t.z);
        const Eigen::Vector3d t =
            eq.toRotationMatrix() * scaled + Eigen::Vector3d(a.t.x, a.t.y, a.t.z);
        EXPECT_NEAR(ab.t.x, t.x(), 1e-5);
        EXPECT_NEAR(ab.t.y, t.y(), 1e-5);
        EXPECT_NEAR(ab.t.z, t.z(), 1e-5);
        // The w lane takes no part in the rotation: it is only scaled and offset, like a plain
        // multiply-add.
        EXPECT_NEAR(ab.t.w, a.t.w + a.s.w * b.t.w, 1e-5);
        const glm::quat gq = glm::normalize(glm::quat(a.q.w, a.q.x, a.q.y, a.q.z) *
                                            glm::quat(b.q.w, b.q.x, b.q.y, b.q.z));
        ExpectNear4(ab.q, float4(gq.x, gq.y, gq.z, gq.w), 1e-6f);
        ExpectNear4(ab.s, float4(a.s.x * b.s.x, a.s.y * b.s.y, a.s.z * b.s.z, a.s.w * b.s.w),
                    1e-6f);

        // Undoing the product divides by a.s, which is at least 0.5, so that division at most
        // doubles the rounding error already in ab. The translation gets the widest tolerance.
        const xform back = tm::XformInvMul(a, ab);
        ExpectNear4(back.t, b.t, 2e-5f);
        ExpectSameRotation(back.q, b.q, 1e-5f);
        ExpectNear4(back.s, b.s, 1e-5f);
    }
}

TEST(TendrixPrimitives, InverseOfAZeroScaleLaneStaysFinite) {
    // A zero lane gives the largest finite float with the sign of the zero, not infinity. That
    // matters because 0 times infinity is NaN, while 0 times a finite number stays 0.
    const float4 r = tm::Rcp(float4(0.0f, -0.0f, 2.0f, -4.0f));
    EXPECT_EQ(r.x, 3.40282347e+38f);
    EXPECT_EQ(r.y, -3.40282347e+38f);
    EXPECT_NEAR(r.z, 0.5f, 1e-7f);
    EXPECT_NEAR(r.w, -0.25f, 1e-7f);

    xform p;
    p.t = float4(1, 2, 3, 0);
    p.s = float4(1, 0, 1, 1);
    xform g = p;
    g.s = float4(1, 0, 1, 1);
    // Both transforms have the same translation and a zero y scale, so the y lanes come down to 0
    // times the clamped reciprocal, which must give 0 and not NaN.
    const xform r2 = tm::XformInvMul(p, g);
    for (float v : {r2.t.x, r2.t.y, r2.t.z, r2.t.w, r2.q.x, r2.q.y, r2.q.z, r2.q.w, r2.s.x, r2.s.y,
                    r2.s.z, r2.s.w})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(r2.t.y, 0.0f);
    EXPECT_EQ(r2.s.y, 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
